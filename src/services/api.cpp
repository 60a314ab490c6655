/*
 * Declares the service features to scripts by passing one `Api` through each topic's function in
 * turn.
 */
#include "services/api.h"

#include "services/api_topics.h"

namespace corvane {

void DeclareServicesApi(Api& api) {
    DeclareTimers(api);
    DeclareFinders(api);
    DeclareSceneHelpers(api);
    DeclareStores(api);
    DeclareInterfaceHelpers(api);
    DeclareScrollLists(api);
    DeclareSmallComponents(api);
}

}  // namespace corvane
