#pragma once

namespace corvane {

class Api;

void DeclarePlatformApi(Api& api);

}  // namespace corvane
