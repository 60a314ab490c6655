#include <fcntl.h>
#include <fmt/core.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/log.h"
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

/// Moves without replacing what is at the destination, in one step.
Outcome MoveNoReplace(const std::string& from, const std::string& to) {
    if (from.find('\0') != from.npos || to.find('\0') != to.npos)
        return Failure("a path cannot hold a zero byte");
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {true, ""};
    // Some file systems cannot promise it; there a look first has to do.
    if (errno == EINVAL && access(to.c_str(), F_OK) != 0 && rename(from.c_str(), to.c_str()) == 0)
        return {true, ""};
    return Failure(std::error_code(errno, std::generic_category()));
}

}  // namespace

int64_t FileUtil::FileSize(const std::string& filePath) {
    const State& roots = state();
    if (roots.SearchExternal && IsFileExistExternal(filePath))
        return SizeOrMissing(ExternalFullPath(filePath));
    if (roots.SearchEditor && IsFileExistEditor(filePath)) return SizeOrMissing(EditorFullPath(filePath));
    if (roots.SearchInternal) return InternalFileSize(filePath);
    return -1;
}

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
        return {true, fs::absolute(dirPath).lexically_normal().string(), ""};
    } catch (const std::exception& error) {
        Log::Error(fmt::format("CreateDirectory Error:{}", error.what()));
        return {false, std::nullopt, error.what()};
    }
}

void FileUtil::CreateDirRecusive(const std::string& baseDir, const std::string& toCreatePath) {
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
    std::error_code error;
    if (recursive) {
        fs::remove_all(dirPath, error);
    } else {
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
    if (IsDirectory(filePath)) return Failure(filePath + " is a folder");
    const std::string folder = ParentPath(filePath);
    if (!folder.empty() && !IsDirectory(folder)) return Failure("no folder at " + folder);
    std::error_code error;
    fs::remove(filePath, error);
    return error ? Failure(error) : Outcome{true, ""};
}

std::pair<bool, std::string> FileUtil::CopyFile(const std::string& srcFilePath,
                                                const std::string& desFilePath, bool overrite) {
    if (!IsRegularFile(srcFilePath)) return Failure("no file at " + srcFilePath);
    std::error_code error;
    // Copying a file onto itself would empty it.
    if (fs::equivalent(srcFilePath, desFilePath, error))
        return Failure("the source and the destination are one file");
    const auto options = overrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    fs::copy_file(srcFilePath, desFilePath, options, error);
    return error ? Failure(error) : Outcome{true, ""};
}

}  // namespace corvane
