#pragma once

namespace corvane {

class Api;

void DeclareDesktopApi(Api& api);

}  // namespace corvane
