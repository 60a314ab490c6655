/*
 * Feeds mouse, wheel, finger and key input to the event system and checks, through script, which
 * objects react and in what order. Input passes through the frame loop to the object under the
 * pointer or to the selected one; handlers record what they receive in Lua tables that are
 * compared afterwards. Selection and hover persist from one step to the next, so the steps within
 * a test depend on their order. The later tests pull objects, or the event system itself, away
 * while events are under way.
 */
#include "support/interface_test.h"

namespace corvane {
namespace {

// `state()` turns the sprite on show back into its name. With no override in force
// `overrideSprite` answers the plain sprite, hence "normal" at the start. The fields of
// `spriteState` are changed in place, without assigning the block back to the button.
TEST_F(InterfaceTest, ButtonsSwapSpritesWithTheirState) {
    Run(R"(
        local atlas = Host.Texture2D(4, 1)
        sprites = {}
        for i, name in ipairs({"normal", "highlighted", "pressed", "selected"}) do
            sprites[name] = Host.Sprite.Create(atlas, Host.Rect(i - 1, 0, 1, 1))
        end
        local object = image("button", nil, {100, 100, 100, 50})
        shown = object:GetComponent(Host.Image)
        shown.sprite = sprites.normal
        local button = object:AddComponent(Host.Button)
        button.transition = Host.Selectable.Transition.SpriteSwap
        local swap = button.spriteState
        swap.highlightedSprite, swap.pressedSprite, swap.selectedSprite = sprites.highlighted, sprites.pressed, sprites.selected
        function state()
            for name, sprite in pairs(sprites) do if shown.overrideSprite == sprite then return name end end
        end
        eq(state(), "normal"))");
    MoveTo({150, 125});
    Run(R"(eq(state(), "highlighted"))");
    Press({150, 125});
    Run(R"(eq(state(), "pressed"))");
    // The pointer is still over the button after the release, so this shows that selected wins
    // over highlighted.
    Release({150, 125});
    Run(R"(eq(state(), "selected"))");
    // A click on empty space clears the selection and also moves the pointer off, which brings
    // back the normal sprite.
    Click({600, 600});
    Run(R"(eq({state(), Host.EventSystem.current.currentSelectedGameObject}, {"normal", nil}))");
}

// A script may set a button's colour or sprite block to nil after set-up; its states then show nothing.
TEST_F(InterfaceTest, AButtonWithoutItsColourOrSpriteBlockShowsItsStatesWithoutThem) {
    // Both buttons drive the same image, one by colour and one by sprite, so a single move and
    // click takes both through their states.
    Run(R"(
        local object = image("button", nil, {100, 100, 100, 50})
        shown = object:GetComponent(Host.Image)
        local button = object:AddComponent(Host.Button)
        button.colors = nil
        swapped = object:AddComponent(Host.Button)
        swapped.transition = Host.Selectable.Transition.SpriteSwap
        swapped.spriteState = nil)");
    MoveTo({150, 125});
    Click({150, 125});
    Run(R"(eq(shown.overrideSprite, nil))");
}

// The content is 1000 high in a view of 200 and starts at -800 with the tops aligned, leaving 800
// units to scroll: -800 is normalized 1 and 0 is normalized 0. Inertia is off so that the content
// stays where a step leaves it.
TEST_F(InterfaceTest, TheWheelAndDragsScrollAndReportTheNormalizedPosition) {
    Run(R"(
        local view = image("view", nil, {100, 100, 200, 200})
        content = node("content", view, {0, -800, 200, 1000})
        scroll = view:AddComponent(Host.ScrollView)
        scroll.content, scroll.horizontal, scroll.inertia = content.transform, false, false
        scroll.movementType, scroll.scrollSensitivity = Host.ScrollView.MovementType.Clamped, 40
        values = {}
        scroll.onValueChanged:AddListener(function(value) values[#values + 1] = value.y end))");
    Frames();
    // Drops what the first frames may have reported, so that the wheel step below can be checked
    // for exactly one callback.
    Run("near(scroll.verticalNormalizedPosition, 1); values = {}");
    // Two notches at sensitivity 40 move the content by 80, from -800 to -720, and 720 / 800 =
    // 0.9.
    Scroll({150, 150}, -2);
    Run(R"(
        eq(content.transform.anchoredPosition.y, -720)
        eq(#values, 1)
        near(values[1], 0.9))");
    Scroll({150, 150}, 5);  // Clamped at the top.
    Run("near(scroll.verticalNormalizedPosition, 1)");
    Scroll({500, 500}, -2);  // Not over the view.
    Run("near(scroll.verticalNormalizedPosition, 1)");
    // The drag covers 150 units in four equal steps. The first is used up by the threshold, so
    // three quarters arrive: -800 + 112.5 = -687.5.
    Drag({150, 150}, {150, 300});
    Run(R"(
        near(content.transform.anchoredPosition.y, -800 + 150 * 3 / 4)  -- the first step passes the threshold
        scroll.verticalNormalizedPosition = 0
        eq(content.transform.anchoredPosition.y, 0))");
}

// The `pointer` id keeps the two fingers apart although their events share a frame. A finger has
// no hover before it lands, so PointerEnter comes just ahead of PointerDown.
TEST_F(InterfaceTest, FingersPressEnterAndLeaveOnTheirOwn) {
    Run(R"(
        local left, right = image("left", nil, {0, 0, 400, 720}), image("right", nil, {800, 0, 480, 720})
        seenLeft = watch(left, "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick")
        seenRight = watch(right, "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick"))");
    const auto finger = [](InputEvent::Kind kind, int id, Vector2 at) {
        Input::Push({.kind = kind, .position = at, .pointer = id});
    };
    finger(InputEvent::Kind::PointerDown, 0, {100, 100});
    finger(InputEvent::Kind::PointerDown, 1, {900, 100});
    Frames();
    // Finger 1 lifts where it landed, which makes a click, and then leaves because a lifted finger
    // is over nothing. Finger 0 slides into the gap between the images first: the left one gets
    // its exit, then still the release of its own press, but no click.
    finger(InputEvent::Kind::PointerUp, 1, {900, 100});
    finger(InputEvent::Kind::PointerMove, 0, {600, 100});
    finger(InputEvent::Kind::PointerUp, 0, {600, 100});
    Frames();
    Run(R"(
        eq(seenLeft, {"PointerEnter", "PointerDown", "PointerExit", "PointerUp"})
        eq(seenRight, {"PointerEnter", "PointerDown", "PointerUp", "PointerClick", "PointerExit"})
        eq(Host.EventSystem.current:IsPointerOverGameObject(0), false))");
}

TEST_F(InterfaceTest, TheKeyboardMovesSubmitsAndCancelsTheSelection) {
    Run(R"(
        presses = {}
        for i, x in ipairs({100, 300, 500}) do
            local object = image("b" .. i, nil, {x, 100, 100, 50})
            object:AddComponent(Host.Button).onClick:AddListener(function() presses[#presses + 1] = i end)
            _G["b" .. i] = object
        end
        cancels = watch(b3, "Cancel")
        Host.EventSystem.current:SetSelectedGameObject(b1))");
    // From b1, two steps right reach b3, "return" presses it, "left" goes back to b2 and "space"
    // presses that, giving {3, 2}. The "escape" goes to b2, which nobody watches, and leaves the
    // selection alone.
    for (const char* key : {"right", "right", "return", "left", "space", "escape"}) Key(key);
    Run(R"(
        eq(presses, {3, 2})
        eq(Host.EventSystem.current.currentSelectedGameObject, b2)
        Host.EventSystem.current:SetSelectedGameObject(b3))");
    // `cancels` must hold one entry: the earlier "escape" did not reach b3.
    Key("escape");
    Run(R"(eq(cancels, {"Cancel"}))");
}

TEST_F(InterfaceTest, HandlersMayDestroyWhatTheEventsAreAbout) {
    Run(R"(
        local parent = image("parent", nil, {0, 0, 400, 400})
        local child = image("child", parent, {0, 0, 200, 200})
        local trigger = child:AddComponent(Host.EventTrigger)
        for _, kind in ipairs({"PointerDown", "PointerUp", "PointerClick", "BeginDrag", "Drag", "EndDrag", "PointerExit"}) do
            trigger:AddListener(Host.EventTriggerType[kind], function() Host.EngineObject.DestroyImmediate(parent) end)
        end
        parent:AddComponent(Host.Button).onClick:AddListener(function() Host.EngineObject.DestroyImmediate(parent) end))");
    // The press already destroys the parent, and with it the child and its trigger, so the rest of
    // the drag and the click must cope with a pressed object that is gone.
    Drag({100, 100}, {150, 150});
    Click({100, 100});
    Run("eq(Host.SceneObject.Find('Canvas/parent'), nil)");

    // Or switch the event system off, for the mouse and for a finger, at each kind of event.
    Run(R"(
        system = Host.EventSystem.current
        local target = image("target", nil, {0, 0, 400, 400})
        local trigger = target:AddComponent(Host.EventTrigger)
        for _, kind in ipairs({"PointerEnter", "PointerDown", "PointerUp", "PointerClick", "Drag", "Scroll"}) do
            trigger:AddListener(Host.EventTriggerType[kind], function()
                if kind == stopAt then system.enabled = false end
            end)
        end)");
    for (const char* kind : {"PointerEnter", "PointerDown", "PointerUp", "PointerClick", "Drag", "Scroll"}) {
        SCOPED_TRACE(kind);
        Run(std::string("system.enabled, stopAt = true, '") + kind + "'");
        // Starting outside the target makes the drag bring a fresh PointerEnter in each round.
        MoveTo({600, 600});
        Drag({100, 100}, {150, 150});
        Scroll({100, 100}, 1);
        // Proves that the handler for this kind really ran. In the PointerClick round the click
        // has to come from the drag, which is released on the object it pressed.
        Run(std::string("eq(system.enabled, false)"));
        Run("system.enabled = true");
        // Press and release are queued together, so when the press switches the system off its
        // release is already waiting in the same frame.
        Input::Push({.kind = InputEvent::Kind::PointerDown, .position = {100, 100}, .pointer = 0});
        Input::Push({.kind = InputEvent::Kind::PointerUp, .position = {100, 100}, .pointer = 0});
        Frames();
    }
}

// `kept` comes from a real press and `made` is built by hand, with no event behind it. Both are
// globals, so they outlive the collection below, and afterwards must answer nil instead of
// reaching for destroyed objects.
TEST_F(InterfaceTest, EventDataKeptPastItsSystemAndRaycasterAnswersNone) {
    Run(R"(
        local target = image("target", nil, {0, 0, 400, 400})
        target:AddComponent(Host.Button)
        target:AddComponent(Host.EventTrigger):AddListener(Host.EventTriggerType.PointerDown,
            function(data) kept = data end)
        made = Host.PointerEventData(Host.EventSystem.current))");
    Click({100, 100});
    // The first check shows that `selectedObject` did have an answer while the system lived.
    // Clearing `canvas` drops the script's own reference, which would otherwise keep the object
    // held through the collection.
    Run(R"(
        eq(kept.selectedObject.name, "target")
        Host.EngineObject.Destroy(Host.SceneObject.Find("EventSystem"))
        Host.EngineObject.Destroy(canvas)
        canvas = nil)");
    // The frame lets go of the destroyed objects; a collection drops what scripts held of them.
    Frames(2);
    Run(R"(
        collectgarbage()
        Host.SceneObject("gc"):AddComponent(Host.LuaEnvBehaviour):LuaGC())");
    Frames(2);
    Run(R"(
        for _, data in ipairs({kept, made}) do
            eq(data.selectedObject, nil)
            eq(data.currentInputModule, nil)
            eq(data.enterEventCamera, nil)
            eq(data.pressEventCamera, nil)
        end)");
}

}  // namespace
}  // namespace corvane
