#pragma once

#include <tuple>
#include <unordered_set>
#include <vector>

#include "base/text.h"

namespace corvane {

/// Finds and reads content under two roots: the persistent data folder (external), which shadows the
/// application package (internal). A third root, the editor's, is never set.
///
/// A missing file is no error. A reader logs a failure at info level and gives null.
class FileUtil {
public:
    struct State {
        bool SearchExternal = false;
        bool SearchInternal = false;
        bool SearchEditor = false;
        OptionalString ExternalPath;
        OptionalString InternalPath;
        OptionalString EditorPath;
        /// The full paths that have been found in the package.
        std::unordered_set<std::string> InternalAssetSet;
    };

    static State& state();
    static void Init();

    static bool IsFullPath(const OptionalString& path);
    // A full path stays as it is. Joining a relative one to a root that is not set is an error.
    static std::string ExternalFullPath(const std::string& path);
    static std::string InternalFullPath(const std::string& path);
    static std::string EditorFullPath(const std::string& path);

    static bool IsFileExistExternal(const OptionalString& filePath);
    static bool IsFileExistEditor(const OptionalString& filePath);
    static bool IsFileExistInternal(const OptionalString& filePath);
    static bool IsFullPathExistInternalAndroid(const std::string& fullPath);
    /// Under any root that is searched.
    static bool IsFileExist(const OptionalString& filePath);
    /// At that very path.
    static bool IsFilePathExist(const OptionalString& filePath);
    /// Under the first searched root that has the file; empty when none does.
    static std::string FullPathForName(const OptionalString& filePath, bool ignoreCase = false);

    static OptionalString GetByteArrayFromFile(const OptionalString& filePath);
    /// Decrypted. Empty, not null, for a file that the package lacks too.
    static OptionalString GetStringFromFile(const OptionalString& filePath);
    static OptionalString GetByteArrayFromFileInternalAndroid(const OptionalString& internalFilePath);

    // These are meant for full paths, and ignore the search flags.
    static OptionalString GetByteArrayFromFileExternal(const OptionalString& externalFilePath);
    static OptionalString GetByteArrayFromFilePath(const OptionalString& filePath);
    static OptionalString GetStringFromFilePath(const OptionalString& filePath);
    // Sizes, writing and folders. Sizes are -1 for a missing file. The folder and file operations take
    // their paths as they are, relative to the working folder; the move, copy and delete family answers with
    // a result and a message, and logs nothing.

    static int64_t FileSize(const std::string& filePath);
    static int64_t InternalFileSize(const std::string& filePath);
    static int64_t ExternalFileSize(const std::string& filePath);

    /// Replaces the file in one step, so a failure leaves the old content. A relative path lies under
    /// `ExternalPath`. Logs a failure and gives false.
    static bool WriteStringToExternalFile(const OptionalString& path, const OptionalString& dataStr);

    static bool IsDirectoryPathExist(const std::string& dirPath);
    static bool IsDirectoryExistExternal(const OptionalString& dirPath);
    /// With every missing parent. Gives the result, the folder's full path and the failure's message.
    static std::tuple<bool, OptionalString, std::string> CreateDirectory(const std::string& dirPath);
    static void CreateDirRecusive(const std::string& baseDir, const std::string& toCreatePath);
    static std::vector<std::string> ListFilesFromExternal(const OptionalString& dir);
    static std::pair<bool, std::string> RenameDirectory(const std::string& srcDirPath,
                                                        const std::string& desDirPath);
    /// A folder that is not there is no failure.
    static std::pair<bool, std::string> RemoveDirectory(const std::string& dirPath, bool recursive = true);
    /// Refuses to replace an existing destination.
    static std::pair<bool, std::string> RenameFile(const std::string& srcFilePath,
                                                   const std::string& desFilePath);
    static std::pair<bool, std::string> RemoveFile(const std::string& filePath);
    static std::pair<bool, std::string> CopyFile(const std::string& srcFilePath,
                                                 const std::string& desFilePath, bool overrite = true);
};

}  // namespace corvane
