/*
 * Tests the two stores that scripts use to keep values: the preferences, saved as JSON in the data
 * folder, and UserDefault documents, saved as XML at a path the script picks. Values are set from
 * Lua, saved, and then checked in two ways, by the exact bytes on disk and by reading them back
 * through a new store or a restarted game. The XML tests also run xmllint, so that the reader and
 * writer are measured against an independent parser. TakeLog hands over the messages logged so
 * far, so each check of the log covers what happened since the one before.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "base/files.h"
#include "base/text.h"
#include "services/user_default.h"
#include "support/host_test.h"

namespace corvane {
namespace {

// Gives the scripts short global names for the stores. In C++ `data` is the fixture's data folder,
// while in Lua `data` is the same place as a string.
class StoresTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Names();
    }

    // The names are globals of the running game's Lua state, so a test that calls StartGame again
    // must call this again before it uses them.
    void Names() {
        Run("UserDefault, Prefs, data = Host.UserDefault, Host.PlayerPrefsExt, "
            "Host.Application.persistentDataPath");
    }
};

// The float infinity is included because JSON has no number for it. Reading "name", a string, as a
// float gives the default, just as a missing key does.
TEST_F(StoresTest, PreferencesOutliveTheGameAndSaveOnQuit) {
    Run(R"(
        Prefs.SetIntExt("coins", 42)
        Prefs.SetFloatExt("volume", 0.25)
        Prefs.SetStringExt("name", "鱼")
        Prefs.SetFloatExt("far", math.huge)
        eq({Prefs.GetIntExt("coins"), Prefs.GetFloatExt("volume"), Prefs.GetStringExt("name")}, {42, 0.25, "鱼"})
        eq({Prefs.GetIntExt("missing"), Prefs.GetIntExt("missing", 7), Prefs.GetStringExt("missing"),
            Prefs.GetFloatExt("name", 1.5)}, {0, 7, "", 1.5})
        Prefs.SetIntExt("gone", 1)
        Prefs.DeleteKeyExt("gone")
        eq({Prefs.HasKeyExt("coins"), Prefs.HasKeyExt("gone")}, {true, false})
    )");
    // Nothing has called SaveExt yet, so the values can only come back if ending the first game
    // wrote them.
    StartGame();
    Names();
    Run(R"(
        eq({Prefs.GetIntExt("coins"), Prefs.GetFloatExt("volume"), Prefs.GetStringExt("name"), Prefs.GetFloatExt("far")},
           {42, 0.25, "鱼", math.huge})
        Prefs.DeleteAllExt()
        Prefs.SaveExt()
    )");
    EXPECT_EQ(ReadFile(data / "preferences.json"), "{}");
}

// The call fails softly: the script gets nil instead of an error, and the log tells which method
// was looked for.
TEST_F(StoresTest, WithoutJavaThereIsNoListOfKeys) {
    Run(R"(eq(Prefs.GetAllKeys(), nil))");
    EXPECT_THAT(TakeLog(),
                ElementsAre("[info] CallStaticMethod(className:com.quelt.base.util.AppUtil, "
                            "methodName:getAllPlayerPrefsKeys, methodSignature:()Ljava/lang/String;)",
                            "[info] CallStaticMethod Error:ErrorClassNotFound"));
}

TEST_F(StoresTest, WithJavaTheListIsJavas) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the JVM handles its own faults, which the sanitizers take for the program's";
#endif
    // The class path is read when a game starts, so it is set before StartGame. The log is emptied
    // afterwards to keep startup messages out of the check below.
    options.javaClassPath = BuiltFile("corvane.jar");
    StartGame();
    TakeLog();
    // The desktop's Java side keeps no preferences of its own, and says so with null.
    Run(R"(eq(Host.PlayerPrefsExt.GetAllKeys(), nil))");
    // Exactly one message is expected. A second one, such as the ErrorClassNotFound of the test
    // above, would mean that the Java class was not reached.
    EXPECT_THAT(TakeLog(),
                ElementsAre(StartsWith("[info] CallStaticMethod(className:com.quelt.base.util.AppUtil")));
}

// The damaged file is renamed and the game goes on with no preferences, so its content is not lost
// to the next save.
TEST_F(StoresTest, UnreadablePreferencesAreKeptAside) {
    WriteData("preferences.json", "{broken");
    StartGame();
    Names();
    Run(R"(eq(Prefs.HasKeyExt("x"), false))");
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[warning] The preferences in")));
    EXPECT_EQ(ReadFile(data / "preferences.json.unreadable"), "{broken");
}

// A relative path is taken from the data folder. The folder "settings" is made before Save, which
// does not create folders itself. "1st" becomes "_1st", since an XML name cannot begin with a
// digit, and both spellings find the value.
TEST_F(StoresTest, UserDefaultWritesItsDocumentAndReadsItBack) {
    Run(R"(
        local store = UserDefault.CreateFromFilePath("settings/user.xml")
        eq(store.path, data .. "/settings/user.xml")
        store:SetStringForKey("1st", "a")
        store:SetBoolForKey("music", true)
        store:SetIntegerForKey("level", -12)
        store:SetFloatForKey("third", 1 / 3)
        store:SetDoubleForKey("tenth", 0.1)
        store:SetDoubleForKey("huge", 123456789)
        store:SetStringForKey("empty", "")
        store:SetStringForKey("text", " <&> 魚\t")
        store:SetStringForKey("text", "line\nbreak & <tag>")
        eq(store:GetStringForKey("_1st"), "a")
        eq(store:GetStringForKey("empty", "default"), "")
        Host.FileUtil.CreateDirectory(data .. "/settings")
        store:Save()
    )");
    // Numbers are written with seven significant digits, doubles too, so 123456789 is stored as
    // 1.234568E+08. Setting "text" twice leaves one element with the last value.
    EXPECT_EQ(ReadFile(data / "settings/user.xml"),
              "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
              "<userDefaultRoot>\n"
              "  <_1st>a</_1st>\n"
              "  <music>true</music>\n"
              "  <level>-12</level>\n"
              "  <third>0.3333333</third>\n"
              "  <tenth>0.1</tenth>\n"
              "  <huge>1.234568E+08</huge>\n"
              "  <empty></empty>\n"
              "  <text>line\nbreak &amp; &lt;tag&gt;</text>\n"
              "</userDefaultRoot>\n");
    // A value that was set empty comes back differently after loading: its key still exists, but
    // the getters return their defaults and GetAllKeyValues leaves it out. Before the save, the
    // same getter returned the empty string. The double read from "third" is the rounded text
    // 0.3333333, not 1 / 3.
    Run(R"(
        local store = UserDefault.CreateFromFilePath(data .. "/settings/user.xml")
        eq({store:GetStringForKey("1st"), store:GetBoolForKey("music"), store:GetIntegerForKey("level"),
            store:GetDoubleForKey("tenth"), store:GetStringForKey("text")},
           {"a", true, -12, 0.1, "line\nbreak & <tag>"})
        near(store:GetFloatForKey("third"), 1 / 3, 1e-7)
        near(store:GetDoubleForKey("third"), 0.3333333, 1e-12)
        eq({store:HasKey("empty"), store:GetStringForKey("empty", "default"), store:GetIntegerForKey("empty", 5)},
           {true, "default", 5})
        eq(store:GetAllKeyValues(),
           '{"_1st":"a","music":"true","level":"-12","third":"0.3333333","tenth":"0.1","huge":"1.234568E+08","text":"line\\nbreak & <tag>"}')
        store:DeleteKey("music")
        eq({store:HasKey("music"), store:GetBoolForKey("music", true)}, {false, true})
        store:DeleteAllKeys()
        eq(store:GetAllKeyValues(), "{}")
    )");
}

// The parent folder is missing, so Save raises an error. The value must stay in memory, so that
// the script can go on or try again.
TEST_F(StoresTest, AFailedSaveIsAnErrorAndKeepsTheValues) {
    Run(R"(
        local store = UserDefault.CreateFromFilePath(data .. "/no/such/folder/user.xml")
        store:SetIntegerForKey("kept", 3)
        fails("cannot write", store.Save, store)
        eq(store:GetIntegerForKey("kept"), 3)
    )");
}

// A default stands in for a missing key, not for a text that does not parse: the integer of "word"
// is 0 while that of "missing" is 5. "True" is not the lower-case "true" and reads as false.
// Spaces around a number, a plus sign, grouping commas and exponents are accepted. A store made
// from content has no path, and saving it raises no error.
TEST_F(StoresTest, ValueTextsParseAsTheirTypes) {
    Run(R"(
        local store = UserDefault.CreateFromContent([[<userDefaultRoot>
            <word>True</word> <n> +7 </n> <grouped>1,234.5</grouped> <exp>2.5e3</exp> <space> </space>
        </userDefaultRoot>]])
        eq({store:GetBoolForKey("word", true), store:GetIntegerForKey("word", 5), store:GetIntegerForKey("missing", 5)},
           {false, 0, 5})
        eq({store:GetIntegerForKey("n"), store:GetFloatForKey("grouped"), store:GetDoubleForKey("exp")}, {7, 1234.5, 2500})
        eq(store:GetStringForKey("space"), " ")
        store:Save()
        eq(store.path, nil)
    )");
}

TEST_F(StoresTest, DamagedOrForeignFilesGiveAnEmptyStoreThatSaveReplaces) {
    // The empty entry writes no file and stands for a missing one, so it has to come first: each
    // round ends by saving user.xml.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"not xml at all <", "[error] parse xml error:"},
        {"<other><a>1</a></other>", "[info] failed to get root 'userDefaultRoot'"},
    };
    for (const auto& [content, logged] : cases) {
        SCOPED_TRACE(content);
        if (*content) WriteData("user.xml", content);
        Run(R"(
            local store = UserDefault.CreateFromFilePath(data .. "/user.xml")
            eq(store:GetAllKeyValues(), "{}")
            store:Save()
        )");
        if (*logged) {
            EXPECT_THAT(TakeLog(), ElementsAre(StartsWith(logged)));
        } else {
            EXPECT_THAT(TakeLog(), IsEmpty());
        }
        EXPECT_EQ(ReadFile(data / "user.xml"), "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<userDefaultRoot />\n");
    }
    // With a repeated element the first one answers a lookup, but listing all values fails, as a
    // JSON object cannot give both under one key. A foreign root yields nil here, whereas a file
    // path yields an empty store.
    Run(R"(
        eq(UserDefault.CreateFromContent("<other/>"), nil)
        eq(UserDefault.CreateFromContent("<userDefaultRoot><a>1</a><a>2</a></userDefaultRoot>"):GetStringForKey("a"), "1")
        fails("appears twice", function()
            UserDefault.CreateFromContent("<userDefaultRoot><a>1</a><a>2</a></userDefaultRoot>"):GetAllKeyValues()
        end)
    )");
    EXPECT_THAT(TakeLog(), ElementsAre("[info] failed to get root 'userDefaultRoot'"));
}

/// A file that xmllint takes for well-formed XML.
bool WellFormed(const std::string& path) {
    const CommandResult result = Shell("xmllint --noout '" + path + "'");
    // Even a warning from xmllint counts as a failure, though its exit code may still be 0.
    EXPECT_THAT(result.output, IsEmpty()) << path;
    return result.exitCode == 0;
}

// Nested(2, "x") gives "<n><n>x</n></n>". The elements alone add `depth` levels below whatever
// surrounds them.
std::string Nested(size_t depth, const std::string& inner = "") {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<n>";
    text += inner;
    for (size_t i = 0; i < depth; ++i) text += "</n>";
    return text;
}

/// `text` in UTF-16 with a byte-order mark.
std::string Utf16(bool little, std::string_view text) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : ToUtf16(text)) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        // The braces build a string of exactly two characters. The high byte of an ASCII character
        // is zero and would end a C string: "<" is 3C 00 in little-endian order and 00 3C in
        // big-endian.
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST_F(StoresTest, WhatIsNotWellFormedIsAParseErrorAndSaveWritesWellFormedXml) {
    const std::string root = "<userDefaultRoot>";
    const std::string end = "</userDefaultRoot>";
    // Each entry breaks a rule of its own, among them a second root, a repeated attribute, bytes
    // that are not UTF-8, and a declared encoding that the bytes do not have. The 200,000 levels
    // exceed xmllint's own depth limit as well. The last entry holds half of a surrogate pair, and
    // its length is given because its first byte is zero.
    const std::string cases[] = {
        root + end + "<x/>",
        "<userDefaultRoot a='1' a='2'/>",
        root + "<k>bell\x01</k>" + end,
        root + "<k>&#1;</k>" + end,
        root + "<k>&#x0;</k>" + end,
        root + "<k>caf\xE9</k>" + end,
        root + "<k>\xED\xA0\x80</k>" + end,
        root + "<1k>v</1k>" + end,
        root + "<k>fish & chips</k>" + end,
        root + "<k>&nbsp;</k>" + end,
        root + "<k>]]></k>" + end,
        root + "<k a='<'/>" + end,
        root + "<k a='1'b='2'/>" + end,
        root + "<!-- a -- b -->" + end,
        root + "text" + end + "tail",
        " <?xml version='1.0'?>" + root + end,
        root + "<k>v</K>" + end,
        root + Nested(200'000) + end,
        "<?xml version='1.0' encoding='UTF-16'?>" + root + end,
        Utf16(true, "<userDefaultRoot>") + std::string("\x00\xD8", 2) + Utf16(true, "</userDefaultRoot>"),
    };
    for (const std::string& content : cases) {
        // The trace is cut to 80 characters, since the deeply nested entry is about 1.4 million
        // bytes long.
        SCOPED_TRACE(content.substr(0, 80));
        WriteData("user.xml", content);
        // Confirms the premise with another parser; otherwise a case could be well-formed and the
        // test would demand the wrong result.
        EXPECT_NE(Shell("xmllint --noout " + data / "user.xml").exitCode, 0) << "xmllint takes it";
        Run(R"(
            local store = UserDefault.CreateFromFilePath(data .. "/user.xml")
            eq(store:GetAllKeyValues(), "{}")
            store:SetStringForKey("after", "it")
            store:Save())");
        EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[error] parse xml error:")));
        EXPECT_TRUE(WellFormed(data / "user.xml"));
        // The content goes in directly from C++, so that control characters and stray bytes need
        // no quoting in a Lua script. Unlike the file path, this gives no store at all.
        EXPECT_FALSE(UserDefault::CreateFromContent(content));
        EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[error] parse xml error:")));
    }

    // Nesting beyond the bound is refused even where XML allows it.
    WriteData("user.xml", root + Nested(32) + end);
    // The root is level 1, so the 32nd <n> is level 33. It starts after the root tag's 17
    // characters and 31 tags of three, at 17 + 93 + 1 = column 111.
    Run(R"(eq(UserDefault.CreateFromFilePath(data .. "/user.xml"):GetAllKeyValues(), "{}"))");
    EXPECT_THAT(TakeLog(),
                ElementsAre("[error] parse xml error:elements nested deeper than 32 levels, line 1, "
                            "column 111"));
}

TEST_F(StoresTest, WellFormedFilesAreKeptWhateverTheyHold) {
    // The nesting reaches the bound exactly: the root, <deep> and 30 inner elements make 32
    // levels. The bracket inside the comment of the DOCTYPE must not be taken for the end of its
    // subset.
    const std::string content =
        "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone='yes'?>\n"
        "<!-- settings --><?editor keep?>\n"
        "<!DOCTYPE userDefaultRoot [<!ELEMENT userDefaultRoot ANY> <!-- ']' -->]>\n"
        "<userDefaultRoot version=\"2\">\n"
        "  <fish>&#x9B5A; &amp; &lt;chips&gt;</fish>\n"
        "  <code><![CDATA[a < b && c]]></code>\n"
        "  <deep>" +
        Nested(30, "bottom") +
        "</deep>\n"
        "</userDefaultRoot>\n<!-- after -->\n";
    WriteData("user.xml", content);
    ASSERT_TRUE(WellFormed(data / "user.xml"));
    Run(R"(
        local store = UserDefault.CreateFromFilePath(data .. "/user.xml")
        eq({store:GetStringForKey("fish"), store:GetStringForKey("code")}, {"魚 & <chips>", "a < b && c"})
        store:SetStringForKey("new", "one")
        store:Save())");
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_TRUE(WellFormed(data / "user.xml"));
    const std::string saved = ReadFile(data / "user.xml");
    // An element that holds only text stays on one line; indentation inside it would change its
    // value.
    EXPECT_THAT(saved, HasSubstr("<n>bottom</n>"));
    EXPECT_THAT(saved, HasSubstr("<new>one</new>"));
    // The indentation of the deepest elements is what the file grows by.
    EXPECT_LT(saved.size(), 20 * content.size());
    Run(R"(
        local store = UserDefault.CreateFromFilePath(data .. "/user.xml")
        eq({store:GetStringForKey("fish"), store:GetStringForKey("new")}, {"魚 & <chips>", "one"}))");
}

TEST_F(StoresTest, FilesInUtf16AreReadAndSavedInUtf8) {
    for (const bool little : {true, false}) {
        // The second fish, U+1F41F, lies beyond 16 bits and becomes the pair D83D DC1F, so the
        // reader has to join two units into one character in both byte orders.
        WriteData("user.xml", Utf16(little,
                                    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                    "<userDefaultRoot><fish>\u9B5A \U0001F41F</fish></userDefaultRoot>"));
        ASSERT_TRUE(WellFormed(data / "user.xml"));
        Run(R"(
            local store = UserDefault.CreateFromFilePath(data .. "/user.xml")
            eq(store:GetStringForKey("fish"), "魚 🐟")
            store:Save())");
        EXPECT_THAT(TakeLog(), IsEmpty());
        EXPECT_TRUE(WellFormed(data / "user.xml"));
        // The file is compared as UTF-8, so the UTF-16 declaration must not survive the save
        // either; WellFormed would reject a mismatch.
        EXPECT_THAT(ReadFile(data / "user.xml"), HasSubstr("<fish>\u9B5A \U0001F41F</fish>"));
    }
}

// An XML parser turns a raw carriage return, alone or before a line feed, into a line feed. The
// writer therefore has to escape it as &#13;, and values made of blanks alone must not be trimmed.
TEST_F(StoresTest, ValuesRoundTripExactly) {
    Run(R"(
        local store = UserDefault.CreateFromFilePath(data .. "/user.xml")
        values = {"a\rb", "c\r\nd", "\r", " \t\n ", "e\n\rf"}
        for i, value in ipairs(values) do store:SetStringForKey("k" .. i, value) end
        store:Save()
        local again = UserDefault.CreateFromFilePath(data .. "/user.xml")
        for i, value in ipairs(values) do eq(again:GetStringForKey("k" .. i), value) end)");
    EXPECT_TRUE(WellFormed(data / "user.xml"));
    EXPECT_THAT(ReadFile(data / "user.xml"), HasSubstr("<k1>a&#13;b</k1>"));
}

TEST_F(StoresTest, SaveWritesThroughLinksAndLeavesNoTemporaryFiles) {
    // What a writer that was killed before its rename leaves, and what one that still runs has in hand.
    const pid_t child = fork();
    // _exit leaves at once, without running the exit handlers and flushing the buffers that the
    // child inherited from the test program.
    if (child == 0) _exit(0);
    // The child must be reaped to free its process number, because a zombie still answers the
    // check below. Signal 0 delivers nothing and only asks whether the process exists.
    waitpid(child, nullptr, 0);
    ASSERT_NE(kill(child, 0), 0);
    const std::string dead = std::to_string(child);
    // The parent of the test program serves as a writer that is still running.
    const std::string alive = std::to_string(getppid());
    for (const std::string& name :
         {".user.xml.new-" + dead + "-1", ".new-" + dead + "-2", ".user.xml.new-" + alive + "-3",
          ".other.xml.new-" + dead + "-4", ".user.xml.new-" + dead + "-x"}) {
        WriteData(name, "half");
    }
    // Creating the store is enough to clear leftovers; there is no Save here.
    Run(R"(UserDefault.CreateFromFilePath(data .. "/user.xml"))");
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    };
    // Removed are the two files of the dead process with a numeric ending, one of which has no
    // target name. Kept are those of a living process, of another target, and with an ending that
    // is no number.
    EXPECT_THAT(listing(), testing::UnorderedElementsAre(".other.xml.new-" + dead + "-4",
                                                         ".user.xml.new-" + alive + "-3",
                                                         ".user.xml.new-" + dead + "-x"));

    // Links, one relative and one absolute, to a file that exists and to one that does not yet.
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data / "real");
    WriteData("real/user.xml", "<userDefaultRoot><old>1</old></userDefaultRoot>");
    // The mode is set explicitly so that the check after the save can tell whether the new file
    // took it over.
    chmod((data / "real/user.xml").c_str(), 0640);
    std::filesystem::create_symlink("real/user.xml", data / "link.xml");
    // The chain has two steps: this absolute link leads to link.xml, whose relative target is
    // resolved from the folder of that link.
    std::filesystem::create_symlink(data / "link.xml", data / "chain.xml");
    std::filesystem::create_symlink("real/later.xml", data / "dangling.xml");
    Run(R"(
        local store = UserDefault.CreateFromFilePath(data .. "/chain.xml")
        eq(store:GetStringForKey("old"), "1")
        store:SetStringForKey("new", "2")
        store:Save()
        UserDefault.CreateFromFilePath(data .. "/dangling.xml"):Save())");
    // A rename onto the link's own name would replace it with a plain file, so the writer has to
    // follow the links to their end first.
    EXPECT_TRUE(std::filesystem::is_symlink(data / "chain.xml"));
    EXPECT_TRUE(std::filesystem::is_symlink(data / "link.xml"));
    EXPECT_TRUE(std::filesystem::is_symlink(data / "dangling.xml"));
    EXPECT_THAT(ReadFile(data / "real/user.xml"), HasSubstr("<new>2</new>"));
    EXPECT_EQ(std::filesystem::status(data / "real/user.xml").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    EXPECT_THAT(ReadFile(data / "real/later.xml"), HasSubstr("<userDefaultRoot />"));
    EXPECT_THAT(listing(), ElementsAre("chain.xml", "dangling.xml", "link.xml", "real"));
}

// Keys are checked when reading as well as when writing. The escapes are Lua's: "\255" is no valid
// UTF-8, and "\239\191\190" is U+FFFE, which is valid UTF-8 but no XML character. Dots, hyphens
// and digits are fine after the first character.
TEST_F(StoresTest, KeysAndValuesThatXmlCannotCarryAreRefused) {
    Run(R"(
        local store = UserDefault.CreateFromContent("<userDefaultRoot/>")
        for _, key in ipairs({"", "two words", "ns:key", "a<b", "-dash", "\255"}) do
            fails("no XML element name", store.SetStringForKey, store, key, "v")
            fails("no XML element name", store.GetStringForKey, store, key)
        end
        for _, value in ipairs({"bell\7", "nul\0", "\255\254", "\239\191\190"}) do
            fails("cannot carry", store.SetStringForKey, store, "k", value)
        end
        store:SetStringForKey("魚.ok-1", "v")
        eq(store:GetAllKeyValues(), '{"魚.ok-1":"v"}')
    )");
}

}  // namespace
}  // namespace corvane
