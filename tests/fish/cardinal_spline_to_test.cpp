/*
 * Checks the component that moves an object along a cardinal spline: where it is at a given time,
 * which events it reports and how it turns. A path goes through a fixed order: points and duration
 * are set, a handler is attached, Init starts it, and then frames or explicit Step calls advance
 * it. Handler calls land in a shared Lua list that the tests compare with the expected events. The
 * expected positions rely on a frame lasting 1/60 s.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

class CardinalSplineToTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Passing true to SetEventHandler asks for an event at each point, without SetEvents. The
        // handler is the note that was current when path() ran.
        Run(R"(
            H, V = Host, Host.Vector3
            calls, note = recorder()
            -- A path along x through the given number of points, one unit apart, in `duration` seconds.
            function path(count, duration)
                local object = H.SceneObject("swimmer")
                local spline = object:AddComponent(H.CardinalSplineTo)
                local points = {}
                for i = 1, count do points[i] = V(i - 1, 0, 0) end
                spline:ResetData()
                spline:SetLineData(duration, points)
                spline:SetEventHandler(note, true)
                spline:Init()
                return spline, object.transform
            end)");
    }
};

TEST_F(CardinalSplineToTest, FollowsTheSplineThroughItsPointsWithTheirEvents) {
    // The cases cover both ends of a segment and both extremes of tension; at tension 1 the
    // tangents vanish. SegmentTime is a share of the whole duration, 1/3 for three segments, not
    // seconds.
    Run(R"(
        -- The formula, written out: the Hermite segment from p1 to p2.
        local function hermite(p0, p1, p2, p3, t, tension)
            local s = (1 - tension) * 0.5
            local m1, m2 = (p2 - p0) * s, (p3 - p1) * s
            local t2, t3 = t * t, t * t * t
            return p1 * (2 * t3 - 3 * t2 + 1) + m1 * (t3 - 2 * t2 + t) + p2 * (3 * t2 - 2 * t3) + m2 * (t3 - t2)
        end
        local p = {V(0, 0, 0), V(1, 2, 0), V(3, 1, 1), V(4, 4, 2)}
        for _, case in ipairs({{0, 0}, {0.3, 0}, {0.5, 0.5}, {1, 1}, {0.7, 1}}) do
            near(H.FishLineUtil.CalculatePoint(p[1], p[2], p[3], p[4], case[1], case[2]),
                 hermite(p[1], p[2], p[3], p[4], case[1], case[2]))
        end

        spline, transform = path(4, 0.5)   -- segments of 1/6 s
        near(spline.SegmentTime, 1 / 3)
        eq(transform.localPosition, V(0, 0, 0)))");
    Frames(12);
    // 12 frames are 0.2 s of 0.5 s, or 0.4 * 3 = 1.2 segments, so x is 1.2 and points 1 and 2 have
    // been passed. An index outside the path is clamped to the nearer end.
    Run(R"(
        eq(calls, {"move_to_point 1", "move_to_point 2"})
        near(transform.localPosition.x, 1.2)
        eq(spline:GetPointAtIndex(-3), V(0, 0, 0))
        eq(spline:GetPointAtIndex(9), V(3, 0, 0)))");
    Frames(30);
    Run(R"(
        eq({calls[3], calls[4], calls[5], calls[6]}, {"move_to_point 3", "move_to_point 4", "move_finish", "move_finish"})
        eq({transform.localPosition, spline.Done, spline:IsMoveToLastPoint()}, {V(3, 0, 0), true, true})
        spline:Pause()
        calls, note = recorder())");
    Frames(3);
    Run("eq(calls, {})");
}

TEST_F(CardinalSplineToTest, ReportsOnlyTheChosenPointsAndTheLastOfALongFrame) {
    // The step covers 2.5 of 7 segments and passes points 2 and 3 at once. Only the last of them
    // counts, and 3 is not chosen, so even the chosen point 2 stays silent. At speed 6 a frame
    // then adds 0.7 segments: 3.2, 3.9, 4.6, which passes point 4 and then the chosen point 5.
    Run(R"(
        spline = path(8, 1)
        spline:SetEventHandler(note)
        spline:SetEvents({[2] = true, [5] = true})
        spline:Step(1 / 7 * 2.5)   -- past points 2 and 3, unreported
        eq(calls, {})
        spline.Speed = 6)");
    Frames(3);
    Run(R"(eq(calls, {"move_to_point 5"}))");
}

TEST_F(CardinalSplineToTest, CarriesMovesThatOtherCodeMakes) {
    Run(R"(
        spline, transform = path(2, 1))");
    Frames(30);
    Run(R"(
        local on = transform.localPosition
        transform.localPosition = on + V(0, 5, 0))");
    Frames(30);
    // The shift of 5 in y survives because the spline adds its movement to the current position
    // instead of overwriting it. ResetData and Init drop the shift and start again on the same
    // points.
    Run(R"(
        near(transform.localPosition, V(1, 5, 0))
        spline:ResetData()
        spline:Init()
        near(transform.localPosition, V(0, 0, 0)))");
}

TEST_F(CardinalSplineToTest, TurnsTowardThePointAheadMeasuredFromMinusX) {
    // TangentRotate uses the point ahead that GetNextDeltaPosition or GetPositionAfterTime worked
    // out before it, so the first call leaves the angle at 0. A yaw of 90 turns the local -x axis
    // toward +z. With x mirrored that axis starts out as +x, and it takes 270 to bring it there.
    Run(R"(
        local object = H.SceneObject("turner")
        spline = object:AddComponent(H.CardinalSplineTo)
        spline:SetLineData(1, {V(0, 0, 0), V(0, 0, 10)})
        spline:UpdatePosition(0.5)
        spline:TangentRotate()
        near(object.transform.localEulerAngles.y, 0)
        spline:GetNextDeltaPosition()
        spline:TangentRotate()
        near(object.transform.localEulerAngles.y, 90)
        object.transform.localScale = V(-1, 1, 1)
        spline:GetPositionAfterTime(0.7)
        spline:TangentRotate()
        near(object.transform.localEulerAngles.y, 270))");
}

TEST_F(CardinalSplineToTest, APathWithoutDurationEndsAtOnceOnItsLastPoint) {
    Run(R"(
        spline, transform = path(3, 0))");
    Frames(1);
    // The events are compared before path(1, 1) is built, since both paths write to the same list.
    // Points that were never set let Init pass and fail only when they are needed, while an empty
    // list fails in Init.
    Run(R"(
        eq({transform.localPosition, spline.Done}, {V(2, 0, 0), true})
        eq(calls, {"move_to_point 3", "move_finish"})
        near(spline:GetPositionAfterTime(1), V(2, 0, 0))
        local single = path(1, 1)
        single:Step(0.5)
        eq(single.transform.localPosition, V(0, 0, 0))

        -- The last of the most points that the 16-bit index reaches is point 32768, at index 32767.
        local long = {}
        for i = 1, 32768 do long[i] = V(i, 0, 0) end
        single:SetLineData(1, long)
        single:UpdatePosition(1)
        eq({single.CurrentPointIndex, single.transform.localPosition}, {32767, V(32768, 0, 0)})
        long[32769] = V(0, 0, 0)
        fails("at most 32768 points", function() single:SetLineData(1, long) end)
        local unset = H.SceneObject("unset"):AddComponent(H.CardinalSplineTo)
        unset:Init()
        fails("no points", function() unset:IsMoveToLastPoint() end)
        unset.Points = {}
        fails("empty", function() unset:Init() end))");
}

TEST_F(CardinalSplineToTest, APathCanComeFromSceneData) {
    LoadScene(R"([{"name": "swimmer", "components": [
        {"type": "CardinalSplineTo", "Points": [[0, 0, 0], [4, 0, 0]], "Duration": 2, "Tension": 1}]}])");
    Run(R"(
        local spline = H.SceneObject.Find("swimmer"):GetComponent(H.CardinalSplineTo)
        eq({#spline.Points, spline.Duration, spline.Tension}, {2, 2, 1})
        spline:Init())");
    Frames(60);
    // Half of the duration is half of the way, even with tension 1. The speed there is 3 units a
    // second, or 0.05 a frame, so the tolerance of 0.1 absorbs a frame of difference.
    Run(R"(near(H.SceneObject.Find("swimmer").transform.localPosition.x, 2, 0.1))");
}

TEST_F(CardinalSplineToTest, AHandlerMayReplaceThePointsOrDestroyTheObject) {
    // Both handlers change the spline while it is still reporting, so it must not rely on its old
    // points or its object once a handler returns.
    Run(R"(
        local first = path(3, 0.1)
        first:SetEventHandler(function(event)
            note(event)
            first:SetLineData(0.1, {V(5, 5, 5)})
        end, true)
        local second = path(3, 0.1)
        second:SetEventHandler(function(event)
            note(event)
            H.EngineObject.DestroyImmediate(second.sceneObject)
        end, true))");
    Frames(20);
    Run(R"(eq(calls[1], "move_to_point"); eq(#calls > 3, true))");
}

}  // namespace
}  // namespace corvane
