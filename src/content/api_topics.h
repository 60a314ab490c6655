#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

void DeclareBundles(Api& api);
void DeclareFileWriting(Api& api);

}  // namespace corvane
