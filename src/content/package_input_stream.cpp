/*
 * Puts a seekable stream over a package entry that itself only runs forward from a mark. The
 * constructor records the full length and marks the start; Seek returns to that mark and skips
 * ahead, and the position is the length less what is still available.
 */
#include "content/package_input_stream.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene/application.h"

namespace corvane {

PackageInputStream::PackageInputStream(const OptionalString& fileInAssets) {
    if (!fileInAssets) return;
    const std::string_view path = std::string_view(*fileInAssets).substr(fileInAssets->starts_with('/'));
    try {
        inputStream_ = std::make_unique<AssetStream>(Application::package().Open(path));
    } catch (const Error& error) {
        // A missing file is the caller's to tell; one that is there and cannot be read is said here.
        if (Application::package().Contains(path))
            Log::Info(std::string("read from inputstream fail ") + error.what());
        return;
    }
    // Nothing has been read yet, so the available count is the whole length, and the mark lies at
    // byte 0.
    length_ = inputStream_->Available();
    inputStream_->Mark();
}

int64_t PackageInputStream::Seek(int64_t offset, SeekOrigin origin) {
    if (!inputStream_) throw Error("the package stream is not open");
    // Limits the offset before adding, so the sum cannot overflow. With length 100 and position
    // 40, an offset of 90 becomes 60 and lands on 100, while -70 becomes -40 and lands on 0.
    const auto from = [&](int64_t start) { return start + std::clamp(offset, -start, length_ - start); };
    int64_t target = 0;
    switch (origin) {
        case SeekOrigin::Begin: target = from(0); break;
        case SeekOrigin::Current: target = from(Position()); break;
        case SeekOrigin::End: target = from(length_); break;
    }
    inputStream_->Reset();
    inputStream_->Skip(target);
    return target;
}

size_t PackageInputStream::Read(std::span<char> buffer, size_t offset, size_t count) {
    if (!inputStream_) return 0;
    // The count is cut to what is left before the buffer is checked: with 10 bytes left, asking
    // for 64 into a 16-byte buffer is fine.
    count = std::min<size_t>(count, inputStream_->Available());
    if (offset > buffer.size() || count > buffer.size() - offset) throw Error("the buffer is too short");
    try {
        // A negative result from the stream becomes 0, which callers take as the end.
        return std::max<int64_t>(inputStream_->Read(buffer.data() + offset, count), 0);
    } catch (const Error& error) {
        Log::Info(std::string("read from inputstream fail ") + error.what());
        return 0;
    }
}

void PackageInputStream::SetLength(int64_t) {
    throw Error("");
}

void PackageInputStream::Write(std::span<const char>, size_t, size_t) {
    throw Error("");
}

}  // namespace corvane
