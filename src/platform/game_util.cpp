#include "platform/game_util.h"

#include <ifaddrs.h>
#include <netpacket/packet.h>

#include <fmt/core.h>

#include <memory>

#include "engine/scene/application.h"
#include "platform/android_util.h"

namespace corvane {
namespace {

Value CallAppUtil(const char* method, const char* signature, std::vector<Value> args = {}) {
    const auto [called, result] =
        AndroidUtil::CallStaticMethod(GameUtil::kAppUtilClass, method, signature, args);
    return called ? result : Value();
}

OptionalString Text(const char* method) {
    const Value result = CallAppUtil(method, "()Ljava/lang/String;");
    return result.IsString() ? OptionalString(result.AsString()) : std::nullopt;
}

bool Answer(const char* method, const OptionalString& argument) {
    const Value result = CallAppUtil(method, "(Ljava/lang/String;)Z", {ToValue(argument)});
    return result.kind() == Value::Kind::Bool && result.AsBool();
}

}  // namespace

OptionalString GameUtil::GetChannelName() {
    return Text("getChannelName");
}

OptionalString GameUtil::GetBinVersion() {
    return Text("getBinVersion");
}

OptionalString GameUtil::GetVersionName() {
    return Text("getVersionName");
}

OptionalString GameUtil::GetGameName() {
    return Text("getGameName");
}

OptionalString GameUtil::GetAppName() {
    return Text("getAppName");
}

int64_t GameUtil::GetVersionCode() {
    const Value result = CallAppUtil("getVersionCode", "()J");
    return result.kind() == Value::Kind::Integer ? result.AsInteger() : -1;
}

bool GameUtil::IsInstalledApp(const OptionalString& str) {
    return Answer("isInstalledApp", str);
}

bool GameUtil::OpenUrl(const OptionalString& url) {
    return Answer("openUrl", url);
}

bool GameUtil::Restart() {
    const Value result = CallAppUtil("restart", "()Z");
    return result.kind() == Value::Kind::Bool && result.AsBool();
}

bool GameUtil::RunExecutable(const OptionalString&) {
    return false;
}

std::string GameUtil::GetMacAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(list, freeifaddrs);
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        std::string address;
        bool zero = true;
        for (int i = 0; i < link->sll_halen; ++i) {
            address += fmt::format("{:02X}", link->sll_addr[i]);
            zero = zero && link->sll_addr[i] == 0;
        }
        // A loopback's address of zeros is no hardware address.
        if (zero) address.clear();
        if (std::string_view(entry->ifa_name) == "en0" || !address.empty()) return address;
    }
    return "";
}

void GameUtil::Exit() {
    Application::Quit();
}

}  // namespace corvane
