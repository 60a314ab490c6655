#pragma once

#include <fmt/core.h>

#include "base/error.h"
#include "base/text.h"
#include "engine/physics/physics.h"
#include "script/value.h"

namespace corvane {

/// The alive test, and map helpers for host code.
class Util {
public:
    /// False for nil and for a destroyed engine object; true for anything else.
    static bool is_legal(const Value& target);

    /// Stores `value` under each key. For a key already there, "replace" overwrites, "error" throws (the
    /// keys before it stay set) and any other mode, null included, keeps the old value.
    template <class Map, class Keys>
    static void AddToKeysDirectory(Map* dic, const Keys* keyCollection,
                                   const typename Map::mapped_type& value,
                                   const OptionalString& sameKeyProcess = "replace") {
        if (!dic || !keyCollection) return;
        for (const auto& key : *keyCollection) {
            const auto found = dic->find(key);
            if (found == dic->end()) {
                dic->emplace(key, value);
            } else if (sameKeyProcess == "replace") {
                found->second = value;
            } else if (sameKeyProcess == "error") {
                throw Error(fmt::format("AddToKeysDirectory fail. key already exist! key= {}", key));
            }
        }
    }

    /// Removes the entries whose value equals `value`; gives how many went.
    template <class Map>
    static int RemoveAllValueFromDirectory(Map* dic, const typename Map::mapped_type& value) {
        if (!dic) return 0;
        return std::erase_if(*dic, [&](const auto& entry) { return entry.second == value; });
    }

    /// Removes the entries whose value is in `values`.
    template <class Map, class Set>
    static int RemoveAllValueFromDirectory(Map* dic, const Set* values) {
        if (!dic || !values) return 0;
        return std::erase_if(*dic, [&](const auto& entry) { return values->contains(entry.second); });
    }
};

/// The 3D physics queries, with the hit as a further result.
class PhysicUtil {
public:
    static std::pair<bool, Ref<RaycastHit>> Raycast(Ray ray, float maxDistance, int layerMask,
                                                    QueryTriggerInteraction queryTriggerInteraction);
    static std::pair<bool, Ref<RaycastHit>> BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                                    Quaternion orientation, float maxDistance, int layerMask);
};

/// Host types by name.
class DllUtil {
public:
    /// The name of the one code module, the program itself.
    static constexpr const char* kModuleName = "Corvane";

    /// The type of that full, dotted name in the named module; null for anything else.
    static const TypeInfo* GetDllObj(const OptionalString& className, const OptionalString& dllName);
};

/// The screen's size as it was when the game started, or when a script last asked for it to be taken.
class DeviceUtil {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    static void init();
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace corvane
