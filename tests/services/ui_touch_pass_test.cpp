#include "support/interface_test.h"

namespace corvane {
namespace {

/// A button under a full-screen overlay that passes touches through; both twins of the component.
class TouchPassTest : public InterfaceTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        Run(std::string("Pass = Host.") + GetParam() + R"(
            button = image("button", nil, {100, 100, 200, 100})
            clicks = 0
            button:AddComponent(Host.Button).onClick:AddListener(function() clicks = clicks + 1 end)
            below = watch(button, "PointerDown", "PointerUp", "PointerClick")
            overlay = image("overlay", nil, {0, 0, 1280, 720})
            overlay:GetComponent(Host.Image).color = Host.Color(0, 0, 0, 0)
            pass = overlay:AddComponent(Pass)
            seen = watch(overlay, "PointerDown", "PointerUp", "PointerClick", "BeginDrag", "EndDrag"))");
    }
};

TEST_P(TouchPassTest, AClickReachesTheButtonBelowOnceAndTheOverlayToo) {
    Click({150, 150});
    Run(R"(
        eq(clicks, 1)
        eq(below, {"PointerDown", "PointerUp", "PointerClick"})
        eq(seen, {"PointerDown", "PointerUp", "PointerClick"})
        eq(Host.EventSystem.current.currentSelectedGameObject, button))");
    Click({600, 600});
    Run("eq({clicks, #below, #seen}, {1, 3, 6})");
}

