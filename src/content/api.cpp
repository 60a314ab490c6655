#include "content/api.h"

#include "content/api_topics.h"
#include "content/file_util.h"
#include "script/api.h"

namespace corvane {
namespace {

void DeclareFiles(Api& api) {
    api.StaticClass("FileUtil")
        .GlobalField<&FileUtil::State::SearchExternal>("SearchExternal")
        .GlobalField<&FileUtil::State::SearchInternal>("SearchInternal")
        .GlobalField<&FileUtil::State::SearchEditor>("SearchEditor")
        .GlobalField<&FileUtil::State::ExternalPath>("ExternalPath", kReadOnly)
        .GlobalField<&FileUtil::State::InternalPath>("InternalPath", kReadOnly)
        .GlobalField<&FileUtil::State::EditorPath>("EditorPath", kReadOnly)
        .Static<FileUtil::Init>("Init")
        .Static<FileUtil::IsFullPath>("IsFullPath")
        .Static<FileUtil::ExternalFullPath>("ExternalFullPath")
        .Static<FileUtil::InternalFullPath>("InternalFullPath")
        .Static<FileUtil::EditorFullPath>("EditorFullPath")
        .Static<FileUtil::IsFileExistExternal>("IsFileExistExternal")
        .Static<FileUtil::IsFileExistEditor>("IsFileExistEditor")
        .Static<FileUtil::IsFileExistInternal>("IsFileExistInternal")
        .Static<FileUtil::IsFileExist>("IsFileExist")
        .Static<FileUtil::IsFilePathExist>("IsFilePathExist")
        .Static<FileUtil::FullPathForName>("FullPathForName", Default(false))
        .Static<FileUtil::GetByteArrayFromFile>("GetByteArrayFromFile")
        .Static<FileUtil::GetStringFromFile>("GetStringFromFile")
        .Static<FileUtil::GetByteArrayFromFileExternal>("GetByteArrayFromFileExternal")
        .Static<FileUtil::GetByteArrayFromFilePath>("GetByteArrayFromFilePath")
        .Static<FileUtil::GetStringFromFilePath>("GetStringFromFilePath");
}

}  // namespace

void DeclareContentApi(Api& api) {
    DeclareFiles(api);
    DeclareBundles(api);
    DeclareFileWriting(api);
}

}  // namespace corvane
