#pragma once

#include <cstdint>

#include "engine/scene/scene_object.h"
#include "script/containers.h"
#include "script/lua_refs.h"

namespace corvane {

/// The spline formula that paths use.
class FishLineUtil {
public:
    /// The cardinal spline from `p1` to `p2` at `time` (0 to 1), with tangents s(p2 - p0) and s(p3 - p1)
    /// where s = (1 - tension) / 2. Tension 0 gives a Catmull-Rom curve.
    static Vector3 CalculatePoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float time, float tension);
};

/// Moves its object, in every late frame, along a cardinal spline through `Points` (in the parent's space)
/// in `Duration` seconds of path time, each segment taking the same share. Moves that other code makes to
/// the object between two steps are carried on top of the path.
///
/// The handler gets ("move_to_point", point number) for the segment reached last in a step, and
/// ("move_finish") in every late frame once the path is done. It may replace the points or destroy the
/// object; the step reads nothing afterwards. A step allocates nothing.
class CardinalSplineTo : public SceneComponent {
public:
    /// The most points a path can have: the point index is 16 bits wide, so the last point is at most 32767.
    static constexpr size_t kMostPoints = size_t{INT16_MAX} + 1;

    using PointList = Ref<List<Vector3>>;

    void SetEvents(LuaTableRef events = nullptr) { Events = std::move(events); }
    void SetEventHandler(LuaFunctionRef eventHandler, bool eventCallbackEveryPoint = false);
    /// Keeps the list itself, not a copy. A list longer than `kMostPoints` is refused.
    void SetLineData(float duration, PointList points);
    /// Places the object on the first point, with what it carries.
    void Init() { UpdatePosition(0); }
    /// Back to the start of the same path, running, without handler.
    void ResetData();

    /// The point at `index`, clamped to the list.
    Vector3 GetPointAtIndex(int index) const;
    bool IsMoveToLastPoint() const;
    void Pause() { pause = true; }
    void Resume() { pause = false; }
    /// Advances by path time without reporting the points passed.
    void Step(float time);
    /// Places the object at normalised path time `time` (0 to 1).
    void UpdatePosition(float time);
    /// The raw spline point `deltaTime` of normalised time ahead, within the current segment.
    Vector3 GetNextDeltaPosition(float deltaTime = 0.01f);
    /// The raw spline point `deltaTime` seconds of path time ahead; it leaves that segment's control
    /// points behind for `GetNextDeltaPosition`.
    Vector3 GetPositionAfterTime(float deltaTime);
    /// Turns the object about the vertical axis toward the last point computed.
    void TangentRotate();

    void LateUpdate() override;

    /// `Points` to scripts.
    const PointList& points() const { return points_; }
    void SetPoints(PointList points);

    float ElapseTime = 0;
    float Duration = 1;
    float SegmentTime = 1;
    float SegmentPercentTime = 0;
    float Speed = 1;
    LuaTableRef Events;
    bool Done = false;
    float Tension = 0;
    int16_t LastPointIndex = -1;
    int16_t CurrentPointIndex = 0;
    Vector3 PreviousPosition{};

    bool pause = false;
    LuaFunctionRef EventHandler;
    bool EventCallbackEveryPoint = false;

private:
    const std::vector<Vector3>& Required() const;
    /// The normalised time of an elapsed time; a path without duration is over at once.
    float Progress(float elapsed) const;
    /// Finds the segment of normalised time `time` and loads its control points.
    void Locate(float time, int16_t& index, float& local);
    void UpdateTime(float time);
    void CheckEventHandler();

    Vector3 pp_{}, pp0_{}, pp1_{}, pp2_{}, pp3_{};
    Vector3 accumulatedDiffPosition_{};
    PointList points_;
};

}  // namespace corvane
