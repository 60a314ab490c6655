#include "engine/api.h"

#include "script/api.h"

namespace corvane {

void DeclareGraphicsApi(Api&) {}

}  // namespace corvane
