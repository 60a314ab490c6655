#include "render/api.h"

#include "script/api.h"

namespace corvane {

void DeclareRenderApi(Api&) {}

}  // namespace corvane
