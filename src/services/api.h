#pragma once

namespace corvane {

class Api;

void DeclareServicesApi(Api& api);

}  // namespace corvane
