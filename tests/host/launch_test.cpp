/*
 * Tests how the game starts from its package files and how it restarts softly, seen through script
 * globals and log lines. A test first writes what start-up reads (main module, package info,
 * bundles) with WritePackage, then calls Launch, then steps frames and looks at the result. In the
 * last two tests a script asks for the restart itself, and the new environment runs the main
 * module again.
 */
#include <fstream>

#include "base/files.h"
#include "support/host_test.h"

namespace corvane {
namespace {

constexpr const char* kMain = "assets/dev/platform/hall/script/main.lua.txt";
constexpr const char* kInfo = "assets/dev/platform/packages/packagesInfo/platform.json";

/// A package that starts from the built-in launch scene.
class LaunchTest : public HostTest {
protected:
    void Launch() {
        game->Launch();
        Frames(1);
    }

    // Errors are kept beside the start lines, so a check on the number of lines also shows that no
    // unexpected error was logged. The repeated-restart test calls this frame after frame and
    // relies on TakeLog handing out a line once.
    std::vector<std::string> StartLines() {
        std::vector<std::string> starts;
        for (const std::string& line : TakeLog()) {
            if (line.starts_with("[info] load: game start at:") || line.starts_with("[error]"))
                starts.push_back(line);
        }
        return starts;
    }
};

TEST_F(LaunchTest, RunsTheMainModuleOnceStartUpIsDone) {
    // The global is set before the error is raised, so it shows that the chunk ran with its
    // environment in place, while the error shows how a failing main module is logged.
    WritePackage(kMain, "started = Host.LuaEnvUtil.LuaEnv ~= nil; error('late')");
    Launch();
    EXPECT_TRUE(Eval<bool>("started"));
    const auto lines = StartLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], testing::MatchesRegex(R"(\[info\] load: game start at:[0-9]+:[0-9]+:[0-9]+)"));
    EXPECT_THAT(lines[1], StartsWith("[error] error during require main:"));
    EXPECT_THAT(lines[1], HasSubstr("late"));
}

TEST_F(LaunchTest, SetsTheDefaultFontFromTheBundlesAndTheirManifest) {
    const TemporaryFolder stage;
    stage.Write("root/AssetBundleManifest", R"({"assets/dev/font.bundle": ["assets/dev/base.bundle"]})");
    stage.Write("font/Assets/dev/platform/framework/res/font/W120 SDF.asset",
                ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    stage.Write("base/Assets/base.txt", "base");
    for (const char* bundle : {"root", "font", "base"}) {
        // Zipping from inside the folder keeps the entry names relative to it, and writing the
        // archive one level up keeps it from packing itself.
        ASSERT_EQ(Shell("cd " + stage / bundle + " && zip -qr ../" + bundle + ".zip .").exitCode, 0);
    }
    WritePackage("assets/dev/AssetBundles.bundle", ReadFile(stage / "root.zip"));
    // The four letters of "junk" stand where the package info below says offset 4, so the archive
    // is readable only if the offset is applied.
    WritePackage("assets/dev/font.bundle", "junk" + ReadFile(stage / "font.zip"));
    WritePackage("assets/dev/base.bundle", ReadFile(stage / "base.zip"));
    // The base bundle has no entry under AllBundles. It is expected among the loaded bundles all
    // the same, because the manifest names it as a dependency of the font bundle.
    WritePackage(kInfo, R"({"AssetPath2BundlePath": {
            "Assets/dev/platform/framework/res/font/W120 SDF.asset": "assets/dev/font.bundle",
            "Assets/base.txt": "assets/dev/base.bundle"},
        "AllBundles": {"assets/dev/font.bundle": {"encrypt": "obfuscate", "offset": 4},
                       "assets/dev/AssetBundles.bundle": {"encrypt": "none", "offset": 0}}})");
    WritePackage(kMain, "");
    Launch();
    Run(R"(
        eq(Host.Font.defaultFont.familyName, "DejaVu Sans Book")
        eq(Host.AssetBundleUtil.GetLoadedBundlePaths(),
           {"assets/dev/AssetBundles.bundle", "assets/dev/font.bundle", "assets/dev/base.bundle"}))");
}

TEST_F(LaunchTest, ABrokenPackageInfoEndsStartUpBeforeTheMainModule) {
    WritePackage(kMain, "started = true");
    // AllBundles is left out, and the logged error has to name it.
    WritePackage(kInfo, R"({"AssetPath2BundlePath": {}})");
    Launch();
    EXPECT_TRUE(Eval<bool>("started == nil"));
    const auto lines = StartLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], testing::MatchesRegex(R"(\[error\] .*AllBundles.*\n.+)"));
}

