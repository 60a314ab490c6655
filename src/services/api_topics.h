#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

void DeclareTimers(Api& api);
void DeclareSceneHelpers(Api& api);
void DeclareFinders(Api& api);
void DeclareStores(Api& api);
void DeclareInterfaceHelpers(Api& api);
void DeclareScrollLists(Api& api);
void DeclareSmallComponents(Api& api);

}  // namespace corvane
