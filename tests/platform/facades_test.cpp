/*
 * Calls the platform facades from script and compares each result, and the log, with the empty
 * answer expected. It also follows the scene object that stands behind the store manager from one
 * scene to the next. The exported C entry is called directly from C++, to see what it logs and
 * that its errors do not reach the caller.
 */
#include "engine/scene/scene_manager.h"
#include "platform/apple_util.h"
#include "support/host_test.h"

namespace corvane {
namespace {

class FacadesTest : public HostTest {};

TEST_F(FacadesTest, AnswerEveryCallWithTheirEmptyResult) {
    // results stores the number of returned values as n, because a trailing nil cannot be seen in
    // a table: a call returning false and nil must match {n = 2, false}, one returning false alone
    // {n = 1, false}.
    Run(R"(
        local function results(...) return {n = select("#", ...), ...} end
        local f = function() end
        local cases = {
            {results(Host.AppleUtil.CallStaticMethod("A", "b", 1, "x", f)), {n = 2, false}},
            {results(Host.AppleUtil.CallStaticMethodExt("A", "b")), {n = 2, false}},
            {results(Host.AppleUtil.IsExitStaticMethod("A", "b")), {n = 1, false}},
            {results(Host.OpenHarmonyUtil.CallStaticMethod("A", "b", "()V", 5)), {n = 2, false}},
            {results(Host.OpenHarmonyUtil.IsExitStaticMethod("A", "b", "()V")), {n = 1, false}},
            {results(Host.OpenHarmonyUtil.init(f)), {n = 0}},
            {results(Host.ResManager.isRawFileExist("a.txt")), {n = 1, false}},
            {results(Host.ResManager.getRawFileContentSync("a.txt")), {n = 1}},
            {results(Host.ResManager.getRawFileLengthSync("a.txt")), {n = 1, -1}},
            {results(Host.ResManager.getRawFileListSync("/")), {n = 1}},
            {results(Host.SteamManager.GetAuthTicketForWebApi("web")), {n = 1, ""}},
            {results(Host.SteamManager.GetAuthSessionTicket()), {n = 1, ""}},
            {results(Host.SteamManager.GetSteamID(), Host.SteamManager.GetCurrentGameLanguage(),
                     Host.SteamManager.GetCurrentGameLanguageISO6391()), {n = 3, "", "", ""}},
            {results(Host.SteamManager.AppID), {n = 1, 0}},
            {results(Host.SceneObject("callbacks"):AddComponent(Host.SteamCallbackManager):SetLuaCallback("OnOverlay", f)),
             {n = 1, true}},
        }
        for i, case in ipairs(cases) do eq(case[1], case[2]) end)");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(FacadesTest, TheStoreManagerHasOneObjectInEachScene) {
    const auto managers = [] {
        return std::ranges::count_if(SceneManager::SceneRoots(),
                                     [](const SceneObject* root) { return root->name() == "SteamManager"; });
    };
    // Reading Initialized is what brings the object into being: two reads leave one, the newly
    // loaded empty scene has none, and the next read makes one there.
    Run("eq({Host.SteamManager.Initialized, Host.SteamManager.Initialized}, {false, false})");
    EXPECT_EQ(managers(), 1);
    LoadScene("[]");
    EXPECT_EQ(managers(), 0);
    Run("eq(Host.SteamManager.Initialized, false)");
    EXPECT_EQ(managers(), 1);
}

TEST_F(FacadesTest, TheIosEntryCallsTheCallInByNameAndKeepsItsErrors) {
    // An unknown, an empty and a null name each log the entry line and nothing more; null is
    // logged as empty text.
    for (const char* name : {"NoSuchOperation", "", static_cast<const char*>(nullptr)}) {
        AppleCallGlobalObjectCallback(name, "{}");
        EXPECT_THAT(TakeLog(), ElementsAre(std::string("[info] AppleCallGlobalObjectCallback funcName:") +
                                           (name ? name : "") + " msg:{}"));
    }

    Run(R"(
        calls, note = recorder()
        function OnPay(arg) note(arg) end)");
    AppleCallGlobalObjectCallback("CallLuaGlobalFunction", R"({"func_name":"OnPay","args":"ok"})");
    Run(R"(eq(calls, {"ok"}))");
    AppleCallGlobalObjectCallback("CallLuaGlobalFunction", "not json");
    const auto log = TakeLog();
    // One entry line for each of the two calls, then the error for the text that is not JSON.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_THAT(log[2], StartsWith("[error] ")) << "an error stays on this side";
    // In the output of nm -D, T marks a symbol defined in the code section and exported, so the
    // entry can be found in the program under its plain C name.
    EXPECT_THAT(Shell("nm -D " + BuiltFile("corvane")).output, HasSubstr(" T AppleCallGlobalObjectCallback"));
}

}  // namespace
}  // namespace corvane
