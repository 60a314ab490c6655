/*
 * Checks how names become paths and bytes, with two roots holding files: the package and the data
 * folder. Most checks are Lua snippets passed to Run, whose eq and fails report back to the C++
 * test, while the package stream is also driven directly from C++. Files that share a name hold
 * different text in each root, so the content read shows which root answered. The last two tests
 * zip the package folder, point options.package at the archive and call StartGame before they read
 * from it.
 */
#include "content/file_util.h"
#include "content/package_input_stream.h"
#include "support/host_test.h"

namespace corvane {
namespace {

// Lays out the two roots for the tests below. FileUtil and data are assigned without local, which
// makes them Lua globals that later Run calls can use.
class FileUtilTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        WritePackage("assets/both.txt", "from the package");
        WriteData("assets/both.txt", "from the data folder");
        WritePackage("assets/packaged.txt", "packaged");
        WriteData("assets/external.txt", "external");
        // An empty file must read as "", which sets it apart from a missing one, which reads as
        // nil.
        WritePackage("assets/empty.txt", "");
        // Found as "Assets/X.txt" only when the lookup ignores case.
        WriteData("assets/x.txt", "lower case");
        Run("FileUtil, data = Host.FileUtil, Host.Application.persistentDataPath");
    }
};

TEST_F(FileUtilTest, PathsResolveAgainstTheTwoRoots) {
    // Only a leading "/" or a jar:file: address counts as full here; a drive letter does not.
    // ExternalFullPath leaves a full path alone and turns "" into the data folder itself, with no
    // slash added. FullPathForName answers "" for a missing name and for nil, but nil together
    // with the ignore-case flag raises an error. A folder such as "assets" is not a file, so
    // IsFileExist is false for it.
    Run(R"(
        for _, case in ipairs({{nil, false}, {"", false}, {"/a", true}, {"jar:file:/x!/a", true}, {"C:/a", false}, {"a/b", false}}) do
            eq({case[1], FileUtil.IsFullPath(case[1])}, {case[1], case[2]})
        end
        eq({FileUtil.InternalFullPath("a/b"), FileUtil.ExternalFullPath("/a/b"), FileUtil.ExternalFullPath("")},
           {"/a/b", "/a/b", data})
        eq({FileUtil.SearchExternal, FileUtil.SearchInternal, FileUtil.SearchEditor, FileUtil.InternalPath, FileUtil.EditorPath},
           {true, true, false, "/", nil})
        fails("EditorPath is not set", FileUtil.EditorFullPath, "a")
        eq(FileUtil.EditorFullPath("/a"), "/a")

        eq(FileUtil.FullPathForName("assets/both.txt"), data .. "/assets/both.txt")
        eq(FileUtil.FullPathForName("assets/packaged.txt"), "/assets/packaged.txt")
        eq(FileUtil.FullPathForName("Assets/X.txt", true), data .. "/assets/x.txt")
        eq({FileUtil.FullPathForName("assets/none.txt"), FileUtil.FullPathForName(nil)}, {"", ""})
        fails("nil", FileUtil.FullPathForName, nil, true)

        eq({FileUtil.IsFileExist("assets/packaged.txt"), FileUtil.IsFileExist("assets"), FileUtil.IsFileExist(nil)},
           {true, false, false})
        eq({FileUtil.IsFileExistInternal("assets/packaged.txt"), FileUtil.IsFileExistExternal("assets/packaged.txt")},
           {true, false})
        eq(FileUtil.IsFilePathExist(data .. "/assets/external.txt"), true)
        fails("has no static member", function() return FileUtil.IsFullPathExistInternalAndroid end)
        )");
}

