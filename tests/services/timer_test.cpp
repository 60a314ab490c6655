/*
 * Tests the timer that runs script functions after a delay, once or repeatedly, for the whole game
 * or for one scene object. Scheduling only queues an event; Frames advances the game, and the
 * events that are due run then. Functions record their calls through `note`, and the scripts
 * compare the list `calls` afterwards. A frame lasts 1/60 second, so expected frame numbers are
 * delays rounded up to whole frames.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

class TimerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The call to recorder comes last in the list, so both of its results are assigned, to
        // `calls` and `note`.
        Run("Timer, calls, note = Host.Timer, recorder()");
    }
};

TEST_F(TimerTest, RunsDueEventsNewestFirstAndThoseScheduledMeanwhileLater) {
    // A negative delay counts as due at once. The nested event has to wait for the next frame, or
    // a function that reschedules itself with no delay would never let the frame end. 0.11 * 60 =
    // 6.6, so the third event runs in frame 7.
    Run(R"(
        Timer.DelayDoWithArg(0, "old", note)
        Timer.DelayDo(-1, function() note("new"); Timer.DelayDoWithArg(0, "nested", note) end)
        Timer.DelayDoWithArg(0.11, {}, function(arg) note(type(arg), Host.Time.frameCount) end)
        eq(calls, {}))");
    Frames(1);
    Run(R"(eq(calls, {"new", "old"}))");
    Frames(10);
    // With no event left the timer component switches itself off.
    Run(R"(
        eq(calls, {"new", "old", "nested", "table 7"})
        eq(Host.SceneObject.Find("global_timer_object"):GetComponent(Timer).enabled, false))");
}

TEST_F(TimerTest, RepeatsFromTheFrameOfTheLastRun) {
    // An interval of 0.04 seconds is 2.4 frames, so runs follow three frames apart: 1, 4, 7.
    // Counting from the planned times 0, 0.04 and 0.08 would give 1, 3, 5. Errors are swallowed
    // without a log entry and do not stop the repeats.
    Run(R"(
        thrice = Timer.RepeatDo(0, 0.04, 3, function() note(Host.Time.frameCount); error("dropped") end)
        never = Timer.RepeatDo(0.1, 1, 0, note)
        count = 0
        endless = Timer.RepeatDo(0, 0, -1, function() count = count + 1 end)
        nan = 0 / 0
        once = Timer.RepeatDo(0, nan, -1, function() note("nan interval") end)
        Timer.RepeatDo(nan, 0, -1, function() note("nan delay") end)
        assert(never:Alive()))");
    Frames(20);
    // A count of 0 ends without a call once its delay is over. A NaN interval allows one run and
    // then stays alive without coming due; a NaN delay prevents even the first.
    Run(R"(
        eq(calls, {"nan interval", "1", "4", "7"})
        eq({thrice:Alive(), never:Alive(), endless:Alive(), once:Alive(), count}, {false, false, true, true, 20}))");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TimerTest, APauseKeepsTheRemainingTime) {
    Run(R"(
        object = Host.SceneObject("owner")
        Timer.DelayDoSafe(object, 0.11, function() note(Host.Time.frameCount) end)
        object:PauseTimer())");
    Frames(30);
    Run("object:ResumeTimer()");
    Frames(30);
    // The pause comes before any time has passed, so all 7 frames of the delay remain after frame
    // 30: 30 + 7 = 37.
    Run(R"(eq(calls, {"37"}))");
}

TEST_F(TimerTest, SurvivesWhatItsCallbacksDo) {
    // Each action runs inside the callback of the newest event, while "older" is still waiting in
    // the same frame. Cancelling the handle or destroying the object lets it run, whereas
    // StopTimer drops it. The repeat acts just once in every case.
    const std::pair<const char*, const char*> cases[] = {
        {"handle:Cancel()", R"({"acted", "older"})"},
        {"object:StopTimer()", R"({"acted"})"},
        {"object:StopTimer(true); Timer.DelayDoSafe(object, 0, note)", R"({"acted"})"},
        {"Host.EngineObject.DestroyImmediate(object)", R"({"acted", "older"})"},
    };
    for (const auto& [action, expected] : cases) {
        SCOPED_TRACE(action);
        Run(std::string(R"(
            calls, note = recorder()
            object = Host.SceneObject("owner")
            Timer.DelayDoSafeWithArg(object, 0, "older", note)
            handle = Timer.RepeatDoSafe(object, 0, 0, -1, function() note("acted"); )") +
            action + "; collectgarbage() end)");
        Frames(4);
        Run(std::string("eq(calls, ") + expected + ")");
    }
}

TEST_F(TimerTest, FallsBackOnTheGlobalTimerWhichIsMadeAnew) {
    Run(R"(
        local gone = Host.SceneObject("gone")
        Host.EngineObject.DestroyImmediate(gone)
        Timer.DelayDo(0, note)
        Host.EngineObject.DestroyImmediate(Host.SceneObject.Find("global_timer_object"))
        eq(Timer.DelayDoSafeWithArg(gone, 0, "global", note).Id, 1))");
    // The Id of 1 shows that a fresh global timer started numbering anew. Its event must also
    // outlast the change of scene.
    LoadScene("[]");
    Frames(2);
    Run(R"(eq(calls, {"global"}))");
}

// An event whose argument is its own handle goes with its timer, when the timer is cleared or its object
// goes; so does a slot that holds itself, at the end of the game. The leak check of the address-checked
// build sees what would be left.
TEST_F(TimerTest, LoopsThroughAnEventOrASlotEndWithTheTimerOrTheGame) {
    Run(R"(
        owner = Host.SceneObject("owner")
        looped = Timer.RepeatDoSafe(owner, 100, 1, -1, function() end)
        looped.timerEvent.Argument = looped
        global = Timer.RepeatDo(100, 1, -1, function() end)
        global.timerEvent.Argument = global
        local slot = Host.CustomData()
        slot.systemObjectValue = slot
        Host.EngineObject.DestroyImmediate(owner)
        Host.SceneObject.Find("global_timer_object"):GetComponent(Timer):Clear())");
    Frames(1);
    Run(R"(eq({looped:Alive(), global:Alive(), looped.timerEvent.Argument}, {false, false, nil}))");
}

TEST_F(TimerTest, AMissingFunctionIsLogged) {
    // A nil function is refused on scheduling, with no handle returned. One removed later is
    // noticed when the event comes due, hence the two different messages.
    Run(R"(
        eq(Timer.DelayDo(1, nil), nil)
        Timer.DelayDo(0, note).timerEvent.Function = nil)");
    Frames(2);
    EXPECT_THAT(TakeLog(),
                ElementsAre("[error] Error: (Timer) Aborted event because function is null.",
                            "[error] Error: (Timer.Event) Aborted event because function is null."));
}

}  // namespace
}  // namespace corvane
