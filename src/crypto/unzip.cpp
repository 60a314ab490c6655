/*
 * Packs files and folders into a zip and unpacks archives from a path, bytes or a stream,
 * reporting each step to a callback. Packing recurses through folders and hands each file to one
 * shared output stream. The unpacking entry points check their arguments and meet in UnzipSource,
 * which walks the entries in order and writes them through a TargetFolder. Relative opens and a
 * rename keep output inside the target and make files appear whole. The asynchronous form runs the
 * same path on a worker and relays its events.
 */
#include "crypto/unzip.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/dispatcher.h"
#include "base/files.h"
#include "base/log.h"
#include "base/scope_exit.h"
#include "base/workers.h"
#include "base/zip_reader.h"
#include "crypto/read_stream.h"
#include "crypto/zip_output_stream.h"

namespace corvane {
namespace {

// Events for a whole operation; single entries report under names of their own. The third text is
// not an event but the detail sent with a failure.
constexpr const char* kSucceeded = "succ";
constexpr const char* kFailed = "fail";
constexpr const char* kParamError = "param error";

// Trailing slashes go first, so "a/b/" gives "b" and not an empty name.
std::string LastSegment(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return std::string(slash == path.npos ? path : path.substr(slash + 1));
}

// Without a prefix no slash is added, as the entry name would otherwise be rooted.
std::string Joined(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "/" + name;
}

/// Logs a failure under `operation` and gives its full text for the event.
std::string Logged(const char* operation, const std::exception& error) {
    std::string text = FullText(error);
    Log::Error(fmt::format("[Zip.{}]: {}", operation, text));
    return text;
}

// Owns one file descriptor and closes it on destruction. It can be moved but not copied, so no
// descriptor is closed twice; -1 means that it holds none.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // The swap hands the old descriptor to the other object, whose destructor closes it.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    // Gives up ownership, for a caller that must see the result of close itself.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

/// Writes entries under one folder. Every step goes through a folder that it has opened itself, without
/// following links, so no name or link already there can lead it outside.
class TargetFolder {
public:
    // The folder itself may be a link: the caller chose it.
    explicit TargetFolder(const std::string& path)
        : path_(path), root_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // The folder must exist by now: UnzipSource creates it before constructing this object. A
        // plain file in its place fails too.
        if (root_.get() < 0) throw SystemError("cannot open the folder " + path);
    }

    // A folder that is already there is simply opened, so repeating an entry does no harm.
    void MakeFolder(const std::string& entryName) const { OpenFolder(Parts(entryName)); }

