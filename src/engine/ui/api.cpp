#include "engine/api.h"

#include "script/api.h"

namespace corvane {

void DeclareUiApi(Api&) {}

}  // namespace corvane
