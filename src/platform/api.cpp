#include "platform/api.h"

#include "platform/api_topics.h"

#include "script/api.h"

namespace corvane {

void DeclarePlatformApi(Api& api) {
    DeclareNativeBridges(api);
    DeclareLauncherBridge(api);
    DeclareFacades(api);
}

}  // namespace corvane
