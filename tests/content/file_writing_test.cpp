/*
 * Checks the calls that measure, write, copy, move and remove files and folders, mostly from Lua,
 * and then looks at the disk from C++ to see what they left. Results come back as a success flag,
 * often with a message, and the log is compared as an exact list wherever a failure should or
 * should not be reported. FileSizeLimit makes large writes fail part way, and Listing then shows
 * whether anything half-written stayed behind. The last test needs a second file system and skips
 * itself without one.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// A full disk, as far as this process writes: no file grows beyond `bytes`.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops. Otherwise a write past the limit would kill
    // the process through SIGXFSZ instead of failing with EFBIG. Only the soft limit changes: the
    // hard one is kept so that the destructor may raise the soft one again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        signal_ = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order, so that the limit is never in force while the signal can kill. Both
    // settings belong to the whole process, so files written by the test itself are limited too
    // while an object lives.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, signal_);
    }

private:
    rlimit old_;
    sighandler_t signal_;
};

// The -A option includes names that start with a dot, so a forgotten temporary file such as
// .old.new-… shows up. Each name ends in a newline.
std::string Listing(const std::string& folder) {
    return Shell("ls -A " + folder).output;
}

class FileWritingTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        WritePackage("assets/packaged.bin", "12345");
        // Three bytes here against seven in the package, so a size alone tells which root was
        // measured.
        WriteData("assets/both.bin", "123");
        WritePackage("assets/both.bin", "1234567");
        Run("FileUtil, data = Host.FileUtil, Host.Application.persistentDataPath");
    }
};

TEST_F(FileWritingTest, SizesComeFromTheFirstRootThatHasTheFile) {
    // InternalFileSize and ExternalFileSize look in their own root only and give -1 if the file is
    // not there, while FileSize tries the data folder and then the package. A Lua string may
    // contain a zero byte, at which a C path would end; "a\0b" therefore raises an error instead
    // of measuring "a".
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
    // A relative name and its full path under the data folder lead to the same file, so the second
    // write replaces the first. A nil path or nil text gives false and raises nothing. The final
    // listing holds one name, so no helper file is left beside it.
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
    // The list is exact, so it also shows that the successful writes and the nil arguments above
    // logged nothing.
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[error] CreateDirectory Error:")));
    // A folder in the file's place cannot be replaced.
    EXPECT_FALSE(Eval<bool>(R"(FileUtil.WriteStringToExternalFile("new", "x"))"));
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[info] WriteStringToExternalFile Exception:")));
}

TEST_F(FileWritingTest, FoldersAreMadeListedMovedAndRemoved) {
    // ListFilesFromExternal returns files only, without list/sub, and its order is not relied on,
    // hence the sort. A missing folder lists as empty, and removing one counts as success.
    // RenameDirectory does not move onto the existing folder a. RemoveDirectory with false refuses
    // a folder that still has content, while leaving the argument out removes everything in it.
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

        -- A folder named through "." or ".." is refused before anything in it goes.
        FileUtil.WriteStringToExternalFile("game/updates/u", "1")
        FileUtil.WriteStringToExternalFile("game/saves/slot1", "2")
        for _, path in ipairs({"/game/updates/..", "/game/updates/../", "/game/saves/../.", "/game/."}) do
            eq({FileUtil.RemoveDirectory(data .. path, true)}, {false, "Invalid argument"})
        end
        eq(FileUtil.GetByteArrayFromFilePath(data .. "/game/saves/slot1"), "2")
    )");
    // The refusals above are reported through return values alone.
    EXPECT_THAT(TakeLog(), IsEmpty());
    // An empty path is warned about, unlike the missing folder above, which gave an empty list in
    // silence.
    Run(R"(FileUtil.ListFilesFromExternal(""))");
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[warning] ListFilesFromExternal path:, error:")));
    WriteData("plain", "");
    Run(R"(FileUtil.CreateDirRecusive(data, "plain/inner"))");
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[warning] CreateDirRecusive path:" + data.path() +
                                                  "/plainplain/inner, error:")));
}

TEST_F(FileWritingTest, FilesAreCopiedMovedAndRemoved) {
    // CopyFile with false leaves an existing destination untouched, so copy still reads "content"
    // until the call with true. RenameFile does not replace: src cannot move onto copy. Removing a
    // file twice succeeds both times, but a path whose folder does not exist gives false.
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

    // A link at the destination stays, also one whose file is not there yet; a copy that must not replace
    // takes the link for a file that is there.
    Run(R"(FileUtil.CreateDirectory(data .. "/store"))");
    // The link is relative to its own folder and leads to a file that does not exist yet.
    ASSERT_EQ(symlink("store/cfg.txt", (data / "cfg.txt").c_str()), 0);
    // With false the link itself blocks the copy. With true the copy goes through it and creates
    // store/cfg.txt.
    Run(R"(
        eq(FileUtil.CopyFile(data .. "/renamed", data .. "/cfg.txt", false), false)
        eq({FileUtil.CopyFile(data .. "/renamed", data .. "/cfg.txt", true)}, {true, ""})
        eq(FileUtil.GetByteArrayFromFilePath(data .. "/store/cfg.txt"), "newer"))");
    struct stat status;
    // Unlike stat, lstat does not follow the link, so it shows whether cfg.txt is still one.
    ASSERT_EQ(lstat((data / "cfg.txt").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST_F(FileWritingTest, ACopyThatFailsPartWayLeavesTheDestinationAsItWas) {
    // One MiB is sixteen times the 64 KiB limit set below, so the copy starts and then fails.
    WriteData("big", std::string(1 << 20, 'n'));
    WriteData("old", "old content");
    ASSERT_EQ(chmod((data / "old").c_str(), 0640), 0);
    ASSERT_EQ(symlink("old", (data / "link").c_str()), 0);
    // What a copy that was killed before its rename left, which the next copy to that file clears away.
    const pid_t child = fork();
    // The child ends at once, and _exit keeps it from flushing buffers or running exit handlers
    // inherited from the test. Once waitpid has reaped it, its number belongs to no running
    // process, so the leftover named after it below is that of a dead copy.
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    WriteData(".old.new-" + std::to_string(child) + "-1", "half");
    {
        // The limit covers only the three failing copies: onto a file, through a link and to a new
        // name. It ends with the block, because the later copies must succeed.
        const FileSizeLimit full(64 << 10);
        Run(R"(
            for _, to in ipairs({data .. "/old", data .. "/link", data .. "/new"}) do
                local ok, msg = FileUtil.CopyFile(data .. "/big", to, true)
                eq({ok, msg:match("File too large") ~= nil}, {false, true})
            end
        )");
    }
    EXPECT_EQ(ReadFile(data / "old"), "old content");
    // Neither new nor any temporary file is there, and the leftover of the dead process is gone
    // too.
    EXPECT_EQ(Listing(data.path()), "assets\nbig\nlink\nold\n");

    // Through a link, the file it leads to is replaced and keeps its mode; a new file takes the source's.
    ASSERT_EQ(chmod((data / "big").c_str(), 0604), 0);
    // Without the third argument an existing file is replaced. With false the first copy to new
    // succeeds because nothing is there, and the second is refused.
    Run(R"(
        eq({FileUtil.CopyFile(data .. "/big", data .. "/link")}, {true, ""})
        eq({FileUtil.CopyFile(data .. "/big", data .. "/new", false)}, {true, ""})
        eq(FileUtil.CopyFile(data .. "/big", data .. "/new", false), false)
    )");
    // A plain comparison, since EXPECT_EQ would print a megabyte of text on failure.
    EXPECT_TRUE(ReadFile(data / "old") == std::string(1 << 20, 'n'));
    struct stat old, link, fresh;
    // The single | makes all three calls run, and the result is 0 only if each of them succeeded.
    ASSERT_EQ(stat((data / "old").c_str(), &old) | lstat((data / "link").c_str(), &link) |
                  stat((data / "new").c_str(), &fresh),
              0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(old.st_mode & 0777, 0640u);
    EXPECT_EQ(fresh.st_mode & 0777, 0604u);
    EXPECT_EQ(Listing(data.path()), "assets\nbig\nlink\nnew\nold\n");
}

// A move to another file system copies and then removes; a copy that fails leaves all where it was.
TEST_F(FileWritingTest, MovesReachOtherFileSystems) {
    // mkdtemp writes the chosen name over the X characters, so the string must be writable.
    std::string other = "/dev/shm/corvane-XXXXXX";
    if (!mkdtemp(other.data())) GTEST_SKIP() << "no second file system at /dev/shm";
    // Removes the folder however the test ends, including the skip below and a failed ASSERT,
    // which both return early.
    const struct Remove {
        std::string path;
        ~Remove() { Shell("rm -rf " + path); }
    } removeOther{other};
    struct stat here, there;
    ASSERT_EQ(stat(data.path().c_str(), &here) | stat(other.c_str(), &there), 0);
    // On a single file system a plain rename would do, and the copying way would go untested.
    if (here.st_dev == there.st_dev) GTEST_SKIP() << "/dev/shm is on the file system of " << data.path();

    WriteData("file", "moving");
    WriteData("tree/a", "a");
    WriteData("tree/sub/b", "b");
    WriteData("big", std::string(1 << 20, 'n'));
    WriteData("bigtree/small", "s");
    WriteData("bigtree/big", std::string(1 << 20, 'n'));
    // There is no tree/sub/a, so this link leads nowhere. The move has to carry over the link
    // itself, not what it points to.
    ASSERT_EQ(symlink("a", (data / "tree/sub/link").c_str()), 0);
    // An old access and modification time, checked after the move: a copy that did not carry it
    // over would show the current time.
    const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (data / "file").c_str(), old, 0), 0);
    Run("other = '" + other + "'");
    {
        // In bigtree the small file fits under the limit and the big one does not, so a failed
        // move may have copied part of the folder, which must be gone from the other side
        // afterwards.
        const FileSizeLimit full(64 << 10);
        Run(R"(
            eq(FileUtil.RenameFile(data .. "/big", other .. "/big"), false)
            eq(FileUtil.RenameDirectory(data .. "/bigtree", other .. "/bigtree"), false)
        )");
    }
    EXPECT_EQ(Listing(other), "");
    EXPECT_EQ(ReadFile(data / "big").size(), 1u << 20);
    EXPECT_EQ(Listing(data / "bigtree"), "big\nsmall\n");

    WriteData("taken", "");
    Shell("touch " + other + "/taken");
    // A move between file systems does not replace either: the file called taken stops both a file
    // and a folder.
    Run(R"(
        eq({FileUtil.RenameFile(data .. "/file", other .. "/file")}, {true, ""})
        eq({FileUtil.RenameDirectory(data .. "/tree", other .. "/tree")}, {true, ""})
        eq(FileUtil.RenameFile(data .. "/taken", other .. "/taken"), false)
        eq(FileUtil.RenameDirectory(data .. "/bigtree", other .. "/taken"), false)
    )");
    // What moved is gone from here, and what was refused is still in place.
    EXPECT_EQ(Listing(data.path()), "assets\nbig\nbigtree\ntaken\n");
    EXPECT_EQ(Listing(other), "file\ntaken\ntree\n");
    EXPECT_EQ(ReadFile(other + "/file"), "moving");
    struct stat moved;
    ASSERT_EQ(stat((other + "/file").c_str(), &moved), 0);
    EXPECT_EQ(moved.st_mtim.tv_sec, 1'000'000'000);
    EXPECT_EQ(ReadFile(other + "/tree/sub/b"), "b");
    EXPECT_EQ(Shell("readlink " + other + "/tree/sub/link").output, "a\n");
}

}  // namespace
}  // namespace corvane
