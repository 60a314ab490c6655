#include "services/static_helpers.h"

#include "base/global.h"
#include "engine/scene/screen.h"
#include "script/type_info.h"

namespace corvane {

bool Util::is_legal(const Value& target) {
    if (target.IsNil()) return false;
    const Object* object = target.AsObject();
    return !object || !object->destroyed();
}

std::pair<bool, Ref<RaycastHit>> PhysicUtil::Raycast(Ray ray, float maxDistance, int layerMask,
                                                     QueryTriggerInteraction queryTriggerInteraction) {
    return Physics::Raycast(ray, maxDistance, layerMask, queryTriggerInteraction);
}

std::pair<bool, Ref<RaycastHit>> PhysicUtil::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                                     Quaternion orientation, float maxDistance,
                                                     int layerMask) {
    return Physics::BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask);
}

const TypeInfo* DllUtil::GetDllObj(const OptionalString& className, const OptionalString& dllName) {
    if (!className || !dllName || *dllName != kModuleName) return nullptr;
    const TypeInfo* type = Registry::Find(*className);
    return type && type->kind != TypeInfo::Kind::Namespace ? type : nullptr;
}

void DeviceUtil::init() {
    Global<Size>() = {Screen::width(), Screen::height()};
}

int DeviceUtil::ScreenWidth() {
    return Global<Size>().width;
}

int DeviceUtil::ScreenHeight() {
    return Global<Size>().height;
}

}  // namespace corvane
