#pragma once

#include <vector>

#include "base/math.h"
#include "engine/scene/scene_component.h"

namespace corvane {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

/// A light. The pipeline lights lit shaders with the brightest enabled directional light.
class Light : public SceneComponent {
public:
    Light();
    ~Light() override;

    /// Enabled lights on active objects.
    static std::vector<Light*> all();
    /// The directional light that lit shaders use, or null.
    static Light* mainDirectional();

    LightType type = LightType::Directional;
    Color color = kWhite;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    int cullingMask = -1;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace corvane