TEST_P(TouchPassTest, NothingPassesWhenTheFirstHitBelowHasNoHandlerOrIsTheOverlaysOwn) {
    // A plain image between the two handles nothing, though the button below it would.
    Run(R"(
        plain = image("plain", nil, {0, 0, 1280, 720})
        plain.transform:SetSiblingIndex(1))");
    Click({150, 150});
    Run(R"(
        eq({clicks, below, #seen}, {0, {}, 3})
        Host.EngineObject.DestroyImmediate(plain))");

    // A child of the overlay, sorted behind it: its handler is the overlay itself.
    Run(R"(
        local function sortBehind(object, order)
            local own = object:AddComponent(Host.Canvas)
            own.overrideSorting, own.sortingOrder = true, order
            object:AddComponent(Host.GraphicRaycaster)
        end
        sortBehind(image("child", overlay, {0, 0, 1280, 720}), -1)
        sortBehind(button, -2))");
    Click({150, 150});
    Run("eq({clicks, below, #seen}, {0, {}, 6})");
}

TEST_P(TouchPassTest, AClickReleasedOverAnotherTargetIsNotPassed) {
    Run(R"(
        other = image("other", nil, {400, 100, 200, 100})
        other:AddComponent(Host.Button)
        other.transform:SetSiblingIndex(1)
        otherSeen = watch(other, "PointerDown", "PointerUp", "PointerClick"))");
    Drag({150, 150}, {450, 150});
    Run(R"(
        eq(clicks, 0)
        eq(below, {"PointerDown", "PointerUp"})
        eq(otherSeen, {})
        eq(seen, {"PointerDown", "BeginDrag", "PointerUp", "PointerClick", "EndDrag"}))");
}

TEST_P(TouchPassTest, TheDirectionFilterHoldsBackABegunDragButNotItsMoves) {
    Run(R"(
        list = node("list", nil, {100, 100, 400, 400})
        list.transform:SetSiblingIndex(1)
        list:AddComponent(Host.Image)
        content = node("content", list, {0, 0, 1000, 1000})
        scroll = list:AddComponent(Host.ScrollView)
        scroll.content = content.transform
        scroll.movementType = Host.ScrollView.MovementType.Unrestricted
        scroll.inertia = false
        drags = watch(list, "BeginDrag", "Drag", "EndDrag")
        pass.PassDragType = Pass.DragType.Horizontal
        function moved() local p = content.transform.anchoredPosition; return {p.x, p.y} end)");

    struct Case {
        const char* passDragType;
        Vector2 to;
        const char* during;
        const char* drags;
        const char* moved;
    };
    const Case cases[] = {
        {"Horizontal", {200, 300}, "Vertical", R"({"Drag", "Drag", "Drag", "Drag", "EndDrag"})", "{0, 0}"},
        {"Horizontal", {300, 300}, "Vertical", R"({"Drag", "Drag", "Drag", "Drag", "EndDrag"})", "{0, 0}"},
        {"Horizontal",
         {300, 210},
         "Horizontal",
         R"({"BeginDrag", "Drag", "Drag", "Drag", "Drag", "EndDrag"})",
         "{75, 7.5}"},
        {"Vertical",
         {200, 300},
         "Vertical",
         R"({"BeginDrag", "Drag", "Drag", "Drag", "Drag", "EndDrag"})",
         "{0, 75}"},
        {"None", {300, 200}, "Horizontal", R"({"Drag", "Drag", "Drag", "Drag", "EndDrag"})", "{0, 0}"},
        {"Both",
         {300, 200},
         "Horizontal",
         R"({"BeginDrag", "Drag", "Drag", "Drag", "Drag", "EndDrag"})",
         "{75, 0}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.passDragType) + " to " + std::to_string(c.to.x) + "," +
                     std::to_string(c.to.y));
        Run(std::string("pass.PassDragType = Pass.DragType.") + c.passDragType + R"(
            content.transform.anchoredPosition = V2(0, 0)
            for i = #drags, 1, -1 do drags[i] = nil end)");
        // Four equal steps from (200, 200). The first passes the drag threshold and begins the drag, which
        // moves the content from there on.
        const Vector2 from{200, 200};
        Press(from);
        for (int step = 1; step <= 4; ++step) MoveTo(from + (c.to - from) * (step / 4.0f));
        Run(std::string("eq(pass.CurrentDragType, Pass.DragType.") + c.during + ")");
        Release(c.to);
        Run(std::string("eq(pass.CurrentDragType, Pass.DragType.None); eq(drags, ") + c.drags +
            "); eq(moved(), " + c.moved + ")");
    }
}

TEST_P(TouchPassTest, ASubmitFromTheKeyboardPassesNothing) {
    Run(R"(
        Host.EventSystem.current:SetSelectedGameObject(overlay)
        submits = watch(overlay, "Submit"))");
    Key("return");
    Run(R"(eq(submits, {"Submit"}); eq(clicks, 0))");
}

// Two overlays that each lie below the other: `upper` is in front of `lower`, but a child of `upper` sorts
// behind `lower`, so `lower` passes to it, which climbs back to `upper`. Each event still reaches each
// object once.
TEST_P(TouchPassTest, OverlaysBelowEachOtherGetEachEventOnce) {
    Run(R"(
        Host.EngineObject.DestroyImmediate(overlay)
        Host.EngineObject.DestroyImmediate(button)
        lower = image("lower", nil, {0, 0, 1280, 720})
        lower:AddComponent(Pass)
        upper = image("upper", nil, {0, 0, 1280, 720})
        upper:AddComponent(Pass)
        local child = image("child", upper, {0, 0, 1280, 720})
        local own = child:AddComponent(Host.Canvas)
        own.overrideSorting, own.sortingOrder = true, -1
        child:AddComponent(Host.GraphicRaycaster)
        kinds = {"PointerDown", "PointerUp", "PointerClick", "Submit", "Deselect"}
        upperSeen = watch(upper, unpack(kinds))
        lowerSeen = watch(lower, unpack(kinds)))");
    // A press with a submit in its frame, over a selection that it ends: the deselect carries pointer data.
    // The key submits to the selection first; then each overlay's press submits to the hit, and the
    // overlays' triggers run after their passes.
    Run("Host.EventSystem.current:SetSelectedGameObject(lower)");
    Input::Push({.kind = InputEvent::Kind::KeyDown, .key = "return"});
    Click({150, 150});
    Run(R"(
        eq(lowerSeen, {"Submit", "Deselect", "Submit", "Submit", "PointerDown", "PointerUp", "PointerClick"})
        eq(upperSeen, {"Deselect", "Submit", "Submit", "PointerDown", "PointerUp", "PointerClick"}))");
}

INSTANTIATE_TEST_SUITE_P(Twins, TouchPassTest, testing::Values("UITouchPass", "UITouchPassFilter"));

}  // namespace
}  // namespace corvane
