/*
 * Measures, writes, lists, moves, copies and deletes files and folders. Copies are built under a
 * temporary name next to the destination, flushed to disk and then renamed into place, so readers
 * of the destination see the old content or the whole new one. Moves try a rename that refuses to
 * replace, and fall back to copy and delete when the two paths lie on different file systems. The
 * internal helpers report trouble by throwing; Attempt and the public methods that catch turn this
 * into results, messages or log lines.
 */
#include <fcntl.h>
#include <fmt/core.h>
#include <stdio.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/log.h"
#include "base/scope_exit.h"
#include "content/file_util.h"
#include "content/package_input_stream.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using Outcome = std::pair<bool, std::string>;

Outcome Failure(const std::error_code& error) {
    return {false, error.message()};
}

Outcome Failure(const std::string& message) {
    return {false, message};
}

int64_t SizeOrMissing(const std::string& path) {
    return IsRegularFile(CheckedPath(path)) ? static_cast<int64_t>(fs::file_size(path)) : -1;
}

// Bridges the throwing helpers to the result-and-message style of the public methods. Whatever
// derives from std::exception becomes a failure with its text.
Outcome Attempt(const std::function<void()>& action) {
    try {
        action();
        return {true, ""};
    } catch (const std::exception& error) {
        return Failure(error.what());
    }
}

// The name lies in the target's own folder, because a rename works only within one file system.
// Process id and counter keep names apart between processes and threads: the first call in process
// 812 with kind "move" gives ".move-812-1".
std::string Beside(const std::string& target, const char* kind) {
    static std::atomic<unsigned> serial;
    return JoinPath(ParentPath(target), fmt::format(".{}-{}-{}", kind, getpid(), ++serial));
}

/// Puts a finished file or folder at `target`, replacing what is there only when `replace` is set.
void Place(const std::string& finished, const std::string& target, bool replace) {
    if (replace) {
        // rename swaps the name in one step, so there is no moment at which the target is missing.
        if (rename(finished.c_str(), target.c_str()) != 0) throw SystemError("cannot replace " + target);
        return;
    }
    if (renameat2(AT_FDCWD, finished.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
    // Some file systems cannot promise it. A hard link can, for a file; for a folder a look first has to do.
    if (errno == EINVAL) {
        // link fails when the target exists, which keeps the promise not to replace. For a moment
        // the file has both names, then the temporary one is dropped.
        if (link(finished.c_str(), target.c_str()) == 0) {
            unlink(finished.c_str());
            return;
        }
        // EPERM is what link gives for a folder, and also on file systems without hard links. Then
        // a plain rename follows, once the target is seen to be absent.
        if (errno == EPERM && access(target.c_str(), F_OK) != 0 &&
            rename(finished.c_str(), target.c_str()) == 0)
            return;
    }
    throw SystemError("cannot put the copy at " + target);
}

/// A new name lasts only once its folder is on the disk.
void SyncFolderOf(const std::string& path, const std::string& shown) {
    const std::string parent = ParentPath(path);
    // A bare file name has no parent part, so its folder is the working folder.
    const int folder = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && fsync(folder) == 0;
    if (folder >= 0) close(folder);
    if (!synced) throw SystemError("cannot write " + shown);
}

void CopyContent(int from, int to, const std::string& source, const std::string& destination) {
    // 128 KiB, held on the heap to spare small thread stacks.
    constexpr size_t kBlock = 1 << 17;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    for (;;) {
        const ssize_t got = TEMP_FAILURE_RETRY(read(from, buffer.get(), kBlock));
        if (got < 0) throw SystemError("cannot read " + source);
        if (got == 0) return;
        // write may accept only part of a block. If 131072 bytes were read and 100000 are taken,
        // the next round writes the remaining 31072 from offset 100000. Calls interrupted by a
        // signal are repeated by the macro.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = TEMP_FAILURE_RETRY(write(to, buffer.get() + done, got - done));
            if (put < 0) throw SystemError("cannot write " + destination);
            done += put;
        }
    }
}

/// Copies into a new file beside the destination and puts it in place once it is whole, so a failure
/// leaves the destination as it was. A link at the destination stays: the file it leads to is replaced,
/// and keeps its permissions. A new file takes the source's; `keepTimes` takes its times too.
void CopyWhole(const std::string& source, const std::string& destination, bool replace, bool keepTimes) {
    // O_NONBLOCK matters when the path names a pipe: a plain open would wait for a writer, before
    // the type check below could reject it.
    const int from = open(CheckedPath(source).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (from < 0) throw SystemError("cannot open " + source);
    const ScopeExit closeSource([&] { close(from); });
    struct stat sourceStatus;
    // The open descriptor is examined, not the path, so the file that is checked is the file that
    // is copied.
    if (fstat(from, &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode))
        throw Error(source + " is not a file");

    // A copy that may replace writes through a link at the destination, even one whose file is not there yet;
    // one that may not takes the link for what is there.
    const std::string target = replace ? LinkTarget(CheckedPath(destination)) : CheckedPath(destination);
    // The mask keeps the read, write and execute bits and drops set-user, set-group and sticky
    // bits.
    mode_t mode = sourceStatus.st_mode & 0777;
    if (struct stat old; stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) throw Error(destination + " is not a file");
        // Copying a file onto itself would empty it.
        if (old.st_dev == sourceStatus.st_dev && old.st_ino == sourceStatus.st_ino)
            throw Error("the source and the destination are one file");
        // An early answer that spares a pointless copy. The deciding check is in Place, because a
        // file may appear at the target while the content is being copied.
        if (!replace) throw Error(destination + ": " + std::generic_category().message(EEXIST));
        mode = old.st_mode & 0777;
    }

    RemoveStaleTemporaries(target);
    const std::string temporary = TemporaryPathBeside(target);
    // O_EXCL refuses a name that already exists, and 0600 keeps the unfinished copy private to its
    // owner until the final mode is set.
    const int to = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) throw SystemError("cannot write " + destination);
    bool writing = true, placed = false;
    const ScopeExit cleanUp([&] {
        if (writing) close(to);
        // After Place has succeeded the temporary name no longer exists, so it is removed only on
        // the ways out before that.
        if (!placed) unlink(temporary.c_str());
    });
    // The mode is set explicitly because the umask does not affect fchmod, while it would strip
    // bits from a mode given to open.
    if (fchmod(to, mode) != 0) throw SystemError("cannot write " + destination);
    CopyContent(from, to, source, destination);
    // Times come after the content, since each write would change the modification time again. The
    // result is ignored: a copy with wrong times still counts as a copy.
    if (keepTimes) {
        const timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
        futimens(to, times);
    }
    writing = false;
    if (fsync(to) != 0 || close(to) != 0) throw SystemError("cannot write " + destination);
    // The content is flushed before the rename. In the other order a crash could leave the final
    // name on a file whose data never reached the disk.
    Place(temporary, target, replace);
    placed = true;
    SyncFolderOf(target, destination);
}

