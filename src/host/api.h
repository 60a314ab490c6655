#pragma once

namespace corvane {

class Api;

void DeclareHostApi(Api& api);

}  // namespace corvane
