/*
 * Checks how an animator delivers clip events, state behaviour callbacks and listener callbacks to
 * Lua. The fixture leaves its objects and helper functions in Lua globals, which the later scripts
 * of a test pick up. Callbacks write to `calls` through `note`, and a test compares that list
 * after advancing time, either with frames or with explicit calls of Update. Clips are shared
 * between animators through the one controller, so events added to a clip or a change of its wrap
 * mode are seen by the others too.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

/// An object with an animator whose controller has a looping "run" of 1 s at 10 frames a second, and a
/// sub-machine "combat" with "attack" (0.5 s, once), reached from "run" by the trigger "go", and back by
/// its exit time.
class AnimatorHooksTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // States are joined by name, so the nested one is reached as "combat.attack". The full
        // behaviour sits on the attack state and the plain one on the machine "combat"; both stay
        // silent while "run" plays. A transition made without a trigger leaves by exit time.
        Run(R"(
            H = Host
            calls, note = recorder()
            function clip(name, length, wrap)
                local c = H.AnimationClip()
                c.name, c.length, c.wrapMode, c.frameRate = name, length, wrap, 10
                return c
            end
            function state(name, motion, transitions, behaviours)
                local s = H.AnimatorState()
                s.name, s.motion, s.transitions, s.behaviours = name, motion, transitions or {}, behaviours or {}
                return s
            end
            function transition(to, trigger)
                local t = H.AnimatorStateTransition()
                t.destinationState = to
                if trigger then
                    local c = H.AnimatorCondition()
                    c.parameter = trigger
                    t.conditions = {c}
                else
                    t.hasExitTime = true
                end
                return t
            end
            run, attack = clip("run", 1, H.WrapMode.Loop), clip("attack", 0.5, H.WrapMode.Once)
            local combat = H.AnimatorStateMachine()
            combat.name = "combat"
            combat.states = {state("attack", attack, {transition("run")}, {H.LuaFullStateMachineBehavior()})}
            combat.behaviours = {H.LuaStateMachineBehavior()}
            local root = H.AnimatorStateMachine()
            root.states = {state("run", run, {transition("combat.attack", "go")})}
            root.stateMachines = {combat}
            local layer = H.AnimatorControllerLayer()
            layer.stateMachine = root
            local go = H.AnimatorControllerParameter()
            go.name, go.type = "go", H.AnimatorControllerParameterType.Trigger
            controller = H.AnimatorController()
            controller.layers, controller.parameters = {layer}, {go}
            function animated(name)
                local animator = H.SceneObject(name):AddComponent(H.Animator)
                animator.runtimeAnimatorController = controller
                return animator
            end
            animator = animated("fish")
            full = animator:GetLuaFullStateMachineBehavior()
            plain = animator:GetLuaStateMachineBehavior())");
    }
};

// At 10 frames a second, frame 5 lies at 0.5 s, between the authored event at 0.25 s and the end
// at 1 s. That order is what the lists below expect for each pass.
TEST_F(AnimatorHooksTest, ClipEventsFireOncePerPassAlsoAtTheEndAndInALongFrame) {
    // The listener and the completion listener each place an event on the clip, which with the
    // authored one makes three. The listener's event carries the clip name and the frame as its
    // string.
    Run(R"(
        animator:AddAnimationListener("run", 5, function(e) note("frame 5", e.stringParameter) end)
        animator:AddAnimationCompleteListener("run", function() note("end") end)
        local authored = H.AnimationEvent()
        authored.time, authored.functionName, authored.stringParameter = 0.25, "OnAnimatorEvent", "hit"
        run:AddEvent(authored)
        local cut = animator.sceneObject:AddComponent(H.LuaBehaviourCut2)
        cut:AttachLuaBehavior({OnAnimEvent = function(self, text) note("authored", text) end})
        cut:InitAllLuaFunction()
        eq(#run.events, 3))");
    Frames(70);                          // 69 steps of 1/60 s after entering: 1.15 s
    // At 1.15 s the first pass is complete and the second has not reached 0.25 s, so each event
    // has come exactly once.
    Run(R"(
        eq(calls, {"authored hit", "frame 5 run_#@@#_5", "end"})
        calls, note = recorder()
        animator:Update(2.0))");         // two more passes in one step
    // The step goes from 1.15 s to 3.15 s and crosses 1.25, 1.5, 2, 2.25, 2.5 and 3 s, which is
    // two full sets in order. The next event, at 3.25 s, is not reached.
    Run(R"(
        eq(calls, {"authored hit", "frame 5 run_#@@#_5", "end", "authored hit", "frame 5 run_#@@#_5", "end"})
        calls, note = recorder()
        animator:Play("run", false))");  // "run" now plays once, from its start
    // 90 frames are about 1.5 s, past the end of the clip. If it still looped, the authored event
    // would come a second time at 1.25 s.
    Frames(90);
    Run(R"(
        eq(run.wrapMode, H.WrapMode.Once)
        eq(calls, {"authored hit", "frame 5 run_#@@#_5", "end"}))");
}

// Far along, a clip's time can no longer tell one pass from the next; a frame still ends, raising at most
// one delivery per pass for a bounded number of passes.
TEST_F(AnimatorHooksTest, AHugeClipTimeStillEndsTheFrame) {
    // Neighbouring floating-point numbers near 1e17 are more than 1 apart, so adding the clip's
    // length of 1 s may not change the time at all, and a loop that steps from pass to pass would
    // not end. The counter is cleared before each step because the bound of 1001 holds for a
    // single Update. At speed 1e20, ordinary frames take such steps too.
    Run(R"(
        ends = 0
        animator:AddAnimationCompleteListener("run", function() ends = ends + 1 end)
        animator:Update(0)
        for _, step in ipairs({1e17, 1e17, 1e30, math.huge, 1}) do
            ends = 0
            animator:Update(step)
            assert(ends <= 1001, step .. " raised " .. ends)
        end
        animator:Play("run", 0, 0)
        animator:Update(0)
        animator.speed = 1e20)");
    Frames(3);
    // After a restart at normal speed the count is exact again: 2.5 s from the start crosses the
    // ends at 1 s and 2 s.
    Run(R"(
        animator.speed = 1
        animator:Play("run", 0, 0)
        animator:Update(0)
        ends = 0
        animator:Update(2.5)
        eq(ends, 2))");
}

TEST_F(AnimatorHooksTest, AWrapModeMustBeOneAndANumberIsTheAnimatorsOwnLayer) {
    // The third argument of AnimatorExtend.Play is a boolean or a wrap mode, and a number that is
    // no wrap mode is refused instead of being stored. Called on the animator, a plain number
    // picks a layer and leaves the clip alone. A wrap mode or boolean is written to the clip:
    // `other` playing with true sets it back to Loop for both animators.
    Run(R"(
        other = animated("other")
        for _, bad in ipairs({3, -1, 16, 2^31}) do
            fails("AnimatorExtend.Play expects (Animator?, string?, boolean) or (Animator?, string?, WrapMode), "
                  .. "got (Animator, string, number", H.AnimatorExtend.Play, animator, "run", bad)
            fails("AnimationClip.wrapMode expects (WrapMode), got (number", function() run.wrapMode = bad end)
        end
        animator:Play("run", -1)  -- the state on whichever layer has it
        animator:Play("run", 3)   -- there is no layer 3
        eq(run.wrapMode, H.WrapMode.Loop)  -- the clip that both animators share is untouched
        animator:Play("run", H.WrapMode.PingPong)
        eq(run.wrapMode, H.WrapMode.PingPong)
        other:Play("run", true)
        eq(run.wrapMode, H.WrapMode.Loop))");
    // Only the call for layer 3 logs anything. It warns and raises no error, whereas the refused
    // arguments raise errors that `fails` catches.
    EXPECT_THAT(TakeLog(), ElementsAre("[warning] Animator.Play: fish has no state named 'run'"));
}

TEST_F(AnimatorHooksTest, StateBehavioursGetBothFormsOfTheStateEvents) {
    // The two forms differ by a trailing controller, so counting arguments tells them apart: 3 and
    // 4 for state events, 2 and 3 for machine events. The callback's parameter hides the global
    // `animator`, hence the comparison with _G.animator.
    Run(R"(
        local function noter(event)
            return function(...) note(event, select("#", ...)) end
        end
        for _, event in ipairs({"OnStateEnter", "OnStateExit", "OnStateUpdate"}) do
            full:AddLuaCallback(event, noter(event))
        end
        plain:AddLuaCallback("OnStateMachineEnter", function(animator, hash, controller)
            note("machine enter", animator == _G.animator, hash == H.Animator.StringToHash("Base Layer.combat"),
                 controller ~= nil)
        end)
        plain:AddLuaCallback("OnStateMachineExit", noter("machine exit"))
        plain:AddLuaCallback("OnStateEnter", function(animator, info, layer)
            note("plain enter", info:IsName("Base Layer.combat.attack"), layer)
        end))");
    // "run" has no behaviour and lies outside "combat", so nothing is noted before the trigger is
    // set.
    Frames(3);
    Run(R"(
        eq(calls, {})
        animator:SetTrigger("go"))");
    Frames(2);
    // The machine is entered before its state, and the machine's behaviour hears of the state
    // before the state's own does. The form without the controller comes first in each pair.
    // Taking the transition uses up the trigger, which then reads as false.
    Run(R"(
        eq(calls, {"machine enter true true false", "machine enter true true true",
                   "plain enter true 0", "plain enter true 0", "OnStateEnter 3", "OnStateEnter 4",
                   "OnStateUpdate 3", "OnStateUpdate 4"})
        eq(animator:GetBool("go"), false)
        calls, note = recorder())");
    Frames(30);  // the attack ends after 0.5 s
    // Only the last four calls are compared, as the number of updates before them depends on the
    // frames. Leaving runs the other way round from entering: first the state, then the machine.
    Run(R"(
        local last = {}
        for i = #calls - 3, #calls do last[#last + 1] = calls[i] end
        eq(last, {"OnStateExit 3", "OnStateExit 4", "machine exit 2", "machine exit 3"})
        eq(animator:GetCurrentAnimatorStateInfo(0):IsName("run"), true))");
}

TEST_F(AnimatorHooksTest, RootMotionAndTheIKPassRaiseTheirEventsToo) {
    // The IK pass is switched on in the layer and root motion on the animator. The trigger is
    // needed because `full` belongs to the attack state and hears of moves and IK only there.
    Run(R"(
        controller.layers[1].iKPass = true
        animator.applyRootMotion = true
        animator:SetTrigger("go")
        local script = animator.sceneObject:AddComponent(H.LuaFullBehaviour)
        script:AttachLuaBehavior({OnAnimatorMove = function() note("move") end,
                                  OnAnimatorIK = function() note("ik") end})
        script:InitAllLuaFunction()
        full:AddLuaCallback("OnStateMove", function(...) note("state move", select("#", ...)) end)
        full:AddLuaCallback("OnStateIK", function(...) note("state ik", select("#", ...)) end))");
    Frames(3);
    // The last six calls make up one frame: both forms for the state behaviour, moves before IK,
    // and then the component's own hooks, IK before move.
    Run(R"(
        local last = {}
        for i = #calls - 5, #calls do last[#last + 1] = calls[i] end
        eq(last, {"state move 3", "state move 4", "state ik 3", "state ik 4", "ik", "move"}))");
}

TEST_F(AnimatorHooksTest, CallbackListsKeepOrderAndTellChangesDuringAWalk) {
    // Names must match exactly and be among those of the class, so "onStateEnter" is refused, as
    // is "OnStateUpdate" on `plain`. A function may be added twice and then counts twice: removing
    // `f` without a name takes one from OnStateUpdate, two from OnStateEnter and two from
    // OnStateExit, 5 in all. A callback that edits the list under the walk stops it before `f`, so
    // `f` is noted only by the second call.
    Run(R"(
        local f, g = function() note("f") end, function() note("g") end
        eq({full:AddLuaCallback("OnStateUpdate", f), plain:AddLuaCallback("OnStateUpdate", f),
            full:AddLuaCallback("onStateEnter", f), full:AddLuaCallback(nil, f), full:AddLuaCallback("OnStateEnter", nil)},
           {true, false, false, false, false})
        eq(plain:GetAllLuaFunctionFields(), {})
        eq(full:GetEventLuaCallbacks(nil), nil)
        eq(full:GetEventLuaCallbacks("OnStateExit"), {})

        full:AddLuaCallback("OnStateEnter", f)
        full:AddLuaCallback("OnStateEnter", f)
        full:AddLuaCallback("OnStateExit", g)
        full:AddLuaCallback("OnStateExit", f)
        full:AddLuaCallback("OnStateExit", f)
        eq(full:GetEventLuaCallbacks("OnStateExit"), {g, f, f})
        eq(full:RemoveLuaCallback("OnStateExit", function() end), false)
        eq(full:RemoveLuaCallback(f), 5)
        eq(full:GetEventLuaCallbacks("OnStateExit"), {g})
        eq({full:RemoveLuaCallback("OnStateExit", g), full:RemoveLuaCallback("OnStateExit", g)}, {true, false})

        -- A failing function is logged and the walk goes on.
        local info = animator:GetCurrentAnimatorStateInfo(0)
        full:AddLuaCallback("OnStateEnter", function() error("first fails") end)
        full:AddLuaCallback("OnStateEnter", g)
        full:OnStateEnter(animator, info, 0)
        eq(calls, {"g"})

        -- One that changes the list ends the walk with an error; the change stands.
        calls, note = recorder()
        local selfish
        selfish = function() note("selfish"); full:RemoveLuaCallback("OnStateExit", selfish) end
        full:AddLuaCallback("OnStateExit", selfish)
        full:AddLuaCallback("OnStateExit", f)
        fails("changed", function() full:OnStateExit(animator, info, 0) end)
        full:OnStateExit(animator, info, 0, H.AnimatorControllerPlayable())
        eq(calls, {"selfish", "f"})

        -- Replacing the list is no change to the walk over the old one.
        calls, note = recorder()
        full:ClearEventLuaCallbacks("OnStateExit")
        full:AddLuaCallback("OnStateExit", function() full:SetLuaFunctionField("OnStateExit", nil) end)
        full:AddLuaCallback("OnStateExit", f)
        full:OnStateExit(animator, info, 0)
        eq({calls, full:GetLuaFunctionField("OnStateExit")}, {{"f"}, nil})

        full:ClearAllLuaCallbacks()
        local fields = full:GetAllLuaFunctionFields()
        eq({#fields[1], fields[2], fields[3]}, {0, nil, nil})

        -- The accepted names belong to the class.
        H.LuaStateMachineBehavior.fieldNames = {"OnStateEnter", "Bogus"}
        eq({plain:AddLuaCallback("Bogus", f), plain:AddLuaCallback("OnStateExit", f)}, {true, false})
        H.LuaStateMachineBehavior.fieldNames = nil
        fails("null", function() plain:AddLuaCallback("OnStateEnter", f) end))");
    // The error about the changed list goes to the caller instead of the log, so only the failing
    // function leaves a line.
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("first fails")));
}

TEST_F(AnimatorHooksTest, ListenersShareClipsAndKeepTheirOwnEvents) {
    // Listeners of one object on the same clip and frame share an event, so five listeners make
    // four events. The event refers to its object, which keeps the two animators apart although
    // both play the same clip. Frame 10 is the clip's end, and Update(1) after Update(0) covers
    // the whole pass.
    Run(R"(
        other = animated("other")
        function noter(text) return function() note(text) end end
        first, second = noter("fish 1"), noter("fish 2")
        animator:AddAnimationListener("run", 10, first)
        animator:AddAnimationListener("run", 10, second)
        other:AddAnimationListener("run", 10, noter("other"))
        animator:AddAnimationListener("run", -1, noter("end -1"))
        animator:AddAnimationListener("run", -5, noter("end -5"))
        local keys = {}
        for _, e in ipairs(run.events) do keys[#keys + 1] = e.stringParameter .. " " .. e.objectReferenceParameter.name end
        table.sort(keys)
        eq(keys, {"run_#@@#_-1 fish", "run_#@@#_-5 fish", "run_#@@#_10 fish", "run_#@@#_10 other"})
        for _, a in ipairs({animator, other}) do a:Update(0); a:Update(1) end)");
    // The calls are sorted because their order is not under test here. Removing `first` leaves the
    // shared event in place for `second`; removing that one too drops it, from 4 to 3. Clearing
    // takes away the two at negative frames, which leaves the one of `other`. Setting a completion
    // listener replaces the earlier one, so only "b" is heard.
    Run(R"(
        table.sort(calls)
        eq(calls, {"end -1", "end -5", "fish 1", "fish 2", "other"})
        calls, note = recorder()
        local listener = animator.sceneObject:GetComponent(H.AnimationEventListener)
        listener:RemoveEventListener("run", 10, first)
        eq(#run.events, 4)
        listener:RemoveEventListener("run", 10, second)
        eq(#run.events, 3)
        animator:ClearAnimationListener("run")
        eq(#run.events, 1)
        animator:SetAnimationCompleteListener("run", noter("a"))
        animator:SetAnimationCompleteListener("run", noter("b"))
        other:Update(1)
        animator:Update(1))");
    // Destroying the listener component takes its events off the shared clip, leaving the one of
    // `other`. The key "heavy_attack_#@@#_2" ends with "attack_#@@#_2", so clearing "attack" must
    // compare the whole clip name and not a part of the key.
    Run(R"(
        eq(calls, {"other", "b"})
        Host.EngineObject.DestroyImmediate(animator.sceneObject:GetComponent(H.AnimationEventListener))
        eq(#run.events, 1)

        -- Removals never add a listener; clearing a name leaves longer names alone.
        local bare = animated("bare")
        bare:RemoveAnimationListener("run", 1, first)
        bare:ClearAnimationListener("run")
        eq(bare.sceneObject:GetComponent(H.AnimationEventListener), nil)
        local heavy = clip("heavy_attack", 1, H.WrapMode.Loop)
        controller.layers[1].stateMachine.states[1].motion = heavy
        bare:AddAnimationListener("heavy_attack", 2, first)
        bare:AddAnimationListener("attack", 2, first)
        bare:ClearAnimationListener("attack")
        eq({#heavy.events, #attack.events}, {1, 0})
        eq(bare.sceneObject:GetComponent(H.AnimationEventListener).animationEventDataMap["heavy_attack_#@@#_2"] ~= nil, true))");
}

// A copy of an object that listens starts with no listeners: those it adds get their own events, also for
// the keys that the original listens to.
TEST_F(AnimatorHooksTest, ACopyOfAListeningObjectPlacesItsOwnEvents) {
    // Frame 2 lies at 0.2 s, so a step of 0.5 s passes it once on each animator. Had the copy kept
    // the listener of the original, "original" would be noted twice.
    Run(R"(
        animator:AddAnimationListener("run", 2, function() note("original") end)
        local copy = animator.sceneObject:Clone():GetComponent(H.Animator)
        eq(copy.sceneObject:GetComponent(H.AnimationEventListener).animationEventDataMap["run_#@@#_2"], nil)
        copy:AddAnimationListener("run", 2, function() note("copy") end)
        for _, a in ipairs({animator, copy}) do a:Update(0); a:Update(0.5) end
        table.sort(calls)
        eq(calls, {"copy", "original"}))");
}

TEST_F(AnimatorHooksTest, AFailingCallbackEndsItsEventsDelivery) {
    // Both functions listen to the same frame and so share one event. The error of the first keeps
    // the second from running, unlike in the callback lists of state behaviours, where the walk
    // goes on after a failure.
    Run(R"(
        animator:AddAnimationListener("run", 0, function() error("the first fails") end)
        animator:AddAnimationListener("run", 0, function() note("second") end))");
    Frames(2);
    Run("eq(calls, {})");
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("the first fails")));
}

}  // namespace
}  // namespace corvane
