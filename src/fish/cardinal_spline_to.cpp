/*
 * Moves a transform along a cardinal spline through a list of points and tells a script handler
 * which point it has reached. Each late frame adds scaled time to `ElapseTime`, turns it into
 * progress from 0 to 1, and lets `Locate` find the segment and its four control points.
 * `SetLineData` must come before the movement, as it sets the length of a segment and the starting
 * position. The look-ahead methods and `TangentRotate` share `pp_`, so the order of their calls
 * matters.
 */
#include "fish/cardinal_spline_to.h"

#include <fmt/core.h>

#include "engine/scene/time.h"

namespace corvane {

// The curve runs from p1 at time 0 to p2 at time 1, while p0 and p3 only bend it. The weights add
// up to 1: halfway with tension 0 they are -0.0625, 0.5625, 0.5625 and -0.0625. Tension 1 makes
// `s` zero, which leaves a straight line.
Vector3 FishLineUtil::CalculatePoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float time,
                                     float tension) {
    const float s = (1 - tension) * 0.5f;
    const float t = time, t2 = t * t, t3 = t2 * t;
    const float w0 = s * (2 * t2 - t3 - t);
    const float w1 = (2 * t3 - 3 * t2 + 1) + s * (t2 - t3);
    const float w2 = (3 * t2 - 2 * t3) + s * (t3 - 2 * t2 + t);
    const float w3 = s * (t3 - t2);
    return w0 * p0 + w1 * p1 + w2 * p2 + w3 * p3;
}

void CardinalSplineTo::SetEventHandler(LuaFunctionRef eventHandler, bool eventCallbackEveryPoint) {
    EventHandler = std::move(eventHandler);
    EventCallbackEveryPoint = eventCallbackEveryPoint;
}

// `Locate` casts the last index to `int16_t`, so the limit must stay within that type's range.
void CardinalSplineTo::SetPoints(PointList points) {
    if (points && points->size() > kMostPoints)
        throw Error(fmt::format("a path holds at most {} points, not {}", kMostPoints, points->size()));
    points_ = std::move(points);
}

void CardinalSplineTo::SetLineData(float duration, PointList points) {
    SetPoints(std::move(points));
    Duration = duration;
    PreviousPosition = transform().localPosition();
    // The share of the whole progress that one segment takes: five points make four segments of
    // 0.25.
    if (points_ && points_->size() >= 2) SegmentTime = 1.0f / static_cast<float>(points_->size() - 1);
}

void CardinalSplineTo::ResetData() {
    EventHandler = nullptr;
    // Differs from `CurrentPointIndex`, so the first point counts as newly reached.
    LastPointIndex = -1;
    CurrentPointIndex = 0;
    ElapseTime = 0;
    SegmentPercentTime = 0;
    Speed = 1;
    EventCallbackEveryPoint = false;
    Done = false;
    pause = false;
    accumulatedDiffPosition_ = {};
}

const std::vector<Vector3>& CardinalSplineTo::Required() const {
    if (!points_) throw Error("CardinalSplineTo: the path has no points (null reference)");
    if (points_->items.empty())
        throw Error("CardinalSplineTo: the path's list of points is empty (index out of range)");
    // The list is shared, so it may have grown since it was given.
    if (points_->items.size() > kMostPoints)
        throw Error(
            fmt::format("a path holds at most {} points, not {}", kMostPoints, points_->items.size()));
    return points_->items;
}

Vector3 CardinalSplineTo::GetPointAtIndex(int index) const {
    const std::vector<Vector3>& points = Required();
    // Clamping lets the end segments use the first or last point again as their missing neighbour.
    return points[std::clamp<int>(index, 0, std::ssize(points) - 1)];
}

bool CardinalSplineTo::IsMoveToLastPoint() const {
    return CurrentPointIndex >= std::ssize(Required()) - 1;
}

float CardinalSplineTo::Progress(float elapsed) const {
    return Duration > 0 ? Clamp01(elapsed / Duration) : 1;
}

void CardinalSplineTo::Locate(float time, int16_t& index, float& local) {
    const std::vector<Vector3>& points = Required();
    if (time >= 1 || !(SegmentTime > 0)) {
        index = static_cast<int16_t>(points.size() - 1);
        local = 1;
    } else {
        // With five points and time 0.6, q is 2.4: index 2, local (0.6 - 0.5) / 0.25 = 0.4, and
        // control points 1 to 4.
        const float q = time / SegmentTime;
        index = std::isinf(q) ? 0 : SaturatingCast<int16_t>(q);
        local = Clamp01((time - SegmentTime * index) / SegmentTime);
    }
    pp0_ = GetPointAtIndex(index - 1);
    pp1_ = GetPointAtIndex(index);
    pp2_ = GetPointAtIndex(index + 1);
    pp3_ = GetPointAtIndex(index + 2);
}