/// A move to another file system: a copy, then the removal of the source. A failed copy leaves nothing at
/// the destination.
void MoveAcross(const std::string& from, const std::string& to) {
    struct stat status;
    if (lstat(from.c_str(), &status) != 0) throw SystemError("cannot move " + from);
    if (S_ISREG(status.st_mode)) {
        CopyWhole(from, to, false, true);
        if (unlink(from.c_str()) != 0) {
            // The error is captured before the copy is deleted, because that unlink may overwrite
            // errno. Deleting the copy leaves the file at its old place alone, as if no move had
            // been tried.
            const Error failure = SystemError("cannot remove " + from);
            unlink(to.c_str());
            throw failure;
        }
        return;
    }
    if (S_ISLNK(status.st_mode)) {
        // A link moves as itself, not as what it leads to.
        std::error_code error;
        // The link's text is copied as it is, so a relative link is resolved from its new folder
        // afterwards. The call fails if something is already at the destination.
        fs::copy_symlink(from, to, error);
        if (error) throw Error(fmt::format("cannot move {} to {}: {}", from, to, error.message()));
        if (unlink(from.c_str()) != 0) {
            const Error failure = SystemError("cannot remove " + from);
            unlink(to.c_str());
            throw failure;
        }
        return;
    }
    if (!S_ISDIR(status.st_mode)) throw Error("cannot move " + from + " to another file system");

    // Checked before a possibly long copy; Place checks again at the end, as the destination may
    // have appeared meanwhile.
    if (access(to.c_str(), F_OK) == 0) throw Error(to + ": " + std::generic_category().message(EEXIST));
    // The tree is gathered beside the destination, on its file system, so the last step is a
    // single rename and no half-copied folder shows under the final name.
    const std::string temporary = Beside(to, "move");
    bool placed = false;
    const ScopeExit cleanUp([&] {
        std::error_code ignored;
        if (!placed) fs::remove_all(temporary, ignored);
    });
    // Links inside the folder are recreated as links. Following them would copy what they lead to,
    // possibly from outside the folder.
    fs::copy(from, temporary, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // The copy reaches the disk before the source goes.
    const int folder = open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs flushes the whole file system that holds the copy, which covers the files in the tree
    // with one call.
    const bool synced = folder >= 0 && syncfs(folder) == 0;
    if (folder >= 0) close(folder);
    if (!synced) throw SystemError("cannot write " + to);
    Place(temporary, to, false);
    placed = true;

    std::error_code error;
    // A failed removal may already have deleted part of the source, so here, unlike for a single
    // file, the copy is kept: it may be the only complete one.
    fs::remove_all(from, error);
    if (error)
        throw Error(
            fmt::format("{} is copied to {}, but it could not be removed: {}", from, to, error.message()));
}

/// Moves without replacing what is at the destination: in one step on one file system, else by copying.
Outcome MoveNoReplace(const std::string& from, const std::string& to) {
    // c_str() ends at the first zero byte, so a path of "a", zero, "b" would silently act on "a".
    if (from.find('\0') != from.npos || to.find('\0') != to.npos)
        return Failure("a path cannot hold a zero byte");
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {true, ""};
    if (errno == EXDEV) return Attempt([&] { MoveAcross(from, to); });
    // Some file systems cannot promise it; there a look first has to do.
    if (errno == EINVAL && access(to.c_str(), F_OK) != 0 && rename(from.c_str(), to.c_str()) == 0)
        return {true, ""};
    // The plain rename sets errno anew, so a crossing between file systems can also show up here
    // after the first call gave EINVAL.
    if (errno == EXDEV) return Attempt([&] { MoveAcross(from, to); });
    return Failure(std::error_code(errno, std::generic_category()));
}

}  // namespace

