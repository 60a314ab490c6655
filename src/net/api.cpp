#include "net/api.h"

#include "script/api.h"

namespace corvane {

void DeclareNetApi(Api&) {}

}  // namespace corvane
