#include "services/api.h"

#include "services/api_topics.h"

namespace corvane {

void DeclareServicesApi(Api& api) {
    DeclareTimers(api);
    DeclareSceneHelpers(api);
    DeclareInterfaceHelpers(api);
    DeclareScrollLists(api);
    DeclareSmallComponents(api);
    DeclareStores(api);
}

}  // namespace corvane
