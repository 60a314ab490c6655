#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

void DeclareCiphers(Api& api);
void DeclareArchives(Api& api);

}  // namespace corvane
