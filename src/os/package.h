#pragma once

#include "base/files.h"

namespace corvane {

/// A forward-reading stream over one packaged file. Failures are `Error`s.
class AssetStream {
public:
    explicit AssetStream(std::shared_ptr<ByteSource> source) : source_(std::move(source)) {}

    /// How many bytes are left.
    int64_t Available() const { return source_->size() - position_; }
    /// Remembers the position to which `Reset` returns.
    void Mark() { mark_ = position_; }
    void Reset() { position_ = mark_; }
    /// Gives the number of bytes that were skipped.
    int64_t Skip(int64_t count);
    /// Reads up to `count` bytes and says how many; -1 at the end.
    int64_t Read(char* buffer, size_t count);

private:
    std::shared_ptr<ByteSource> source_;
    uint64_t position_ = 0;
    uint64_t mark_ = 0;
};

/// The application package: a folder or a ZIP file that does not change while the game runs.
///
/// Paths are relative to its root. One that is absolute or climbs out with ".." names no file.
class Package {
public:
    static std::unique_ptr<Package> At(const std::string& location);
    virtual ~Package() = default;

    /// The prefix that makes a package path into a path of its own.
    const std::string& root() const { return root_; }

    bool Contains(std::string_view path) const;
    /// Null when there is no such file.
    std::shared_ptr<ByteSource> OpenSource(std::string_view path) const;
    /// Throws when there is no such file.
    AssetStream Open(std::string_view path) const;

protected:
    explicit Package(std::string root) : root_(std::move(root)) {}

private:
    virtual bool HasFile(const std::string& path) const = 0;
    virtual std::shared_ptr<ByteSource> OpenFile(const std::string& path) const = 0;

    std::string root_;
};

}  // namespace corvane
