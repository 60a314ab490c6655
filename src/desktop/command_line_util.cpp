#include "desktop/command_line_util.h"

#include "base/global.h"
#include "base/log.h"
#include "crypto/base64.h"
#include "os/process.h"

namespace corvane {
namespace {

CommandLineUtil::State& Data() {
    return Global<CommandLineUtil::State>();
}

}  // namespace

void CommandLineUtil::InitCommandLineArgsInfo() {
    State& state = Data();
    state.commandLineArgs = AnalysisCommandLineArgs(os::CommandLine());

    OptionalString launchParam;
    if (const auto found = state.commandLineArgs->find("-launchParam");
        found != state.commandLineArgs->end() && !found->second.empty()) {
        std::string& value = found->second.front();
        try {
            value = ToValidUtf8(DecodeBase64(value));
        } catch (const std::exception& error) {
            Log::Info(MessageAndTrace(error));
        }
        launchParam = value;
    }
    if (!IsNullOrEmpty(launchParam)) {
        try {
            Json parsed = Json::Parse(*launchParam);
            // Anything but an object has no keys to read.
            state.launchParamObject = parsed.IsObject() ? std::optional(std::move(parsed)) : std::nullopt;
        } catch (const std::exception& error) {
            Log::Error(MessageAndTrace(error));
        }
    }

    const OptionalString launchFrom = GetLaunchParamForKey("launchFrom");
    state.IsInHost = launchFrom && launchFrom->starts_with("Host");
    Log::Info("launchFrom:" + launchFrom.value_or(""));
}

CommandLineUtil::Arguments CommandLineUtil::AnalysisCommandLineArgs(
    const std::optional<std::vector<std::string>>& args) {
    Arguments keys;
    if (!args) return keys;
    std::string current;
    try {
        for (const std::string& argument : *args) {
            if (argument.size() > 1 && argument.starts_with('-')) {
                if (keys.contains(argument))
                    throw Error("the command line has the key " + argument + " twice");
                keys[argument];
                current = argument;
            } else if (!current.empty()) {
                keys[current].push_back(argument);
            } else if (!argument.empty()) {
                keys.try_emplace(argument);
            }
        }
    } catch (const Error& error) {
        Log::Error(MessageAndTrace(error));
    }
    return keys;
}

OptionalString CommandLineUtil::GetCommandLineArg(const OptionalString& key, uint32_t index) {
    const auto& arguments = Data().commandLineArgs;
    if (!key || !arguments) return std::nullopt;
    const auto found = arguments->find(*key);
    if (found == arguments->end() || index >= found->second.size()) return std::nullopt;
    return found->second[index];
}

bool CommandLineUtil::HasCommandLineKey(const std::string& key) {
    const auto& arguments = Data().commandLineArgs;
    return arguments && arguments->contains(key);
}

OptionalString CommandLineUtil::GetLaunchParamForKey(const OptionalString& key) {
    const auto& launchParam = Data().launchParamObject;
    if (!key || !launchParam) return std::nullopt;
    const Json* value = launchParam->Find(*key);
    if (!value) return std::nullopt;
    return value->Text();
}

bool CommandLineUtil::IsInHost() {
    return Data().IsInHost;
}

}  // namespace corvane
