#include "base/files.h"
#include "engine/scene/input.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// The packed sample game, played headless from its start-up on.
class SampleGameTest : public HostTest {
protected:
    void SetUp() override {
        options.package = CORVANE_SAMPLE_PACKAGE;
        HostTest::SetUp();
        game->Launch();
    }

    void Send(InputEvent::Kind kind, Vector2 at) {
        Input::Push({.kind = kind, .position = at});
        Frames(1);
    }

    /// Drags by `by` past the drag threshold, so that what is dragged moves by exactly that.
    void Drag(Vector2 from, Vector2 by) {
        const Vector2 start = from + Normalized(by) * 11.0f;
        Send(InputEvent::Kind::PointerMove, from);
        Send(InputEvent::Kind::PointerDown, from);
        Send(InputEvent::Kind::PointerMove, start);
        Send(InputEvent::Kind::PointerMove, start + by * 0.5f);
        Send(InputEvent::Kind::PointerMove, start + by);
        Send(InputEvent::Kind::PointerUp, start + by);
    }

    void Click(Vector2 at) {
        Input::Push({.kind = InputEvent::Kind::PointerMove, .position = at});
        Input::Push({.kind = InputEvent::Kind::PointerDown, .position = at});
        Frames(1);
        Input::Push({.kind = InputEvent::Kind::PointerUp, .position = at});
        Frames(1);
    }
};

TEST_F(SampleGameTest, PlaysFromTheHallThroughTheSeaAndBackWithoutAnError) {
    Frames(30);
    Run(R"(
        local Find = Host.SceneObject.Find
        -- The recycling list keeps only the reefs in view as objects.
        local list = Find("reefs"):GetComponent(Host.CircularScrollView.UICircularScrollView)
        eq(list.m_MaxCount, 60)
        eq(Find("content").transform.childCount < 12, true)
        eq(Host.AssetBundleUtil.IsBundleLoaded("assets/dev/hall.bundle"), true)
        eq(Host.AssetBundleUtil.IsBundleLoaded("assets/dev/common.bundle"), true))");

    // Dragging the list up by a row brings the third row's reefs into cells that the first row gave back.
    Drag({640, 300}, {0, 220});
    Run(R"(
        local content = Host.SceneObject.Find("content").transform
        local shown = {}
        for i = 0, content.childCount - 1 do
            local cell = content:GetChild(i)
            if cell.sceneObject.activeSelf and cell.name ~= "cell" then
                shown[cell:Find("name"):GetComponent(Host.Text).text] = true
            end
        end
        eq({shown["Shallows"], shown["Sunken Ship"], shown["Shallows 2"]}, {nil, true, true})
        eq(content.childCount < 12, true))");
    Drag({640, 520}, {0, -220});

    // The second card of the first row.
    Click({610, 445});
    RunUntil("Host.SceneObject.Find('Sea') ~= nil");
    Run(R"(
        eq(Host.SceneObject.Find("Hall"), nil)
        eq(Host.SceneObject.Find("reef"):GetComponent(Host.Text).text, "Coral Garden")
        eq(Host.AssetBundleUtil.IsBundleLoaded("assets/dev/sea.bundle"), true))");
    Click({640, 500});
    EXPECT_TRUE(Eval<bool>("Host.SceneObject.Find('pearl') ~= nil"));
    // The fish sway as their animator says.
    Run(R"(
        model = Host.SceneObject.Find("fish 1").transform:Find("model")
        sway = model.localEulerAngles.y)");
    Frames(10);
    EXPECT_TRUE(Eval<bool>("math.abs(model.localEulerAngles.y - sway) > 0.5"));

    // Left alone, the cannon fires by itself until pearls are won, and the score is saved.
    RunUntil("Host.PlayerPrefsExt.GetIntExt('score', 0) > 0");
    Run("score = Host.PlayerPrefsExt.GetIntExt('score', 0)");
    EXPECT_THAT(ReadFile(data / "preferences.json"), HasSubstr("score"));
    Frames(120);

    // The hall button restarts softly: a new environment, and the hall shows the saved score.
    Run(R"(Host.SceneObject.Find("hall"):GetComponent(Host.Button).onClick:Invoke())");
    RunUntil("Host.SceneObject.Find('Hall') ~= nil");
    Run(R"(
        eq(score, nil)
        local text = Host.SceneObject.Find("score"):GetComponent(Host.Text).text
        eq(tonumber(text:match("%d+")) == Host.PlayerPrefsExt.GetIntExt("score", 0), true))");
    // The link text: "Start over" forgets the score.
    Run(R"(
        local link = Host.SceneObject.Find("links")
        local text = link:GetComponent(Host.HyperlinkText)
        local _ = text.vertexCount  -- lays the text out
        local box = text.m_HrefInfos[2].boxes[1]
        eq(text.m_HrefInfos[2].name, "reset")
        spot = link.transform.position + Host.Vector3(box.x + box.width / 2, box.y + box.height / 2, 0))");
    Click({Eval<float>("spot.x"), Eval<float>("spot.y")});
    Run(R"(
        eq(Host.PlayerPrefsExt.GetIntExt("score", -1), 0)
        eq(Host.SceneObject.Find("score"):GetComponent(Host.Text).text, "Pearls collected: 0"))");

    // Left alone, the hall dives by itself.
    RunUntil("Host.SceneObject.Find('Sea') ~= nil");
}

}  // namespace
}  // namespace corvane
