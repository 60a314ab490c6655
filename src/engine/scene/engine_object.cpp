/*
 * Destroys engine objects in two stages: `Destroy` queues an object, `Bury` marks it as destroyed,
 * and `FinishDestruction` later releases its resources and clears its fields.
 */
#include "engine/scene/engine_object.h"

#include "base/global.h"
#include "base/log.h"
#include "script/type_info.h"

namespace corvane {
namespace {

struct Destruction {
    std::vector<Ref<EngineObject>> pending;
    std::vector<Ref<EngineObject>> buried;
};

void ResetFields(Object& object) {
    for (const TypeInfo* type = &object.type(); type; type = type->base) {
        for (const auto& [name, property] : type->properties) {
            if (property.clear) property.clear(object);
        }
    }
}

}  // namespace

void EngineObject::Destroy() {
    if (!destroyed()) Global<Destruction>().pending.emplace_back(this);
}

void EngineObject::DestroyImmediate() {
    Bury();
}

void EngineObject::Bury() {
    // Makes repeated destruction harmless: an object is buried, and so released, once.
    if (destroyed()) return;
    MarkDestroyed();
    Global<Destruction>().buried.emplace_back(this);
}

std::string EngineObject::ToString() const {
    return name() + " (" + type().name + ")";
}

void EngineObject::FinishDestruction() {
    Destruction& destruction = Global<Destruction>();
    // Releasing one object may destroy others, so this repeats until both queues are empty. Each
    // queue is swapped out before its loop, which leaves new entries for the next round.
    while (!destruction.pending.empty() || !destruction.buried.empty()) {
        for (const auto& object : std::exchange(destruction.pending, {})) {
            LogFailure([&] { object->DestroyImmediate(); });
        }
        for (const auto& object : std::exchange(destruction.buried, {})) {
            LogFailure([&] { object->ReleaseResources(); });
            ResetFields(*object);
        }
    }
}

}  // namespace corvane
