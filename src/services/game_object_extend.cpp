#include "services/game_object_extend.h"

#include "services/timer.h"

namespace corvane {

void GameObjectExtend::StopTimer(SceneObject& object, bool cleanup) {
    Timer* timer = object.GetComponent<Timer>();
    if (!timer) return;
    timer->Clear();
    if (cleanup) timer->Destroy();
}

void GameObjectExtend::PauseTimer(SceneObject& object) {
    if (Timer* timer = object.GetComponent<Timer>()) timer->Pause();
}

void GameObjectExtend::ResumeTimer(SceneObject& object) {
    if (Timer* timer = object.GetComponent<Timer>()) timer->Resume();
}

}  // namespace corvane
