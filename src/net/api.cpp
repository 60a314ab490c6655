#include "net/api.h"

#include "net/api_topics.h"

namespace corvane {

void DeclareNetApi(Api& api) {
    DeclareHttp(api);
    DeclareWebRequests(api);
}

}  // namespace corvane
