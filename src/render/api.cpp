/*
 * Declares the rendering types to the script API, passing one Api through each topic in turn.
 */
#include "render/api.h"

#include "render/api_topics.h"
#include "script/api.h"

namespace corvane {

void DeclareRenderApi(Api& api) {
    DeclareEffects(api);
    DeclareScreenGrab(api);
    DeclarePostProcessing(api);
    DeclareShadows(api);
    DeclareReflection(api);
}

}  // namespace corvane
