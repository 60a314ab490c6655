#include "engine/api.h"

#include "script/api.h"

namespace corvane {

void DeclareAnimationApi(Api&) {}

}  // namespace corvane
