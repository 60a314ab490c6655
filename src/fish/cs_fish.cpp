/*
 * Turns fish to follow their spline paths and lays their 2D markers and hit boxes over the
 * projected boxes of their models. The manager's frame walk picks the fish that are due and runs
 * the steps of each: before hook, turn, aim points, hit boxes, end hook. Fish share one manager,
 * which supplies the fishing camera, canvas size and scale. A fish's model must be set before its
 * 2D colliders, because the number of normal boxes decides how that table is split; after that,
 * boxes and colliders pair up by index.
 */
#include "fish/cs_fish.h"

#include <optional>

#include "base/global.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "fish/cardinal_spline_to.h"
#include "services/game_object_extend.h"

namespace corvane {
namespace {

// Compared with a squared length, so steps shorter than about 0.00001 units count as standing
// still.
constexpr float kSmallestMove = 9.9999994e-11f;
constexpr float kFrameAhead = 0.016666668f;

const int kRotEnum = PropertyToID("_RotEnum");

// False for a missing property as well as for one of another type, so the turn writes only to
// materials that already hold a number there.
bool IsNumber(const Material& material, int id) {
    const ShaderProperties::Value* value = material.properties.Find(id);
    return value && (std::holds_alternative<int>(*value) || std::holds_alternative<float>(*value));
}

/// A camera's world-to-screen projection, as `Camera::WorldToScreenPoint` makes it, with the camera's
/// matrices worked out once for the points of one step. It is not kept longer: scripts may change what
/// the camera projects with at any time, between two fish or inside a hook.
class ScreenMapping {
public:
    explicit ScreenMapping(const Camera& camera)
        : near_(camera.nearClipPlane), far_(camera.farClipPlane), pixels_(camera.pixelRect()) {
        const Matrix4x4 view = camera.worldToCameraMatrix();
        toClip_ = camera.projectionMatrix() * view;
        // The negated third row of the view matrix (glm indexes columns first). View space looks
        // down negative z, so the dot product with a point is positive in front of the camera.
        depth_ = -Vector4(view[0][2], view[1][2], view[2][2], view[3][2]);
    }

    Vector3 operator()(Vector3 world) const {
        const Vector4 point(world, 1);
        const Vector4 clip = toClip_ * point;
        // Keeps the division finite for a point in the camera's own plane. Elsewhere, x / w = 0
        // lands in the middle: (0 + 1) * 0.5 * 1920 = 960 pixels from the left edge of the
        // rectangle.
        const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
        return {pixels_.x + (clip.x / w + 1) * 0.5f * pixels_.width,
                pixels_.y + (clip.y / w + 1) * 0.5f * pixels_.height, glm::dot(depth_, point)};
    }

