#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

/// Shader helpers, effect animations, image effects, editor helpers and particle turbulence.
void DeclareEffects(Api& api);
void DeclareScreenGrab(Api& api);
void DeclarePostProcessing(Api& api);
void DeclareShadows(Api& api);
void DeclareReflection(Api& api);

}  // namespace corvane
