#include "fish/api.h"

#include "script/api.h"

namespace corvane {

void DeclareFishApi(Api&) {}

}  // namespace corvane