    /// Whether a projected point lies outside the near to far range.
    bool Outside(Vector3 screen) const { return screen.z < near_ || screen.z > far_; }

private:
    float near_, far_;
    Rect pixels_;
    Matrix4x4 toClip_;
    Vector4 depth_;  // The distance in front of the camera.
};

/// What the class shares: the manager that its fish use.
struct FishClass {
    Ref<CSFishMgr> manager;
    Ref<CSFishMgr> instance;
};

}  // namespace

CSFish::CSFish() {
    reset_datas();
}

CSFish::~CSFish() = default;

CSFishMgr& CSFish::manager() const {
    return Required(Global<FishClass>().manager, "the fish manager");
}

// Also run by the constructor, so creating the first fish can create the manager. The reference is
// replaced only when the shared manager is no longer alive.
void CSFish::reset_datas() {
    Ref<CSFishMgr>& shared = Global<FishClass>().manager;
    if (!Alive(shared)) shared = &CSFishMgr::Instance();
    last_swim_direction = 0;
    rotation_time = 0;
    rotation_speed = 0;
    is_swim_stay = false;
    swim_up = kUp;
    if (Alive(cardinal_spline_to)) cardinal_spline_to->ResetData();
    main_camera_ = Camera::main();
    // Makes the fish due early: at time 100 with an interval of 0.05, 100 - 0 exceeds the interval
    // on the next walk.
    last_update_time = 0;
    is_small_collider_fish = false;
}

SceneObject* CSFish::swim_fish() const {
    return Alive(swim_fish_) ? swim_fish_.get() : nullptr;
}

void CSFish::set_swim_fish(SceneObject* model) {
    if (!Alive(model)) model = nullptr;
    // Setting the same model again skips the scan. To pick up changed children or a changed
    // `fish_model_type`, set null first.
    if (model == swim_fish()) return;
    swim_fish_ = model;
    aim_collider_transforms_.clear();
    normal_collider_transforms_.clear();
    renderers_.clear();
    if (!model) return;
    for (MeshCollider* box : model->GetComponentsInChildren<MeshCollider>(true)) {
        // The order in which the boxes are found fixes their indices, and so which 2D collider or
        // aim point each one drives.
        const std::string& name = box->sceneObject().name();
        if (name == "aim_box") aim_collider_transforms_.push_back(&box->transform());
        if (name == "normal_box") normal_collider_transforms_.push_back(&box->transform());
    }
    if (is3D()) {
        for (Renderer* renderer : model->GetComponentsInChildren<Renderer>(true))
            renderers_.push_back(renderer);
    }
}

void CSFish::set_collider2ds(LuaTableRef tbl_collider2ds) {
    collider2ds_.clear();
    aim_collider2ds_.clear();
    if (!tbl_collider2ds) return;
    // Places count: a hit box left out is a hole, and the aim points follow it.
    const std::vector<Value> parts = tbl_collider2ds.Elements();
    // With two normal boxes and five entries, entries 0 and 1 become hit boxes and entries 2 to 4
    // become aim points 0 to 2.
    for (size_t i = 0; i < parts.size(); ++i) {
        SceneObject* object = FromValue<SceneObject*>(parts[i], "set_collider2ds");
        if (i < normal_collider_transforms_.size()) {
            collider2ds_.push_back(object ? object->GetComponent<BoxCollider2D>() : nullptr);
        } else {
            aim_collider2ds_.push_back(object);
        }
    }
}

Camera* CSFish::fishing_camera() const {
    return manager().fishing_camera;
}

float CSFish::canvas_width() const {
    return manager().canvas_width;
}

float CSFish::canvas_height() const {
    return manager().canvas_height;
}

float CSFish::scale_factor() const {
    return manager().scale_factor;
}

Vector3 CSFish::get_next_delta_position() {
    CardinalSplineTo& path = Required(cardinal_spline_to, "get_next_delta_position: the fish's path");
    // The path expects normalised time, so seconds are divided by the duration: for a 2 second
    // path, 0.01667 / 2 = 0.00833.
    return path.GetNextDeltaPosition(kFrameAhead / path.Duration);
}

namespace {

/// Asks for every line of an object, for one that an update reads from end to end.
template <class T>
void PrefetchWhole(const T* object) {
    if (!object) return;
    const char* bytes = reinterpret_cast<const char*>(object);
    // One request for each 64 bytes: an object of 200 bytes gets four, at offsets 0, 64, 128 and
    // 192.
    for (size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace

// Passes on addresses without reading the objects behind them, so it needs no liveness checks.
// Only the first entry of each list is fetched.
void CSFish::PrefetchParts() const {
    PrefetchWhole(fish.get());
    PrefetchWhole(cardinal_spline_to.get());
    if (!aim_collider_transforms_.empty()) PrefetchWhole(aim_collider_transforms_[0].get());
    if (!normal_collider_transforms_.empty()) PrefetchWhole(normal_collider_transforms_[0].get());
    if (!collider2ds_.empty()) PrefetchWhole(collider2ds_[0].get());
    if (!aim_collider2ds_.empty()) PrefetchWhole(aim_collider2ds_[0].get());
}

// Has to read the parts to reach their transforms, hence the liveness checks and the later turn in
// the manager's walk.
void CSFish::PrefetchTransforms() const {
    if (Alive(fish)) PrefetchWhole(&fish->transform());
    if (!aim_collider2ds_.empty() && Alive(aim_collider2ds_[0]))
        PrefetchWhole(&aim_collider2ds_[0]->transform());
    if (!collider2ds_.empty() && Alive(collider2ds_[0])) {
        PrefetchWhole(&collider2ds_[0]->sceneObject());
        PrefetchWhole(&collider2ds_[0]->transform());
    }
}

void CSFish::update() {
    if (!Alive(fish) || !fish->activeInHierarchy()) return;
    // Holds the fish until the update ends, even if a hook drops the last other reference to it.
    const Ref<CSFish> self = this;
    if (before_update_) before_update_();
    // A hook that destroyed the fish has ended its update. A fish without a path fails in the turn, before
    // its boxes move and without its end hook.
    if (!Alive(fish)) return;
    on_change_rotate();
    update_aim_collider2d();
    update_normal_collider2d();
    if (end_update_) end_update_();
}

void CSFish::MirrorX(Vector3 next, Vector3 previous) {
    Transform& turned = fish->transform();
    const Vector3 scale = turned.localScale();
    // Without `inverse`, moving left gives -1 * |x| * -1 = +|x| and moving right gives -|x|;
    // `inverse` swaps the two. Equal x counts as moving right. The absolute value keeps repeated
    // calls from flipping the fish back.
    const float m = next.x < previous.x ? -1 : 1, f = inverse ? 1 : -1;
    turned.SetLocalScale({m * std::abs(scale.x) * f, scale.y, scale.z});
}

void CSFish::FaceYaw() {
    Transform& turned = fish->transform();
    const Vector3 angles = turned.localEulerAngles();
    turned.SetLocalEulerAngles({angles.x, inverse ? 180.0f : 0.0f, angles.z});
}

void CSFish::Roll(const Transform& turned) {
    // The last step is cut to the time left, so the whole turn is `rotation_time *
    // rotation_speed`. With 0.12 left and an interval of 0.05, the steps are 0.05, 0.05 and 0.02;
    // the remainder is then -0.03, and callers stop at zero or below. Only the up hint changes
    // here, so `Look` must follow.
    const float step = rotation_time < update_interval ? rotation_time : update_interval;
    rotation_time -= update_interval;
    swim_up = AngleAxis(step * rotation_speed, turned.forward()) * swim_up;
}

Vector3 CSFish::PathDirection(const Transform& turned, Vector3 next, Vector3 previous) const {
    const Vector3 move = next - previous;
    // Without a usable movement the current heading is returned, so that looking along it does not
    // swing the fish round.
    if (cardinal_spline_to->IsMoveToLastPoint() || glm::dot(move, move) < kSmallestMove || is_swim_stay)
        return turned.forward();
    return move;
}

// A direction along the up hint leaves a valid rotation: the look rotation picks another up.
void CSFish::Look(Transform& turned, Vector3 direction) {
    turned.SetRotation(LookRotation(direction, swim_up));
}

void CSFish::on_change_rotate() {
    Required(fish, "the fish");
    // Comes before the path is dereferenced below, because this call is what checks that the fish
    // has one.
    const Vector3 next = get_next_delta_position();
    const CardinalSplineTo& path = *cardinal_spline_to;
    const Vector3 previous = path.PreviousPosition;
    Transform& turned = fish->transform();
    bool facesLeft = false;

    // A value outside the enum, such as the default 0, matches no case and leaves the orientation
    // alone.
    switch (static_cast<FishSwimType>(swim_type)) {
        case FishSwimType::NONE: FaceYaw(); break;
        case FishSwimType::TANGENT: {
            const Vector3 direction = PathDirection(turned, next, previous);
            // Starts from the current up, so earlier roll carries on through the transform.
            // Outside 2D, the up is swung by the same rotation that takes the old heading to the
            // new one.
            swim_up = is2D() ? turned.up() : FromToRotation(turned.forward(), direction) * turned.up();
            // Mirroring takes the place of rolling: any `rotation_time` stays unspent while
            // `flip_type` is 1.
            if (flip_type == 1) {
                MirrorX(next, previous);
            } else if (rotation_time > 0) {
                Roll(turned);
            }
            Look(turned, direction);
            facesLeft = direction.x < 0;
            break;
        }
        case FishSwimType::FLIP_X:
            facesLeft = next.x < previous.x;
            MirrorX(next, previous);
            FaceYaw();
            break;
        case FishSwimType::FLIP_X_WITH_PLAYER_SIT: break;
        case FishSwimType::ROTATE_X: {
            bool changed = false;
            Vector3 direction = turned.forward();
            // Sideways steps under 0.001 are ignored, so jitter on a nearly vertical stretch does
            // not turn the fish back and forth.
            if (!path.IsMoveToLastPoint() && std::abs(next.x - previous.x) >= FloatOffset && !is_swim_stay) {
                const float x = next.x - previous.x > 0 ? 1 : -1;
                // After a reset the last direction is 0, which matches neither 1 nor -1, so the
                // first real sideways move always turns the fish.
                changed = x != last_swim_direction;
                last_swim_direction = x;
                direction = {x, 0, 0};
            }
            if (rotation_time > 0) {
                Roll(turned);
                Look(turned, direction);
            } else if (changed) {
                Look(turned, direction);
            }
            break;
        }
        case FishSwimType::ANIM_TURN:
            if (rotation_time > 0) {
                // Counts down as `Roll` does, but adds the step to the local x angle instead of
                // turning the up hint.
                const float step = rotation_time < update_interval ? rotation_time : update_interval;
                rotation_time -= update_interval;
                const Vector3 angles = turned.localEulerAngles();
                turned.SetLocalEulerAngles({angles.x + rotation_speed * step, angles.y, angles.z});
            }
            break;
        case FishSwimType::KEEP_UP: {
            const Vector3 direction = PathDirection(turned, next, previous);
            swim_up = inverse ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
            if (is2D() && flip_type == 1) {
                MirrorX(next, previous);
            } else if (rotation_time > 0) {
                Roll(turned);
            }
            Look(turned, direction);
            break;
        }
        case FishSwimType::KEEP_ROTATE_X: {
            const Vector3 angles = turned.localEulerAngles();
            // Without `inverse`, moving left gives a z angle of 90 and moving right or straight
            // gives 0. With it, the yaw is 180 and the two cases trade places.
            const bool down = (next.x < previous.x && !inverse) || (next.x >= previous.x && inverse);
            turned.SetLocalEulerAngles({angles.x, inverse ? 180.0f : 0.0f, down ? 90.0f : 0.0f});
            break;
        }
    }

    if (!is3D()) return;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* renderer = renderers_[i];
        if (!Alive(renderer)) continue;
        // The shared material is examined first because asking for `material()` makes a copy on
        // first use; renderers without the property never pay for one.
        const Material* shared = renderer->sharedMaterial();
        if (!Alive(shared) || !IsNumber(*shared, kRotEnum)) continue;
        if (Material* own = renderer->material()) own->SetInt(kRotEnum, facesLeft ? 1 : 0);
    }
}

void CSFish::update_aim_collider2d() {
    if (aim_collider_transforms_.empty()) return;
    const bool own = Alive(fish_camera);
    const ScreenMapping project(own ? *fish_camera
                                    : Required(manager().fishing_camera, "the fishing camera"));
    for (size_t k = 0; k < aim_collider_transforms_.size(); ++k) {
        // A box destroyed with its model has no position: the update ends, as for a missing path.
        const Ref<Transform> box = &Required(aim_collider_transforms_[k], "the aim box");
        const Vector3 screen = project(box->position());
        // Depth hides a marker only when the fish has its own camera; under the manager's camera
        // only the parent's state counts.
        const bool hidden = own && project.Outside(screen);
        if (k >= aim_collider2ds_.size())
            throw Error("update_aim_collider2d: the fish has no AimPoint for aim box " +
                        std::to_string(k + 1) + " (index out of range)");
        SceneObject& marker = Required(aim_collider2ds_[k], "the AimPoint");
        marker.transform().SetPosition({screen.x, screen.y, 0});
        const Transform* parent = box->parent();
        // Follows the activity of the box's parent, not of the box itself; a box without a parent
        // keeps its marker off. The position is set first, so a marker that switches on is already
        // in place.
        marker.SetActive(parent && parent->sceneObject().activeInHierarchy() && !hidden);
    }
}

void CSFish::update_normal_collider2d() {
    CSFishMgr& mgr = manager();
    // The cheap case: one collider is moved to the projected centre of the first normal box, and
    // its size and active state stay as they are. It uses the manager's camera even if the fish
    // has its own.
    if (is_small_collider_fish) {
        if (normal_collider_transforms_.empty())
            throw Error(
                "update_normal_collider2d: a small-collider fish needs a normal box (index out of range)");
        const Transform& box = Required(normal_collider_transforms_[0], "the normal box");
        const Vector3 screen =
            Required(mgr.fishing_camera, "the fishing camera").WorldToScreenPoint(box.position());
        if (collider2ds_.empty())
            throw Error(
                "update_normal_collider2d: a small-collider fish needs a ScreenHitBox (index out of range)");
        if (BoxCollider2D* hit = collider2ds_[0]; Alive(hit))
            hit->transform().SetPosition({screen.x, screen.y, 0});
        return;
    }

    const Camera& main = Required(main_camera_, "the main camera");
    const float scale = mgr.scale_factor;
    // Half the canvas width, enlarged when the main camera covers only part of the screen: 1920 *
    // 0.5 / 1 = 960, or 1920 for a rectangle half as wide.
    const float hw = mgr.canvas_width * 0.5f / main.rect.width;
    const float hh = mgr.canvas_height * 0.5f / main.rect.height;
    const bool own = Alive(fish_camera);
    std::optional<ScreenMapping> mapping;
    if (own) mapping.emplace(*fish_camera);
    // A "2D" model measures corners 3 to 7 only; other models use all eight.
    const size_t first = is2D() ? 3 : 0;

    for (size_t k = 0; k < normal_collider_transforms_.size(); ++k) {
        const Ref<Transform> box = &Required(normal_collider_transforms_[k], "the normal box");
        const Matrix4x4& matrix = box->localToWorldMatrix();
        // Stays true only while every corner tested is outside the near to far range. One corner
        // inside keeps the hit box active, and the test is then skipped for the rest.
        bool hidden = own;
        float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
        for (size_t c = first; c < box_vertices.size(); ++c) {
            const Vector3 world = MultiplyPoint(matrix, box_vertices[c]);
            float x = 0, y = 0;
            if (mapping) {
                const Vector3 screen = (*mapping)(world);
                x = screen.x, y = screen.y;
                if (hidden) hidden = mapping->Outside(screen);
            } else {
                // Without an own camera, world x and z serve directly as canvas offsets from the
                // centre. At scale 1 and a half width of 960, x = 100 gives 1060, or 860 with
                // `inverse`.
                const float a = inverse ? -world.x : world.x, b = inverse ? -world.z : world.z;
                x = scale * (hw + a);
                y = scale * (hh + b);
            }
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        // A normal box without a collider is passed over here, whereas a missing aim point raises
        // an error.
        if (k >= collider2ds_.size()) continue;
        BoxCollider2D* hit = collider2ds_[k];
        if (!Alive(hit)) continue;
        // The size goes back to canvas units while the position stays in screen units: at scale 2,
        // a span from 200 to 300 gives a width of 50 and a centre of 250.
        hit->size = {(maxX - minX) / scale, (maxY - minY) / scale};
        hit->transform().SetPosition({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0});
        hit->sceneObject().SetActive(!hidden);
    }
}

CSFishMgr& CSFishMgr::Instance() {
    Ref<CSFishMgr>& instance = Global<FishClass>().instance;
    if (Alive(instance)) return *instance;
    const Ref<SceneObject> object = SceneObject::Create("CSFishMgr");
    if (SceneObject* global = SceneObject::Find("SceneGlobalObject")) {
        GameObjectExtend::AddChild(*global, object);
    } else {
        object->MoveTo(Residence::Persistent);
    }
    instance = &object->AddComponent<CSFishMgr>();
    return *instance;
}

CSFishMgr* CSFishMgr::instance() {
    CSFishMgr* existing = Global<FishClass>().instance;
    return Alive(existing) ? existing : nullptr;
}

void CSFishMgr::AddFishForUpdate(CSFish* csFish) {
    // Marks the fish as already visited by the current walk. The next walk has a new number, so
    // the fish is considered then. A null entry is accepted and dropped by the walk.
    if (csFish) csFish->walked_ = walk_;
    working_fishes_.push_back(csFish);
}

// Does not keep the order, and removes one entry per call. A fish moved down from the walked end
// may be met again; `walked_` prevents a second update.
void CSFishMgr::RemoveFromUpdate(CSFish* csFish) {
    if (!csFish) return;
    const auto found = std::find(working_fishes_.begin(), working_fishes_.end(), csFish);
    if (found == working_fishes_.end()) return;
    *found = std::move(working_fishes_.back());
    working_fishes_.pop_back();
}

void CSFishMgr::Update() {
    const float now = Time::time();
    const unsigned walk = ++walk_;
    const Ref<CSFishMgr> self = this;
    for (ptrdiff_t i = std::ssize(working_fishes_) - 1; i >= 0; --i) {
        if (i >= std::ssize(working_fishes_)) {
            // The loop's decrement then lands on the new last entry. If a walk at index 5 finds
            // the list cut to four, i becomes 4 and then 3.
            i = std::ssize(working_fishes_);
            continue;
        }
        // With many fish the walk waits on memory: fetch the next ones ahead of their turn, the fish
        // first, then what it points to, then what those point to.
        if (i >= 6) PrefetchWhole(working_fishes_[i - 6].get());
        if (i >= 4 && working_fishes_[i - 4]) working_fishes_[i - 4]->PrefetchParts();
        if (i >= 2 && working_fishes_[i - 2]) working_fishes_[i - 2]->PrefetchTransforms();
        const Ref<CSFish> fish = working_fishes_[i];
        if (!fish) {
            working_fishes_.erase(working_fishes_.begin() + i);
            continue;
        }
        // With an interval of 0.05 and a last update at 1.00, time 1.04 is too early and 1.06 is
        // due. Even at interval 0, the time must have advanced.
        if (fish->walked_ == walk || !(now - fish->last_update_time > fish->update_interval)) continue;
        // Both marks are set before the update runs, so a fish that fails is not retried in this
        // walk and waits its full interval.
        fish->walked_ = walk;
        fish->last_update_time = now;
        LogFailure([&] { fish->update(); });
    }
}

}  // namespace corvane
