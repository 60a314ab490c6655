#pragma once

#include "engine/graphics/material.h"
#include "engine/scene/scene_component.h"

namespace corvane {

class GrabPostProcessing;

/// On an effect object that samples the screen grab: every frame it writes its divisor and stop flag into
/// the volume stack's `GrabPostProcessing`, and trades the effect values with its renderer's shared
/// material, one group at a time: where the material's "_Select…" integer is non-zero the material leads,
/// otherwise this component does. The one that runs last in a frame decides the divisor.
class UpdateGrabTex : public SceneComponent {
public:
    float Custom_resoultion = 1.5f;
    bool isStopGrab = false;
    float DistortStrength = 0;
    float BlurStrength = 0;
    float RedStrength = 0;
    bool ResverColor = false;
    bool ResverTex = false;
    float FlashScale = 0;
    float FlashRange = 0;

    Ref<Material> material;
    Ref<GrabPostProcessing> resoultion;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    int selectDistort_ = 0, selectBlur_ = 0, selectRed_ = 0, selectFlash_ = 0;
};

}  // namespace corvane
