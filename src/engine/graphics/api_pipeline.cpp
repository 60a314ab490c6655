#include "engine/graphics/api_topics.h"
#include "script/api.h"

namespace corvane {

void DeclarePipelineApi(Api&) {}

}  // namespace corvane
