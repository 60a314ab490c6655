#pragma once

#include <gmock/gmock.h>

#include "app/game.h"
#include "script/lua_refs.h"
#include "support/system.h"

namespace corvane {

/// A headless game with an empty package, an empty data folder and a Lua environment, but no scene yet.
/// A test fails if it logs an error that it does not take.
///
/// Its scripts have some more globals:
///
///     eq(actual, expected)                 equal; tables by content
///     near(actual, expected, [tolerance])  numbers, vectors or colours
///     fails(text, function, ...)           the call raises an error that contains the text
///     recorder()                           a list, and a function that appends its arguments as one line
///     instance(type_name)                  an instance that scripts can make, or nil: a component on a new
///                                          object with a rect transform, or a value made without arguments
///                                          or with a size (4, 4), as textures take
class HostTest : public testing::Test {
protected:
    void SetUp() override { StartGame(); }
    void TearDown() override;

    /// Ends the game and starts another with `options`, on the same folders unless those say otherwise.
    void StartGame();

    // These create the folders on the way.
    void WritePackage(const std::string& path, std::string_view content) { package.Write(path, content); }
    void WriteData(const std::string& path, std::string_view content) { data.Write(path, content); }

    /// Replaces the scene with the objects of a JSON array.
    void LoadScene(const std::string& objects);

    /// Runs Lua code. An error fails the test at the calling line.
    Value Run(const std::string& code, const char* file = __builtin_FILE(), int line = __builtin_LINE());

    /// The value of a Lua expression.
    template <class T>
    T Eval(const std::string& expression) {
        return FromValue<T>(Run("return " + expression), "the test");
    }

    /// Runs frames of 1/60 s.
    void Frames(int count = 1);
    /// Runs frames until the Lua expression holds, for work on other threads. Fails after a generous time.
    void RunUntil(const std::string& condition, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE());

    /// The lines logged since the last call, each with its level: "[error] ...".
    std::vector<std::string> TakeLog();

    /// The info lines that the last start of the game logged, which `TakeLog` does not give.
    std::vector<std::string> startLog;
    TemporaryFolder package;
    TemporaryFolder data;
    Options options{
        .launcherArguments = {"corvane"}, .package = package.path(), .data = data.path(), .headless = true};
    std::optional<Game> game;
};

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

}  // namespace corvane
