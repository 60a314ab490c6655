#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

void DeclareNativeBridges(Api& api);
void DeclareLauncherBridge(Api& api);
void DeclareFacades(Api& api);

}  // namespace corvane
