#pragma once

namespace corvane {

class Api;

void DeclareFishApi(Api& api);

}  // namespace corvane
