#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "base/files.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// A FIFO that no one writes to. Should a reader wait on it, a stand-in writer comes and goes at once, so
/// that the reader sees an empty file and the test fails instead of hanging.
class LonelyFifo {
public:
    explicit LonelyFifo(std::string path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0666) != 0) throw std::runtime_error("cannot make the FIFO " + path_);
        releaser_ = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) close(writer);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }

private:
    std::string path_;
    std::jthread releaser_;
};

class SpecialFilesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(FileUtil, Unzip, MD5, data = Host.FileUtil, Host.Unzip, Host.MD5, Host.Application.persistentDataPath)");
    }
};

// Every reader of whole files refuses a FIFO with its usual failure, and does not wait for a writer.
TEST_F(SpecialFilesTest, ReadersRefuseWhatIsNotAFileWithoutWaiting) {
    CreateDirectories(data / "folder");
    const LonelyFifo fifo(data / "fifo");
    const LonelyFifo inFolder(data / "folder/fifo");
    const struct {
        const char* call;
        const char* log;
    } cases[] = {
        {R"(eq(MD5.MD5File(data .. "/fifo"), ""))", "[error] MD5File error, filePath:"},
        {R"(eq(FileUtil.GetByteArrayFromFile("fifo"), nil))", nullptr},
        {R"(eq(FileUtil.GetStringFromFile("fifo"), ""))", nullptr},
        {R"(eq(FileUtil.GetByteArrayFromFilePath(data .. "/fifo"), nil))", nullptr},
        {R"(eq(FileUtil.GetByteArrayFromFileExternal(data .. "/fifo"), nil))", nullptr},
        {R"(eq(FileUtil.GetStringFromFilePath(data .. "/fifo"), nil))", nullptr},
        {R"(eq({FileUtil.FileSize("fifo"), FileUtil.ExternalFileSize("fifo")}, {-1, -1}))", nullptr},
        {R"(eq(FileUtil.CopyFile(data .. "/fifo", data .. "/copy"), false))", nullptr},
        {R"(eq(FileUtil.CopyFile(data .. "/folder/../fifo", data .. "/copy"), false))", nullptr},
        {R"(eq(Unzip.Zip({data .. "/fifo"}, data .. "/out.zip"), false))", nullptr},
        {R"(eq(Unzip.ZipFile(data .. "/fifo", "", Host.ZipOutputStream(data .. "/out.zip")), false))",
         "[error] [Zip.ZipFile]: "},
        {R"(eq(Unzip.UnzipFile(data .. "/fifo", data .. "/out"), false))", "[error] [Zip.UnzipFile]: "},
        {R"(eq(Unzip.GetZipEntryCount(data .. "/fifo"), 0))", "[error] [Zip.GetZipEntryCount]: "},
        {R"(fails("is not a file", Host.ReadStream.OpenFile, data .. "/fifo"))", nullptr},
        {R"(eq(Host.AssetBundleUtil.Load("fifo"), nil))", "[warning] Not found asset bundle:fifo"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.call);
        Run(test.call);
        const std::vector<std::string> log = TakeLog();
        if (test.log) {
            EXPECT_THAT(log, ElementsAre(StartsWith(test.log)));
        } else {
            EXPECT_THAT(log, IsEmpty());
        }
    }
    // A folder with a FIFO in it packs without it, and says so.
    Run(R"(
        eq(Unzip.Zip({data .. "/folder"}, data .. "/out.zip"), true)
        eq(Unzip.GetZipEntryCount(data .. "/out.zip"), 1)
    )");
    EXPECT_THAT(TakeLog(),
                ElementsAre(AllOf(StartsWith("[error] [Zip.ZipFile]: "), HasSubstr("is not a file"))));
    // Nor does a FIFO at the destination of a copy wait for a reader.
    WriteData("plain", "plain");
    Run(R"(eq(FileUtil.CopyFile(data .. "/plain", data .. "/fifo"), false))");

    // Nor one in the package.
    WritePackage("assets/packaged.bin", "12345");
    const LonelyFifo packaged(package / "assets/piped.bin");
    Run(R"(
        eq(FileUtil.GetByteArrayFromFile("assets/packaged.bin"), "12345")
        eq(FileUtil.GetByteArrayFromFile("assets/piped.bin"), nil)
        eq(FileUtil.GetStringFromFile("assets/piped.bin"), ""))");
}

// A writer that replaces its file in one step puts nothing in the place of a pipe or a device.
TEST_F(SpecialFilesTest, WritersLeaveWhatIsNotAFile) {
    ASSERT_EQ(mkfifo((data / "fifo").c_str(), 0666), 0);
    ASSERT_EQ(symlink("fifo", (data / "link").c_str()), 0);
    WriteData("plain", "plain");
    Run(R"(
        for _, name in ipairs({"fifo", "link"}) do
            local path = data .. "/" .. name
            eq(FileUtil.WriteStringToExternalFile(path, "text"), false)
            eq(pcall(Unzip.Zip, {data .. "/plain"}, path), false)
            eq(pcall(Unzip.Zip, {}, path), false)
            local store = Host.UserDefault.CreateFromFilePath(path)
            store:SetStringForKey("key", "value")
            eq(pcall(store.Save, store), false)
        end
    )");
    struct stat status;
    ASSERT_EQ(stat((data / "fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Shell("ls -A " + data.path()).output, "fifo\nlink\nplain\n");
}

TEST_F(SpecialFilesTest, ALinkToAFileReadsAsThatFile) {
    WriteData("real.txt", "real content");
    ASSERT_EQ(symlink("real.txt", (data / "link.txt").c_str()), 0);
    Run(R"(
        local link, real = data .. "/link.txt", data .. "/real.txt"
        eq(MD5.MD5File(link), MD5.MD5File(real))
        eq({FileUtil.GetByteArrayFromFile("link.txt"), FileUtil.GetByteArrayFromFilePath(link),
            FileUtil.GetStringFromFile("link.txt"), FileUtil.FileSize("link.txt")},
           {"real content", "real content", "real content", 12})
        eq({FileUtil.CopyFile(link, data .. "/copy.txt")}, {true, ""})
        eq(FileUtil.GetByteArrayFromFilePath(data .. "/copy.txt"), "real content")
        eq(Unzip.Zip({link}, data .. "/linked.zip"), true)
        eq(Unzip.UnzipFile(data .. "/linked.zip", data .. "/out"), true)
        eq(FileUtil.GetByteArrayFromFilePath(data .. "/out/link.txt"), "real content")
    )");
}

}  // namespace
}  // namespace corvane
