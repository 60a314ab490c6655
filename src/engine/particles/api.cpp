#include "engine/api.h"

#include "script/api.h"

namespace corvane {

void DeclareParticlesApi(Api&) {}

}  // namespace corvane
