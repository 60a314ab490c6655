#include "script/api.h"
#include "services/api_topics.h"
#include "services/game_object_extend.h"

namespace corvane {

void DeclareSceneHelpers(Api& api) {
    api.StaticClass("GameObjectExtend")
        .Extension<GameObjectExtend::StopTimer>("StopTimer", Default(false))
        .Extension<GameObjectExtend::PauseTimer>("PauseTimer")
        .Extension<GameObjectExtend::ResumeTimer>("ResumeTimer");
}

}  // namespace corvane
