#include "platform/api.h"

#include "platform/api_topics.h"

namespace corvane {

void DeclarePlatformApi(Api& api) {
    DeclareLauncherBridge(api);
    DeclareFacades(api);
}

}  // namespace corvane
