/*
 * Stores position, rotation and scale relative to the parent and derives the world matrix and
 * rotation from them when needed. Setters change the local values and call MarkStale, which
 * invalidates the subtree; UpdateWorld recomputes from the parent's cache. SetParent moves a
 * subtree between parents, or to and from SceneManager's list of roots, and raises events only
 * once the links are in place.
 */
#include "engine/scene/transform.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace corvane {
namespace {

// An axis with a zero divisor gives 0 rather than infinity: (4, 6, 5) by (2, 0, 5) is (2, 0, 1).
Vector3 DivideOrZero(Vector3 v, Vector3 by) {
    for (int axis = 0; axis < 3; ++axis) v[axis] = by[axis] == 0 ? 0 : v[axis] / by[axis];
    return v;
}

}  // namespace

Vector3 Transform::localEulerAngles() const {
    // Angles that were set are returned as kept, because many sets of angles give the same
    // rotation and converting back might yield another.
    return eulerKnown_ ? localEuler_ : ToEuler(localRotation_);
}

void Transform::SetLocalPosition(Vector3 position) {
    if (!IsFinite(position)) throw Error("a position must be finite");
    localPosition_ = position;
    MarkStale();
    if (isRect_) AsRect()->FollowLocalPosition();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    localRotation_ = ValidRotation(rotation);
    eulerKnown_ = false;
    MarkStale();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (!IsFinite(scale)) throw Error("a scale must be finite");
    localScale_ = scale;
    MarkStale();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    SetLocalRotation(FromEuler(degrees));
    // Must follow SetLocalRotation, which forgets the known angles. They are kept from 0 up to
    // 360, so -90 reads back as 270.
    localEuler_ = glm::mod(degrees, 360.0f);
    eulerKnown_ = IsFinite(degrees);
}

Vector3 Transform::lossyScale() const {
    const Matrix4x4& matrix = localToWorldMatrix();
    // Each matrix column is measured along the matching direction of the transform, so a mirrored
    // axis gives a negative scale, which a plain length would lose.
    return {glm::dot(right(), Vector3(matrix[0])), glm::dot(up(), Vector3(matrix[1])),
            glm::dot(forward(), Vector3(matrix[2]))};
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    // For a unit quaternion the conjugate is the inverse, so this takes the parent's world
    // rotation out.
    SetLocalRotation(parent_ ? glm::conjugate(parent_->rotation()) * rotation : rotation);
}

// Works from the root down and at each level undoes position, rotation and scale in that order.
// With position 1 and scale 2 on an axis, world 5 becomes (5 - 1) / 2 = 2. No matrix is inverted,
// so a scale of zero does no harm.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return DivideOrZero(glm::conjugate(localRotation_) * (inParent - localPosition_), localScale_);
}

void Transform::UpdateWorld() const {
    const Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        const WorldCache& above = parent_->World();
        world_.matrix = above.matrix * local;
        world_.rotation = above.rotation * localRotation_;
    } else {
        world_.matrix = local;
        world_.rotation = localRotation_;
    }
    ++world_.version;
    stale_ = false;
}

void Transform::MarkStale() {
    // A stale transform has only stale descendants, so the walk can stop here. UpdateWorld keeps
    // this true by asking for the parent's world values before it clears its own flag.
    if (std::exchange(stale_, true)) return;
    for (const auto& child : children_) child->MarkStale();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw Error(fmt::format("child index {} is out of range for {} children", index, childCount()));
    }
    return *children_[index];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (parent_ && parent_->IsChildOf(ancestor));
}

