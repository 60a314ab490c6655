#pragma once

#include <map>
#include <optional>

#include "base/json.h"
#include "base/text.h"

namespace corvane {

/// The launcher's arguments, read once before the first scene: keys with their values, the launch
/// parameter, and whether the desktop host program started the game (host mode).
///
/// The host program starts the game as: the program, a key, the decimal handle of the window that the game
/// goes into (so the argument with index 2), then "-launchParam" with the Base64 of a UTF-8 JSON object and
/// "-parentPID" with its own process id.
class CommandLineUtil {
public:
    using Arguments = std::map<std::string, std::vector<std::string>>;

    /// Reads the process's arguments and the launch parameter. Reading again replaces what was read.
    static void InitCommandLineArgsInfo();
    /// A key is an argument that begins with "-" and has more; the arguments after it are its values. An
    /// argument before the first key is a key without values. A key given twice ends the reading there.
    static Arguments AnalysisCommandLineArgs(const std::optional<std::vector<std::string>>& args);

    /// The value at `index` of `key`, or null.
    static OptionalString GetCommandLineArg(const OptionalString& key, uint32_t index = 0);
    /// Whether the command line has `key`, with values or without.
    static bool HasCommandLineKey(const std::string& key);
    /// A top-level value of the launch parameter: a string's characters, or else the JSON text; or null.
    static OptionalString GetLaunchParamForKey(const OptionalString& key);

    /// The launch parameter's "launchFrom" begins with "Host".
    static bool IsInHost();

    struct State {
        std::optional<Arguments> commandLineArgs;
        std::optional<Json> launchParamObject;
        bool IsInHost = false;
    };
};

}  // namespace corvane
