/*
 * Runs the built program as a separate process through the shell and judges it by exit code,
 * printed text and the files it leaves. Each test has its own temporary folders for the package,
 * the program's data and the output. Keeping output apart lets a listing of it reveal any leftover
 * file.
 */
#include <gmock/gmock.h>

#include "engine/graphics/texture.h"
#include "support/system.h"

namespace corvane {
namespace {

using testing::HasSubstr;

/// The program itself, on a package whose launch scene is one camera that clears to a colour.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        package.Write("scenes/Launch.json", R"({"objects": [{"name": "eye", "components": [
            {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0.5, 1, 1]}]}]})");
    }

    // The environment text stands before the program in one shell line, so it may be a variable
    // assignment or a whole command ending in a semicolon. Error output is merged in so that
    // messages can be matched. Paths are not quoted and must hold no spaces.
    CommandResult Corvane(const std::string& arguments, const std::string& environment = "") {
        return Shell(environment + " " + BuiltFile("corvane") + " --headless --package " + package.path() +
                     " --data " + data.path() + " " + arguments + " 2>&1");
    }

    TemporaryFolder package, data, output;
};

TEST_F(ProgramTest, AScreenshotSavesTheLastFrame) {
    const CommandResult run = Corvane("--frames 3 --size 320x200 --screenshot " + (output / "shot.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const CommandResult read = Shell("cat " + (output / "shot.png"));
    auto image = New<Texture2D>();
    ASSERT_TRUE(image->LoadImage(read.output));
    EXPECT_EQ(image->width(), 320);
    EXPECT_EQ(image->height(), 200);
    const Color corner = image->GetPixel(0, 0);
    // Half intensity has no exact 8-bit value, hence the tolerance.
    EXPECT_NEAR(corner.g, 0.5, 0.01);
    EXPECT_NEAR(corner.b, 1, 0.01);
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenWholeLeavesTheOldFile) {
    output.Write("shot.png", "an older shot");
    // A file-size limit stands for a full disk.
    const CommandResult run =
        Corvane("--frames 1 --size 640x400 --screenshot " + (output / "shot.png"), "ulimit -f 1;");
    // Going over the limit raises a signal that kills a process by default, so exit code 1 means
    // the program survived it and reported the failure itself.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[error] cannot write the screenshot to " + (output / "shot.png")));
    EXPECT_EQ(Shell("cat " + (output / "shot.png")).output, "an older shot");
    // Hidden files are listed too, so a partial file left beside the old one would show.
    EXPECT_EQ(Shell("ls -A " + output.path()).output, "shot.png\n");
}

// A pipe or a folder at the path is left as it is, with nobody reading the pipe too, and the run says so.
TEST_F(ProgramTest, AScreenshotOverSomethingButAFileLeavesItAlone) {
    // The kind is the word stat prints for what the command makes, and also names the file.
    const struct {
        const char* make;
        const char* kind;
    } cases[] = {{"mkfifo", "fifo"}, {"mkdir", "directory"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.make);
        const std::string shot = output / (std::string(test.kind) + ".png");
        ASSERT_EQ(Shell(std::string(test.make) + " " + shot).exitCode, 0);
        // Opening a pipe for writing normally blocks until someone reads it, so a plain open would
        // hang here.
        const CommandResult run = Corvane("--frames 1 --size 64x64 --screenshot " + shot);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr("[error] cannot write the screenshot to " + shot +
                                          ": cannot write " + shot + ": it is not a file"));
        EXPECT_EQ(Shell("stat -c %F " + shot).output, std::string(test.kind) + "\n");
    }
    EXPECT_EQ(Shell("ls -A " + output.path()).output, "directory.png\nfifo.png\n");
}

TEST_F(ProgramTest, WithoutAGlDriverItSaysSoAndEndsWithOne) {
    // Mesa looks for its drivers in this folder, and a missing one leaves it with none to load.
    const CommandResult run = Corvane("--frames 3", "LIBGL_DRIVERS_PATH=/nonexistent");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("[error] no GL driver"));
}

}  // namespace
}  // namespace corvane
