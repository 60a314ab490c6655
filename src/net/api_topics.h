#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

void DeclareHttp(Api& api);
void DeclareWebRequests(Api& api);

}  // namespace corvane
