/*
 * Tests how the command line is split into keys with values, and how the launch parameter in it is
 * decoded to decide on host mode. The split is checked directly on word lists. The lookups work on
 * state that InitCommandLineArgsInfo fills, so those tests go through Read, which sets the
 * process's arguments and then has them read. The log is checked as closely as the results.
 */
#include "crypto/base64.h"
#include "desktop/command_line_util.h"
#include "os/process.h"
#include "support/host_test.h"

namespace corvane {
namespace {

using Arguments = CommandLineUtil::Arguments;

class CommandLineTest : public HostTest {
protected:
    /// Reads `arguments` as the process's own, with the log fresh.
    void Read(std::vector<std::string> arguments) {
        // Empties the log first, so that the next TakeLog shows only what this reading and later
        // calls log.
        TakeLog();
        os::SetCommandLine(std::move(arguments));
        CommandLineUtil::InitCommandLineArgsInfo();
    }
};

TEST_F(CommandLineTest, SplitsKeysFromTheirValues) {
    // A word with a leading dash opens a key, and so does the first word that is not empty. A lone
    // "-" after a key is a value, as in the second case. In the last case the leading "" is
    // dropped, and the repeated `p` is neither a value nor an error.
    const std::pair<std::vector<std::string>, Arguments> cases[] = {
        {{"/opt/game", "-a", "1", "2", "-b", "x"}, {{"/opt/game", {}}, {"-a", {"1", "2"}}, {"-b", {"x"}}}},
        {{"-", "-a", "-", "-5"}, {{"-", {}}, {"-a", {"-"}}, {"-5", {}}}},
        {{"-a", "", "y"}, {{"-a", {"", "y"}}}},
        {{"", "p", "p", "-a"}, {{"p", {}}, {"-a", {}}}},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(CommandLineUtil::AnalysisCommandLineArgs(arguments), expected) << arguments.size();
    }
    EXPECT_EQ(CommandLineUtil::AnalysisCommandLineArgs(std::nullopt), Arguments());
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(CommandLineTest, AKeyGivenTwiceEndsTheSplitWithAnError) {
    // The split stops at the second -a: what was read before is kept, while "2" and -b are lost.
    EXPECT_EQ(CommandLineUtil::AnalysisCommandLineArgs({{"-a", "1", "-a", "2", "-b"}}),
              Arguments({{"-a", {"1"}}}));
    const auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], StartsWith("[error] the command line has the key -a twice\n"));
}

TEST_F(CommandLineTest, ReadsValuesByKeyAndIndex) {
    // Indexes count from 0 and default to 0. An index past the end, an unknown key and no key all
    // give nullopt.
    Read({"game", "-a", "1", "2"});
    EXPECT_EQ(CommandLineUtil::GetCommandLineArg("-a", 1), "2");
    EXPECT_EQ(CommandLineUtil::GetCommandLineArg("-a"), "1");
    EXPECT_EQ(CommandLineUtil::GetCommandLineArg("-a", 5), std::nullopt);
    EXPECT_EQ(CommandLineUtil::GetCommandLineArg("-z"), std::nullopt);
    EXPECT_EQ(CommandLineUtil::GetCommandLineArg(std::nullopt), std::nullopt);
    EXPECT_EQ(CommandLineUtil::GetLaunchParamForKey("launchFrom"), std::nullopt);
    EXPECT_FALSE(CommandLineUtil::IsInHost());
    EXPECT_THAT(TakeLog(), ElementsAre("[info] launchFrom:"));
}

TEST_F(CommandLineTest, DecodesTheLaunchParameterAndFindsHostMode) {
    struct Case {
        std::string launchParam;
        bool inHost;
        std::string levels;  ///< Of the lines logged, the last being the one of "launchFrom".
    };
    const std::string host = R"({"launchFrom":"HostLauncher","room":7,"name":"hall"})";
    // "HostLauncher" and "Host" mean host mode, "FromHost" does not. JSON that is not in Base64
    // still works, with one more info line; "%%%" is neither, so it logs an error and the game
    // starts without host mode.
    const Case cases[] = {
        {EncodeBase64(host), true, "info"},
        {EncodeBase64(R"({"launchFrom":"FromHost"})"), false, "info"},
        {EncodeBase64(R"({"room":1})"), false, "info"},
        {EncodeBase64("[1, 2]"), false, "info"},
        {R"({"launchFrom":"Host"})", true, "info info"},
        {"%%%", false, "info error info"},
    };
    for (const Case& test : cases) {
        Read({"game", "-launchParam", test.launchParam});
        EXPECT_EQ(CommandLineUtil::IsInHost(), test.inHost) << test.launchParam;
        std::string levels;
        for (const std::string& line : TakeLog()) {
            // Cuts the level out of the brackets: in "[info] x" the `]` is at 5, so four
            // characters from position 1 give "info".
            levels += (levels.empty() ? "" : " ") + line.substr(1, line.find(']') - 1);
        }
        EXPECT_EQ(levels, test.levels) << test.launchParam;
        StartGame();
    }

    Read({"game", "-launchParam", EncodeBase64(host)});
    // The stored argument is the decoded JSON, no longer the Base64 text; a number in it, such as
    // 7, is read as text.
    EXPECT_EQ(CommandLineUtil::GetCommandLineArg("-launchParam"), host);
    EXPECT_EQ(CommandLineUtil::GetLaunchParamForKey("room"), "7");
    EXPECT_EQ(CommandLineUtil::GetLaunchParamForKey("name"), "hall");
    EXPECT_EQ(CommandLineUtil::GetLaunchParamForKey("missing"), std::nullopt);
    EXPECT_THAT(TakeLog(), ElementsAre("[info] launchFrom:HostLauncher"));
}

}  // namespace
}  // namespace corvane
