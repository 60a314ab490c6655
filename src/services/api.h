#pragma once

namespace corvane {

class Api;

void DeclareServicesApi(Api& api);
/// `Types`, which hands scripts the type of every folder; so it comes after all other declarations.
void DeclareTypeTable(Api& api);

}  // namespace corvane
