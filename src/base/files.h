#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

/// `root` and `relative` with one slash between them; `root` itself when `relative` is empty.
std::string JoinPath(std::string_view root, std::string_view relative);
/// All before the last slash; empty when there is none.
std::string ParentPath(std::string_view path);
/// Throws for a path with a zero byte, which the system would take for another path.
const std::string& CheckedPath(const std::string& path);

bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
/// Creates a folder with its missing parents.
void CreateDirectories(const std::string& path);

/// The whole content. A file that ends before its size is an error.
std::string ReadFile(const std::string& path);
/// Replaces a file in one step: a failure or a kill leaves the old content or the new. Through a symbolic
/// link it replaces the file that the link names; a path that names something other than a file is an error.
/// The new content goes first to a temporary file beside the target, named after it and after this process.
void WriteFileAtomically(const std::string& path, std::string_view content);
/// A fresh name for a temporary file beside `target` (no link is followed), named after it and after this
/// process, as WriteFileAtomically names its own.
std::string TemporaryPathBeside(const std::string& target);
/// Removes the temporary files of `path` that processes no longer running left behind.
void RemoveStaleTemporaries(const std::string& path);
/// The same for every file of the open folder `folder`.
void RemoveStaleTemporariesIn(int folder);
/// A fresh name for a temporary file of the file `fileName` in the same folder, as TemporaryPathBeside
/// names it.
std::string TemporaryNameFor(std::string_view fileName);
/// The file that `path` names once symbolic links are followed; `path` itself when it is no link.
std::string LinkTarget(const std::string& path);

/// Bytes that can be read at any offset: a file, a block of memory or a stretch of either.
/// Any thread may read.
class ByteSource {
public:
    static std::shared_ptr<ByteSource> OfFile(const std::string& path);
    static std::shared_ptr<ByteSource> OfMemory(std::string bytes);
    /// `size` bytes of `whole` from `offset` on; an error when they lie outside it.
    static std::shared_ptr<ByteSource> OfRange(std::shared_ptr<ByteSource> whole, uint64_t offset,
                                               uint64_t size);

    virtual ~ByteSource() = default;

    virtual uint64_t size() const = 0;
    /// Reads up to `count` bytes and says how many; 0 at the end.
    virtual size_t ReadAt(uint64_t offset, char* buffer, size_t count) const = 0;

    std::string ReadAll() const;
};

}  // namespace corvane
