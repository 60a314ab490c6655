#include <filesystem>

#include "base/files.h"
#include "fuzz_target.h"
#include "support/host_test.h"

namespace corvane {
namespace {

class FuzzCasesTest : public HostTest {};

// Every input that once crashed a fuzz target is handled now, and so are the simplest ones.
TEST_F(FuzzCasesTest, KeptInputsAreHandled) {
    const std::filesystem::path cases = std::filesystem::path(CORVANE_SOURCE_DIR) / "fuzz/cases";
    ASSERT_FALSE(fuzz::Targets().empty());
    for (const auto& [name, target] : fuzz::Targets()) {
        for (const char* input : {"", "{}", "PK\x03\x04"}) {
            try {
                target(input);
            } catch (const Error&) {
            }
        }
        if (!std::filesystem::is_directory(cases / name)) continue;
        for (const auto& file : std::filesystem::directory_iterator(cases / name)) {
            SCOPED_TRACE(file.path().string());
            try {
                target(ReadFile(file.path()));
            } catch (const Error&) {
            }
        }
    }
    TakeLog();
}

}  // namespace
}  // namespace corvane
