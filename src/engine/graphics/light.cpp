/*
 * Tracks enabled lights through the enable and disable callbacks, filters them by active state on
 * request, and picks the strongest directional one from the result.
 */
#include "engine/graphics/light.h"

#include <algorithm>

#include "base/global.h"

namespace corvane {
namespace {

struct LightList {
    std::vector<Light*> enabled;
};

}  // namespace

Light::Light() = default;

Light::~Light() {
    // The lookup may give null, and then there is no list to leave; otherwise this keeps a
    // dangling pointer out of it.
    if (LightList* list = ExistingGlobal<LightList>()) std::erase(list->enabled, this);
}

void Light::OnEnable() {
    Global<LightList>().enabled.push_back(this);
}

void Light::OnDisable() {
    std::erase(Global<LightList>().enabled, this);
}

std::vector<Light*> Light::all() {
    std::vector<Light*> lights;
    for (Light* light : Global<LightList>().enabled) {
        if (light->isActiveAndEnabled()) lights.push_back(light);
    }
    return lights;
}

Light* Light::mainDirectional() {
    Light* brightest = nullptr;
    for (Light* light : all()) {
        // Strictly greater, so the earliest in the list wins a tie: of intensities 1, 2, 2 the
        // second is taken.
        if (light->type == LightType::Directional &&
            (!brightest || light->intensity > brightest->intensity)) {
            brightest = light;
        }
    }
    return brightest;
}

}  // namespace corvane
