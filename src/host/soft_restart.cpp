#include "host/soft_restart.h"

#include "content/asset_bundle_util.h"
#include "engine/scene/scene_manager.h"
#include "host/launch.h"
#include "host/lua_env_util.h"
#include "services/timer.h"

namespace corvane {

void SoftRestart::vmRestart() {
    Timer::DelayDo(kDelay, [](const Value&) { Run(); });
}

void SoftRestart::Run() {
    const TypeInfo* eventSystem = Registry::Find("EventSystem");
    for (SceneObject* root : SceneManager::SceneRoots()) {
        if (!eventSystem || !root->GetComponent(*eventSystem)) root->DestroyImmediate();
    }
    // This runs from the global timer's own event, which survives its object's destruction.
    if (SceneObject* timer = SceneObject::Find(Timer::kGlobalObjectName)) timer->DestroyImmediate();
    AssetBundleUtil::Clear();
    LuaEnvUtil::Clear();
    SceneManager::LoadScene(Launch::kSceneName);
}

}  // namespace corvane