    /// Streams the entry into a file beside its target, and puts it in place once it is whole. Gives the
    /// bytes written.
    uint64_t WriteFile(const ZipReader& reader, size_t index, const std::stop_token& stop) const {
        const std::string& name = reader.entries()[index].name;
        std::vector<std::string> parts = Parts(name);
        // Names such as "." or "a/.." resolve to the target folder itself and leave no file name.
        if (parts.empty()) throw Error("the entry " + name + " names no file");
        const std::string fileName = parts.back();
        parts.pop_back();
        // The descriptor stays open through the write and the rename, so both act on the same
        // folder even if its path changes meanwhile.
        const Descriptor folder = OpenFolder(parts);
        // What an unpacking that was killed left there goes, once for each folder.
        std::string place;
        // The key of the folder in the cleaned set: "a/b/" for a nested one, and an empty string
        // for the target folder itself.
        for (const std::string& part : parts) place += part + "/";
        if (cleaned_.insert(place).second) RemoveStaleTemporariesIn(folder.get());

        const std::string partial = TemporaryNameFor(fileName);
        // O_EXCL makes the open fail if the name exists, even as a link, so nothing already there
        // is written through.
        Descriptor file(openat(folder.get(), partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.get() < 0) throw SystemError("cannot write " + JoinPath(path_, name));
        bool placed = false;
        // Runs on each way out. The flag is set only after the rename, so a failed or stopped
        // write leaves no partial file behind.
        const ScopeExit cleanUp([&] {
            if (!placed) unlinkat(folder.get(), partial.c_str(), 0);
        });

        uint64_t written = 0;
        reader.Stream(index, [&](std::string_view piece) {
            // Asked for each piece, so that a large entry can be stopped midway.
            if (stop.stop_requested()) throw Error("the unpacking was stopped");
            // One write may take only part of the piece; the rest is offered again until nothing
            // is left.
            while (!piece.empty()) {
                const ssize_t done = TEMP_FAILURE_RETRY(write(file.get(), piece.data(), piece.size()));
                if (done < 0) throw SystemError("cannot write " + JoinPath(path_, name));
                piece.remove_prefix(done);
                written += done;
            }
        });
        // Some file systems report a failed write only on close, so the result counts. The
        // descriptor is released first, or the destructor would close the number a second time.
        if (close(file.release()) != 0) {
            throw SystemError("cannot write " + JoinPath(path_, name));
        }
        // The rename replaces an existing file in one step. If the target name is a link, the link
        // itself is replaced, not the file that it points to.
        if (renameat(folder.get(), partial.c_str(), folder.get(), fileName.c_str()) != 0) {
            throw SystemError("cannot write " + JoinPath(path_, name));
        }
        placed = true;
        return written;
    }

private:
    // O_NOFOLLOW guards only the last component of a name, so this must be given one part at a
    // time, as OpenFolder does.
    static int Open(int at, const std::string& name) {
        return openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }

    /// The entry's path inside the folder, with "." and ".." resolved and backslashes taken for slashes.
    std::vector<std::string> Parts(const std::string& entryName) const {
        std::string name = entryName;
        std::replace(name.begin(), name.end(), '\\', '/');
        // Tested after backslashes became slashes, so "\x" counts as rooted just like "/x"; "C:x"
        // is caught as a drive.
        const bool drive =
            name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
        if (name.starts_with('/') || drive) throw Error("the entry " + entryName + " has a rooted name");
        std::vector<std::string> parts;
        for (const std::string_view part : Split(name, '/')) {
            if (part.empty() || part == ".") continue;
            if (part != "..") {
                parts.emplace_back(part);
            } else if (parts.empty()) {
                // In "a/../../b" the first ".." removes "a" and the second finds nothing left, so
                // the entry is refused. "a/../b" is merely "b".
                throw Error("the entry " + entryName + " lies outside the target folder");
            } else {
                parts.pop_back();
            }
        }
        return parts;
    }

    // Walks down from the target folder one part at a time, creating what is missing. With no
    // parts the result is the target folder itself.
    Descriptor OpenFolder(const std::vector<std::string>& parts) const {
        // A duplicate, so that the result can be closed while the root stays open for the next
        // entry.
        Descriptor folder(dup(root_.get()));
        std::string reached = path_;
        for (const std::string& part : parts) {
            reached = JoinPath(reached, part);
            Descriptor next(Open(folder.get(), part));
            if (next.get() < 0 && errno == ENOENT) {
                // EEXIST is accepted, as someone else may have made the folder since the open
                // failed. The open that follows decides whether it is really a folder.
                if (mkdirat(folder.get(), part.c_str(), 0777) != 0 && errno != EEXIST) {
                    throw SystemError("cannot create the folder " + reached);
                }
                next = Descriptor(Open(folder.get(), part));
            }
            // Systems differ in which of the two codes they give for a link opened with these
            // flags, so both lead to this message.
            if (next.get() < 0 && (errno == ELOOP || errno == ENOTDIR)) {
                throw Error(reached + " is a link or a file, not a folder");
            }
            if (next.get() < 0) throw SystemError("cannot open the folder " + reached);
            // Swaps the two, so the parent folder is closed when the loop turn ends.
            folder = std::move(next);
        }
        return folder;
    }

    std::string path_;
    Descriptor root_;
    mutable std::set<std::string> cleaned_;  // The folders without temporary files of dead writers.
};

}  // namespace

// Packs the listed paths into a new archive. The first one that cannot be added ends the work with
// a fail event. An empty list is no failure and gives an archive without entries.
bool Unzip::Zip(const std::optional<std::vector<std::string>>& fileOrDirectoryPathArray,
                const std::string& outputPathName, const OptionalString& password,
                const ZipCallback& zipCallback) {
    const auto report = [&](const char* event) {
        if (zipCallback) zipCallback(event, "");
    };
    if (!fileOrDirectoryPathArray || outputPathName.empty()) {
        report(kFailed);
        return false;
    }
    ZipOutputStream output(outputPathName);
    // Level and password are set before the first entry is added.
    output.SetLevel(6);
    if (!IsNullOrEmpty(password)) output.SetPassword(*password);
    for (const std::string& path : *fileOrDirectoryPathArray) {
        // A path that is neither a folder nor a regular file, such as a missing one, counts as not
        // added.
        const bool added = IsDirectory(path)     ? ZipDirectory(path, "", output, zipCallback)
                           : IsRegularFile(path) ? ZipFile(path, "", output, zipCallback)
                                                 : false;
        // Finish is not reached on this way out, so only a complete archive is finished here.
        if (!added) {
            report(kFailed);
            return false;
        }
    }
    output.Finish();
    report(kSucceeded);
    return true;
}

// Adds one folder and what lies below it. For the input "/x/b/" under the parent "a", the entries
// begin with "a/b/".
bool Unzip::ZipDirectory(const std::string& inputDirPath, const std::string& parentDirPath,
                         ZipOutputStream& outputFileStream, const ZipCallback& zipCallback) {
    const std::string prefix = Joined(parentDirPath, LastSegment(inputDirPath));
    // Collected here and visited after the try block, so that the directory handle is closed
    // before going deeper and a nested failure is reported once, by its own level.
    std::vector<std::string> folders;
    try {
        // The folder gets an entry of its own, so that an empty one survives the round trip.
        outputFileStream.AddFolder(prefix + "/");
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(CheckedPath(inputDirPath))) {
            // Linked folders are left out, as they may lead back up the tree. Everything else is a file to
            // add: one that cannot be read whole (a pipe, a device, a link that leads nowhere) reports its
            // failure and is skipped.
            if (entry.is_directory() && !entry.is_symlink()) {
                folders.push_back(entry.path().string());
            } else if (!entry.is_directory()) {
                files.push_back(entry.path().string());
            }
        }
        // The result is deliberately not used: a file that fails has sent its own event, and the
        // folder still succeeds. A file listed directly in Zip is stricter and fails the whole.
        for (const std::string& file : files) ZipFile(file, prefix, outputFileStream, zipCallback);
    } catch (const std::exception& error) {
        const std::string text = Logged("ZipDirectory", error);
        if (zipCallback) zipCallback("zip_dir_error", text);
        return false;
    }
    for (const std::string& folder : folders) {
        // A failed subfolder ends its parents too, without further events from them.
        if (!ZipDirectory(folder, prefix, outputFileStream, zipCallback)) return false;
    }
    // Sent after the events of everything inside. It carries the path on disk, whereas a file's
    // event carries the name in the archive.
    if (zipCallback) zipCallback("zip_dir_succ", inputDirPath);
    return true;
}

