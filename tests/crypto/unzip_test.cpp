/*
 * Tests packing and unpacking of zip archives as scripts use them, checking the results with the
 * unzip, zip and python3 programs. Archives that those tools would not readily make, such as ones
 * with hostile names or a wrong checksum, are built byte by byte by StoredZip. Most tests pass the
 * script callback `note`, which collects progress reports in the global `events`; a test resets
 * both with recorder() when it needs a fresh list. Files are prepared and inspected from C++ in
 * the same data folder that the scripts see as `data`.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files.h"
#include "support/host_test.h"

namespace corvane {
namespace {

// Computes the zip checksum bit by bit, low bit first, without a table. Empty input gives 0,
// because the start value is inverted at the end.
uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // `-(crc & 1)` is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only when a one is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320 & -(crc & 1));
    }
    return ~crc;
}

/// An archive of stored entries, with any names at all; `badCrc` spoils the checksum of the entry it names.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries,
                      const std::string& badCrc = "") {
    std::string archive, directory;
    // Appends the low `bytes` bytes of `value`, lowest first, as zip stores its numbers:
    // 0x04034b50 in 4 bytes becomes "PK\x03\x04".
    const auto put = [](std::string& out, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> 8 * i);
    };
    for (const auto& [name, content] : entries) {
        // Flipping one bit is enough to make the stored checksum disagree with the content.
        const uint32_t crc = Crc32(content) ^ (name == badCrc ? 1 : 0);
        // The central record must point at the local header, so its position is taken before the
        // loop below appends that header.
        const size_t offset = archive.size();
        // The local header and the central record share most fields in the same order, so one pass
        // writes both; what only one of them has depends on `central`.
        for (std::string* out : {&archive, &directory}) {
            const bool central = out == &directory;
            put(*out, central ? 0x02014b50 : 0x04034b50, 4);
            // Only the central record begins with the version that made the archive; the version
            // needed to extract follows in both.
            if (central) put(*out, 20, 2);
            // Version needed, flags, method 0 for stored, then time and date in one four-byte
            // zero.
            put(*out, 20, 2), put(*out, 0, 2), put(*out, 0, 2), put(*out, 0, 4);
            // Stored content is not compressed, so the packed and unpacked sizes are equal.
            put(*out, crc, 4), put(*out, content.size(), 4), put(*out, content.size(), 4);
            put(*out, name.size(), 2), put(*out, 0, 2);
            if (central)
                put(*out, 0, 2), put(*out, 0, 2), put(*out, 0, 2), put(*out, 0, 4), put(*out, offset, 4);
            *out += name;
            if (!central) *out += content;
        }
    }
    // The end record needs the place where the directory starts, so it is read before the
    // directory is appended.
    const size_t start = archive.size();
    archive += directory;
    // The end record: signature, two disk numbers, the entry count for this disk and in total, the
    // directory's size and start, and an empty comment.
    put(archive, 0x06054b50, 4), put(archive, 0, 4), put(archive, entries.size(), 2);
    put(archive, entries.size(), 2), put(archive, directory.size(), 4), put(archive, start, 4),
        put(archive, 0, 2);
    return archive;
}

class UnzipTest : public HostTest {
protected:
    // These Lua globals last for the whole test. `read` answers nil for a file that cannot be
    // opened, which is how the tests check that a file was not created.
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            Unzip, data = Host.Unzip, Host.Application.persistentDataPath
            events, note = recorder()
            function read(path) local f = io.open(path, "rb"); if not f then return nil end
                local text = f:read("*a"); f:close(); return text end)");
    }

    // Runs in the data folder, so commands can use relative names. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    void Sh(const std::string& command) {
        const CommandResult result = Shell("cd " + data.path() + " && " + command);
        ASSERT_EQ(result.exitCode, 0) << command << "\n" << result.output;
    }
};

TEST_F(UnzipTest, PackingAFolderGoesFilesFirstAndUnzipReadsIt) {
    WriteData("res/a.txt", "alpha");
    WriteData("res/sub/b.txt", std::string(100000, 'b'));
    WriteData("res/sub/魚.txt", "fish");
    WriteData("single.bin", "x");
    for (const std::string password : {"", "s3cret"}) {
        SCOPED_TRACE(password);
        Run(R"(
            events, note = recorder()
            eq(Unzip.Zip({data .. "/res", data .. "/single.bin"}, data .. "/out.zip", ")" +
            password + R"(", note), true))");
        // Three files and two folders under res, then single.bin, then the closing "succ " make
        // seven.
        const std::vector<std::string> events = Eval<std::vector<std::string>>("events");
        ASSERT_EQ(events.size(), 7u);
        EXPECT_EQ(events[0], "zip_file_succ res/a.txt");
        // The two files of res/sub come in the file system's order, so only the pair is checked. A
        // folder reports success after everything in it.
        EXPECT_THAT(
            std::vector(events.begin() + 1, events.begin() + 3),
            testing::UnorderedElementsAre("zip_file_succ res/sub/b.txt", "zip_file_succ res/sub/魚.txt"));
        EXPECT_THAT(std::vector(events.begin() + 3, events.end()),
                    ElementsAre("zip_dir_succ " + (data / "res/sub"), "zip_dir_succ " + (data / "res"),
                                "zip_file_succ single.bin", "succ "));

        const CommandResult listing = Shell("unzip -Z1 " + (data / "out.zip"));
        // In the archive a folder's entry stands before its files, the reverse of the order in
        // which the events report them.
        EXPECT_THAT(listing.output, StartsWith("res/\nres/a.txt\nres/sub/\n"));
        EXPECT_THAT(listing.output, HasSubstr("res/sub/魚.txt\n"));
        Sh("rm -rf x && unzip -q " + (password.empty() ? "" : "-P " + password) +
           " out.zip -d x && diff -r res x/res && "
           "cmp single.bin x/single.bin");
    }
    Sh("rm -rf x");
    // One missing path fails the whole packing even though res could be packed, and no bad.zip is
    // left. A nil list and an empty target path are refused too.
    Run(R"(
        events, note = recorder()
        eq(Unzip.Zip({data .. "/res", data .. "/nothing"}, data .. "/bad.zip", nil, note), false)
        eq(events[#events], "fail ")
        eq({Unzip.Zip(nil, data .. "/bad.zip"), Unzip.Zip({}, "")}, {false, false})
        eq(read(data .. "/bad.zip"), nil)
    )");
}

// The password check byte of each entry must agree with the date in its header, however old the file is.
TEST_F(UnzipTest, PasswordArchivesOpenWhateverTheAgeOfTheFiles) {
    const struct {
        const char* name;
        // Ages of nothing, 5 hours 17 minutes, and 1097 days 7 hours make both the time and the
        // date in the headers differ.
        time_t age;
    } files[] = {
        {"fresh.txt", 0}, {"hours.txt", 5 * 3600 + 17 * 60}, {"years.txt", (3 * 365 + 2) * 86400 + 7 * 3600}};
    for (const auto& file : files) {
        WriteData(std::string("aged/") + file.name, std::string("content of ") + file.name);
        // The first value is the access time, the second the modification time.
        const timespec when[2] = {{time(nullptr) - file.age, 0}, {time(nullptr) - file.age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (data / ("aged/" + std::string(file.name))).c_str(), when, 0), 0);
    }
    Run(R"(eq(Unzip.Zip({data .. "/aged"}, data .. "/aged.zip", "pw", note), true))");
    Sh("unzip -q -P pw aged.zip -d by-unzip && diff -r aged by-unzip/aged");
    // A second reader that checks the password byte by itself: zipfile raises an error when that
    // byte does not match.
    Sh(R"(python3 -c 'import sys, zipfile
z = zipfile.ZipFile("aged.zip")
for name in ["fresh.txt", "hours.txt", "years.txt"]:
    assert z.read("aged/" + name, pwd=b"pw") == b"content of " + name.encode(), name')");
    Run(R"(
        events, note = recorder()
        eq(Unzip.UnzipFile(data .. "/aged.zip", data .. "/ours", "pw", note), true)
        eq(read(data .. "/ours/aged/years.txt"), "content of years.txt")
    )");
}

TEST_F(UnzipTest, AnEmptyListPacksAnEmptyArchiveAndOnlyAWholeArchiveReplacesAFile) {
    WriteData("empty.zip", "an old file");
    // The old file is replaced by a valid archive with no entries, and "succ " is the only event.
    Run(R"(
        eq(Unzip.Zip({}, data .. "/empty.zip", nil, note), true)
        eq(events, {"succ "})
        eq(Unzip.GetZipEntryCount(data .. "/empty.zip"), 0)
    )");
    Sh(R"(python3 -c 'import zipfile; assert zipfile.ZipFile("empty.zip").namelist() == []')");
    // Shell is called directly because unzip ends with a warning status for an empty archive,
    // which Sh would count as a failure.
    EXPECT_THAT(Shell("unzip -l " + (data / "empty.zip")).output, HasSubstr("zipfile is empty"));

    // A packing that fails part way leaves the file that stood there.
    WriteData("res/a.txt", "alpha");
    WriteData("kept.zip", "an old file");
    // res can be packed before the missing path fails, so the old content survives only if the
    // target is not written in place.
    Run(R"(
        eq(Unzip.Zip({data .. "/res", data .. "/nothing"}, data .. "/kept.zip", "pw"), false)
        eq(read(data .. "/kept.zip"), "an old file")
    )");
}

TEST_F(UnzipTest, ScriptsCanWriteAnArchiveEntryByEntry) {
    WriteData("in/a.txt", "a");
    WriteData("in/sub/b.txt", "b");
    // The target does not exist until Close. The missing file reports an error and adds no entry,
    // so three remain: top/a.txt, top/sub/ and top/sub/b.txt. Close also finishes the stream,
    // which is why a later Finish raises an error.
    Run(R"(
        local out = Host.ZipOutputStream(data .. "/parts.zip")
        out:SetLevel(9)
        out.Password = "pw"
        eq(Unzip.ZipFile(data .. "/in/a.txt", "top", out, note), true)
        eq(Unzip.ZipDirectory(data .. "/in/sub", "top", out, note), true)
        eq(Unzip.ZipFile(data .. "/in/missing.txt", "", out, note), false)
        eq(read(data .. "/parts.zip"), nil)
        out:Close()
        eq({out.IsFinished, Unzip.GetZipEntryCount(data .. "/parts.zip")}, {true, 3})
        fails("already finished", out.Finish, out)
        eq({events[1], events[2], events[3]}, {"zip_file_succ top/a.txt", "zip_file_succ top/sub/b.txt",
                                               "zip_dir_succ " .. data .. "/in/sub"})
        assert(events[4]:match("^zip_file_error Error: cannot open"), events[4])
    )");
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[error] [Zip.ZipFile]: Error: cannot open")));
    EXPECT_EQ(Shell("unzip -Z1 " + (data / "parts.zip")).output, "top/a.txt\ntop/sub/\ntop/sub/b.txt\n");
    Sh("unzip -q -P pw parts.zip -d x && cmp in/sub/b.txt x/top/sub/b.txt");
}

TEST_F(UnzipTest, UnpacksWhatZipPacksWithAndWithoutPassword) {
    WriteData("src/d/x", "0123456789");
    // With the ten bytes of x this makes 300010 bytes, and the folders d and 名前 count as entries
    // beside the two files, hence "4 4 300010 300010" below.
    WriteData("src/d/名前/深い.txt", std::string(300000, 'z'));
    for (const std::string password : {"", "pässwörd"}) {
        SCOPED_TRACE(password);
        // zip adds to an archive that exists, so the one from the round before must go first.
        // Running it inside src makes the names start with d/.
        Sh("rm -rf in.zip out && cd src && zip -qr " + (password.empty() ? "" : "-P '" + password + "' ") +
           "../in.zip d");
        Run(R"(
            events, note = recorder()
            eq(Unzip.UnzipFile(data .. "/in.zip", data .. "/out", ")" +
            password + R"(", note), true)
            eq(events[#events], "succ   4 4 300010 300010")
            eq(Unzip.GetZipEntryCount(data .. "/in.zip"), 4)
        )");
        Sh("diff -r src/d out/d");
    }
    Sh("rm -rf out");
    // in.zip is now the one from the last round, with a password. Bytes and streams are read as
    // the archive's content, while a Lua string is not.
    Run(R"(
        eq(Unzip.UnzipFile(read(data .. "/in.zip"), data .. "/out"), false)
        local bytes = Host.Bytes(read(data .. "/in.zip"))
        eq(Unzip.UnzipFile(bytes, data .. "/out", "pässwörd"), true)
        local stream = Host.ReadStream.OpenFile(data .. "/in.zip")
        eq(Unzip.UnzipFile(stream, data .. "/again", "pässwörd"), true)
        eq(read(data .. "/again/d/x"), "0123456789")
    )");
    // A text is a path, not the archive.
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[error] [Zip.UnzipFile]: Error: a path cannot hold")));
}

TEST_F(UnzipTest, ReportsEachEntryWithItsCounts) {
    // The nameless entry reports nothing but keeps its number, so d/x is the third of 3. Its 7
    // bytes count in the total of 17 and not in the 10 bytes done.
    WriteData("counts.zip", StoredZip({{"d/", ""}, {"", "skipped"}, {"d/x", "0123456789"}}));
    Run(R"(
        eq(Unzip.UnzipFile(data .. "/counts.zip", data .. "/out", nil, note), true)
        eq(events, {"unzip_file_succ d/ directory 1 3 0 17", "unzip_file_succ d/x file 3 3 10 17", "succ   3 3 10 17"})
    )");
}

TEST_F(UnzipTest, NoEntryLandsOutsideTheTargetOrThroughALink) {
    const std::string outside = data / "outside";
    CreateDirectories(outside);
    CreateDirectories(data / "out");
    // The link leads out of the target before anything is unpacked, which the name "link/x" tries
    // to use.
    ASSERT_EQ(symlink(outside.c_str(), (data / "out/link").c_str()), 0);
    for (const std::string name : {"../x", "/x", "..\\x", "a/../../x", "C:/x", "link/x"}) {
        SCOPED_TRACE(name);
        WriteData("evil.zip", StoredZip({{"first", "1"}, {name, "evil"}, {"last", "3"}}));
        // The entry before the bad name is unpacked, the bad one is reported, and the unpacking
        // stops there, so `last` never appears. Removing `first` at the end keeps the next round
        // from finding this round's file.
        Run(R"(
            events, note = recorder()
            eq(Unzip.UnzipFile(data .. "/evil.zip", data .. "/out", nil, note), false)
            eq(#events, 2)
            eq(events[2]:match("^unzip_file_error Error: [^\n]+"), events[2]:match("^[^\n]+"))
            eq({read(data .. "/out/first"), read(data .. "/out/last"), read(data .. "/x")}, {"1", nil, nil})
            os.remove(data .. "/out/first")
        )");
        EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("[error] [Zip.UnzipFile]: Error: ")));
        EXPECT_EQ(Shell("ls -A " + outside).output, "");
    }
    // An entry in a link's place replaces the link, not what it leads to.
    WriteData("link.zip", StoredZip({{"link", "file"}}));
    Run(R"(eq({Unzip.UnzipFile(data .. "/link.zip", data .. "/out"), read(data .. "/out/link")}, {true, "file"}))");
    EXPECT_EQ(Shell("ls -A " + outside).output, "");
    EXPECT_TRUE(IsRegularFile(data / "out/link"));
    // The target itself may be a link.
    ASSERT_EQ(symlink(outside.c_str(), (data / "linked").c_str()), 0);
    // Only links met below the target are refused; here the entry lands in the folder that
    // `linked` names.
    Run(R"(eq({Unzip.UnzipFile(data .. "/link.zip", data .. "/linked"), read(data .. "/outside/link")}, {true, "file"}))");
    // A name that only looks odd stays inside.
    WriteData("odd.zip", StoredZip({{"a/./b/../c", "fine"}}));
    // Dots are resolved first: a/./b/../c becomes a/c, which never leaves the target.
    Run(R"(eq({Unzip.UnzipFile(data .. "/odd.zip", data .. "/out"), read(data .. "/out/a/c")}, {true, "fine"}))");
}

TEST_F(UnzipTest, AFailedEntryLeavesTheOldFile) {
    WriteData("out/kept.txt", "old content");
    WriteData("bad.zip", StoredZip({{"kept.txt", "new content"}}, "kept.txt"));
    Sh("mkdir -p src && echo new > src/kept.txt && cd src && zip -q -P right ../locked.zip kept.txt");
    // The three calls fail by a wrong checksum, a wrong password and no password at all; each must
    // leave the old content and report only errors.
    Run(R"(
        eq(Unzip.UnzipFile(data .. "/bad.zip", data .. "/out", nil, note), false)
        eq(Unzip.UnzipFile(data .. "/locked.zip", data .. "/out", "wrong", note), false)
        eq(Unzip.UnzipFile(data .. "/locked.zip", data .. "/out", nil, note), false)
        eq(read(data .. "/out/kept.txt"), "old content")
        for _, event in ipairs(events) do eq(event:match("^unzip_file_error"), "unzip_file_error") end
    )");
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(log.size(), 3u);
    // `ls -A` also shows hidden names, so this proves that no temporary file stays behind after
    // the failures.
    EXPECT_EQ(Shell("ls -A " + (data / "out")).output, "kept.txt\n");
}

// Through a link, an archive replaces the file that the link names. What an unpacking that was killed left
// beside its files goes with the next unpacking there; files being written by a live process stay.
TEST_F(UnzipTest, ArchivesWriteThroughLinksAndUnpackingsClearWhatDeadOnesLeft) {
    WriteData("res/a.txt", "alpha");
    WriteData("kept/target.zip", "an old file");
    Sh("ln -s kept/target.zip link.zip");
    Run(R"(eq(Unzip.Zip({data .. "/res"}, data .. "/link.zip"), true))");
    // The link is still a link, and the next check finds the archive behind it.
    EXPECT_EQ(Shell("test -L " + (data / "link.zip")).exitCode, 0) << "the link was replaced";
    Sh(R"(python3 -c 'import zipfile; assert zipfile.ZipFile("kept/target.zip").namelist() == ["res/", "res/a.txt"]')");

    // A pipe in a packed folder is no file to read: it reports its failure and the folder goes on. What a
    // packing that was killed left beside the archive goes.
    Sh("mkfifo res/pipe");
    // Temporary names carry the target's name, a process number and a counter, with or without a
    // further ending; both forms must be cleared.
    WriteData(".piped.zip.new-4194304-2.AbC123", "left over");
    WriteData(".piped.zip.new-4194304-3", "left over");
    Run(R"(eq(Unzip.Zip({data .. "/res"}, data .. "/piped.zip", nil, note), true))");
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("[Zip.ZipFile]")));
    // Four events: the pipe's error, a.txt, the folder and the closing success. The pipe adds no
    // entry, so the archive holds only res/ and res/a.txt.
    Run(R"(
        -- The folder lists its files in the file system's order.
        local first, second = events[1], events[2]
        if first:match("^zip_file_succ") then first, second = second, first end
        eq({#events, first:match("^zip_file_error"), second, events[4]},
           {4, "zip_file_error", "zip_file_succ res/a.txt", "succ "})
        eq(Unzip.GetZipEntryCount(data .. "/piped.zip"), 2))");
    Sh("rm res/pipe");
    EXPECT_EQ(Shell("ls -A " + data.path() + " | grep piped").output, "piped.zip\n");

    // A process number that no process has: the largest, which the system never hands out.
    const std::string dead = "4194304";
    // The first two belong to a dead process and go. The third names process 1, which is alive on
    // a running system, so it stays.
    for (const std::string& name :
         std::vector<std::string>{".a.txt.new-" + dead + "-1", ".unzip-" + dead + "-7.part", ".x.new-1-1"}) {
        WriteData("out/res/" + name, "left over");
    }
    // This process is alive, so its file must stay; the next name ends in a letter instead of a
    // counter and is therefore no leftover.
    WriteData("out/res/.b.txt.new-" + std::to_string(getpid()) + "-3", "being written");
    WriteData("out/res/.c.new-" + dead + "-x", "no temporary name");
    Run(R"(eq(Unzip.UnzipFile(data .. "/kept/target.zip", data .. "/out"), true))");
    EXPECT_EQ(Shell("ls -A " + (data / "out/res")).output,
              ".b.txt.new-" + std::to_string(getpid()) + "-3\n.c.new-" + dead + "-x\n.x.new-1-1\na.txt\n");
}

TEST_F(UnzipTest, RefusesBadArgumentsAndBadArchives) {
    WriteData("not.zip", "just text");
    // An empty target gives a plain "fail" for an archive path but "param error" for bytes. A
    // stream that holds no archive raises an error in the script instead of returning false.
    // Counting gives 0 in both cases, but only the unreadable file is logged.
    Run(R"(
        eq({Unzip.UnzipFile(data .. "/not.zip", "", nil, note), Unzip.UnzipFile(Host.Bytes("x"), "", nil, note),
            Unzip.UnzipFile(nil, data, nil, note), Unzip.AsyncUnzipFile("", data, nil, note)}, {false, false, false, nil})
        eq(events, {"fail   0 0 0 0", "fail param error  0 0 0 0", "fail param error  0 0 0 0", "fail param error  0 0 0 0"})
        eq({Unzip.GetZipEntryCount(""), Unzip.GetZipEntryCount(data .. "/not.zip")}, {0, 0})
        fails("cannot open the archive", Unzip.UnzipFile, Host.ReadStream.OfBytes("junk"), data .. "/out")
    )");
    EXPECT_THAT(TakeLog(),
                ElementsAre(StartsWith("[error] [Zip.GetZipEntryCount]: Error: cannot open the archive")));
}

TEST_F(UnzipTest, UnpacksOnAWorkerAndReportsOnTheMainThread) {
    // Twenty files of 50000 bytes make 1000000, and the folder many/ makes the entry count 21.
    for (int i = 0; i < 20; ++i) WriteData("src/many/" + std::to_string(i), std::string(50000, 'a' + i));
    Sh("cd src && zip -qr ../many.zip many");
    // No report may arrive inside the call itself: `events` is still empty until frames run.
    Run(R"(
        thread = Unzip.AsyncUnzipFile(data .. "/many.zip", data .. "/out", nil, note)
        assert(thread.IsAlive ~= nil)
        eq(events, {})
    )");
    RunUntil("events[#events] == 'succ   21 21 1000000 1000000'");
    // One event for each of the 21 entries and the final one, with the entry numbers in rising
    // order. The `lua` delimiter is needed because the pattern contains `)"`, which would end a
    // plain raw string.
    Run(R"lua(
        eq(#events, 22)
        for i = 1, 21 do eq(tonumber(events[i]:match("unzip_file_succ %S+ %a+ (%d+)")), i) end
    )lua");
    Sh("diff -r src/many out/many");

    // Quitting while it runs neither hangs nor reports.
    Run(R"(Unzip.AsyncUnzipFile(data .. "/many.zip", data .. "/again", nil, note))");
    // Starting the game again ends the one whose unpacking is still under way.
    StartGame();
}

}  // namespace
}  // namespace corvane