// Follows the search order of FullPathForName, so the size belongs to the file that a lookup with
// the same flags would find.
int64_t FileUtil::FileSize(const std::string& filePath) {
    const State& roots = state();
    if (roots.SearchExternal && IsFileExistExternal(filePath))
        return SizeOrMissing(ExternalFullPath(filePath));
    if (roots.SearchEditor && IsFileExistEditor(filePath)) return SizeOrMissing(EditorFullPath(filePath));
    if (roots.SearchInternal) return InternalFileSize(filePath);
    return -1;
}

// The length is known only from an opened stream, so this costs more than an existence check. A
// missing entry gives -1 without an exception; the log line is for other failures.
int64_t FileUtil::InternalFileSize(const std::string& filePath) {
    try {
        PackageInputStream stream(InternalFullPath(filePath));
        return stream ? stream.Length() : -1;
    } catch (const std::exception& error) {
        Log::Info(fmt::format("get FileSize fail:{}{}", filePath, error.what()));
        return -1;
    }
}

int64_t FileUtil::ExternalFileSize(const std::string& filePath) {
    return SizeOrMissing(ExternalFullPath(filePath));
}

bool FileUtil::WriteStringToExternalFile(const OptionalString& path, const OptionalString& dataStr) {
    if (!path || !dataStr) return false;
    try {
        const std::string target =
            IsFullPath(path) ? *path : JoinPath(state().ExternalPath.value_or(""), *path);
        // Missing folders are created only when there is no file to replace and the parent is
        // absent. CreateDirectory logs its own failure, so nothing is added here.
        if (!IsRegularFile(target) && !IsDirectory(ParentPath(target)) &&
            !std::get<bool>(CreateDirectory(ParentPath(target)))) {
            return false;
        }
        WriteFileAtomically(target, *dataStr);
        return true;
    } catch (const std::exception& error) {
        Log::Info(fmt::format("WriteStringToExternalFile Exception:{}", error.what()));
        return false;
    }
}

bool FileUtil::IsDirectoryPathExist(const std::string& dirPath) {
    return IsDirectory(dirPath);
}

bool FileUtil::IsDirectoryExistExternal(const OptionalString& dirPath) {
    return dirPath && IsDirectory(ExternalFullPath(*dirPath));
}

std::tuple<bool, OptionalString, std::string> FileUtil::CreateDirectory(const std::string& dirPath) {
    try {
        CreateDirectories(dirPath);
        // Normalising works on the text alone and resolves no links: with /data as working folder,
        // "a/../b" is reported as "/data/b".
        return {true, fs::absolute(dirPath).lexically_normal().string(), ""};
    } catch (const std::exception& error) {
        Log::Error(fmt::format("CreateDirectory Error:{}", error.what()));
        return {false, std::nullopt, error.what()};
    }
}

