/*
 * Gives tests a scratch folder tied to an object's lifetime, shell commands with captured output,
 * and paths beside the running executable.
 */
#include "support/system.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "base/files.h"

namespace corvane {

// `canonical` makes the path absolute and free of links, and throws if the parent does not exist.
TemporaryFolder::TemporaryFolder(const std::string& parent)
    : path_(std::filesystem::canonical(parent.empty() ? std::filesystem::temp_directory_path()
                                                      : std::filesystem::path(parent)) /
            "corvane-XXXXXX") {
    if (!mkdtemp(path_.data())) throw SystemError("cannot create " + path_);
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code, `remove_all` reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::Write(const std::string& relative, std::string_view content) const {
    CreateDirectories(ParentPath(*this / relative));
    std::ofstream(*this / relative, std::ios::binary) << content;
}

CommandResult Shell(const std::string& command) {
    // The leading `exec` redirects the shell itself, so in "a; b" both commands' errors reach the
    // pipe.
    FILE* pipe = popen(("exec 2>&1; " + command).c_str(), "re");
    if (!pipe) throw SystemError("cannot run " + command);
    std::string output;
    char buffer[4096];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = pclose(pipe);
    // `exit 3` gives 3; a shell ended by a signal gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string BuiltFile(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
}

}  // namespace corvane
