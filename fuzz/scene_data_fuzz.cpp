/*
 * Reads the input as a scene and at once destroys each root object it yields.
 */
#include "engine/assets/assets.h"
#include "engine/scene/scene_data.h"
#include "fuzz_target.h"

CORVANE_FUZZ_TARGET(scene_data) {
    using namespace corvane;
    for (const Ref<SceneObject>& root : ReadScene({"fuzzed.json", std::string(data)}))
        root->DestroyImmediate();
}
