#include "content/asset_bundle_util.h"
#include "base/files.h"
#include "base/regex.h"
#include "base/text.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// Bundles packed with the zip tool into the package, and a package-info file that describes them.
class BundleTest : public HostTest {
protected:
    /// Packs `files` (entry name and content) into the package file `bundle`, after `prefix` junk bytes.
    void PackBundle(const std::string& bundle, const std::vector<std::pair<std::string, std::string>>& files,
                    size_t prefix = 0) {
        const TemporaryFolder stage;
        for (const auto& [name, content] : files) stage.Write(name, content);
        const std::string archive = stage / "bundle.zip";
        ASSERT_EQ(Shell("cd " + stage.path() + " && zip -qr bundle.zip . -x bundle.zip").exitCode, 0);
        const std::string bytes = std::string(prefix, 'x') + ReadFile(archive);
        WritePackage(bundle, bytes);
    }

    void WriteInfo(const std::string& allBundles, const std::string& assets) {
        WritePackage("info.json",
                     R"({"AssetPath2BundlePath": {)" + assets + R"(}, "AllBundles": {)" + allBundles + "}}");
        Run(R"(Util = Host.AssetBundleUtil; Util.Init(); Util.InitPackagesInfo({"info.json"}))");
    }
};

TEST_F(BundleTest, LoadsInEveryModeWithItsFallBack) {
    PackBundle("assets/plain.bundle", {{"Assets/a.txt", "plain"}});
    PackBundle("assets/shifted.bundle", {{"Assets/a.txt", "shifted"}}, 16);
    struct Case {
        const char* entry;
        const char* path;
        const char* async;  // What an asynchronous load finds: it makes one attempt only.
    };
    const Case cases[] = {
        {R"("encrypt": "obfuscate", "offset": 16)", "assets/shifted.bundle", "shifted"},
        {R"("encrypt": "obfuscate", "offset": 7)", "assets/plain.bundle", "nil"},
        {R"("encrypt": "none", "offset": 16)", "assets/shifted.bundle", "nil"},
        {R"("encrypt": "none", "offset": 0)", "assets/plain.bundle", "plain"},
        {R"("encrypt": "other", "offset": 0)", "assets/plain.bundle", "plain"},
        {R"("encrypt": "obfuscate", "offset": 99999999)", "assets/plain.bundle", "nil"},
        {R"("encrypt": "obfuscate", "offset": -5)", "assets/plain.bundle", "nil"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.entry);
        const std::string path = test.path;
        const std::string text = path.find("shifted") != std::string::npos ? "shifted" : "plain";
        WriteInfo("\"" + path + "\": {" + test.entry + "}", "\"Assets/a.txt\": \"" + path + "\"");
        Run(R"(
            local bundle = Util.Load(")" +
            path + R"(")
            assert(bundle, "no bundle")
            eq(bundle:LoadAsset("Assets/a.txt").text, ")" +
            text + R"(")
            eq(Util.LoadStringFromFilePath("Assets/a.txt"), ")" +
            text + R"(")

            Util.RemoveAllLoadedBundleInfo()
            found = false
            Util.Load(")" +
            path + R"(", true, function(_, bundle)
                found = bundle and bundle:LoadAsset("Assets/a.txt").text or "nil"
            end))");
        RunUntil("found");
        Run(std::string(R"(eq(found, ")") + test.async + R"("))");
    }
    // No entry at all: the whole file is read and loaded from memory.
    WriteInfo("", R"("Assets/a.txt": "assets/plain.bundle")");
    Run(R"(eq(Util.LoadStringFromFilePath("Assets/a.txt"), "plain"))");
    TakeLog();
}

TEST_F(BundleTest, LoadsDependenciesFromTheRootManifestInOrder) {
    PackBundle("assets/root.bundle",
               {{"AssetBundleManifest", R"({"assets/a.bundle": ["assets/c.bundle", "assets/b.bundle"],
        "assets/b.bundle": ["assets/c.bundle", "assets/a.bundle"], "assets/c.bundle": []})"}});
    for (const char* name : {"a", "b", "c"}) {
        PackBundle(std::string("assets/") + name + ".bundle",
                   {{std::string("Assets/") + name + ".txt", name},
                    {std::string("Assets/") + name + "2.txt", name}});
    }
    WriteInfo(
        R"("assets/root.bundle": {"encrypt": "none", "offset": 0})",
        R"("Assets/a.txt": "assets/a.bundle", "Assets/a2.txt": "assets/a.bundle", "Assets/b.txt": "assets/b.bundle")");
    Run(R"(
        Util.SetRootAssetBundle(Util.Load("assets/root.bundle"))
        eq(Util.GetAllDependencyBundlePath("assets/a.bundle"), {"assets/c.bundle", "assets/b.bundle"})
        eq(Util.GetAllDependencyBundlePath("assets/a.bundle", false), {"assets/c.bundle", "assets/b.bundle"})
        eq(Util.GetAllDependencyBundlePaths({"assets/c.bundle", "assets/b.bundle"}), {"assets/c.bundle", "assets/a.bundle", "assets/b.bundle"})
        eq(Util.GetAllAssetBundleNames(), {"assets/a.bundle", "assets/b.bundle", "assets/c.bundle"})

        eq(Util.LoadAsset(Host.TextAsset, "Assets/a.txt", false, false), nil)
        eq(Util.LoadAsset(Host.TextAsset, "Assets/a.txt").text, "a")
        eq(Util.GetLoadedBundlePaths(), {"assets/root.bundle", "assets/a.bundle", "assets/c.bundle", "assets/b.bundle"})
        eq(Util.LoadAssetObject(Host.TextAsset, "Assets/a2.txt").text, "a")
        eq(Util.GetLoadedBundleCount(), 4)

        Util.UnloadBundles({"assets/a.bundle", "assets/a.bundle", "assets/b.bundle"})
        eq(Util.LoadAssetObject(Host.TextAsset, "Assets/a.txt"), nil)
        Util.UnloadAllLoadedBundles()
        eq({Util.GetLoadedBundleCount(), #Util.GetAllDependencyBundlePath("assets/a.bundle")}, {0, 0}))");
    EXPECT_THAT(TakeLog(), Contains("[info] UnloadBundles:CountCount=2"));
}

TEST_F(BundleTest, ARootWhoseManifestCannotBeReadChangesNothing) {
    PackBundle("assets/root.bundle",
               {{"AssetBundleManifest", R"({"assets/a.bundle": ["assets/c.bundle"]})"}});
    PackBundle("assets/torn.bundle", {{"AssetBundleManifest", "{\"assets/a.bundle\": [\"assets/"}});
    PackBundle("assets/odd.bundle", {{"AssetBundleManifest", "[1, 2]"}});
    PackBundle("assets/bare.bundle", {{"Assets/a.txt", "a"}});
    WriteInfo("", "");
    Run(R"(
        local root = Util.Load("assets/root.bundle")
        Util.SetRootAssetBundle(root)
        local manifest = Util.GetRootManifest()
        for _, damaged in ipairs({"assets/torn.bundle", "assets/odd.bundle"}) do
            fails("", Util.SetRootAssetBundle, Util.Load(damaged))
            eq(Util.GetRootManifest(), manifest)
            eq(Util.GetAllDependencyBundlePath("assets/a.bundle"), {"assets/c.bundle"})
            eq(Util.GetAllAssetBundleNames(), {"assets/a.bundle"})
        end
        -- No manifest at all: the bundle is the root, and there are no dependencies.
        Util.SetRootAssetBundle(Util.Load("assets/bare.bundle"))
        eq({Util.GetRootManifest(), Util.GetAllAssetBundleNames()}, {nil, nil})
        eq(Util.GetAllDependencyBundlePath("assets/a.bundle"), {}))");
}

// A load in flight when the registry is cleared calls back once, in a later frame, as a load that failed;
// it registers and caches nothing.
TEST_F(BundleTest, LoadsInFlightAcrossAClearCallBackAsFailures) {
    const std::string png = Shell(
                                "printf "
                                "'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8o"
                                "H+WdZbrcAAAAASUVORK5CYII=' | base64 -d")
                                .output;
    PackBundle("assets/a.bundle",
               {{"Assets/a.txt", "a"},
                {"Assets/t.png", png},
                {"Assets/one.atlas",
                 R"({"texture": "Assets/t.png", "sprites": [{"name": "coin", "rect": [0, 0, 1, 1]}]})"}});
    PackBundle("assets/b.bundle", {{"Assets/b.txt", "b"}});
    const std::string info =
        R"("Assets/a.txt": "assets/a.bundle", "Assets/one.atlas": "assets/a.bundle", "Assets/b.txt": "assets/b.bundle")";
    WriteInfo("", info);
    Run(R"(
        calls, note = recorder()
        Util.Load("assets/b.bundle", true, function(path, bundle) note("bundle", path, bundle) end)
        Util.LoadAsset(Host.TextAsset, "Assets/a.txt", true, true, true, function(name, asset) note("asset", name, asset) end)
        Util.LoadAllAsset("Assets/a.txt", true, function(name, objects) note("all", name, objects) end)
        Host.SpriteAtlasManager.AddSpriteFramesWithFile("Assets/one.atlas", true, function(path) note("atlas", path) end)
        Util.Clear()
        eq(calls, {}))");
    RunUntil("#calls == 4");
    Frames(3);
    Run(R"(
        table.sort(calls)
        eq(calls, {"all Assets/a.txt nil", "asset Assets/a.txt nil", "atlas Assets/one.atlas", "bundle assets/b.bundle nil"})
        eq({Util.GetLoadedBundleCount(), Host.SpriteAtlasManager.GetSprite("coin")}, {0, nil})
        eq(Host.SpriteAtlasManager.GetSpriteFilesInCache(), {}))");
}

TEST_F(BundleTest, LoadsABundleOnceByItsFullPathWithTheConfigOfItsRelativePath) {
    PackBundle("assets/dev/shifted.bundle", {{"Assets/a.txt", "shifted"}}, 16);
    WriteData("assets/dev/shifted.bundle", ReadFile(package / "assets/dev/shifted.bundle"));
    WriteInfo(R"("assets/dev/shifted.bundle": {"encrypt": "obfuscate", "offset": 16})",
              R"("Assets/a.txt": "assets/dev/shifted.bundle")");
    Run(R"(
        local full = Host.FileUtil.ExternalFullPath("assets/dev/shifted.bundle")
        local bundle = Util.LoadBundleOnce(full)
        eq({bundle:LoadAsset("Assets/a.txt").text, Util.GetLoadedBundleCount()}, {"shifted", 0})
        eq({Util.TryGetBundle("Assets/a.txt")}, {false, nil})
        eq({Util.IsExistInBundle(bundle, "Assets/a.txt"), Util.IsExistInBundle(bundle, "Assets/b.txt")}, {true, false})
        eq(Util.LoadBundleOnce(nil), nil)
        bundle:Unload(true)
        eq(Util.IsExistInBundle(bundle, "Assets/a.txt"), false)

        local registered = Util.Load("assets/dev/shifted.bundle")
        eq({Util.TryGetBundle("Assets/a.txt")}, {true, registered}))");
}

TEST_F(BundleTest, AsynchronousLoadsCompleteInALaterFrame) {
    PackBundle("assets/a.bundle", {{"Assets/a.txt", "a"}, {"Assets/b.json", "{}"}});
    WriteInfo(R"("assets/a.bundle": {"encrypt": "obfuscate", "offset": 0})",
              R"("Assets/a.txt": "assets/a.bundle")");
    Run(R"(
        calls, note = recorder()
        eq(Util.Load("assets/a.bundle", true, function(path, bundle) note("bundle", path, bundle ~= nil) end), nil)
        eq(Util.Load("assets/missing.bundle", false, note), nil)
        eq(calls, {"assets/missing.bundle nil"}))");
    RunUntil("#calls == 2");
    Run(R"(
        eq(calls[2], "bundle assets/a.bundle true")
        eq(Util.LoadAsset(Host.TextAsset, "Assets/a.txt", true, true, true, function(name, asset) note(name, asset.text) end), nil)
        eq(#calls, 2))");
    Frames(1);
    Run(R"(eq(calls[3], "Assets/a.txt a"))");
    EXPECT_THAT(TakeLog(), Contains("[warning] Not found asset bundle:assets/missing.bundle"));
}

TEST_F(BundleTest, DamagedBundlesAndPackageInfoAreReported) {
    WritePackage("assets/broken.bundle", "PK\3\4 and then nothing of an archive");
    WriteInfo(
        R"("assets/broken.bundle": {"encrypt": "none", "offset": 3}, "assets/x.bundle": {"encrypt": "none", "offset": 1.5})",
        "");
    Run(R"(
        eq(Util.Load("assets/broken.bundle"), nil)
        eq(Util.bundleInfoConfigs["assets/x.bundle"].offset, 0))");
    EXPECT_THAT(TakeLog(), Contains("[info] Load asset bundle fail:assets/broken.bundle"));

    WritePackage("bad.json", R"({"AssetPath2BundlePath": {"Assets/a": "b"}})");
    WritePackage("worse.json", "{not json");
    Run(R"(
        fails("AllBundles", Util.InitPackagesInfo, {"bad.json"})
        eq(Util.FindAssetBundlePathOfAsset("Assets/a"), "b")
        fails("worse.json", Util.InitPackagesInfo, {"worse.json"})
        eq(Util.FilterAssetPaths("ASSETS/"), {"Assets/a"})
        eq(Util.FilterAssetPaths("("), {})
        eq(Util.GetBundlePathsFromManifestString("x\n- Assets/a.png\n- Assets/long\n name.txt\n- Assets/end.txt"),
           {"Assets/a.png", "Assets/longname.txt"}))");
    EXPECT_THAT(TakeLog(), Contains(StartsWith("[error] FilterAssetPaths exeception:")));
}

TEST(ManifestTextTest, PathsAreTheRunsThatTheListingPatternMatches) {
    // The listing pattern is the contract; the scan in its place must find the same runs.
    const Regex pattern(R"((?<=\s- )Assets/[\s\S]+?\..{0,16}(?=\n))");
    const auto expected = [&](const std::string& text) {
        std::vector<std::string> paths;
        for (const Regex::Match& match : pattern.FindAll(text)) {
            paths.push_back(ReplaceAll(Trim(match.front()), "\n ", ""));
        }
        return paths;
    };
    const std::string texts[] = {
        "x\n- Assets/a.png\n- Assets/long\n name.txt\n- Assets/end.txt",
        "- Assets/a.png\n",                      // Nothing before the dash.
        "\t- Assets/a.png\n\r- Assets/b.png\n",  // Any white space before it.
        "\xC2\xA0- Assets/nbsp.png\n\xE3\x80\x80- Assets/ideographic.png\n",
        "x- Assets/a.png\n",                  // No white space before the dash.
        " - Assets/.png\n - Assets/x.png\n",  // A dot right after the slash starts nothing.
        " - Assets/a.0123456789abcdef\n - Assets/b.0123456789abcdefg\n x.y\n",
        " - Assets/a.b.c\n",  // The first dot whose line is short enough.
        " - "
        "Assets/"
        "a."
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3"
        "\xA4\xC3\xA4\xC3\xA4\xC3\xA4\n",
        " - Assets/a\xFF.png\n - Assets/b.png\n",  // A byte that is no UTF-8 ends no run.
        " - Assets/a.p\xFFng\n - Assets/b.png\n",
        " - Assets/a\n - Assets/b\n - Assets/c.png\n",  // Runs cross lines and swallow later starts.
        " - Assets/a.png",                              // No line break at the end.
        " - Assets/a.png\r\n - Assets/b.png\r\n",
        " - Assets/\xEF\xBF\xBD.png\n",  // A real U+FFFD is a character.
        "\n- Assets/\n- Assets/x\n- Assets/y.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AssetBundleUtil::GetBundlePathsFromManifestString(text), expected(text));
    }
    std::string many;  // Thousands of starts with no end: each must not search the rest of the text again.
    for (int i = 0; i < 300; ++i) many += "\n- Assets/entry" + std::to_string(i);
    many += ".aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n - Assets/last.png\n";
    EXPECT_EQ(AssetBundleUtil::GetBundlePathsFromManifestString(many), expected(many));
}

TEST_F(BundleTest, SpriteCacheKeepsTheLastAtlasForAName) {
    // A 2x2 PNG.
    const std::string png = Shell(
                                "printf "
                                "'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8o"
                                "H+WdZbrcAAAAASUVORK5CYII=' | base64 -d")
                                .output;
    const auto atlas = [](const char* names) {
        return std::string(R"({"texture": "Assets/t.png", "sprites": [)") + names + "]}";
    };
    PackBundle("assets/s.bundle",
               {{"Assets/t.png", png},
                {"Assets/one.atlas", atlas(R"({"name": "coin", "rect": [0, 0, 1, 1]})")},
                {"Assets/two.atlas",
                 atlas(R"({"name": "coin", "rect": [1, 1, 1, 1]}, {"name": "gem", "rect": [0, 0, 2, 2]})")}});
    WriteInfo(
        "",
        R"("Assets/one.atlas": "assets/s.bundle", "Assets/two.atlas": "assets/s.bundle", "Assets/none.atlas": "assets/none.bundle")");
    Run(R"(
        local Sprites = Host.SpriteAtlasManager
        calls, note = recorder()
        Sprites.AddSpriteFramesWithFile("Assets/one.atlas", false, note)
        Sprites.AddSpriteFramesWithFile("Assets/two.atlas", false, note)
        Sprites.AddSpriteFramesWithFile("Assets/two.atlas", false, note)
        Sprites.AddSpriteFramesWithFile("Assets/none.atlas", false, note)
        eq(calls, {"Assets/one.atlas", "Assets/two.atlas", "Assets/two.atlas", "Assets/none.atlas"})
        eq(Sprites.GetSprite("coin").rect, Host.Rect(1, 1, 1, 1))
        eq(Sprites.GetSpriteFilesInCache(), {"Assets/one.atlas", "Assets/two.atlas"})
        local names = Sprites.GetSpriteFrameNamesCache()
        eq(#names["Assets/two.atlas"], 2)
        eq(Sprites.RemoveSpriteFramesFromFile("Assets/one.atlas"), true)
        eq({Sprites.GetSprite("coin"), Sprites.GetSprite("gem") ~= nil, names["Assets/one.atlas"]}, {nil, true, nil})
        Util.UnloadAllLoadedBundles())");
    Frames(1);
    Run(R"(
        local Sprites = Host.SpriteAtlasManager
        eq(Sprites.RemoveInvalidSpriteFrames(), 1)
        eq(Sprites.RemoveSpriteFramesFromFileByPattern("TWO"), 1)
        fails("", Sprites.GetSpriteFilesInCacheByPattern, "(")

        -- Asynchronously: a missing bundle answers at once and caches nothing; a found one answers later.
        calls, note = recorder()
        Sprites.AddSpriteFramesWithFile("Assets/none.atlas", true, note)
        Sprites.AddSpriteFramesWithFile("Assets/two.atlas", true, note)
        eq({calls, Sprites.GetSpriteFilesInCache()}, {{"Assets/none.atlas"}, {}}))");
    RunUntil("#calls == 2");
    Run(R"(
        eq(calls[2], "Assets/two.atlas")
        eq({Host.SpriteAtlasManager.GetSpriteFilesInCache(), Host.SpriteAtlasManager.GetSprite("gem") ~= nil},
           {{"Assets/two.atlas"}, true}))");
    EXPECT_THAT(TakeLog(), Contains("[warning] Not found asset bundle:assets/none.bundle"));
}

// An asset that cannot be made (a sprite outside its texture) is logged and loads as nothing: every kind of
// load calls back once, and none raises.
TEST_F(BundleTest, ADamagedAssetLoadsAsNothingAndCallsBackOnce) {
    const std::string png = Shell(
                                "printf "
                                "'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8o"
                                "H+WdZbrcAAAAASUVORK5CYII=' | base64 -d")
                                .output;
    PackBundle("assets/s.bundle",
               {{"Assets/t.png", png},
                {"Assets/bad.atlas",
                 R"({"texture": "Assets/t.png", "sprites": [{"name": "far", "rect": [5, 5, 1, 1]}]})"}});
    WriteInfo("", R"("Assets/bad.atlas": "assets/s.bundle")");
    Run(R"(
        local Sprites = Host.SpriteAtlasManager
        calls, note = recorder()
        eq(Util.LoadAsset(Host.EngineObject, "Assets/bad.atlas", true, true, false,
                          function(name, asset) note("asset", asset) end), nil)
        eq(#Util.LoadAllAsset("Assets/bad.atlas", false, function(name, all) note("all", #all) end), 0)
        Util.LoadAllAsset("Assets/bad.atlas", true, function(name, all) note("later", #all) end)
        Sprites.AddSpriteFramesWithFile("Assets/bad.atlas", false, function() note("sprites") end)
        Sprites.AddSpriteFramesWithFile("Assets/bad.atlas", true, function() note("sprites later") end)
        eq(calls, {"asset nil", "all 0", "sprites"}))");
    RunUntil("#calls == 5");
    Frames(2);
    Run(R"(
        table.sort(calls)
        eq(calls, {"all 0", "asset nil", "later 0", "sprites", "sprites later"}))");
    const std::vector<std::string> log = TakeLog();
    EXPECT_FALSE(log.empty());
    EXPECT_THAT(log, testing::Each(HasSubstr("sprite 1 lies outside its texture")));
}

TEST_F(BundleTest, ScriptsAndPrefabsComeFromBundlesToo) {
    PackBundle("assets/code.bundle",
               {{"Assets/game/hello.lua.txt", "return 'hello from a bundle'"},
                {"Assets/game/fish.prefab", R"({"name": "fish", "children": [{"name": "fin"}],
                    "components": [{"type": "AnimationCurveTutor", "mAnimCurves": [{"keys": [[0, 0], [1, 3]]}]}]})"},
                {"Assets/game/pair.txt", "pair"}});
    WriteInfo(
        "",
        R"("Assets/game/hello.lua.txt": "assets/code.bundle", "Assets/game/fish.prefab": "assets/code.bundle",
                     "Assets/game/pair.txt": "assets/code.bundle")");
    Run(R"(
        Host.LuaEnvUtil.LuaEnv:AddLoader(Host.LuaEnvUtil.AssetBundleLuaLoader)
        eq(require("Assets.game.hello"), "hello from a bundle")
        fails("lua file not found! Assets.game.missing", require, "Assets.game.missing")
        eq(pcall(require, "other.missing"), false)

        local fish = Util.LoadAssetPrefab("Assets/game/fish.prefab")
        eq({fish.name, fish.transform.childCount, Host.SceneObject.Find("fish")}, {"fish", 1, nil})
        local swimming = Host.EngineObject.Instantiate(fish)
        eq(swimming:GetComponent(Host.AnimationCurveTutor):GetCurve(0):Evaluate(1), 3)

        calls, note = recorder()
        local now = Util.LoadAllAsset("Assets/game/pair.txt", true, function(name, objects) note(name, #objects) end)
        eq({#now, now[1].text, #calls}, {1, "pair", 0})
        -- An asset that no bundle holds gives nil, to the caller and to the callback alike.
        eq(Util.LoadAllAsset("Assets/game/none.txt", false, function(name, objects) note(name, objects) end), nil))");
    Frames(1);
    Run(R"(eq(calls, {"Assets/game/none.txt nil", "Assets/game/pair.txt 1"}))");
    EXPECT_THAT(TakeLog(), Contains("[info] lua file not found! Assets.game.missing"));
}

TEST_F(BundleTest, ReadsBundlesInPlaceInsideAZipPackage) {
    PackBundle("assets/a.bundle", {{"Assets/a.txt", "zipped"}}, 8);
    WritePackage("info.json", R"({"AssetPath2BundlePath": {"Assets/a.txt": "assets/a.bundle"},
        "AllBundles": {"assets/a.bundle": {"encrypt": "obfuscate", "offset": 8}}})");
    const TemporaryFolder zipped;
    // Stored, as an application package keeps its bundles, and compressed: both are read.
    for (const char* level : {"-0", "-9"}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(Shell("cd " + package.path() + " && zip -qr " + level + " " + zipped / "game.zip" + " .")
                      .exitCode,
                  0);
        options.package = zipped / "game.zip";
        StartGame();
        Run(R"(
            Util = Host.AssetBundleUtil
            Util.InitPackagesInfo({"info.json"})
            eq(Util.LoadStringFromFilePath("Assets/a.txt"), "zipped")
            eq(Util.MakeBundlePathForLoad("assets/a.bundle", Util.AssetBundleLoadAPI.LoadFromFile):sub(1, 4), "jar:"))");
        Shell("rm " + zipped / "game.zip");
    }
}

}  // namespace
}  // namespace corvane
