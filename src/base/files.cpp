/*
 * Handles paths, gives random access to bytes in a file, in memory or in a range of another
 * source, and replaces files in one step. A write resolves links, removes temporaries whose
 * writers have ended, fills a hidden temporary beside the target and renames it over the target.
 * Each temporary's name carries its writer's process number, which the cleanup parses back, so the
 * code that makes the names and the code that reads them must change together. Failed reads and
 * writes throw, while the cleanup gives up quietly.
 */
#include "base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "base/scope_exit.h"

namespace corvane {
namespace {

bool HasFileType(const std::string& path, mode_t type) {
    struct stat status;
    // `c_str()` would end at a zero byte and name another file, so such a path is refused first.
    // `stat` follows links, so a link to a folder counts as a folder.
    return path.find('\0') == path.npos && stat(path.c_str(), &status) == 0 &&
           (status.st_mode & S_IFMT) == type;
}

size_t Available(uint64_t size, uint64_t offset, size_t wanted) {
    // The first test keeps the unsigned subtraction from wrapping. With size 10 and offset 8, a
    // wish for 5 bytes gives 2.
    return offset >= size ? 0 : std::min<uint64_t>(wanted, size - offset);
}

class FileSource : public ByteSource {
public:
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    explicit FileSource(const std::string& path)
        : path_(path), file_(open(CheckedPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (file_ < 0) throw SystemError("cannot open " + path);
        struct stat status;
        if (fstat(file_, &status) != 0 || !S_ISREG(status.st_mode)) {
            // No destructor runs when a constructor throws, so the descriptor must be closed here.
            close(file_);
            throw Error(path + " is not a file");
        }
        // Taken once. Bytes added later are not read, and if the file shrinks, reads come back
        // short.
        size_ = status.st_size;
    }
    ~FileSource() override { close(file_); }

    uint64_t size() const override { return size_; }

    size_t ReadAt(uint64_t offset, char* buffer, size_t count) const override {
        const ssize_t read =
            TEMP_FAILURE_RETRY(pread(file_, buffer, Available(size_, offset, count), offset));
        if (read < 0) throw SystemError("cannot read " + path_);
        return read;
    }

private:
    std::string path_;
    int file_;
    uint64_t size_ = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

    uint64_t size() const override { return bytes_.size(); }

    size_t ReadAt(uint64_t offset, char* buffer, size_t count) const override {
        // `copy` throws for an offset beyond the end; the test makes that a read of 0 bytes, as in
        // the other sources.
        return offset < bytes_.size() ? bytes_.copy(buffer, count, offset) : 0;
    }

private:
    std::string bytes_;
};

// A window that keeps the whole source alive. `OfRange` has checked that it fits, so adding the
// offsets cannot overflow. In a window of 50 bytes at 100, a read of 20 at 40 becomes one of 10 at
// 140.
class RangeSource : public ByteSource {
public:
    RangeSource(std::shared_ptr<ByteSource> whole, uint64_t offset, uint64_t size)
        : whole_(std::move(whole)), offset_(offset), size_(size) {}

    uint64_t size() const override { return size_; }

    size_t ReadAt(uint64_t offset, char* buffer, size_t count) const override {
        count = Available(size_, offset, count);
        return count == 0 ? 0 : whole_->ReadAt(offset_ + offset, buffer, count);
    }

private:
    std::shared_ptr<ByteSource> whole_;
    uint64_t offset_;
    uint64_t size_;
};

/// Where a new content of `target` is written first: beside it, hidden, named after it.
std::string TemporaryPrefix(const std::string& target) {
    const size_t slash = target.rfind('/');
    return "." + target.substr(slash == target.npos ? 0 : slash + 1) + ".new-";
}

}  // namespace

std::string JoinPath(std::string_view root, std::string_view relative) {
    std::string path(root);
    if (!relative.empty() && !root.empty() && !root.ends_with('/')) path += '/';
    return path.append(relative);
}

std::string ParentPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    // "a/b" gives "a", and "/a" gives "/" because at least one character is kept. A bare name
    // gives an empty text, which callers must take as the current folder.
    return std::string(path.substr(0, slash == path.npos ? 0 : std::max<size_t>(slash, 1)));
}

const std::string& CheckedPath(const std::string& path) {
    if (path.find('\0') != path.npos) throw Error("a path cannot hold a zero byte");
    return path;
}

bool IsRegularFile(const std::string& path) {
    return HasFileType(path, S_IFREG);
}

bool IsDirectory(const std::string& path) {
    return HasFileType(path, S_IFDIR);
}

void CreateDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(CheckedPath(path), error);
    if (error) throw Error("cannot create the folder " + path + ": " + error.message());
}