// Lower-casing covers every letter, one character for one, and leaves bytes that are not UTF-8 alone.
TEST_F(FileUtilTest, IgnoringCaseLowerCasesEveryLetter) {
    WriteData("assets/äöü ßω жё ｆｕｌｌ ⰰ ꟁ 𞤢 k.txt", "data");
    // İ becomes a plain i: one character for one, where the full Unicode mapping would add a
    // combining dot. 𐐨 lies beyond the 16-bit range, so it takes four bytes in UTF-8.
    WritePackage("assets/i ǆ ⓐ ꙁ 𐐨.txt", "package");
    // The byte ff never occurs in UTF-8, and c3 needs a continuation byte where "(" follows.
    WriteData("assets/\xff\xc3(.txt", "bytes");
    // The raw string hands the \x escapes on to Lua, which turns them into the same bytes as in
    // the file name above. The last check repeats the first name without the flag and finds
    // nothing.
    Run(R"(
        local cases = {
            {"Assets/ÄÖÜ ẞΩ ЖЁ ＦＵＬＬ Ⰰ Ꟁ 𞤀 K.txt", data .. "/assets/äöü ßω жё ｆｕｌｌ ⰰ ꟁ 𞤢 k.txt"},
            {"ASSETS/İ ǅ Ⓐ Ꙁ 𐐀.TXT", "/assets/i ǆ ⓐ ꙁ 𐐨.txt"},
            {"Assets/\xff\xc3(.TXT", data .. "/assets/\xff\xc3(.txt"},
        }
        for _, case in ipairs(cases) do eq(FileUtil.FullPathForName(case[1], true), case[2]) end
        eq(FileUtil.FullPathForName("Assets/ÄÖÜ ẞΩ ЖЁ ＦＵＬＬ Ⰰ Ꟁ 𞤀 K.txt"), ""))");
}

TEST_F(FileUtilTest, ReadersTryTheDataFolderFirst) {
    // For a missing file the byte reader gives nil and GetStringFromFile gives "", yet with both
    // roots switched off GetStringFromFile gives nil as well. The switches steer lookup by name
    // only: GetByteArrayFromFilePath still reads external.txt while SearchExternal is false. Init
    // turns SearchExternal back on, which the read of signed.txt further down relies on.
    Run(R"(
        eq(FileUtil.GetByteArrayFromFile("assets/both.txt"), "from the data folder")
        eq(FileUtil.GetByteArrayFromFile("assets/packaged.txt"), "packaged")
        eq({FileUtil.GetByteArrayFromFile("assets/empty.txt"), FileUtil.GetByteArrayFromFile("assets/none.txt")}, {"", nil})
        eq({FileUtil.GetStringFromFile("assets/none.txt"), FileUtil.GetStringFromFile("assets/external.txt")}, {"", "external"})
        eq(FileUtil.GetByteArrayFromFileExternal(data .. "/assets/external.txt"), "external")
        eq(FileUtil.GetByteArrayFromFilePath("/assets/packaged.txt"), "packaged")
        eq(FileUtil.GetStringFromFilePath("/assets/none.txt"), nil)

        Host.CryptUtil.AddCXXTSignKey("SG", "k")
        local bytes = Host.Bytes("secret")
        Host.CXXTEA.Crypt(bytes, "k")
        FileUtil.SearchExternal = false
        eq({FileUtil.IsFileExist("assets/external.txt"), FileUtil.FullPathForName("assets/external.txt"),
            FileUtil.GetByteArrayFromFile("assets/external.txt"), FileUtil.GetByteArrayFromFile("assets/both.txt")},
           {false, "", nil, "from the package"})
        eq(FileUtil.GetByteArrayFromFilePath(data .. "/assets/external.txt"), "external")
        FileUtil.SearchInternal = false
        eq({FileUtil.GetByteArrayFromFile("assets/packaged.txt"), FileUtil.GetStringFromFile("assets/packaged.txt")}, {nil, nil})
        FileUtil.Init()
        eq(FileUtil.SearchExternal, true))");
    // Crypt changes the Bytes object in place, so the function returns b afterwards. Wrapping it
    // in a function that is called at once makes it a single expression for Eval.
    WriteData("assets/signed.txt",
              "SG" + Eval<std::string>("(function() local b = Host.Bytes('secret'); Host.CXXTEA.Crypt(b, "
                                       "'k'); return tostring(b) end)()"));
    // The pair SG and k was added in the earlier Run and still holds here, so the reader drops the
    // sign and decrypts the rest.
    Run(R"(eq(FileUtil.GetStringFromFile("assets/signed.txt"), "secret"))");
}

