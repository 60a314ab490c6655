#include "support/host_test.h"

namespace corvane {
namespace {

class FileWritingTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        WritePackage("assets/packaged.bin", "12345");
        WriteData("assets/both.bin", "123");
        WritePackage("assets/both.bin", "1234567");
        Run("FileUtil, data = Host.FileUtil, Host.Application.persistentDataPath");
    }
};

TEST_F(FileWritingTest, SizesComeFromTheFirstRootThatHasTheFile) {
    Run(R"(
        eq({FileUtil.FileSize("assets/both.bin"), FileUtil.FileSize("assets/packaged.bin"), FileUtil.FileSize("none")},
           {3, 5, -1})
        eq({FileUtil.InternalFileSize("assets/both.bin"), FileUtil.ExternalFileSize("assets/both.bin"),
            FileUtil.ExternalFileSize("assets/packaged.bin")}, {7, 3, -1})
        FileUtil.SearchInternal = false
        eq(FileUtil.FileSize("assets/packaged.bin"), -1)
        fails("zero byte", FileUtil.ExternalFileSize, "a\0b")
    )");
}

TEST_F(FileWritingTest, WritingReplacesTheFileAndMakesItsFolders) {
    Run(R"(
        eq(FileUtil.WriteStringToExternalFile("new/deep/file.txt", "first 魚"), true)
        eq(FileUtil.GetByteArrayFromFile("new/deep/file.txt"), "first 魚")
        eq(FileUtil.WriteStringToExternalFile(data .. "/new/deep/file.txt", "second"), true)
        eq(FileUtil.GetByteArrayFromFile("new/deep/file.txt"), "second")
        eq({FileUtil.WriteStringToExternalFile(nil, "x"), FileUtil.WriteStringToExternalFile("x", nil)}, {false, false})
        eq(FileUtil.ListFilesFromExternal("new/deep"), {data .. "/new/deep/file.txt"})
    )");
    // A file where a folder should be: the folder cannot be made, and the failure is logged.
    WriteData("blocked", "");
    EXPECT_FALSE(Eval<bool>(R"(FileUtil.WriteStringToExternalFile("blocked/file.txt", "x"))"));
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[error] CreateDirectory Error:")));
    // A folder in the file's place cannot be replaced.
    EXPECT_FALSE(Eval<bool>(R"(FileUtil.WriteStringToExternalFile("new", "x"))"));
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[info] WriteStringToExternalFile Exception:")));
}

TEST_F(FileWritingTest, FoldersAreMadeListedMovedAndRemoved) {
    Run(R"(
        local ok, info, msg = FileUtil.CreateDirectory(data .. "/a/b")
        eq({ok, info, msg}, {true, data .. "/a/b", ""})
        eq({FileUtil.IsDirectoryPathExist(data .. "/a/b"), FileUtil.IsDirectoryExistExternal("a/b"),
            FileUtil.IsDirectoryExistExternal(nil)}, {true, true, false})

        FileUtil.CreateDirRecusive(data, "x//y/")
        eq(FileUtil.IsDirectoryExistExternal("x/y"), true)

        FileUtil.WriteStringToExternalFile("list/one", "1")
        FileUtil.WriteStringToExternalFile("list/two", "2")
        FileUtil.CreateDirectory(data .. "/list/sub")
        local files = FileUtil.ListFilesFromExternal("list")
        table.sort(files)
        eq(files, {data .. "/list/one", data .. "/list/two"})
        eq(FileUtil.ListFilesFromExternal("missing/"), {})

        eq({FileUtil.RenameDirectory(data .. "/list", data .. "/moved")}, {true, ""})
        local ok, msg = FileUtil.RenameDirectory(data .. "/moved", data .. "/a")
        eq({ok, msg ~= ""}, {false, true})
        eq({FileUtil.RemoveDirectory(data .. "/nowhere")}, {true, ""})
        eq(FileUtil.RemoveDirectory(data .. "/moved", false), false)
        eq({FileUtil.RemoveDirectory(data .. "/moved")}, {true, ""})
        eq(FileUtil.IsDirectoryPathExist(data .. "/moved"), false)
    )");
    EXPECT_THAT(TakeLog(), IsEmpty());
    Run(R"(FileUtil.ListFilesFromExternal(""))");
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[warning] ListFilesFromExternal path:, error:")));
    WriteData("plain", "");
    Run(R"(FileUtil.CreateDirRecusive(data, "plain/inner"))");
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[warning] CreateDirRecusive path:" + data.path() +
                                                  "/plainplain/inner, error:")));
}

TEST_F(FileWritingTest, FilesAreCopiedMovedAndRemoved) {
    Run(R"(
        local src, copy = data .. "/src", data .. "/copy"
        FileUtil.WriteStringToExternalFile(src, "content")
        eq({FileUtil.CopyFile(src, copy)}, {true, ""})
        FileUtil.WriteStringToExternalFile(src, "newer")
        local ok, msg = FileUtil.CopyFile(src, copy, false)
        eq({ok, msg ~= "", FileUtil.GetByteArrayFromFilePath(copy)}, {false, true, "content"})
        eq({FileUtil.CopyFile(src, copy, true)}, {true, ""})
        eq(FileUtil.GetByteArrayFromFilePath(copy), "newer")

        -- Onto itself, also by another name, the file keeps its content.
        eq(FileUtil.CopyFile(src, src), false)
        eq(FileUtil.CopyFile(src, data .. "/./src"), false)
        eq(FileUtil.GetByteArrayFromFilePath(src), "newer")

        eq(FileUtil.RenameFile(src, copy), false)
        eq({FileUtil.RenameFile(src, data .. "/renamed")}, {true, ""})
        eq({FileUtil.IsFilePathExist(src), FileUtil.GetByteArrayFromFilePath(data .. "/renamed")}, {false, "newer"})

        eq({FileUtil.RemoveFile(copy)}, {true, ""})
        eq({FileUtil.RemoveFile(copy)}, {true, ""})
        eq(FileUtil.RemoveFile(data .. "/no/such/file"), false)
    )");
}

}  // namespace
}  // namespace corvane
