#include "platform/open_harmony_util.h"

namespace corvane {

std::pair<bool, Value> OpenHarmonyUtil::CallStaticMethod(const OptionalString&, const OptionalString&,
                                                         const OptionalString&, const Varargs&) {
    return {false, {}};
}

bool OpenHarmonyUtil::IsExitStaticMethod(const OptionalString&, const OptionalString&,
                                         const OptionalString&) {
    return false;
}

void OpenHarmonyUtil::init(const LuaFunctionRef&) {}

bool ResManager::isRawFileExist(const OptionalString&) {
    return false;
}

OptionalString ResManager::getRawFileContentSync(const OptionalString&) {
    return std::nullopt;
}

int64_t ResManager::getRawFileLengthSync(const OptionalString&) {
    return -1;
}

std::optional<std::vector<std::string>> ResManager::getRawFileListSync(const OptionalString&) {
    return std::nullopt;
}

}  // namespace corvane
