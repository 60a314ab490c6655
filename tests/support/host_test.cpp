/*
 * Starts and ends the game around a test and gives the test its means to drive it: Lua chunks,
 * scenes, frames and the log. Log lines go through a redirect into one list shared by the whole
 * program, which `TakeLog` empties. Lua errors and failed waits become test failures at the
 * caller's line. What is left in the log at the end decides whether an otherwise good test fails.
 */
#include "support/host_test.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "base/log.h"
#include "content/file_util.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "host/lua_env_util.h"

namespace corvane {
namespace {

// Errors are raised at level 2, so they name the line of the test that called the helper. `same`
// compares tables member by member in both directions, so a missing key fails as well as an extra
// one; a first table whose `getmetatable` gives false is compared with == instead. `instance`
// tries a component first, then a call without arguments, then one with (4, 4).
constexpr std::string_view kAssertions = R"lua(
    local function show(value)
        if type(value) == "string" then return ("%q"):format(value) end
        if type(value) ~= "table" or getmetatable(value) == false then return tostring(value) end
        local parts = {}
        for key, member in pairs(value) do parts[#parts + 1] = tostring(key) .. "=" .. show(member) end
        return "{" .. table.concat(parts, ", ") .. "}"
    end

    local function same(a, b)
        if type(a) ~= "table" or type(b) ~= "table" or getmetatable(a) == false then return a == b end
        for key, value in pairs(a) do if not same(value, b[key]) then return false end end
        for key in pairs(b) do if a[key] == nil then return false end end
        return true
    end

    function eq(actual, expected)
        if not same(actual, expected) then error("expected " .. show(expected) .. ", got " .. show(actual), 2) end
    end

    function near(actual, expected, tolerance)
        local gap = actual - expected
        if tostring(gap):find("RGBA") then gap = Host.Vector4(gap.r, gap.g, gap.b, gap.a) end
        if not ((type(gap) == "number" and math.abs(gap) or gap.magnitude) <= (tolerance or 1e-3)) then
            error("expected about " .. show(expected) .. ", got " .. show(actual), 2)
        end
    end

    function fails(text, action, ...)
        local ok, message = pcall(action, ...)
        if ok then error("expected an error with " .. show(text), 2) end
        if not tostring(message):find(text, 1, true) then
            error("expected an error with " .. show(text) .. ", got " .. show(message), 2)
        end
    end

    function instance(name)
        local type = Host
        for part in name:gmatch("[^.]+") do type = type[part] end
        local host = Host.SceneObject("instance of " .. name)
        host:AddComponent(Host.RectTransform)
        local ok, made = pcall(host.AddComponent, host, type)
        if not ok or made == nil then ok, made = pcall(type) end
        if not ok or made == nil then ok, made = pcall(type, 4, 4) end
        if ok then return made end
    end

    function recorder()
        local lines = {}
        return lines, function(...)
            local words = {}
            for i = 1, select("#", ...) do words[i] = tostring((select(i, ...))) end
            lines[#lines + 1] = table.concat(words, " ")
        end
    end
)lua";

// Guards `logLines`, since lines may be logged on other threads than the test's.
std::mutex logMutex;
std::vector<std::string> logLines;

}  // namespace

// The redirect comes first, so that lines from the start itself are caught. The lock is taken only
// after the start, because the redirect takes the same mutex for each line and would block on it.
void HostTest::StartGame() {
    Log::Redirect([](std::string_view line) {
        const std::lock_guard lock(logMutex);
        logLines.emplace_back(line);
    });
    game.reset();
    game.emplace(options);
    FileUtil::Init();
    LuaEnvUtil::Init();
    // What the game says about its own start is kept apart, but a start that fails is the test's business.
    const std::lock_guard lock(logMutex);
    startLog.clear();
    // Lines such as "[info] ..." move to `startLog`; a warning or error stays for `TakeLog` and
    // `TearDown`.
    std::erase_if(logLines, [this](std::string& line) {
        if (!line.starts_with("[info]")) return false;
        startLog.push_back(std::move(line));
        return true;
    });
}

void HostTest::TearDown() {
    // The game ends before the log is read, so errors logged while it shuts down count too.
    game.reset();
    Log::Redirect(nullptr);
    for (const std::string& line : TakeLog()) {
        if (line.starts_with("[error]")) ADD_FAILURE() << "unexpected " << line;
    }
}

void HostTest::LoadScene(const std::string& objects) {
    WritePackage("scenes/Test.json", "{\"objects\": " + objects + "}");
    SceneManager::LoadSceneNow("Test");
}

Value HostTest::Run(const std::string& code, const char* file, int line) {
    try {
        const Ref<ScriptEnv> env = &Required(ScriptEnv::Current(), "the Lua environment");
        // The helpers load once for each environment; the global `recorder` marks that they are
        // there. A script that clears it would have them loaded again.
        if (!env->Globals().ContainsKey("recorder")) env->RunChunk(kAssertions, "=assertions");
        return env->RunChunk(code, "=test");
    } catch (const std::exception& error) {
        ADD_FAILURE_AT(file, line) << MessageAndTrace(error);
        // After an error the caller gets an empty value, and the test goes on with the failure
        // noted.
        return {};
    }
}

void HostTest::Frames(int count) {
    while (count-- > 0) FrameLoop::RunFrame(Game::kHeadlessFrameTime);
}

void HostTest::RunUntil(const std::string& condition, const char* file, int line) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The condition is checked before the first frame, so one that already holds runs none.
    // `HasFailure` ends the loop after a Lua error, and also after the timeout below, which only
    // notes a failure and does not return.
    while (!Run("return " + condition, file, line).IsTruthy() && !HasFailure()) {
        if (std::chrono::steady_clock::now() > deadline)
            ADD_FAILURE_AT(file, line) << "never true: " << condition;
        // The pause gives other threads real time to work, which frames run back to back would
        // not.
        std::this_thread::sleep_for(1ms);
        Frames();
    }
}

std::vector<std::string> HostTest::TakeLog() {
    const std::lock_guard lock(logMutex);
    return std::exchange(logLines, {});
}

}  // namespace corvane
