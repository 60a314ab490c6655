#pragma once

#include <span>

#include "base/text.h"
#include "os/package.h"

namespace corvane {

enum class SeekOrigin { Begin, Current, End };

/// A read-only, seekable stream over one file of the application package.
class PackageInputStream {
public:
    /// One leading "/" is dropped. A file that cannot be opened leaves a stream that tests false.
    explicit PackageInputStream(const OptionalString& fileInAssets);

    explicit operator bool() const { return inputStream_ != nullptr; }

    bool CanRead() const { return true; }
    bool CanSeek() const { return true; }
    bool CanWrite() const { return false; }

    /// -1 when it was never opened.
    int64_t Length() const { return length_; }
    /// -1 when it is not open.
    int64_t Position() const { return inputStream_ ? length_ - inputStream_->Available() : -1; }
    void SetPosition(int64_t position) { Seek(position, SeekOrigin::Begin); }
    /// The target is clamped to the file. The stream must be open.
    int64_t Seek(int64_t offset, SeekOrigin origin);

    /// Reads once, and so possibly less than `count`. Gives 0 at the end, and after a logged failure.
    size_t Read(std::span<char> buffer, size_t offset, size_t count);

    void Flush() {}
    void SetLength(int64_t length);
    void Write(std::span<const char> buffer, size_t offset, size_t count);

    void close() { inputStream_.reset(); }

private:
    std::unique_ptr<AssetStream> inputStream_;
    int64_t length_ = -1;
};

}  // namespace corvane