// Creates one level at a time below `baseDir`, which must exist already because create_directory
// makes no parents. For "/data" and "a//b" it makes "/data/a", then "/data/a/b"; the empty part is
// skipped.
void FileUtil::CreateDirRecusive(const std::string& baseDir, const std::string& toCreatePath) {
    // Declared outside the try so that the warning can name the level at which it stopped.
    std::string reached = baseDir;
    try {
        for (const std::string_view part : Split(toCreatePath, '/')) {
            if (part.empty()) continue;
            reached = JoinPath(reached, part);
            if (!IsDirectory(reached)) fs::create_directory(CheckedPath(reached));
        }
    } catch (const std::exception& error) {
        Log::Warning(
            fmt::format("CreateDirRecusive path:{}{}, error:{}", reached, toCreatePath, FullText(error)));
    }
}

// Gives full paths of the regular files directly in the folder, in no particular order and without
// descending. A null or empty folder is logged; a missing one, or external search being off, gives
// an empty list silently. After an error midway the files found so far are returned.
std::vector<std::string> FileUtil::ListFilesFromExternal(const OptionalString& dir) {
    std::vector<std::string> files;
    std::string folder = dir.value_or("");
    try {
        if (folder.empty()) throw Error("no folder is given");
        if (!folder.ends_with('/')) folder += '/';
        if (!state().SearchExternal || !IsDirectoryExistExternal(folder)) return files;
        folder = ExternalFullPath(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) files.push_back(JoinPath(folder, entry.path().filename().string()));
        }
    } catch (const std::exception& error) {
        Log::Warning(fmt::format("ListFilesFromExternal path:{}, error:{}", folder, FullText(error)));
    }
    return files;
}

std::pair<bool, std::string> FileUtil::RenameDirectory(const std::string& srcDirPath,
                                                       const std::string& desDirPath) {
    if (!IsDirectory(srcDirPath)) return Failure("no folder at " + srcDirPath);
    return MoveNoReplace(srcDirPath, desDirPath);
}

std::pair<bool, std::string> FileUtil::RemoveDirectory(const std::string& dirPath, bool recursive) {
    if (!IsDirectory(dirPath)) return {true, ""};
    // A path that ends in "." or ".." names a folder that no removal can take away from under it: the
    // system refuses the last step, after the recursive walk has emptied it.
    const std::string_view path = std::string_view(dirPath).substr(0, dirPath.find_last_not_of('/') + 1);
    const std::string_view last = path.substr(path.rfind('/') + 1);
    if (last == "." || last == "..") return Failure(std::error_code(EINVAL, std::generic_category()));
    std::error_code error;
    if (recursive) {
        fs::remove_all(dirPath, error);
    } else {
        // Removes an empty folder only; one with content is reported as a failure.
        fs::remove(dirPath, error);
    }
    return error ? Failure(error) : Outcome{true, ""};
}

std::pair<bool, std::string> FileUtil::RenameFile(const std::string& srcFilePath,
                                                  const std::string& desFilePath) {
    if (!IsRegularFile(srcFilePath)) return Failure("no file at " + srcFilePath);
    return MoveNoReplace(srcFilePath, desFilePath);
}

std::pair<bool, std::string> FileUtil::RemoveFile(const std::string& filePath) {
    if (filePath.find('\0') != filePath.npos) return Failure("a path cannot hold a zero byte");
    // fs::remove would also delete an empty folder, so folders are turned away first.
    if (IsDirectory(filePath)) return Failure(filePath + " is a folder");
    const std::string folder = ParentPath(filePath);
    if (!folder.empty() && !IsDirectory(folder)) return Failure("no folder at " + folder);
    std::error_code error;
    // Removing a file that is not there sets no error and therefore counts as success, provided
    // its folder exists.
    fs::remove(filePath, error);
    return error ? Failure(error) : Outcome{true, ""};
}

std::pair<bool, std::string> FileUtil::CopyFile(const std::string& srcFilePath,
                                                const std::string& desFilePath, bool overrite) {
    if (!IsRegularFile(srcFilePath)) return Failure("no file at " + srcFilePath);
    // Times are not kept, unlike in a move, so the copy carries the time of its writing.
    return Attempt([&] { CopyWhole(srcFilePath, desFilePath, overrite, false); });
}

}  // namespace corvane