TEST_F(FileUtilTest, ThePackageStreamSeeksAndReadsWithinTheFile) {
    WritePackage("assets/ten.bin", "0123456789");
    PackageInputStream stream("/assets/ten.bin");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream.Length(), 10);
    std::string buffer(10, '.');
    // The arguments are the buffer, the offset in it and the count: six bytes land at 4 to 9 and
    // the first four dots stay.
    EXPECT_EQ(stream.Read(buffer, 4, 6), 6u);
    EXPECT_EQ(buffer, "....012345");
    // The position is now 6 of 10, so a request for ten bytes yields the four that are left, and
    // the next one yields 0.
    EXPECT_EQ(stream.Read(buffer, 0, 10), 4u);
    EXPECT_EQ(stream.Read(buffer, 0, 10), 0u);

    struct Case {
        int64_t offset;
        SeekOrigin origin;
        int64_t expected;
    };
    // Targets outside the file are clamped to its ends: -5 becomes 0 and 20 becomes 10. One before
    // the end is 9.
    for (const Case& seek : {Case{-5, SeekOrigin::Begin, 0}, Case{20, SeekOrigin::Begin, 10},
                             Case{-1, SeekOrigin::End, 9}, Case{3, SeekOrigin::Begin, 3}}) {
        EXPECT_EQ(stream.Seek(seek.offset, seek.origin), seek.expected);
        EXPECT_EQ(stream.Position(), seek.expected);
    }
    stream.Seek(4, SeekOrigin::Begin);
    EXPECT_EQ(stream.Seek(3, SeekOrigin::Current), 7);
    EXPECT_THROW(stream.Write(buffer, 0, 1), Error);
    // Closing twice is allowed. A closed stream tests false, has position -1 and reads nothing.
    stream.close();
    stream.close();
    EXPECT_FALSE(stream);
    EXPECT_EQ(stream.Position(), -1);
    EXPECT_EQ(stream.Read(buffer, 0, 1), 0u);

    // The second name differs from the file opened above only by a doubled slash, and that is
    // enough to miss it.
    for (const char* missing : {"assets/none.bin", "//assets/ten.bin", "assets/../../etc/passwd", "../x"}) {
        PackageInputStream absent(missing);
        EXPECT_FALSE(absent) << missing;
        EXPECT_EQ(absent.Length(), -1);
        EXPECT_EQ(absent.Position(), -1);
    }
}

TEST_F(FileUtilTest, AZipPackageReadsLikeAFolder) {
    WritePackage("assets/dev/a.lua.txt", "return 'zipped'");
    const std::string zip = data / "game.zip";
    // Zipping from inside the package folder makes the entry names start with "assets/", as the
    // lookups expect.
    ASSERT_EQ(Shell("cd '" + package.path() + "' && zip -qr '" + zip + "' assets").exitCode, 0);
    options.package = zip;
    StartGame();
    // The dots of the module name stand for folders, and "Assets" finds the lower-case entry
    // assets/dev/a.lua.txt.
    Run(R"(
        eq(require("Assets.dev.a"), "zipped")
        eq(Host.FileUtil.IsFileExistInternal("assets/dev/a.lua.txt"), true))");
}

// An entry of a ZIP package that is there and cannot be read (its checksum is wrong) is no missing file: the
// read fails and says so.
TEST_F(FileUtilTest, ADamagedEntryOfAZipPackageIsAFailedRead) {
    WritePackage("assets/dev/damaged.txt", std::string(4000, 'a'));  // deflated
    const std::string zip = data / "game.zip";
    ASSERT_EQ(Shell("cd '" + package.path() + "' && zip -qr '" + zip + "' assets").exitCode, 0);
    // A checksum, in the entry's own header and in the directory, that its content does not match.
    ASSERT_EQ(Shell("python3 -c \"import sys; b = bytearray(open(sys.argv[1], 'rb').read()); "
                    "n = b'assets/dev/damaged.txt'; l = b.index(n); c = b.index(n, l + 1); s = [l - 30 + 14, c - 46 + 16]; "
                    "[b.__setitem__(i, b[i] ^ 1) for i in s]; open(sys.argv[1], 'wb').write(b)\" '" +
                    zip + "'")
                  .exitCode,
              0);
    // The name follows 30 bytes of local header and 46 of directory header, with the checksum at
    // 14 and 16, hence the offsets above. Flipping the same bit in both leaves the copies equal to
    // each other but not to the content. Had unzip accepted the archive, the checks below would
    // prove nothing.
    ASSERT_NE(Shell("unzip -tq '" + zip + "'").exitCode, 0);
    options.package = zip;
    StartGame();
    // Drops what was logged up to here, so that the exact list below holds only the lines of the
    // failed read.
    TakeLog();
    // The entry is listed, so it exists, although its content cannot be had.
    Run(R"(
        eq(Host.FileUtil.IsFileExistInternal("assets/dev/damaged.txt"), true)
        eq(Host.FileUtil.GetByteArrayFromFile("assets/dev/damaged.txt"), nil))");
    EXPECT_THAT(TakeLog(),
                ElementsAre(StartsWith("[info] read from inputstream fail "),
                            StartsWith("[info] GetByteArrayFromFile fail:/assets/dev/damaged.txt")));
}

}  // namespace
}  // namespace corvane
