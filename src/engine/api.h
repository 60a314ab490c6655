#pragma once

namespace corvane {

class Api;

// One for each folder of the engine, in the order in which to call them.
void DeclareMathApi(Api& api);
void DeclareSceneApi(Api& api);
void DeclareAssetsApi(Api& api);
void DeclareAnimationApi(Api& api);
void DeclareGraphicsApi(Api& api);
void DeclareUiApi(Api& api);
void DeclarePhysicsApi(Api& api);
void DeclareParticlesApi(Api& api);

}  // namespace corvane
