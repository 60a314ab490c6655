#include "engine/api.h"

#include "script/api.h"

namespace corvane {

void DeclarePhysicsApi(Api&) {}

}  // namespace corvane
