/*
 * Checks how require finds, decrypts and refuses modules, and how the script environment is
 * replaced, ticked and cleared. Modules are written to the package or to the data folder and then
 * loaded by dotted name from a script. Some tests end the environment they run in, so they call
 * LuaEnvUtil::Init before more script can run.
 */
#include "crypto/xxtea.h"
#include "engine/scene/scene_object.h"
#include "host/lua_env_util.h"
#include "support/host_test.h"

namespace corvane {
namespace {

class ModuleLoaderTest : public HostTest {};

TEST_F(ModuleLoaderTest, ADottedNameIsFoundInThePackageAndShadowedFromTheDataFolder) {
    // The module returns the name its own chunk was loaded under, which tells the package copy
    // from the one in the data folder.
    const char* kModule = "return {source = debug.getinfo(1, 'S').source}";
    WritePackage("assets/dev/platform/hall/script/main.lua.txt", kModule);
    WritePackage("assets/dev/shadowed.lua.txt", "return {source = 'package'}");
    WriteData("assets/dev/shadowed.lua.txt", kModule);
    WritePackage("assets/empty.lua.txt", "");
    WritePackage("assets/lower.lua.txt", "return 1");

    // The data folder is searched before the package, so its copy wins. A name must start with
    // "Assets" in that exact case to be turned into a file path; other names yield just the two
    // roots and are not found. An empty file gives true, which is what require returns for a
    // module without a value.
    Run(R"(
        eq(require("Assets.dev.platform.hall.script.main").source, "@/assets/dev/platform/hall/script/main.lua.txt")
        eq(require("Assets.dev.shadowed").source, "@" .. Host.Application.persistentDataPath .. "/assets/dev/shadowed.lua.txt")
        eq(require("Assets.empty"), true)
        fails("module 'assets.lower' not found", require, "assets.lower")
        fails("not found", require, "lower")

        local paths = Host.LuaEnvUtil.LuaSearchPaths("Assets.a.b")
        eq(paths, {Host.Application.persistentDataPath .. "/assets/a/b.lua.txt", "/assets/a/b.lua.txt"})
        eq(Host.LuaEnvUtil.LuaSearchPaths("a.b"), {Host.Application.persistentDataPath, "/"}))");
}

TEST_F(ModuleLoaderTest, SignedModulesAreDecryptedAndDamagedOnesAreNotFound) {
    std::string xored = "return 'from xor'";
    // The key repeats every three bytes, and the two-letter signature is put in front unencrypted,
    // since it selects the method and key.
    for (size_t i = 0; i < xored.size(); ++i) xored[i] ^= "key"[i % 3];
    WritePackage("assets/xor.lua.txt", "XR" + xored);
    WritePackage("assets/xxtea.lua.txt", "XT" + XXTEA::Encrypt("return 'from xxtea'", "tea key"));
    // Dropping the first four bytes of the cipher text leaves the signature intact but makes
    // decryption fail, which must look like a missing module.
    WritePackage("assets/damaged.lua.txt", "XT" + XXTEA::Encrypt("return 1", "tea key").substr(4));
    WritePackage("assets/unsigned.lua.txt", "return 'plain'");

    Run(R"(
        Host.CryptUtil.AddCXXTSignKey("XR", "key")
        Host.CryptUtil.AddXXTEASignKey("XT", "tea key")
        eq({require("Assets.xor"), require("Assets.xxtea"), require("Assets.unsigned")},
           {"from xor", "from xxtea", "plain"})
        fails("not found", require, "Assets.damaged"))");
}

TEST_F(ModuleLoaderTest, TheEnvironmentCanBeReplacedByItsOwnScript) {
    WritePackage("assets/counter.lua.txt", "count = (count or 0) + 1 return count");
    // Init disposes of the environment that is running this chunk, so the chunk has to be able to
    // finish in it. The second Clear finds nothing left to clear and must do no harm.
    Run(R"(
        require("Assets.counter")
        Host.LuaEnvUtil.Init()
        -- This chunk runs on in the disposed environment.
        local ok = pcall(function() return Host.Time.frameCount end)
        assert(ok)
        Host.LuaEnvUtil.Clear()
        Host.LuaEnvUtil.Clear())");
    EXPECT_EQ(ScriptEnv::Current(), nullptr);
    LuaEnvUtil::Init();
    Run(R"(eq(require("Assets.counter"), 1))");
}

TEST_F(ModuleLoaderTest, TheBehaviourTicksOncePerIntervalHoweverManyThereAre) {
    // Two components share the static lastGCTime. If each kept its own rhythm, the time would
    // change at shorter distances than one interval.
    Run(R"(
        local object = Host.SceneObject("ticker")
        first = object:AddComponent(Host.LuaEnvBehaviour)
        object:AddComponent(Host.LuaEnvBehaviour)
        eq(first.MaxCheckPerTick, 20)
        near(Host.LuaEnvBehaviour.GCInterval, 0.1))");
    std::vector<float> ticks;
    for (int frame = 0; frame < 24; ++frame) {
        Frames();
        ticks.push_back(Eval<float>("Host.LuaEnvBehaviour.lastGCTime"));
    }
    // Seven frames of 1/60 s are the first to pass 0.1 s.
    std::vector<float> changes;
    // Only the frames in which the time moved count. The first sample is left out because there is
    // nothing before it to compare with.
    for (size_t i = 1; i < ticks.size(); ++i) {
        if (ticks[i] != ticks[i - 1]) changes.push_back(ticks[i]);
    }
    ASSERT_GE(changes.size(), 2u);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_GT(changes[i] - changes[i - 1], 0.1f);
    // Even a delay of 0 waits for a later frame, so the environment survives the chunk that asks
    // for its end.
    Run("Host.LuaEnvUtil.DelayClear(0)");
    EXPECT_NE(ScriptEnv::Current(), nullptr);
    Frames();
    EXPECT_EQ(ScriptEnv::Current(), nullptr);
    EXPECT_EQ(SceneObject::Find("global_timer_object"), nullptr);
    LuaEnvUtil::Init();
}

}  // namespace
}  // namespace corvane
