#pragma once

namespace corvane {

class Api;

void DeclareRenderApi(Api& api);

}  // namespace corvane
