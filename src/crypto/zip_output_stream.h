#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "script/object.h"

struct zip;

namespace corvane {

/// An archive being written. Entries are deflated and, with a password, encrypted the traditional way; each
/// file's content is read when the archive is finished. Nothing changes at the path before `Finish`, which
/// puts the whole archive there in one step, replacing what was there; an archive that is dropped
/// unfinished leaves the path as it was.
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
    void Stamp(int64_t index, std::time_t time) const;

    std::string path_;
    std::string target_;     // The file that the path names, through any link.
    std::string temporary_;  // Beside it, named after it and this process, where the archive is written.
    std::string password_;
    int level_ = 6;
    zip* archive_ = nullptr;
};

}  // namespace corvane