std::string ReadFile(const std::string& path) {
    return FileSource(path).ReadAll();
}

std::string LinkTarget(const std::string& path) {
    std::string current = CheckedPath(path);
    // The limit ends a ring of links, which would otherwise be followed forever.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        // A missing name ends the walk too, so writing through a dangling link creates the file it
        // points to.
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0) throw SystemError("cannot follow the link " + current);
        target.resize(length);
        const std::string parent = ParentPath(current);
        // A relative target is read from the link's own folder: "/a/link" pointing to "b/c" leads
        // to "/a/b/c".
        current = target.starts_with('/') || parent.empty() ? target : JoinPath(parent, target);
    }
    // No system call failed here, so `errno` is set for `SystemError` to describe.
    errno = ELOOP;
    throw SystemError("cannot follow the link " + path);
}

namespace {

/// Whether a process of that number may still be writing: this one, or one that still runs (or another that
/// took the number, which cannot be told apart).
bool MayStillWrite(pid_t writer) {
    // Signal 0 is never delivered and only tests for the process. Errors other than ESRCH, such as
    // EPERM for another user's process, do not show that it is gone.
    return writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH;
}

/// The writer of a temporary file whose name goes on from `rest`: "<pid>-<n>", and nothing more but the
/// ".XXXXXX" of the archive writer's own temporary file of it.
pid_t WriterOf(std::string_view rest) {
    // "12-3.Ab12Cd" is cut to "12-3", which then gives writer 12.
    if (rest.size() > 7 && rest[rest.size() - 7] == '.') rest.remove_suffix(7);
    const char* const last = rest.data() + rest.size();
    pid_t writer = 0;
    unsigned number = 0;
    const auto [dash, fault] = std::from_chars(rest.data(), last, writer);
    if (fault != std::errc() || dash == last || *dash != '-' || writer <= 0) return 0;
    const auto [end, bad] = std::from_chars(dash + 1, last, number);
    return bad == std::errc() && end == last ? writer : 0;
}

/// The writer of a temporary file of `prefix`'s target, or of any target when `prefix` is empty; 0 when the
/// name is no such file.
pid_t TemporaryWriter(std::string_view name, std::string_view prefix) {
    // Earlier versions named them after nothing but the writer.
    if (name.starts_with(".new-")) return WriterOf(name.substr(5));
    if (!prefix.empty()) return name.starts_with(prefix) ? WriterOf(name.substr(prefix.size())) : 0;
    // And the unpacking's after nothing but its writer, with an ending of their own.
    if (name.starts_with(".unzip-") && name.ends_with(".part"))
        return WriterOf(name.substr(7, name.size() - 12));
    // The last marker is used, since the target's own name may contain one.
    const size_t marker = name.rfind(".new-");
    return name.starts_with('.') && marker != name.npos && marker > 0 ? WriterOf(name.substr(marker + 5)) : 0;
}

void RemoveStaleIn(int folder, std::string_view prefix) {
    // `closedir` closes the descriptor it reads from, so the listing gets a duplicate and the
    // caller keeps its own.
    const int listed = dup(folder);
    if (listed < 0) return;
    DIR* listing = fdopendir(listed);
    if (!listing) {
        close(listed);
        return;
    }
    const ScopeExit closeListing([&] { closedir(listing); });
    while (const dirent* entry = readdir(listing)) {
        const pid_t writer = TemporaryWriter(entry->d_name, prefix);
        if (writer <= 0 || MayStillWrite(writer)) continue;
        struct stat status;
        // Looks at the entry itself, so a link or folder that bears such a name stays.
        if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            unlinkat(folder, entry->d_name, 0);
    }
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const std::string target = LinkTarget(path);
    const std::string folder = ParentPath(target);
    const int opened = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return;
    const ScopeExit closeFolder([&] { close(opened); });
    RemoveStaleIn(opened, TemporaryPrefix(target));
}

void RemoveStaleTemporariesIn(int folder) {
    RemoveStaleIn(folder, {});
}

std::string TemporaryNameFor(std::string_view fileName) {
    static std::atomic<unsigned> serial;
    // The process number separates programs and the atomic counter separates threads. In process
    // 12 the first name for "save.json" is ".save.json.new-12-1".
    return TemporaryPrefix(std::string(fileName)) + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

std::string TemporaryPathBeside(const std::string& target) {
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, which takes the whole name.
    const std::string temporary = TemporaryNameFor(target.substr(target.rfind('/') + 1));
    const std::string folder = ParentPath(target);
    return folder.empty() ? temporary : JoinPath(folder, temporary);
}

void WriteFileAtomically(const std::string& path, std::string_view content) {
    // Through a link, the file it names is replaced; the link stays.
    const std::string target = LinkTarget(path);
    // A pipe, a device or a folder is no stored content to replace: the rename would put a file in its place.
    if (struct stat status; lstat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throw Error("cannot write " + path + ": it is not a file");
    }
    RemoveStaleTemporaries(target);
    const std::string folder = ParentPath(target);
    const std::string temporaryPath = TemporaryPathBeside(target);
    const int file = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file < 0) throw SystemError("cannot write " + path);
    bool renamed = false;
    // Covers every exit from here on; until the rename has succeeded, the temporary is removed as
    // well.
    const ScopeExit cleanUp([&] {
        close(file);
        if (!renamed) unlink(temporaryPath.c_str());
    });

    // The rename puts a new file in place of the old one, so the old permissions have to be
    // carried over.
    if (struct stat old; stat(target.c_str(), &old) == 0) fchmod(file, old.st_mode & 0777);
    while (!content.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(file, content.data(), content.size()));
        if (written < 0) throw SystemError("cannot write " + path);
        // A write may accept only part of the content; the rest goes round again.
        content.remove_prefix(written);
    }
    // The content must be on the disk before the name points to it, or a crash could leave the
    // target incomplete.
    if (fsync(file) != 0 || rename(temporaryPath.c_str(), target.c_str()) != 0) {
        throw SystemError("cannot write " + path);
    }
    renamed = true;
    // The rename itself lasts only once the folder is on the disk.
    if (const int directory = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        directory >= 0) {
        const bool synced = fsync(directory) == 0;
        close(directory);
        // The new content is already in place when this throws; only its lasting through a crash
        // is in doubt.
        if (!synced) throw SystemError("cannot write " + path);
    }
}

std::shared_ptr<ByteSource> ByteSource::OfFile(const std::string& path) {
    return std::make_shared<FileSource>(path);
}

std::shared_ptr<ByteSource> ByteSource::OfMemory(std::string bytes) {
    return std::make_shared<MemorySource>(std::move(bytes));
}

std::shared_ptr<ByteSource> ByteSource::OfRange(std::shared_ptr<ByteSource> whole, uint64_t offset,
                                                uint64_t size) {
    // Written without `offset + size`, which could wrap. Of 100 bytes, offset 90 leaves 10, so a
    // size of 20 throws.
    if (offset > whole->size() || size > whole->size() - offset)
        throw Error("the range lies outside the data");
    return std::make_shared<RangeSource>(std::move(whole), offset, size);
}

std::string ByteSource::ReadAll() const {
    std::string bytes(size(), '\0');
    for (size_t done = 0; done < bytes.size();) {
        const size_t read = ReadAt(done, bytes.data() + done, bytes.size() - done);
        // A source may deliver less than asked, hence the loop, but a read of nothing would repeat
        // without end.
        if (read == 0) throw Error("the data ended before its announced size");
        done += read;
    }
    return bytes;
}

}  // namespace corvane
