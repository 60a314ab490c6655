/*
 * Holds the page of the script API against the program that generates it and against the running
 * script host. The first test compares the generated text with the copy in the source tree. The
 * second reads the page line by line, remembers the current type and list, and has Lua functions
 * look up or access what each entry names.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "base/files.h"
#include "support/host_test.h"
#include "support/system.h"

namespace corvane {
namespace {

std::string ApiPage() {
    // Error output is discarded so that it cannot mix with the page. A failed exit code marks the
    // test as failed, but does not stop it.
    const CommandResult made = Shell(BuiltFile("corvane_api_doc") + " 2>/dev/null");
    EXPECT_EQ(made.exitCode, 0);
    return made.output;
}

// The page of the script API is made from the registry; a declaration that changes must change it too.
TEST(ApiDocTest, TheScriptApiPageIsUpToDate) {
    EXPECT_TRUE(ApiPage() == ReadFile(std::string(CORVANE_SOURCE_DIR) + "/docs/api.md"))
        << "docs/api.md is out of date: run make docs";
}

class ApiPageTest : public HostTest {};

// Every type and static that the page lists is there for scripts. Each field and property, on every type that
// scripts can make and on every static class, can be read unless the page says write-only, and assigned
// unless it says read-only.
TEST_F(ApiPageTest, ScriptsReachWhatThePageLists) {
    // These functions are global so that the later `Run` calls find them. `reach` judges by the
    // error message: a read or an assignment that fails for another reason, such as a refused nil,
    // still counts as possible.
    Run(R"lua(
        checked = 0
        function there(path)
            local ok, found = pcall(function()
                local at = Host
                for part in path:gmatch("[^.]+") do at = at[part] end
                return at
            end)
            if not ok or found == nil then error(path .. " is not there: " .. tostring(found)) end
            checked = checked + 1
        end
        function reach(typeName, field, isStatic, mode)
            local target = Host
            if isStatic then
                for part in typeName:gmatch("[^.]+") do target = target[part] end
            else
                target = instance(typeName)
                if target == nil then return end
            end
            local label = typeName .. "." .. field
            local ok, message = pcall(function() return target[field] end)
            local unknown = not ok and (message:find("has no ", 1, true) or message:find("cannot be read", 1, true))
            if (mode == "write-only") ~= (unknown and true or false) then
                error(label .. (unknown and ": " .. message or " can be read"))
            end
            ok, message = pcall(function() target[field] = nil end)
            local refused = not ok and (message:find("has no ", 1, true) or message:find("cannot be assigned", 1, true))
            if (mode == "read-only") ~= (refused and true or false) then
                error(label .. (refused and ": " .. message or " can be assigned"))
            end
            checked = checked + 1
        end)lua");
    std::istringstream page(ApiPage());
    std::string line, type;
    bool inFields = false, inStatics = false;
    while (std::getline(page, line)) {
        if (line.starts_with("### ")) {
            type = line.substr(4);
            inFields = inStatics = false;
            Run("there('" + type + "')");
        } else if (line.ends_with(":")) {
            inFields = line == "Fields and properties:";
            inStatics = line == "Statics:";
        } else if (inStatics && line.starts_with("- `")) {
            // The entry's text begins at index 3, after "- `". For "- `Foo.Bar(x)`" the dot is at
            // 6 and the parenthesis at 10, which leaves ".Bar" to append to the type from the
            // heading.
            const size_t dot = line.find('.', 3), open = line.find('(', 3);
            Run("there('" + type + line.substr(dot, open - dot) + "')");
        } else if (inFields && line.starts_with("- `")) {
            std::string name = line.substr(3, line.find('`', 3) - 3);
            const bool isStatic = name.starts_with("static ");
            if (isStatic) name = name.substr(7);
            const std::string mode = line.ends_with("(read-only)")    ? "read-only"
                                     : line.ends_with("(write-only)") ? "write-only"
                                                                      : "";
            Run("reach('" + type + "', '" + name + "', " + (isStatic ? "true" : "false") + ", '" + mode +
                "')");
        }
    }
    // Without a minimum, a page whose layout no longer matches the patterns above would pass with
    // nothing checked.
    EXPECT_GT(Eval<int>("checked"), 1000);
}

}  // namespace
}  // namespace corvane
