/*
 * Feeds the screen grab's settings and an effect material from one component. `OnEnable` looks up
 * the volume component and the material, and `Update` serves each on its own, so either may be
 * missing. The "_Select…" switches are read again every frame, so the leading side can change
 * while running.
 */
#include "render/update_grab_tex.h"

#include <algorithm>

#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"
#include "render/screen_grab.h"

namespace corvane {
namespace {

/// One value that either the material or the component leads.
void Trade(Material& material, bool materialLeads, const char* name, float& value) {
    if (materialLeads) {
        value = material.GetFloat(name);
    } else {
        material.SetFloat(name, value);
    }
}

}  // namespace

void UpdateGrabTex::OnEnable() {
    resoultion = VolumeManager::stack().GetComponent<GrabPostProcessing>();
    const Renderer* renderer = sceneObject().GetComponent<Renderer>();
    // This is the shared material, so values written in `Update` show on every renderer that uses
    // it.
    material = renderer ? renderer->sharedMaterial() : nullptr;
}

void UpdateGrabTex::Update() {
    if (resoultion) {
        resoultion->isStopGrab = isStopGrab;
        // The larger divisor wins: 1.5 globally and 3 here give 3, while 1 here gives 1.5.
        resoultion->Resolution = std::max(resoultion->GlobaResolution->value(), Custom_resoultion);
    }
    if (!Alive(material.get())) return;
    Material& shared = *material;
    selectDistort_ = shared.GetInt("_SelectDistort");
    selectBlur_ = shared.GetInt("_SelectBlur");
    selectRed_ = shared.GetInt("_SelectRed");
    selectFlash_ = shared.GetInt("_SelectFlash");
    Trade(shared, selectDistort_ != 0, "_DistortStrength", DistortStrength);
    Trade(shared, selectBlur_ != 0, "_BlurScale", BlurStrength);
    Trade(shared, selectRed_ != 0, "_RedBlueScale", RedStrength);
    if (selectFlash_ == 0) {
        shared.SetInt("_ResverColor", ResverColor ? 1 : 0);
        shared.SetInt("_ResverTex", ResverTex ? 1 : 0);
        shared.SetFloat("_FlashScale", FlashScale);
        shared.SetFloat("_FlashAdd", FlashRange);
    } else {
        // Only exactly 1 reads as true.
        ResverColor = shared.GetInt("_ResverColor") == 1;
        ResverTex = shared.GetInt("_ResverTex") == 1;
        FlashScale = shared.GetFloat("_FlashScale");
        FlashRange = shared.GetFloat("_FlashAdd");
    }
}

void UpdateGrabTex::OnDestroy() {
    // Nothing else here would undo the custom divisor, so the global one is put back.
    if (resoultion) resoultion->Resolution = resoultion->GlobaResolution->value();
}

}  // namespace corvane
