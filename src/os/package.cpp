/*
 * Serves files by relative path from a folder or a ZIP archive. `Package::At` picks the subclass,
 * and the public methods pass a path through `Confined` before the private overrides see it.
 * `AssetStream` adds a read position of its own to the byte source that it is given.
 */
#include "os/package.h"

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "base/zip_reader.h"

namespace corvane {
namespace {

class FolderPackage : public Package {
public:
    explicit FolderPackage(std::string folder) : Package(std::move(folder)) {}

private:
    bool HasFile(const std::string& path) const override { return IsRegularFile(JoinPath(root(), path)); }
    std::shared_ptr<ByteSource> OpenFile(const std::string& path) const override {
        return ByteSource::OfFile(JoinPath(root(), path));
    }
};

class ZipPackage : public Package {
public:
    explicit ZipPackage(const std::string& file)
        : Package("jar:file://" + file + "!/"), archive_(ByteSource::OfFile(file)) {}

private:
    bool HasFile(const std::string& path) const override {
        // A ZIP entry whose name ends in a slash stands for a folder.
        return !path.ends_with('/') && archive_.Find(path);
    }
    std::shared_ptr<ByteSource> OpenFile(const std::string& path) const override {
        // `Find` is dereferenced unchecked: `OpenSource` gets here only after `Contains` found the
        // same path.
        return archive_.Open(*archive_.Find(path));
    }

    ZipReader archive_;
};

/// `path` without "." and "..", or empty when it leaves the root.
std::string Confined(std::string_view path) {
    // Normalising comes first, so "a/../b" passes as "b", while "a/../../b" becomes "../b" and is
    // refused.
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    return normal.empty() || normal.is_absolute() || *normal.begin() == ".." ? "" : normal.string();
}

}  // namespace

int64_t AssetStream::Skip(int64_t count) {
    // With 10 bytes left, a skip of 25 moves 10; a negative count moves nothing.
    count = std::clamp<int64_t>(count, 0, Available());
    position_ += count;
    return count;
}

int64_t AssetStream::Read(char* buffer, size_t count) {
    if (Available() == 0) return -1;
    const size_t read = source_->ReadAt(position_, buffer, count);
    position_ += read;
    return read;
}

std::unique_ptr<Package> Package::At(const std::string& location) {
    const std::string path = std::filesystem::weakly_canonical(std::filesystem::absolute(location));
    if (IsDirectory(path)) return std::make_unique<FolderPackage>(path);
    // Whatever is not a folder is opened as an archive.
    return std::make_unique<ZipPackage>(path);
}

bool Package::Contains(std::string_view path) const {
    const std::string confined = Confined(path);
    return !confined.empty() && HasFile(confined);
}

std::shared_ptr<ByteSource> Package::OpenSource(std::string_view path) const {
    return Contains(path) ? OpenFile(Confined(path)) : nullptr;
}

AssetStream Package::Open(std::string_view path) const {
    std::shared_ptr<ByteSource> source = OpenSource(path);
    if (!source) throw Error("the package has no file " + std::string(path));
    return AssetStream(std::move(source));
}

}  // namespace corvane
