#pragma once

#include <memory>
#include <string>

#include "script/object.h"

struct zip;

namespace corvane {

/// An archive being written. Entries are deflated and, with a password, encrypted the traditional way; each
/// file's content is read when the archive is finished. Nothing appears at the path before `Finish`, which
/// puts the whole archive there in one step; an archive that is dropped unfinished leaves no file.
class ZipOutputStream : public Object {
public:
    /// Checks at once that the file can be created.
    explicit ZipOutputStream(const std::string& path);
    ~ZipOutputStream() override;

    /// 0 to 9.
    void SetLevel(int level);
    /// Applies to the files added after it; empty for none.
    void SetPassword(const std::string& password) { password_ = password; }

    /// `name` ends with "/".
    void AddFolder(const std::string& name);
    void AddFile(const std::string& name, const std::string& filePath);

    void Finish();
    bool finished() const { return !archive_; }
    const std::string& path() const { return path_; }

private:
    zip& archive() const;
    void Stamp(int64_t index) const;

    std::string path_;
    std::string password_;
    int level_ = 6;
    zip* archive_ = nullptr;
};

/// A readable stream over a file or bytes, for operations that take one.
class ReadStream : public Object {
public:
    explicit ReadStream(std::shared_ptr<class ByteSource> source) : source_(std::move(source)) {}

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
