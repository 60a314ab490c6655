#pragma once

#include <string>
#include <string_view>

namespace corvane {

/// A new folder that goes with this object.
class TemporaryFolder {
public:
    /// Under the system's temporary folder, or under `parent` when one is given.
    explicit TemporaryFolder(const std::string& parent = "");
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
    /// Creates the folders on the way.
    void Write(const std::string& relative, std::string_view content) const;

private:
    std::string path_;
};

struct CommandResult {
    int exitCode;
    std::string output;  ///< Standard output and standard error together.
};

/// Runs a shell command to its end.
CommandResult Shell(const std::string& command);

/// The path of something that the build puts beside this program, such as "corvane".
std::string BuiltFile(const std::string& name);

}  // namespace corvane
