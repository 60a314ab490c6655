#pragma once

namespace corvane {

class Api;

void DeclareNetApi(Api& api);

}  // namespace corvane
