/*
 * Turns the command line into `Options` in one pass from left to right, where a later option
 * overrides an earlier one of the same name. Arguments that are not options are collected in order
 * for the launcher. Bad usage throws an `Error` whose text names the argument at fault.
 */
#include "app/options.h"

#include <cstdlib>

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "engine/scene/screen.h"

namespace corvane {
namespace {

std::string DefaultDataFolder() {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME unset and HOME as
    // /home/u, the result is /home/u/.local/share/corvane.
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) return JoinPath(home, "corvane");
    const char* home = std::getenv("HOME");
    return JoinPath(home ? home : ".", ".local/share/corvane");
}

int64_t ParseFrames(const std::string& text) {
    const auto frames = ParseNumber<int64_t>(text);
    if (!frames || *frames < 0) throw Error("--frames needs a count, not '" + text + "'");
    return *frames;
}

std::pair<int, int> ParseSize(const std::string& text) {
    const auto sides = Split(text, 'x');
    // A side that is no number becomes 0 and so fails the range check below. A lone "1280" is both
    // front and back, and only the count of sides rejects it.
    const int width = ParseNumber<int>(sides.front()).value_or(0);
    const int height = ParseNumber<int>(sides.back()).value_or(0);
    if (sides.size() != 2 || std::min(width, height) < 1 || std::max(width, height) > Screen::kMaxSize) {
        throw Error("--size needs a size such as 1280x720, not '" + text + "'");
    }
    return {width, height};
}

}  // namespace

Options Options::Parse(const std::vector<std::string>& arguments) {
    Options options{.data = DefaultDataFolder()};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves `i` on to the value, so the loop does not read it again as an argument. Whatever
        // follows is taken, even if it begins with dashes: "--data --headless" names a folder
        // "--headless".
        const auto value = [&] {
            if (++i == arguments.size() || arguments[i].empty()) throw Error(argument + " needs a value");
            return arguments[i];
        };

        // The program's own name is kept whatever it looks like, as the first launcher argument.
        if (i == 0 || !argument.starts_with("--")) {
            options.launcherArguments.push_back(argument);
        } else if (argument == "--package") {
            options.package = value();
        } else if (argument == "--data") {
            options.data = value();
        } else if (argument == "--java") {
            options.javaClassPath = value();
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames") {
            options.frames = ParseFrames(value());
        } else if (argument == "--size") {
            std::tie(options.width, options.height) = ParseSize(value());
        } else if (argument == "--screenshot") {
            options.screenshot = value();
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            throw Error("unknown option " + argument);
        }
    }
    // Checked after the loop, so the default package is covered too and the place of the option
    // does not matter.
    if (!IsDirectory(options.package) && !IsRegularFile(options.package)) {
        throw Error("there is no package at " + options.package);
    }
    return options;
}

const char* Options::Usage() {
    return R"(Usage: corvane [launcher arguments] [options]

  --package DIR|ZIP      the application package (default: the working folder)
  --data DIR             the persistent data folder (default: $XDG_DATA_HOME/corvane)
  --java CLASSPATH       start a Java VM that answers static calls
  --headless             open no window; each frame is 1/60 s of game time and nothing waits
  --frames N             quit after N frames, with exit code 1 if an error was logged
  --size WxH             the size of the screen (default: 1280x720)
  --screenshot FILE.png  save the last frame
  --help, --version

Arguments that do not begin with two dashes belong to the launcher.
)";
}

}  // namespace corvane
