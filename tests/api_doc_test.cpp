#include <gtest/gtest.h>

#include "base/files.h"
#include "support/system.h"

namespace corvane {
namespace {

// The page of the script API is made from the registry; a declaration that changes must change it too.
TEST(ApiDocTest, TheScriptApiPageIsUpToDate) {
    const CommandResult made = Shell(BuiltFile("corvane_api_doc") + " 2>/dev/null");
    ASSERT_EQ(made.exitCode, 0);
    EXPECT_TRUE(made.output == ReadFile(std::string(CORVANE_SOURCE_DIR) + "/docs/api.md"))
        << "docs/api.md is out of date: run make docs";
}

}  // namespace
}  // namespace corvane
