#pragma once

#include <memory>
#include <string>

#include "script/object.h"

namespace corvane {

class ByteSource;

/// A readable stream over a file or bytes, for operations that take one.
class ReadStream : public Object {
public:
    explicit ReadStream(std::shared_ptr<ByteSource> source) : source_(std::move(source)) {}

    static Ref<ReadStream> OpenFile(const std::string& path);
    static Ref<ReadStream> OfBytes(std::string bytes);

    int64_t Length() const;
    int64_t Position() const { return position_; }
    void SetPosition(int64_t position);
    /// Up to `count` bytes from the position on; "" at the end.
    std::string Read(int64_t count);
    void Close() { source_.reset(); }

    /// Null once it is closed.
    const std::shared_ptr<ByteSource>& source() const { return source_; }

private:
    const ByteSource& Open() const;

    std::shared_ptr<ByteSource> source_;
    int64_t position_ = 0;
};

}  // namespace corvane
