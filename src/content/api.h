#pragma once

namespace corvane {

class Api;

void DeclareContentApi(Api& api);

}  // namespace corvane