TEST_F(LaunchTest, ASoftRestartKeepsOnlyWhatOutlivesTheEnvironment) {
    // LaunchParam is host state and outlives the environment. The first run finds no number there,
    // so starts is 1 and "1" is stored; the run after the restart reads it and arrives at 2.
    WritePackage(
        kMain,
        "starts = (tonumber(Host.Launch.LaunchParam) or 0) + 1; Host.Launch.LaunchParam = tostring(starts)");
    Launch();
    Run(R"(
        Host.SceneObject("scene object")
        Host.SceneObject.DontDestroyOnLoad(Host.SceneObject("persistent"))
        Host.Timer.DelayDo(10, print)
        old = "old environment"
        Host.GameUtil.vmRestart())");
    // The restart is deferred: eleven frames later the old globals still answer, and two frames
    // after that they are gone.
    Frames(11);
    EXPECT_TRUE(Eval<bool>("old == 'old environment'"));
    Frames(2);
    Run(R"(
        eq({old, starts}, {nil, 2})
        local find = Host.SceneObject.Find
        eq({find("scene object"), find("persistent") ~= nil, find("global_timer_object"), find("GlobalObject") ~= nil},
           {nil, true, nil, true}))");
}

/// Resident memory in bytes.
size_t ResidentBytes() {
    // The file counts in pages, total size first and resident size second, hence the
    // multiplication by the page size.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(LaunchTest, RestartsSoftlyAgainAndAgainWithoutLeaking) {
    const TemporaryFolder stage;
    stage.Write("Assets/a.txt", "bundled");
    ASSERT_EQ(Shell("cd " + stage.path() + " && zip -qr b.zip Assets").exitCode, 0);
    WritePackage("assets/dev/a.bundle", ReadFile(stage / "b.zip"));
    WritePackage(kInfo, R"({"AssetPath2BundlePath": {"Assets/a.txt": "assets/dev/a.bundle"},
                            "AllBundles": {"assets/dev/a.bundle": {"encrypt": "none", "offset": 0}}})");
    // Each round leaves work behind that must end with its environment: a bundle, twenty objects,
    // a five-second timer and a load whose callback is `never`. A leftover that fires logs an
    // error, which StartLines passes on. Only "kept" is carried over, so it is made once and found
    // again later. The module asks for the next restart itself, which keeps the rounds going.
    WritePackage(kMain, R"(
        local Util, Timer = Host.AssetBundleUtil, Host.Timer
        local function never() Host.Log.Error("called after a restart") end
        assert(Util.LoadStringFromFilePath("Assets/a.txt") == "bundled")
        for i = 1, 20 do Host.SceneObject("made " .. i) end
        local keeper = Host.SceneObject.Find("kept")
        if not keeper then
            keeper = Host.SceneObject("kept")
            Host.SceneObject.DontDestroyOnLoad(keeper)
        end
        Timer.DelayDoSafe(keeper, 5, never)
        Timer.DelayDo(0.1, function()
            if Util.GetLoadedBundleCount() ~= 1 then Host.Log.Error("a stray bundle") end
        end)
        Host.GameUtil.vmRestart()
        -- Newer events run first: this load starts in the frame of the restart, and completes after it.
        Timer.DelayDo(0.2, function()
            Util.RemoveLoadedBundleInfo("assets/dev/a.bundle")
            Util.Load("assets/dev/a.bundle", true, never)
        end))");
    Launch();
    // Drops the lines of the first launch, so that the loop counts restarts alone.
    TakeLog();

    [[maybe_unused]] size_t before = 0;
    constexpr int kRestarts = 1000;
    for (int restart = 1; restart <= kRestarts; ++restart) {
        std::vector<std::string> lines;
        // A restart takes several frames; the limit of 20 turns one that never comes into a
        // failure instead of an endless loop.
        for (int frame = 0; frame < 20 && lines.empty(); ++frame) {
            Frames(1);
            lines = StartLines();
        }
        ASSERT_EQ(lines.size(), 1u) << "restart " << restart << ": " << testing::PrintToString(lines);
        ASSERT_THAT(lines[0], StartsWith("[info] load: game start at:"));
        // Starting from round 100 leaves early growth out of the measure. The 900 rounds after it
        // may add less than 5 MiB together, about 5.8 KB a round.
        if (restart == 100) before = ResidentBytes();
    }
#ifndef __SANITIZE_ADDRESS__
    // Under the address sanitizer, freed memory waits in quarantine, so only the release build measures.
    EXPECT_LT(ResidentBytes(), before + 5 * 1024 * 1024);
#endif
}

}  // namespace
}  // namespace corvane
