#include "desktop/api.h"

#include "script/api.h"

namespace corvane {

void DeclareDesktopApi(Api&) {}

}  // namespace corvane