bool Unzip::ZipFile(const std::string& inputFilePath, const std::string& parentDirPath,
                    ZipOutputStream& outputFileStream, const ZipCallback& zipCallback) {
    const std::string name = Joined(parentDirPath, LastSegment(inputFilePath));
    try {
        outputFileStream.AddFile(name, inputFilePath);
    } catch (const std::exception& error) {
        const std::string text = Logged("ZipFile", error);
        if (zipCallback) zipCallback("zip_file_error", text);
        return false;
    }
    // Outside the try block, so that an exception from the callback is not reported here as a
    // failure to add the file.
    if (zipCallback) zipCallback("zip_file_succ", name);
    return true;
}

// Counts folder entries as well. An empty path and an unreadable archive give 0, the same as an
// archive without entries.
int64_t Unzip::GetZipEntryCount(const std::string& inputFilePath) {
    if (inputFilePath.empty()) return 0;
    try {
        return ZipReader(ByteSource::OfFile(inputFilePath)).entries().size();
    } catch (const std::exception& error) {
        Logged("GetZipEntryCount", error);
        return 0;
    }
}

// Unpacks all entries in archive order and stops at the first failure. Errors in the loop become
// events here; those from the setup before it are thrown to the caller.
bool Unzip::UnzipSource(const std::shared_ptr<ByteSource>& source, const std::string& outputFilePath,
                        const OptionalString& password, const UnzipCallback& unzipCallback,
                        const std::stop_token& stop) {
    // Must come before the TargetFolder, which opens the folder and does not create it.
    CreateDirectories(outputFilePath);
    const ZipReader reader(source, password.value_or(""));
    const TargetFolder target(outputFilePath);

    const auto& entries = reader.entries();
    const auto total = static_cast<int64_t>(entries.size());
    // Summed up front, so that each event can show progress. For a folder and files of 100 and 50
    // bytes, the events carry 1 of 3 with 0 of 150, then 2 with 100, then 3 with 150.
    int64_t totalSize = 0, written = 0;
    for (const ZipReader::Entry& entry : entries) {
        if (!entry.IsFolder()) totalSize += static_cast<int64_t>(entry.size);
    }
    for (size_t index = 0; index < entries.size(); ++index) {
        const std::string& name = entries[index].name;
        // Counted from 1, so that the last entry's position equals the total.
        const auto position = static_cast<int64_t>(index) + 1;
        try {
            if (stop.stop_requested()) throw Error("the unpacking was stopped");
            // An entry without a name is skipped without an event, but it still uses up a
            // position.
            if (name.empty()) continue;
            if (entries[index].IsFolder()) {
                target.MakeFolder(name);
                if (unzipCallback)
                    unzipCallback("unzip_file_succ", name, "directory", position, total, written, totalSize);
            } else {
                // Added only once the file is in place, so the event that follows includes its
                // bytes.
                written += static_cast<int64_t>(target.WriteFile(reader, index, stop));
                if (unzipCallback)
                    unzipCallback("unzip_file_succ", name, "file", position, total, written, totalSize);
            }
        } catch (const std::exception& error) {
            // A game that quits has no more use for the events.
            if (stop.stop_requested()) return false;
            const std::string text = Logged("UnzipFile", error);
            if (unzipCallback) unzipCallback("unzip_file_error", text, "", 0, 0, 0, 0);
            // Files placed by earlier entries stay in the target folder.
            return false;
        }
    }
    if (unzipCallback) unzipCallback(kSucceeded, "", "", total, total, written, totalSize);
    return true;
}

