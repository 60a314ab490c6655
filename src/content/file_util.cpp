/*
 * Resolves content names to full paths and reads their bytes or decrypted text. Init sets the
 * roots and search flags in one shared state, and must run first: until then the flags are off and
 * the roots unset. Lookups try the external root before the package. Path helpers throw on an
 * unset root, while the readers go through ReadOrLog, which turns a failed read into a logged
 * null.
 */
#include "content/file_util.h"

#include <fmt/core.h>

#include "base/global.h"
#include "content/package_input_stream.h"
#include "crypto/crypt_util.h"
#include "engine/scene/application.h"

namespace corvane {
namespace {

// A full path comes back unchanged even when the root is unset, so the error concerns relative
// paths alone. Because of this the path helpers can be applied twice: a result that is already
// full passes through.
std::string Under(const OptionalString& root, const char* rootName, const std::string& path) {
    if (FileUtil::IsFullPath(path)) return path;
    if (!root) throw Error(fmt::format("FileUtil.{} is not set", rootName));
    return JoinPath(*root, path);
}

template <class Read>
OptionalString ReadOrLog(const char* operation, const std::string& path, Read read) {
    try {
        return read();
    } catch (const std::exception& error) {
        Log::Info(fmt::format("{} fail:{}{}", operation, path, error.what()));
        return std::nullopt;
    }
}

// One Read may deliver less than was asked, so the loop continues from `done` until the announced
// length is filled. The string starts as zero bytes; throwing on a read of 0 keeps a half-filled
// buffer from being returned as content. The stream must be open, since an unopened one has length
// -1.
std::string ReadWhole(PackageInputStream& stream) {
    std::string bytes(stream.Length(), '\0');
    for (size_t done = 0; done < bytes.size();) {
        const size_t read = stream.Read(bytes, done, bytes.size() - done);
        if (read == 0) throw Error("the file ended before its announced size");
        done += read;
    }
    return bytes;
}

// The flag is tested first, so with external search off the external root is not consulted and may
// be unset.
bool FoundExternally(const OptionalString& path) {
    return FileUtil::state().SearchExternal && FileUtil::IsFileExistExternal(path);
}

// The package is the fallback for a file that is absent externally, not for one that fails to
// read: that gives null. `operation` labels the external read in the log; the package reader uses
// its own label.
OptionalString ReadAtPath(const char* operation, const OptionalString& path) {
    if (!FileUtil::IsFileExistExternal(path)) return FileUtil::GetByteArrayFromFileInternalAndroid(path);
    return ReadOrLog(operation, *path, [&] { return ReadFile(FileUtil::ExternalFullPath(*path)); });
}

}  // namespace

FileUtil::State& FileUtil::state() {
    return Global<State>();
}

void FileUtil::Init() {
    State& roots = state();
    roots.SearchExternal = true;
    // The found-paths set and the editor root are left as they were.
    roots.SearchInternal = true;
    roots.SearchEditor = false;
    roots.ExternalPath = Application::persistentDataPath();
    roots.InternalPath = "/";
}

bool FileUtil::IsFullPath(const OptionalString& path) {
    return path && (path->starts_with('/') || path->starts_with("jar:file:"));
}

std::string FileUtil::ExternalFullPath(const std::string& path) {
    return Under(state().ExternalPath, "ExternalPath", path);
}

std::string FileUtil::InternalFullPath(const std::string& path) {
    return Under(state().InternalPath, "InternalPath", path);
}

std::string FileUtil::EditorFullPath(const std::string& path) {
    return Under(state().EditorPath, "EditorPath", path);
}

bool FileUtil::IsFileExistExternal(const OptionalString& filePath) {
    return filePath && IsRegularFile(ExternalFullPath(*filePath));
}

bool FileUtil::IsFileExistEditor(const OptionalString& filePath) {
    return filePath && IsRegularFile(EditorFullPath(*filePath));
}

bool FileUtil::IsFileExistInternal(const OptionalString& filePath) {
    return filePath && IsFullPathExistInternalAndroid(InternalFullPath(*filePath));
}

// This asks the package and opens no stream, which would unpack the whole of a compressed file.
bool FileUtil::IsFullPathExistInternalAndroid(const std::string& fullPath) {
    if (state().InternalAssetSet.contains(fullPath)) return true;
    if (!Application::package().Contains(fullPath.substr(fullPath.starts_with('/')))) return false;
    state().InternalAssetSet.insert(fullPath);
    return true;
}

bool FileUtil::IsFileExist(const OptionalString& filePath) {
    return !FullPathForName(filePath).empty();
}

bool FileUtil::IsFilePathExist(const OptionalString& filePath) {
    return filePath && IsRegularFile(*filePath);
}

std::string FileUtil::FullPathForName(const OptionalString& filePath, bool ignoreCase) {
    if (!filePath && ignoreCase) throw Error("FileUtil.FullPathForName cannot ignore the case of nil");
    // The wanted path is lowered, and stored names are not compared without case: "UI/A.png" finds
    // a file stored as "ui/a.png" but not one stored as "UI/A.png" in the package.
    const OptionalString path = ignoreCase ? ToLowerUnicode(*filePath) : filePath;
    if (FoundExternally(path)) return ExternalFullPath(*path);
    if (state().SearchEditor && IsFileExistEditor(filePath)) return EditorFullPath(*filePath);
    if (state().SearchInternal && IsFileExistInternal(path)) return InternalFullPath(*path);
    return "";
}

OptionalString FileUtil::GetByteArrayFromFile(const OptionalString& filePath) {
    // An external file hides the package's even when reading it fails, so a damaged override shows
    // as null.
    if (FoundExternally(filePath)) return ReadAtPath("GetByteArrayFromFile", filePath);
    if (!filePath || !state().SearchInternal) return std::nullopt;
    return GetByteArrayFromFileInternalAndroid(InternalFullPath(*filePath));
}

OptionalString FileUtil::GetStringFromFile(const OptionalString& filePath) {
    if (FoundExternally(filePath)) {
        // Decryption runs inside the guarded call, so its exceptions are logged and give null just
        // as read errors do.
        return ReadOrLog("GetStringFromFile", *filePath,
                         [&] { return CryptUtil::DecryptToText(ReadFile(ExternalFullPath(*filePath))); });
    }
    if (!state().SearchInternal) return std::nullopt;
    // Null bytes are handed on to DecryptToText here, whereas GetStringFromFilePath returns null
    // before decrypting.
    return CryptUtil::DecryptToText(GetByteArrayFromFile(filePath));
}

OptionalString FileUtil::GetByteArrayFromFileInternalAndroid(const OptionalString& internalFilePath) {
    // Checking first tells the two failures apart: a missing entry gives null silently, an
    // unreadable one is logged.
    if (!IsFileExistInternal(internalFilePath)) return std::nullopt;
    return ReadOrLog("GetByteArrayFromFile", *internalFilePath, [&] {
        PackageInputStream stream(internalFilePath);
        // It is there, so a stream that did not open is an entry that cannot be read.
        if (!stream) throw Error(" the package cannot read it");
        return OptionalString(ReadWhole(stream));
    });
}

OptionalString FileUtil::GetByteArrayFromFileExternal(const OptionalString& externalFilePath) {
    // Without this check ReadAtPath would go on to look in the package.
    if (!IsFileExistExternal(externalFilePath)) return std::nullopt;
    return ReadAtPath("GetByteArrayFromFileExternal", externalFilePath);
}

OptionalString FileUtil::GetByteArrayFromFilePath(const OptionalString& filePath) {
    return ReadAtPath("GetByteArrayFromFilePath", filePath);
}

OptionalString FileUtil::GetStringFromFilePath(const OptionalString& filePath) {
    OptionalString bytes = ReadAtPath("GetStringFromFilePath", filePath);
    if (!bytes) return std::nullopt;
    return CryptUtil::DecryptToText(std::move(bytes));
}

}  // namespace corvane
