/*
 * Reads a file or a byte string through one position that Read advances and SetPosition moves.
 * Open guards the operations that need the source, so they throw once the stream is closed.
 */
#include "crypto/read_stream.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/error.h"
#include "base/files.h"

namespace corvane {

Ref<ReadStream> ReadStream::OpenFile(const std::string& path) {
    return New<ReadStream>(ByteSource::OfFile(path));
}

Ref<ReadStream> ReadStream::OfBytes(std::string bytes) {
    return New<ReadStream>(ByteSource::OfMemory(std::move(bytes)));
}

const ByteSource& ReadStream::Open() const {
    if (!source_) throw Error("the stream is closed");
    return *source_;
}

int64_t ReadStream::Length() const {
    return Open().size();
}

void ReadStream::SetPosition(int64_t position) {
    if (position < 0) throw Error(fmt::format("a stream position cannot be negative, as {} is", position));
    // Called only for its check, so that a closed stream throws before the position changes.
    Open();
    position_ = position;
}

std::string ReadStream::Read(int64_t count) {
    const ByteSource& source = Open();
    // A position may lie past the end; the comparison keeps the unsigned subtraction from
    // wrapping.
    const uint64_t available =
        position_ < static_cast<int64_t>(source.size()) ? source.size() - position_ : 0;
    // A negative count reads nothing. With 10 bytes, position 8 and count 5, 2 bytes are asked
    // for.
    std::string bytes(std::min<uint64_t>(std::max<int64_t>(count, 0), available), '\0');
    // The position moves by what was really read, which may be less than asked.
    bytes.resize(source.ReadAt(position_, bytes.data(), bytes.size()));
    position_ += bytes.size();
    return bytes;
}

}  // namespace corvane
