#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/files.h"

struct zip;

namespace corvane {

/// Reads a ZIP archive in place. Nothing in the archive is trusted: every fault is an `Error`.
/// One thread at a time.
class ZipReader {
public:
    struct Entry {
        std::string name;
        uint64_t size = 0;  ///< As declared; reading checks it.

        bool IsFolder() const { return name.ends_with('/'); }
    };

    explicit ZipReader(std::shared_ptr<ByteSource> source, const std::string& password = "");

    /// In archive order.
    const std::vector<Entry>& entries() const { return entries_; }
    std::optional<size_t> Find(const std::string& name) const;

    /// Hands the entry to `sink` piece by piece. A wrong size or checksum throws after the last piece.
    void Stream(size_t index, const std::function<void(std::string_view)>& sink) const;
    std::string Read(size_t index) const;
    /// The entry for reading at any offset: in place when it is stored, else unpacked into memory.
    std::shared_ptr<ByteSource> Open(size_t index) const;

private:
    struct Input;

    std::shared_ptr<Input> input_;
    std::shared_ptr<zip> archive_;
    std::vector<Entry> entries_;
};

}  // namespace corvane
