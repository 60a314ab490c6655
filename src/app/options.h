#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct Options {
    /// `arguments` begins with the program. Throws for bad usage.
    static Options Parse(const std::vector<std::string>& arguments);
    static const char* Usage();

    /// The program, then every argument that is not one of its own options.
    std::vector<std::string> launcherArguments;
    std::string package = ".";
    std::string data;
    std::optional<std::string> javaClassPath;
    bool headless = false;
    std::optional<int64_t> frames;
    int width = 1280;
    int height = 720;
    std::optional<std::string> screenshot;
    bool help = false;
    bool version = false;
};

}  // namespace corvane
