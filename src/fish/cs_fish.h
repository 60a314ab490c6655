#pragma once

#include <array>

#include "base/text.h"
#include "engine/scene/scene_object.h"
#include "fish/small_list.h"
#include "script/lua_refs.h"

namespace corvane {

class BoxCollider2D;
class Camera;
class CardinalSplineTo;
class CSFishMgr;
class Renderer;

/// Keeps one fish's orientation in step with its path, and its screen-space objects on its model's boxes:
/// each `AimPoint` on the screen point of an "aim_box" and each `ScreenHitBox` (a 2D box collider) over the
/// screen bounds of a "normal_box". The boxes are mesh colliders inside the model, found by name.
///
/// Hooks may destroy the fish or change its lists; each step reads them afresh. One update allocates
/// nothing but the material copies that renderers make on first use.
class CSFish : public Object {
public:
    enum class FishSwimType {
        NONE = 1,
        TANGENT = 2,
        FLIP_X = 3,
        FLIP_X_WITH_PLAYER_SIT = 4,
        ROTATE_X = 5,
        ANIM_TURN = 6,
        KEEP_UP = 7,
        KEEP_ROTATE_X = 8,
    };
    using Callback = corvane::Callback<>;

    static constexpr float FloatOffset = 0.001f;
    /// The corners of the unit cube; 0 to 3 at y = -0.5, 4 to 7 at y = +0.5.
    static constexpr std::array<Vector3, 8> box_vertices{{
        {0.5f, -0.5f, 0.5f},
        {-0.5f, -0.5f, 0.5f},
        {-0.5f, -0.5f, -0.5f},
        {0.5f, -0.5f, -0.5f},
        {0.5f, 0.5f, 0.5f},
        {-0.5f, 0.5f, 0.5f},
        {-0.5f, 0.5f, -0.5f},
        {0.5f, 0.5f, -0.5f},
    }};

    CSFish();
    ~CSFish() override;
    static Ref<CSFish> CreateInstance() { return New<CSFish>(); }

    /// Prepares a recycled fish: the turn state, the path's data and the main camera; the model and the
    /// settings stay.
    void reset_datas();

    SceneObject* swim_fish() const;
    /// Collects the model's boxes and, for a "3D" model, its renderers. Set `fish_model_type` first.
    void set_swim_fish(SceneObject* model);
    /// The first entries, one per "normal_box", give `ScreenHitBox`es; the rest are `AimPoint`s.
    void set_collider2ds(LuaTableRef tbl_collider2ds);
    void SetBeforeUpdate(Callback hook) { before_update_ = std::move(hook); }
    void SetEndUpdate(Callback hook) { end_update_ = std::move(hook); }

    // The bound manager's.
    Camera* fishing_camera() const;
    float canvas_width() const;
    float canvas_height() const;
    float scale_factor() const;

    void update();
    void on_change_rotate();
    /// Needs an `AimPoint` for each "aim_box".
    void update_aim_collider2d();
    void update_normal_collider2d();
    /// The raw spline point 1/60 s of path time ahead.
    Vector3 get_next_delta_position();

    Ref<SceneObject> fish;
    int swim_type = 0;
    int flip_type = 0;
    Ref<CardinalSplineTo> cardinal_spline_to;
    bool inverse = false;
    bool is_swim_stay = false;
    float rotation_time = 0;
    float rotation_speed = 0;
    bool is_small_collider_fish = false;
    OptionalString fish_model_type;
    Ref<Camera> fish_camera;
    float last_swim_direction = 0;
    Vector3 swim_up = kUp;
    float update_interval = 0;
    float last_update_time = 0;

private:
    friend class CSFishMgr;

    CSFishMgr& manager() const;
    /// Asks the processor for the objects that an update reads, ahead of it.
    void PrefetchParts() const;
    /// The same for the transforms of those objects, once they are at hand.
    void PrefetchTransforms() const;
    bool is3D() const { return fish_model_type == "3D"; }
    bool is2D() const { return fish_model_type == "2D"; }
    void MirrorX(Vector3 next, Vector3 previous);
    void FaceYaw();
    void Roll(const Transform& turned);
    Vector3 PathDirection(const Transform& turned, Vector3 next, Vector3 previous) const;
    void Look(Transform& turned, Vector3 direction);

    Ref<SceneObject> swim_fish_;
    SmallList<Ref<Renderer>, 2> renderers_;
    Ref<Camera> main_camera_;
    SmallList<Ref<Transform>, 2> aim_collider_transforms_;
    SmallList<Ref<Transform>, 2> normal_collider_transforms_;
    SmallList<Ref<BoxCollider2D>, 2> collider2ds_;
    SmallList<Ref<SceneObject>, 2> aim_collider2ds_;
    Callback before_update_;
    Callback end_update_;
    unsigned walked_ = 0;  // The manager's last walk that visited it.
};

/// Updates each registered fish in the frame's update, no more often than the fish's own interval.
class CSFishMgr : public SceneComponent {
public:
    /// The manager, made when there is none: under "SceneGlobalObject" if there is one, else kept across
    /// scene loads.
    static CSFishMgr& Instance();
    /// The manager if there is one, without making one.
    static CSFishMgr* instance();

    void AddFishForUpdate(CSFish* csFish);
    /// Moves the last fish into its place.
    void RemoveFromUpdate(CSFish* csFish);

    /// Walks the list from its end, reading it afresh at each step, so that hooks may remove fish. When
    /// they remove several, the walk goes on from the new last entry; no fish updates twice in a walk, and
    /// fish added meanwhile wait for the next frame.
    void Update() override;

    Ref<Camera> fishing_camera;
    float canvas_width = 0;
    float canvas_height = 0;
    float scale_factor = 1;

private:
    std::vector<Ref<CSFish>> working_fishes_;
    unsigned walk_ = 0;
};

}  // namespace corvane
