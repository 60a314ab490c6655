#include "platform/api.h"

#include "script/api.h"

namespace corvane {

void DeclarePlatformApi(Api&) {}

}  // namespace corvane