void CardinalSplineTo::UpdatePosition(float time) {
    if (!points_) return;
    Locate(time, CurrentPointIndex, SegmentPercentTime);
    const Vector3 spline = FishLineUtil::CalculatePoint(pp0_, pp1_, pp2_, pp3_, SegmentPercentTime, Tension);
    Transform& moved = transform();
    // Whatever else moved the transform since the last update is kept as an offset from the curve.
    // If it was left at x 10 and is now at 12, a curve point at 11 puts it at 13.
    accumulatedDiffPosition_ += moved.localPosition() - PreviousPosition;
    const Vector3 next = spline + accumulatedDiffPosition_;
    pp_ = next;
    moved.SetLocalPosition(next);
    PreviousPosition = next;
}

void CardinalSplineTo::UpdateTime(float time) {
    if (Done) return;
    ElapseTime += time;
    UpdatePosition(Progress(ElapseTime));
}

void CardinalSplineTo::Step(float time) {
    UpdateTime(time);
    // Marks the point as seen, so the next late frame does not report it.
    LastPointIndex = CurrentPointIndex;
}

Vector3 CardinalSplineTo::GetNextDeltaPosition(float deltaTime) {
    // Stays within the current segment and stops at its end. The result is a position, not a
    // difference.
    const float t = Clamp01(SegmentPercentTime + deltaTime / SegmentTime);
    pp_ = FishLineUtil::CalculatePoint(pp0_, pp1_, pp2_, pp3_, t, Tension);
    return pp_;
}

Vector3 CardinalSplineTo::GetPositionAfterTime(float deltaTime) {
    int16_t index = 0;
    float local = 0;
    // Local variables take the index and fraction, so looking ahead triggers no event.
    Locate(Progress(ElapseTime + deltaTime), index, local);
    pp_ = FishLineUtil::CalculatePoint(pp0_, pp1_, pp2_, pp3_, local, Tension);
    return pp_;
}

void CardinalSplineTo::TangentRotate() {
    // Needs a look-ahead call first: right after `UpdatePosition` both positions are equal and the
    // angle comes out as 0.
    const Vector3 d = pp_ - PreviousPosition;
    Transform& turned = transform();
    // The unturned model faces -x when its scale is positive, so moving towards +x gives 180
    // degrees and towards -x gives 0.
    const Vector3 r = turned.localScale().x > 0 ? Vector3(-1, 0, 0) : Vector3(1, 0, 0);
    const double m = std::sqrt(static_cast<double>(glm::dot(r, r)) * glm::dot(d, d));
    const float angle =
        m < 1e-15
            ? 0
            : std::acos(std::clamp(static_cast<float>(glm::dot(r, d) / m), -1.0f, 1.0f)) * kRadiansToDegrees;
    const float sign = glm::dot(kUp, glm::cross(r, d)) >= 0 ? 1 : -1;
    const Vector3 angles = turned.localEulerAngles();
    turned.SetLocalEulerAngles({angles.x, sign * angle, angles.z});
}

void CardinalSplineTo::CheckEventHandler() {
    if (CurrentPointIndex == LastPointIndex) return;
    LastPointIndex = CurrentPointIndex;
    if (!EventHandler) return;
    const int number = CurrentPointIndex + 1;
    if (EventCallbackEveryPoint || (Events && !Events.Get(number).IsNil())) {
        // The copy keeps the function valid if the handler replaces or clears `EventHandler`
        // during the call.
        const LuaFunctionRef handler = EventHandler;
        handler.Call("move_to_point", number);
    }
}

// "move_finish" repeats in every late frame until the scripts stop the path.
void CardinalSplineTo::LateUpdate() {
    if (pause) return;
    // Keeps the object in memory while a handler destroys it, so that `destroyed()` can still be
    // asked.
    const Ref<CardinalSplineTo> self = this;
    UpdateTime(Time::deltaTime() * Speed);
    CheckEventHandler();
    if (destroyed()) return;
    // Worked out after the handler has run, so a `ResetData` inside it counts.
    Done = ElapseTime >= Duration;
    if (Done && EventHandler) {
        const LuaFunctionRef handler = EventHandler;
        handler.Call("move_finish");
    }
}

}  // namespace corvane
