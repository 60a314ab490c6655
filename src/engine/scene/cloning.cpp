/*
 * Copies scene hierarchies and assets by way of their declared properties. A `Cloner` first builds
 * empty twins and pairs each with its original, and `Fill` then reads, translates and writes the
 * values. Because the hierarchy's twins exist before any value is read, references within it can
 * point into the copy whatever their order. The map of twins is shared by all the steps, so a
 * `Cloner` serves for one copy.
 */
#include "engine/scene/cloning.h"

#include <unordered_set>

#include "script/containers.h"

namespace corvane {
namespace {

constexpr const char* kCloneSuffix = "(Clone)";

class Cloner {
public:
    Ref<SceneObject> CloneHierarchy(const SceneObject& original, Transform* parent) {
        if (parent && parent->sceneObject().residence() == Residence::Stored) {
            throw Error("a copy cannot be put under a prefab");
        }
        // The copy is built as `Stored` and enters the scene or its parent only after `Fill`, so
        // that it is complete by then.
        const Ref<SceneObject> copy = Build(original, nullptr);
        try {
            Fill();
            copy->SetName(original.name() + kCloneSuffix);
            parent ? copy->transform().SetParent(parent, false) : copy->MoveTo(Residence::Scene);
        } catch (const std::exception&) {
            // A half-filled copy must not remain, so it is destroyed before the error is passed
            // on.
            copy->DestroyImmediate();
            throw;
        }
        return copy;
    }

    Ref<EngineObject> CloneAsset(const EngineObject& original) {
        const Ref<EngineObject> copy = static_cast<EngineObject*>(original.type().Create().get());
        Pair(original, *copy);
        Fill();
        copy->SetName(original.name() + kCloneSuffix);
        return copy;
    }

    Object* TwinOf(const Object& original) const { return twins_.at(&original); }

private:
    // Records the twin and queues the original for `Fill`. Both containers hold references, which
    // keep the objects alive until the cloner is gone.
    void Pair(const Object& original, Object& copy) {
        twins_[&original] = &copy;
        unfilled_.emplace_back(&original);
    }

    Ref<SceneObject> Build(const SceneObject& original, Transform* parent) {
        const Ref<SceneObject> copy = SceneObject::Create(original.name(), Residence::Stored);
        copy->transform().SetParent(parent, false);
        Pair(original, *copy);
        for (const auto& component : original.components())
            Pair(*component, copy->AddComponent(component->type()));
        for (const auto& child : original.transform().children()) {
            if (child->sceneObject().transient) {
                // Only the top of a subtree that is left out is recorded; `LeftOut` finds the
                // objects below it by climbing their parents.
                left_.insert(&child->sceneObject());
            } else {
                Build(child->sceneObject(), &copy->transform());
            }
        }
        return copy;
    }

    /// Whether the object lies under one that the copy leaves out.
    bool LeftOut(const Object& original) const {
        if (left_.empty()) return false;
        const SceneObject* object = dynamic_cast<const SceneObject*>(&original);
        if (const auto* component = dynamic_cast<const SceneComponent*>(&original))
            object = &component->sceneObject();
        for (const Transform* at = object ? &object->transform() : nullptr; at; at = at->parent()) {
            if (left_.contains(&at->sceneObject())) return true;
        }
        return false;
    }

    // Plain objects join the queue as they are met, so that a long chain of them needs no recursion. Every
    // value is read first; then the plain objects are filled, the last met first, so that each is complete
    // before whatever holds it is given it, as a setter may keep a copy. They are told that they are
    // loaded before their owners are.
    void Fill() {
        // The entries so far are the objects being cloned; those that `ReadFields` appends later
        // are plain objects. If A holds the plain object P, and P holds Q, the queue becomes A, P,
        // Q with one owner, and the writing order is Q, P, A.
        const size_t owners = unfilled_.size();
        std::vector<std::vector<std::pair<const Property*, Value>>> values;
        // The queue grows during this loop, so it is walked by index and its size is read anew
        // each time.
        for (size_t i = 0; i < unfilled_.size(); ++i) {
            values.emplace_back();
            ReadFields(*unfilled_[i], unfilled_[i]->type(), values.back());
        }
        for (size_t i = unfilled_.size(); i-- > owners;) WriteFields(*unfilled_[i], values[i]);
        for (size_t i = 0; i < owners; ++i) WriteFields(*unfilled_[i], values[i]);
        for (auto it = unfilled_.rbegin(); it != unfilled_.rend(); ++it) TwinOf(**it)->OnLoaded();
    }

    void ReadFields(const Object& original, const TypeInfo& type,
                    std::vector<std::pair<const Property*, Value>>& values) {
        if (type.base) ReadFields(original, *type.base, values);
        for (const auto& [name, property] : type.properties) {
            if (!property.cloned) continue;
            Value value = property.Get(Value::OfObject(&original));
            if (const auto* list = dynamic_cast<const ListView*>(value.AsObject());
                list && property.shape->kind != Shape::Kind::Any) {
                // A list view refers to the original's own list. Taking its elements makes a
                // separate list, so the copy does not share it.
                value = Value::OfList(list->Elements());
            }
            Fit(value, *property.shape);
            values.emplace_back(&property, Copy(value));
        }
    }

    void WriteFields(const Object& original, const std::vector<std::pair<const Property*, Value>>& values) {
        Value copy = Value::OfObject(TwinOf(original));
        for (const auto& [property, value] : values) property->Set(copy, value);
    }

    Value Copy(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Function:
            // Script values of these kinds become an empty value in the copy.
            case Value::Kind::Table:
            case Value::Kind::Foreign: return {};
            case Value::Kind::Object: return Value::OfObject(Counterpart(*value.AsObject()));
            case Value::Kind::List: {
                std::vector<Value> elements;
                for (const Value& element : value.AsList()) elements.push_back(Copy(element));
                return Value::OfList(std::move(elements));
            }
            case Value::Kind::Record: {
                Value::Record members;
                for (const auto& [key, member] : value.AsRecord()) members.emplace_back(key, Copy(member));
                return Value::OfRecord(std::move(members));
            }
            default: return value;
        }
    }

    // Decides what a reference becomes in the copy. An object that already has a twin gets that
    // one, so shared and circular references keep their form. One that was left out becomes null.
    Object* Counterpart(Object& original) {
        if (twins_.contains(&original)) return TwinOf(original);
        if (LeftOut(original)) return nullptr;
        const TypeInfo& type = original.type();
        // Engine objects outside the hierarchy, types that cannot be created and `Bytes` are
        // shared with the original.
        if (type.IsA(TypeOf<EngineObject>()) || !type.create || &type == &TypeOf<Bytes>()) return &original;
        Pair(original, *type.Create());
        return TwinOf(original);
    }

    std::unordered_map<const Object*, Ref<Object>> twins_;
    std::unordered_set<const SceneObject*> left_;
    std::vector<Ref<const Object>> unfilled_;
};

}  // namespace

Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent) {
    return Cloner().CloneHierarchy(original, parent);
}

Ref<EngineObject> InstantiateAny(const EngineObject& original, Transform* parent) {
    if (const auto* object = dynamic_cast<const SceneObject*>(&original)) return Instantiate(*object, parent);
    Cloner cloner;
    const auto* component = dynamic_cast<const SceneComponent*>(&original);
    if (!component) return cloner.CloneAsset(original);
    // The whole object is copied to get one component. The returned reference can be dropped, as
    // the cloner's map still holds the copy when its twin is looked up.
    cloner.CloneHierarchy(component->sceneObject(), parent);
    return static_cast<EngineObject*>(cloner.TwinOf(original));
}

}  // namespace corvane
