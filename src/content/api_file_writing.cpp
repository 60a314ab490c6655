/*
 * Gives scripts FileUtil's functions for sizes, writing, directories, renaming, removing and
 * copying, as one chain of static declarations on a single type. Each entry pairs a C++ function
 * with a separate string, so renaming the function leaves the declared name as it was.
 */
#include "content/api_topics.h"
#include "content/file_util.h"
#include "script/api.h"

namespace corvane {

void DeclareFileWriting(Api& api) {
    // RemoveDirectory and CopyFile are the two entries that also carry a default value, true.
    api.Reopen("FileUtil")
        .Static<FileUtil::FileSize>("FileSize")
        .Static<FileUtil::InternalFileSize>("InternalFileSize")
        .Static<FileUtil::ExternalFileSize>("ExternalFileSize")
        .Static<FileUtil::WriteStringToExternalFile>("WriteStringToExternalFile")
        .Static<FileUtil::IsDirectoryPathExist>("IsDirectoryPathExist")
        .Static<FileUtil::IsDirectoryExistExternal>("IsDirectoryExistExternal")
        .Static<FileUtil::CreateDirectory>("CreateDirectory")
        .Static<FileUtil::CreateDirRecusive>("CreateDirRecusive")
        .Static<FileUtil::ListFilesFromExternal>("ListFilesFromExternal")
        .Static<FileUtil::RenameDirectory>("RenameDirectory")
        .Static<FileUtil::RemoveDirectory>("RemoveDirectory", Default(true))
        .Static<FileUtil::RenameFile>("RenameFile")
        .Static<FileUtil::RemoveFile>("RemoveFile")
        .Static<FileUtil::CopyFile>("CopyFile", Default(true));
}

}  // namespace corvane