// Shared by the blocking and the asynchronous form. An empty path gives a plain fail event;
// everything later is reported as an error with its text.
bool Unzip::UnzipPath(const std::string& inputFilePath, const std::string& outputFilePath,
                      const OptionalString& password, const UnzipCallback& unzipCallback,
                      const std::stop_token& stop) {
    if (inputFilePath.empty() || outputFilePath.empty()) {
        if (unzipCallback) unzipCallback(kFailed, "", "", 0, 0, 0, 0);
        return false;
    }
    // Catches what UnzipSource throws before its loop, such as a missing archive or a target
    // folder that cannot be made.
    try {
        return UnzipSource(ByteSource::OfFile(inputFilePath), outputFilePath, password, unzipCallback, stop);
    } catch (const std::exception& error) {
        // After a stop neither log nor event follows, just as inside the loop.
        if (stop.stop_requested()) return false;
        const std::string text = Logged("UnzipFile", error);
        if (unzipCallback) unzipCallback("unzip_file_error", text, "", 0, 0, 0, 0);
        return false;
    }
}

bool Unzip::UnzipFile(const std::string& inputFilePath, const std::string& outputFilePath,
                      const OptionalString& password, const UnzipCallback& unzipCallback) {
    // The empty token has no source behind it, so this call cannot be stopped.
    return UnzipPath(inputFilePath, outputFilePath, password, unzipCallback, {});
}

