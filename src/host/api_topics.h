#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

void DeclareBoundTables(Api& api);
void DeclareAnimatorHooks(Api& api);
void DeclareStartUp(Api& api);

}  // namespace corvane
