#include "base/files.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// The packed sample game, played headless from its start-up on, with nobody at the controls.
class SampleGameTest : public HostTest {
protected:
    void SetUp() override {
        options.package = CORVANE_SAMPLE_PACKAGE;
        HostTest::SetUp();
        game->Launch();
    }
};

TEST_F(SampleGameTest, PlaysFromTheHallThroughTheSeaAndBackWithoutAnError) {
    Frames(60);
    Run(R"(
        local Find = Host.SceneObject.Find
        eq(Find("Hall") ~= nil, true)
        -- The recycling list keeps only the reefs in view as objects.
        local list = Find("reefs"):GetComponent(Host.CircularScrollView.UICircularScrollView)
        eq(list.m_MaxCount, 60)
        eq(Find("content").transform.childCount < 12, true)
        -- Each way of storing bundles has been read.
        eq(Host.AssetBundleUtil.IsBundleLoaded("assets/dev/hall.bundle"), true)
        eq(Host.AssetBundleUtil.IsBundleLoaded("assets/dev/common.bundle"), true))");

    // Left alone, the hall dives, and the cannon fires by itself until pearls are won.
    RunUntil("Host.SceneObject.Find('Sea') ~= nil and Host.PlayerPrefsExt.GetIntExt('score', 0) > 0");
    Run(R"(
        eq(Host.AssetBundleUtil.IsBundleLoaded("assets/dev/sea.bundle"), true)
        eq(Host.SceneObject.Find("Hall"), nil)
        score = Host.PlayerPrefsExt.GetIntExt("score", 0))");
    Frames(300);
    EXPECT_GE(ReadFile(data / "preferences.json").size(), 1u);

    // The hall button restarts softly; the score survives in the saved preferences.
    Run(R"(Host.SceneObject.Find("hall"):GetComponent(Host.Button).onClick:Invoke())");
    RunUntil("Host.SceneObject.Find('Hall') ~= nil");
    Run(R"(
        eq(score, nil)  -- a new environment
        local text = Host.SceneObject.Find("score"):GetComponent(Host.Text).text
        eq(tonumber(text:match("%d+")) >= 1, true))");
    for (const std::string& line : TakeLog()) EXPECT_THAT(line, testing::Not(StartsWith("[error]")));
}

}  // namespace
}  // namespace corvane
