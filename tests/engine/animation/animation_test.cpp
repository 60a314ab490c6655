/*
 * Checks animation from single curves up to whole controllers, mostly in Lua scripts that build
 * the objects and compare the results themselves. Keys form curves, a clip ties each curve to an
 * object path, a component and a property, and states play clips inside the machines of a
 * controller's layers. Animator.Update moves the state's time on and writes the curves' values
 * into the scene. The tests that start from data write the clip and the controller into the
 * package before they load the scene that names them.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

class AnimationTest : public HostTest {};

// From 0 to 1 both tangents are 2, the slope between the keys, so the curve is a straight line and
// gives 1 at 0.5. From 1 to 2 both tangents are 0, and the middle is the mean of 2 and 0. Times
// outside the keys give the value of the nearest end key. With Loop, 2.5 wraps by the length 2 to
// 0.5.
TEST_F(AnimationTest, CurvesFollowTheirKeysAndWrapModes) {
    // A key at a time already taken is refused with -1. In `grown`, odd steps add at the front and
    // give 0, while even steps add at the end: step 4 finds three keys and gives 3. Linear gives
    // 10 + 20 * 1/4 = 15.
    Run(R"(
        local H = Host
        local curve = H.AnimationCurve({H.Keyframe(0, 0, 0, 2), H.Keyframe(1, 2, 2, 0), H.Keyframe(2, 0)})
        local cases = {{-1, 0}, {0, 0}, {0.5, 1}, {1, 2}, {1.5, 1}, {3, 0}}
        for _, case in ipairs(cases) do near(curve:Evaluate(case[1]), case[2]) end
        curve.postWrapMode = H.WrapMode.Loop
        near(curve:Evaluate(2.5), 1)
        eq({curve:AddKey(1, 5), curve.length}, {-1, 3})
        -- Each new key's index is its place among the keys, also when the keys move to make room.
        local grown, places = H.AnimationCurve(), {}
        for i = 1, 12 do places[i] = grown:AddKey(i % 2 == 0 and i or -i, i) end
        eq(places, {0, 1, 0, 3, 0, 5, 0, 7, 0, 9, 0, 11})
        near(H.AnimationCurve.Linear(0, 10, 4, 30):Evaluate(1), 15))");
}

// A refused call must leave the curve as it was. The list with the time -inf starts with a valid
// key at 1; had that key been kept, the AddKey(1, 1) at the end would find its time taken. Instead
// it lands between 0 and 2 at index 1.
TEST_F(AnimationTest, KeyTimesMustBeFiniteAndNoKeyIsLost) {
    // The raw string needs the delimiter `lua`, because the script itself contains a parenthesis
    // followed by a quote, which would end a plain one.
    Run(R"lua(
        local H = Host
        local curve = H.AnimationCurve({H.Keyframe(0, 0), H.Keyframe(2, 2)})
        local cases = {
            {"AnimationCurve.AddKey: a key's time must be finite, got NaN", curve.AddKey, curve, 0/0, 1},
            {"AnimationCurve.AddKey: a key's time must be finite, got inf", curve.AddKey, curve, H.Keyframe(1/0, 1)},
            {"AnimationCurve.keys: a key's time must be finite, got -inf", function()
                curve.keys = {H.Keyframe(1, 1), H.Keyframe(-1/0, 0)}
            end},
            {"AnimationCurve.keys: a key's time must be finite", H.AnimationCurve, {H.Keyframe(0/0, 0)}},
            {"AnimationCurve.keys expects (list of Keyframe), got ({Keyframe, nil, Keyframe})", function()
                curve.keys = {[1] = H.Keyframe(0, 0), [3] = H.Keyframe(1, 1)}
            end},
        }
        for _, case in ipairs(cases) do fails(unpack(case)) end
        eq({curve.length, curve:AddKey(1, 1), curve.length}, {2, 1, 3})

        -- A list of objects takes nil, so a hole is kept as one.
        local clip, event = H.AnimationClip(), H.AnimationEvent()
        event.functionName = "OnLanded"
        clip.events = {[2] = event}
        eq({#clip.events, clip.events[1].functionName}, {1, "OnLanded"}))lua");
}

TEST_F(AnimationTest, ACurveFromDataRefusesATimeBeyondTheRangeOfAFloat) {
    // 1e39 is a valid JSON number and fits a double, but the largest float is about 3.4e38, so the
    // time becomes infinite when it is narrowed.
    WritePackage("assets/anim/far.anim", R"({"type": "AnimationClip", "length": 1, "curves": [{"component":
        "Transform", "property": "localPosition.y", "curve": {"keys": [[0, 0], [1e39, 1]]}}]})");
    WritePackage("assets/anim/far.controller", R"({"type": "AnimatorController", "layers": [{"stateMachine":
        {"states": [{"name": "far", "motion": "assets/anim/far.anim"}]}}]})");
    try {
        // The scene names the controller and the controller names the clip, so the error from the
        // clip has to come up through both to be caught here.
        LoadScene(R"([{"name": "fish", "components": [
            {"type": "Animator", "runtimeAnimatorController": "assets/anim/far.controller"}]}])");
        ADD_FAILURE() << "the scene loaded";
    } catch (const Error& error) {
        // The message must give the place within the clip's data as well as the broken rule. Only
        // a part of it is compared, which leaves open what stands before it.
        EXPECT_THAT(error.what(), testing::HasSubstr("at curves[0].curve.keys: AnimationCurve.keys: a key's "
                                                     "time must be finite, got inf"));
    }
}

// A script may leave holes in a clip's list of curves; they count for nothing.
TEST_F(AnimationTest, AClipsCurvesMayHoldNil) {
    // The clip's length follows from its curves: a curve without keys adds nothing, so it is 0,
    // and the last key of the added curve, at 2, makes it 2.
    Run(R"(
        local clip = Host.AnimationClip()
        clip.curves = {nil, Host.ClipCurve()}
        eq(clip.length, 0)
        clip:SetCurve("", Host.Transform, "localPosition.x", Host.AnimationCurve.Linear(0, 0, 2, 1))
        eq(clip.length, 2))");
}

// Machines that scripts list inside themselves, or inside their own children, are walked once.
TEST_F(AnimationTest, MachinesListedInsideThemselvesAreEnteredOnce) {
    // `top` and `inner` each list both machines, so a walk that did not remember where it had been
    // would not end. The one state is reached once, hence one clip. Play("nowhere") has to search
    // everything before it gives up, while "inner.swim" finds the state by machine and name. The
    // clip has no curves, so its length is set by hand.
    Run(R"(
        local H = Host
        local clip = H.AnimationClip()
        clip.name, clip.length = "run", 1
        local state = H.AnimatorState()
        state.name, state.motion = "swim", clip
        local top, inner = H.AnimatorStateMachine(), H.AnimatorStateMachine()
        inner.name, inner.states = "inner", {state}
        top.stateMachines, inner.stateMachines = {top, inner}, {top, inner}
        local layer = H.AnimatorControllerLayer()
        layer.stateMachine = top
        local controller = H.AnimatorController()
        controller.layers = {layer}
        eq(#controller.animationClips, 1)
        local animator = H.SceneObject("fish"):AddComponent(H.Animator)
        animator.runtimeAnimatorController = controller
        animator:Play("nowhere")
        animator:Play("inner.swim")
        animator:Update(0.5)
        eq(animator:GetCurrentAnimatorStateInfo(0):IsName("swim"), true)
        -- Left as they are, the loops end with the game, which the leak check of the address-checked
        -- build sees.
        local alone = H.AnimatorStateMachine()
        alone.stateMachines = {alone})");
}

TEST_F(AnimationTest, ClipCurvesDriveTheAnimatedObjectAndItsChildren) {
    Run(R"(
        local H = Host
        local clip = H.AnimationClip()
        clip.name, clip.wrapMode = "slide", H.WrapMode.Loop
        clip:SetCurve("", H.Transform, "localPosition.x", H.AnimationCurve.Linear(0, 0, 1, 2))
        clip:SetCurve("child", H.Transform, "localScale.y", H.AnimationCurve.Linear(0, 1, 1, 3))
        local state = H.AnimatorState()
        state.name, state.motion = "slide", clip
        local machine = H.AnimatorStateMachine()
        machine.states = {state}
        local layer = H.AnimatorControllerLayer()
        layer.stateMachine = machine
        local controller = H.AnimatorController()
        controller.layers = {layer}
        object = H.SceneObject("slider")
        child = H.SceneObject("child")
        child.transform.parent = object.transform
        animator = object:AddComponent(H.Animator)
        animator.runtimeAnimatorController = controller
        animator:Update(0)
        animator:Update(0.25)
        near(object.transform.localPosition.x, 0.5)
        near(child.transform.localScale, H.Vector3(1, 1.5, 1))
        animator:Update(1)
        near(object.transform.localPosition.x, 0.5)
        near(animator:GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25)
        fails("has no layer 1", function() animator:GetCurrentAnimatorStateInfo(1) end))");
}

// The first curve switches the behaviour off in the middle of an update, and OnDisable then takes
// away the controller or the whole object. The animator still has the position curve of the same
// clip before it at that moment, so it must notice the loss before it goes on.
TEST_F(AnimationTest, WhatTheCurvesDriveMayRebindOrDestroyTheAnimator) {
    // At 0.8 the curve for `enabled` has fallen to 0.2, which counts as off. After "destroy" the
    // check does not read the behaviour, which is gone by then.
    Run(R"(
        local H = Host
        for _, action in ipairs({"rebind", "destroy"}) do
            local clip = H.AnimationClip()
            clip.wrapMode = H.WrapMode.Loop
            clip:SetCurve("", H.LuaBehaviour, "enabled", H.AnimationCurve.Linear(0, 1, 1, 0))
            clip:SetCurve("", H.Transform, "localPosition.x", H.AnimationCurve.Linear(0, 0, 1, 1))
            local state = H.AnimatorState()
            state.name, state.motion = "s", clip
            local machine = H.AnimatorStateMachine()
            machine.states = {state}
            local layer = H.AnimatorControllerLayer()
            layer.stateMachine = machine
            local controller = H.AnimatorController()
            controller.layers = {layer}
            local object = H.SceneObject(action)
            local animator = object:AddComponent(H.Animator)
            animator.runtimeAnimatorController = controller
            local behaviour = object:AddComponent(H.LuaBehaviour)
            behaviour:AttachLuaBehavior({OnDisable = function()
                if action == "rebind" then animator.runtimeAnimatorController = nil
                else H.EngineObject.DestroyImmediate(object) end
            end})
            behaviour:InitAllLuaFunction()
            animator:Update(0)
            animator:Update(0.8)
            eq(action == "destroy" or not behaviour.enabled, true)
        end)");
    // Runs the scene on with what is left, outside the update in which the loss happened.
    Frames(2);
}

TEST_F(AnimationTest, ClipsAndControllersComeFromData) {
    // A key in data lists time, value, incoming and outgoing tangent, in the order that Keyframe
    // takes them. The event lies in the middle of the clip's one second.
    WritePackage("assets/anim/run.anim", R"({"type": "AnimationClip", "length": 1, "wrapMode": "Loop",
        "events": [{"time": 0.5, "functionName": "OnAnimatorEvent", "stringParameter": "half"}],
        "curves": [{"component": "Transform", "property": "localPosition.y", "curve": {"keys": [[0, 0, 0, 2], [1, 2, 2, 0]]}}]})");
    WritePackage("assets/anim/fish.controller",
                 R"({"type": "AnimatorController", "layers": [{"stateMachine": {
        "states": [{"name": "run", "motion": "assets/anim/run.anim",
                    "behaviours": [{"type": "LuaFullStateMachineBehavior"}]}]}}]})");
    LoadScene(R"([{"name": "fish", "components": [
        {"type": "Animator", "runtimeAnimatorController": "assets/anim/fish.controller"},
        {"type": "LuaBehaviourCut2"}]}])");
    // The listeners are added after loading but before the first frame, so they are in place when
    // the animator enters its state.
    Run(R"(
        calls, note = recorder()
        local fish = Host.SceneObject.Find("fish")
        local cut = fish:GetComponent(Host.LuaBehaviourCut2)
        cut:AttachLuaBehavior({OnAnimEvent = function(self, text) note(text) end})
        cut:InitAllLuaFunction()
        animator = fish:GetComponent(Host.Animator)
        eq(animator.runtimeAnimatorController.animationClips[1].name, "run")
        animator:GetLuaFullStateMachineBehavior():AddLuaCallback("OnStateEnter", function() note("enter") end))");
    // The first frame enters the state at time 0 and each of the other 39 adds 1/60 second. That
    // makes 0.65, past the event at 0.5 but short of the loop at 1, so "half" is noted once.
    Frames(40);
    // The expected height comes from a curve built in the script with the same keys: a line of
    // slope 2, so 2 * 0.65 = 1.3.
    Run(R"(
        eq(calls, {"enter", "enter", "half"})  -- both forms of the state event
        near(Host.SceneObject.Find("fish").transform.localPosition.y, Host.AnimationCurve({Host.Keyframe(0, 0, 0, 2),
             Host.Keyframe(1, 2, 2, 0)}):Evaluate(39 / 60)))");
}

}  // namespace
}  // namespace corvane
