/*
 * Creates the nodes of a hierarchy, finds them by path or tag, and carries out changes of activity
 * and destruction. A change of activity takes two passes: PropagateActivity settles the flags of
 * the subtree and gathers the affected components, then RaiseLifecycle runs on each, so scripts
 * see the final flags. DestroyImmediate takes the same route after marking the subtree as dying.
 * The transform is always the first entry of `components_`, and code here relies on that.
 */
#include "engine/scene/scene_object.h"

#include <fmt/core.h>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"

namespace corvane {
namespace {

// Adds parents before their children. The top goes in even when it is inactive; without
// `includeInactive`, an inactive child is skipped together with all that lies under it.
void CollectSubtree(const Transform& top, bool includeInactive, std::vector<SceneObject*>& objects) {
    objects.push_back(&top.sceneObject());
    for (const auto& child : top.children()) {
        if (includeInactive || child->sceneObject().activeSelf())
            CollectSubtree(*child, includeInactive, objects);
    }
}

// Matches the first name of the path against `from` itself and the rest against its children. For
// "A/B", `from` must be called A and a child B. If one child of that name leads nowhere, the next
// is tried.
SceneObject* FindActive(SceneObject& from, std::string_view path) {
    const size_t slash = path.find('/');
    if (!from.activeInHierarchy() || from.name() != path.substr(0, slash)) return nullptr;
    if (slash == path.npos) return &from;
    for (const auto& child : from.transform().children()) {
        if (SceneObject* found = FindActive(child->sceneObject(), path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, Residence residence) {
    const Ref<SceneObject> object = new SceneObject();
    object->SetName(std::move(name));
    object->transform_ = New<Transform>();
    object->transform_->sceneObject_ = object;
    object->components_.push_back(object->transform_);
    // Set directly, without lifecycle events, because the transform is the only component so far.
    object->activeInHierarchy_ = residence != Residence::Stored;
    SceneManager::AddRoot(*object, residence);
    return object;
}

SceneObject* SceneObject::Find(std::string_view path) {
    const bool rooted = path.starts_with('/');
    for (SceneObject* object : rooted ? SceneManager::AllRoots() : SceneManager::ActiveObjects()) {
        // `rooted` counts as 1 here and cuts off the leading slash. "/A/B" is tried from the roots
        // only, "A/B" from each active object.
        if (SceneObject* found = FindActive(*object, path.substr(rooted))) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    for (SceneObject* object : SceneManager::ActiveObjects()) {
        if (object->tag == tag) return object;
    }
    return nullptr;
}

void SceneObject::SetLayer(int layer) {
    // IsOnLayers shifts a 32-bit mask by this number, so a larger or negative one would have no
    // valid result.
    if (layer < 0 || layer > 31) throw Error(fmt::format("layer {} is not between 0 and 31", layer));
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(activeSelf_, active) != active && !dying_) UpdateActivity();
}

Residence SceneObject::residence() const {
    // Only the root's `residence_` counts. The value in a child may be left from the time when it
    // was a root itself.
    return transform().root().sceneObject().residence_;
}

void SceneObject::MoveTo(Residence residence) {
    transform().SetParent(nullptr);
    // SetParent runs scripts, which may have destroyed this object or given it another parent. In
    // both cases it must not enter the list of roots.
    if (dying_ || transform_->parent()) return;
    SceneManager::RemoveRoot(*this);
    SceneManager::AddRoot(*this, residence);
    UpdateActivity();
}

void SceneObject::UpdateActivity() {
    const Transform* parent = transform().parent();
    std::vector<SceneComponent*> affected;
    PropagateActivity(parent ? parent->sceneObject().activeInHierarchy_ : residence_ != Residence::Stored,
                      affected);
    for (SceneComponent* component : affected) component->RaiseLifecycle();
}

void SceneObject::PropagateActivity(bool parentActive, std::vector<SceneComponent*>& affected) {
    const bool active = parentActive && activeSelf_ && !dying_;
    // An unchanged object ends the descent, since its descendants depend on nothing else above it.
    // If a parent wakes but this child has `activeSelf_` false, the child stays inactive and
    // nothing below it is touched.
    if (std::exchange(activeInHierarchy_, active) == active) return;
    // The transform takes no part in the lifecycle.
    affected.insert(affected.end(), components_.begin() + 1, components_.end());
    for (const auto& child : transform_->children()) child->sceneObject().PropagateActivity(active, affected);
}

SceneComponent& SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.IsA(TypeOf<SceneComponent>())) throw Error(type.name + " is not a component");
    if (dying_)
        throw Error(fmt::format("cannot add a {} to {}, which has been destroyed", type.name, name()));
    const bool isTransform = type.IsA(TypeOf<Transform>());
    // A plain Transform is always matched here, so only a more derived type that the present
    // transform lacks goes on to replace it.
    if (isTransform && transform_->type().IsA(type)) return *transform_;

    const Ref<SceneComponent> component = static_cast<SceneComponent*>(type.Create().get());
    component->sceneObject_ = this;
    if (isTransform) {
        const Ref<Transform> old = std::exchange(transform_, static_cast<Transform*>(component.get()));
        // The new transform takes over the first slot as well as the parent and children before
        // the old one is buried, so the object is never without a transform.
        components_.front() = component;
        transform_->TakePlaceOf(*old);
        old->Bury();
        transform_->AsRect()->Layout();
    } else {
        // Added before it wakes, so that its own handlers can already find it on the object.
        components_.push_back(component);
        component->RaiseLifecycle();
    }
    return *component;
}

SceneComponent* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : components_) {
        if (component->type().IsA(type)) return component;
    }
    return nullptr;
}

std::vector<SceneComponent*> SceneObject::GetComponentsInChildren(const TypeInfo& type,
                                                                  bool includeInactive) const {
    std::vector<SceneComponent*> matches = GetComponentsInChildren<SceneComponent>(includeInactive);
    std::erase_if(matches, [&](const SceneComponent* component) { return !component->type().IsA(type); });
    return matches;
}

std::vector<SceneObject*> SceneObject::Subtree(bool includeInactive) const {
    std::vector<SceneObject*> objects;
    CollectSubtree(transform(), includeInactive, objects);
    return objects;
}

bool SceneObject::SendMessage(const std::string& method, const Value& argument) {
    bool received = false;
    // Walks a copy, as a receiver may add or remove components. Activity and destruction are
    // checked anew at each step for the same reason.
    for (const auto& component : std::vector(components_)) {
        const Method* receiver = component->type().FindMethod(method);
        if (!receiver || !activeInHierarchy_ || component->destroyed()) continue;
        received = true;
        const Value both[] = {Value::OfObject(component), argument};
        // The component itself counts as the first parameter, so a maximum of 1 means that the
        // method takes no argument. A nil argument is also dropped when the method would not
        // accept it.
        const bool bare = receiver->maxParameters == 1 || (argument.IsNil() && !receiver->Accepts(both));
        LogFailure([&] { receiver->Call(std::span(both, bare ? 1 : 2)); });
    }
    return received;
}

// Everything is disabled first, then told of its destruction, and only then marked, so that handlers can
// still use the whole subtree. A dying object takes no new children or components and cannot move.
void SceneObject::DestroyImmediate() {
    if (dying_) return;
    std::vector<SceneObject*> doomed = Subtree();
    // Marks the whole subtree and drops objects that were already dying, because an outer call is
    // destroying those.
    std::erase_if(doomed, [](SceneObject* object) { return std::exchange(object->dying_, true); });
    UpdateActivity();

    for (SceneObject* object : doomed) {
        for (const auto& component : std::vector(object->components_)) {
            // The mark keeps OnDestroy from running twice. A component that never woke is marked
            // too but gets no OnDestroy.
            if (std::exchange(component->dying_, true) || !component->awake_) continue;
            LogFailure([&] { component->OnDestroy(); });
        }
    }

    // Taken before Detach clears the link, because the parent is told last, when the child is gone
    // from its list.
    SceneObject* parent = transform_->parent() ? &transform_->parent()->sceneObject() : nullptr;
    Bury();
    transform_->Detach();
    for (SceneObject* object : doomed) {
        object->Bury();
        for (const auto& component : std::exchange(object->components_, {})) component->Bury();
        // Links are cut in both directions, so a transform that something still refers to does not
        // point at its former parent.
        for (const auto& child : std::exchange(object->transform_->children_, {})) child->parent_ = nullptr;
    }
    if (parent) parent->Raise(&SceneComponent::OnTransformChildrenChanged);
}

}  // namespace corvane
