#pragma once

namespace corvane {

class Api;

/// The pipeline's part of the graphics declarations.
void DeclarePipelineApi(Api& api);

}  // namespace corvane