// Searches below this transform, whose own name is not part of the path, and includes inactive
// children. Siblings of the same name are tried in turn until one has the rest of the path.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const auto& child : children_) {
        if (child->name() != path.substr(0, slash)) continue;
        if (slash == path.npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::Height() const {
    int below = 0;
    for (const auto& child : children_) below = std::max(below, child->Height());
    return below + 1;
}

void Transform::Detach() {
    if (parent_) {
        std::erase(std::exchange(parent_, nullptr)->children_, Ref<Transform>(this));
    } else {
        SceneManager::RemoveRoot(sceneObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& object = sceneObject();
    if (parent == parent_ || object.dying_ || destroyed()) return;
    if (parent && (parent->sceneObject().dying_ || parent->destroyed())) {
        throw Error("the new parent of " + name() + " has been destroyed");
    }
    // IsChildOf counts a transform as its own child, so this also refuses to make it its own
    // parent.
    if (parent && parent->IsChildOf(*this)) throw Error(name() + " cannot be its own descendant");
    int depth = Height();
    // Adds the levels above to those in the moved subtree: three levels put under a parent on the
    // second level make a depth of 5.
    for (const Transform* above = parent; above; above = above->parent_) ++depth;
    if (depth > kMaxDepth) throw Error(fmt::format("a hierarchy cannot be deeper than {}", kMaxDepth));

    // The world values and the residence depend on the old ancestors, so they are read before
    // Detach.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const Residence residence = root().sceneObject().residence_;
    SceneObject* oldParent = parent_ ? &parent_->sceneObject() : nullptr;

    Detach();
    parent_ = parent;
    parent ? parent->children_.push_back(this) : SceneManager::AddRoot(object, residence);
    MarkStale();
    if (isRect_) AsRect()->Layout();
    if (worldPositionStays) {
        // By now the move is done. A value that a setter refuses is logged and does not undo it.
        LogFailure([&] {
            SetRotation(worldRotation);
            SetPosition(worldPosition);
            const Vector3 scale = std::exchange(localScale_, Vector3(1));
            MarkStale();
            // With the local scale at 1, lossyScale() is what the ancestors contribute. A world
            // scale of 6 under a parent of scale 2 gives 6 / 2 = 3 as the new local scale.
            const Vector3 kept = DivideOrZero(worldScale, lossyScale());
            SetLocalScale(IsFinite(kept) ? kept : scale);
        });
    }

    // From here on scripts run, and may destroy or replace this transform.
    SceneObject* newParent = parent ? &parent->sceneObject() : nullptr;
    object.UpdateActivity();
    for (SceneObject* moved : object.Subtree()) moved->Raise(&SceneComponent::OnTransformParentChanged);
    if (oldParent) oldParent->Raise(&SceneComponent::OnTransformChildrenChanged);
    if (newParent) newParent->Raise(&SceneComponent::OnTransformChildrenChanged);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    return std::ranges::find(parent_->children_, this, &Ref<Transform>::get) - parent_->children_.begin();
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, Ref<Transform>(this));
    // The index counts among the remaining siblings. In A, B, C, moving A to 2 gives B, C, A;
    // larger values also mean the end, negative ones the front.
    siblings.emplace(siblings.begin() + std::clamp<int>(index, 0, siblings.size()), this);
    parent_->sceneObject().Raise(&SceneComponent::OnTransformChildrenChanged);
}

RectTransform* Transform::AsRect() const {
    return isRect_ ? static_cast<RectTransform*>(const_cast<Transform*>(this)) : nullptr;
}

void Transform::DestroyImmediate() {
    if (!destroyed()) throw Error("a transform cannot be destroyed without its object");
}

void Transform::TakePlaceOf(Transform& old) {
    // The slot has to be found while `old` still has its parent, since GetSiblingIndex returns 0
    // without one.
    if (old.parent_) old.parent_->children_[old.GetSiblingIndex()] = this;
    parent_ = std::exchange(old.parent_, nullptr);
    children_ = std::exchange(old.children_, {});
    localRotation_ = old.localRotation_;
    localScale_ = old.localScale_;
    // Carrying the version on means that the next UpdateWorld gives a higher number than the old
    // transform had.
    world_.version = old.world_.version;
    for (const auto& child : children_) {
        child->parent_ = this;
        child->MarkStale();
    }
    // Goes through the setter, unlike rotation and scale, so that a rect transform adjusts to the
    // position as well.
    SetLocalPosition(old.localPosition_);
}

}  // namespace corvane
