#include <gmock/gmock.h>
#include <sys/stat.h>

#include "os/library.h"
#include "os/window_system.h"
#include "support/system.h"

namespace corvane::os {
namespace {

constexpr const char* kName = "360GameLauncher.dll";

TEST(LibraryTest, LoadsByPathAndIsFoundByItsOwnNameOnce) {
    if (GetModuleHandle(kName)) GTEST_SKIP() << "loaded by an earlier test";
    EXPECT_EQ(LoadLibrary(kName), 0u) << "not on the loader's path";
    EXPECT_EQ(LastError(), kModuleNotFound);

    const ModuleHandle loaded = LoadLibrary(BuiltFile("peers/360GameLauncher.dll"));
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(GetModuleHandle(kName), loaded);
    EXPECT_EQ(LoadLibrary(kName), loaded);
    EXPECT_NE(GetProcAddress(loaded, "QH_Open360Game"), nullptr);

    EXPECT_EQ(GetProcAddress(loaded, "QH_Missing"), nullptr);
    EXPECT_EQ(LastError(), kProcedureNotFound);
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_FALSE(FreeLibrary(loaded)) << "more often than it was loaded";
}

// What is not a regular file is no library, and neither finding nor loading one waits on it.
TEST(LibraryTest, APathThatIsNoRegularFileIsNoLibrary) {
    const TemporaryFolder folder;
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    folder.Write("folder/file", "");
    for (const std::string& path : {folder / "pipe", folder / "folder", folder / "missing"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetModuleHandle(path), 0u);
        EXPECT_EQ(LoadLibrary(path), 0u);
        EXPECT_EQ(LastError(), kModuleNotFound);
    }
}

TEST(LibraryTest, RefusesHandlesThatItDidNotGive) {
    int somewhere = 0;
    const auto bogus = reinterpret_cast<ModuleHandle>(&somewhere);
    for (const ModuleHandle handle : {ModuleHandle(0), ModuleHandle(1), bogus}) {
        SetLastError(kNoError);
        EXPECT_EQ(GetProcAddress(handle, "main"), nullptr);
        EXPECT_EQ(LastError(), kInvalidHandle);
        EXPECT_FALSE(FreeLibrary(handle));
    }
    EXPECT_EQ(GetModuleHandle(""), 0u);
    EXPECT_EQ(GetModuleHandle("libnothing-here.so"), 0u);
}

}  // namespace
}  // namespace corvane::os
