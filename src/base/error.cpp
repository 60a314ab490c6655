/*
 * Builds the texts in which failures are shown; an exception that is not an `Error` has no source
 * position and gets a fixed trace instead.
 */
#include "base/error.h"

#include <fmt/core.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace corvane {

std::string Error::Trace() const {
    std::string_view file = file_;
    // The last "src/" counts, so "/work/src/app/src/base/a.cpp" is shown as "src/base/a.cpp".
    if (const size_t root = file.rfind("src/"); root != file.npos) file.remove_prefix(root);
    return fmt::format("\tat {}:{}", file, line_);
}

Error SystemError(const std::string& what, const char* file, int line) {
    return Error(what + ": " + std::generic_category().message(errno), file, line);
}

std::string MessageAndTrace(const std::exception& error) {
    const auto* own = dynamic_cast<const Error*>(&error);
    return fmt::format("{}\n{}", error.what(), own ? own->Trace() : "\tin native code");
}

std::string FullText(const std::exception& error) {
    const auto* own = dynamic_cast<const Error*>(&error);
    return fmt::format("{}: {}", own ? own->Kind() : "Error", MessageAndTrace(error));
}

}  // namespace corvane