// Null bytes are a parameter error, but empty ones go on and are judged by the zip reader.
bool Unzip::UnzipBytes(const OptionalString& inputFileBytes, const std::string& outputFilePath,
                       const OptionalString& password, const UnzipCallback& unzipCallback) {
    if (!inputFileBytes || outputFilePath.empty()) {
        if (unzipCallback) unzipCallback(kFailed, kParamError, "", 0, 0, 0, 0);
        return false;
    }
    try {
        return UnzipSource(ByteSource::OfMemory(*inputFileBytes), outputFilePath, password, unzipCallback,
                           {});
    } catch (const std::exception& error) {
        const std::string text = Logged("UnzipFile", error);
        if (unzipCallback) unzipCallback("unzip_file_error", text, "", 0, 0, 0, 0);
        return false;
    }
}

// Reads the stream's whole source and ignores its position. There is no try block, so setup errors
// reach the caller as exceptions and not as events.
bool Unzip::UnzipStream(ReadStream* inputFileStream, const std::string& outputFilePath,
                        const OptionalString& password, const UnzipCallback& unzipCallback) {
    // A closed stream has no source and is treated like a missing one.
    if (!inputFileStream || !inputFileStream->source() || outputFilePath.empty()) {
        if (unzipCallback) unzipCallback(kFailed, kParamError, "", 0, 0, 0, 0);
        return false;
    }
    return UnzipSource(inputFileStream->source(), outputFilePath, password, unzipCallback, {});
}

// Bad arguments are reported at once, on the calling thread, and give null; otherwise the returned
// object tells whether the work still runs.
Ref<Unzip::Thread> Unzip::AsyncUnzipFile(const std::string& inputFilePath, const std::string& outputFilePath,
                                         const OptionalString& password, const UnzipCallback& unzipCallback) {
    if (inputFilePath.empty() || outputFilePath.empty()) {
        if (unzipCallback) unzipCallback(kFailed, kParamError, "", 0, 0, 0, 0);
        return nullptr;
    }
    // The worker calls this relay and not the callback, so that the script's function runs on the
    // main thread.
    const MainThreadRelay<std::string, std::string, std::string, int64_t, int64_t, int64_t, int64_t> relay(
        [unzipCallback](const std::string& event, const std::string& tips, const std::string& type,
                        int64_t count, int64_t total, int64_t size, int64_t totalSize) {
            if (unzipCallback) unzipCallback(event, tips, type, count, total, size, totalSize);
        });
    Ref<Thread> thread = New<Thread>();
    // Paths and password are captured by value, because this function returns while the worker
    // still needs them. The running flag is captured apart from the Thread, so the worker need not
    // touch that object.
    Workers::Start(
        [relay, running = thread->running_, inputFilePath, outputFilePath, password](std::stop_token stop) {
            // Clears the flag on every way out, also if the unpacking throws, so that IsAlive
            // cannot stay true after the work has ended.
            const ScopeExit finished([&] { *running = false; });
            UnzipPath(
                inputFilePath, outputFilePath, password,
                [&relay](const std::string& event, const std::string& tips, const std::string& type,
                         int64_t count, int64_t total, int64_t size,
                         int64_t totalSize) { relay(event, tips, type, count, total, size, totalSize); },
                stop);
        });
    return thread;
}

}  // namespace corvane
