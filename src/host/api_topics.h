#pragma once

// The declarations of this folder, by topic; each is in the api_<topic>.cpp of its name.

namespace corvane {

class Api;

<<<<<<< HEAD
void DeclareStartUp(Api& api);
=======
void DeclareBoundTables(Api& api);
void DeclareAnimatorHooks(Api& api);
>>>>>>> main

}  // namespace corvane
