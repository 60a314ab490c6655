/*
 * Drives the Java bridge from script against probe classes in a real VM. Values go out through
 * CallStaticMethod as the signature asks and come back converted. A script function goes out as an
 * integer id, which is later used to call it, either by Java or by a test acting in its place.
 * Java's own calls arrive through the GlobalObject component, so the fixture loads a scene that
 * has one. Ids are kept for a time measured by a clock in NativeUtil's state, and are void once
 * the script environment is made anew.
 */
#include <thread>

#include "platform/native_util.h"
#include "support/host_test.h"

namespace corvane {
namespace {

/// A game with a real Java VM on the host's jar and the tests' classes, and a scene with the call-in.
class JavaBridgeTest : public HostTest {
protected:
    void SetUp() override {
        options.javaClassPath = BuiltFile("corvane.jar") + ":" + BuiltFile("corvane-tests.jar");
        HostTest::SetUp();
        LoadScene(R"([{"name": "GlobalObject", "components": [{"type": "GlobalObject"}]}])");
        Run(R"(
            Android = Host.AndroidUtil
            function call(method, signature, ...)
                return Android.CallStaticMethod("com.quelt.probe.Probe", method, signature, ...)
            end)");
        // Drops what set-up logged, since some tests count the log lines of a single call.
        TakeLog();
    }
};

TEST_F(JavaBridgeTest, ConvertsArgumentsAndResults) {
    // Java counts UTF-16 units, so the fish has length 2. The echoed text holds a zero byte and a
    // character beyond 16 bits, the two things that JNI's modified UTF-8 encodes differently from
    // standard UTF-8. Numbers halfway between two integers go to the even one: 2.5 becomes 2 and
    // 3.5 becomes 4. A null string comes back as nil, so {true} is what remains.
    Run(R"(
        eq({call("nothing", "()Ljava/lang/String;")}, {true})
        local text = "zero\0byte, ß and 🐟"
        eq({call("echo", "(Ljava/lang/String;)Ljava/lang/String;", text)}, {true, text})
        eq({call("length", "(Ljava/lang/String;)I", "🐟")}, {true, 2})
        eq({call("isEmpty", "(Ljava/lang/String;)Z", "")}, {true, true})
        eq({call("same", "(I)I", 2.5)}, {true, 2})
        eq({call("same", "(I)I", 3.5)}, {true, 4})
        eq({call("same", "(I)I", "7")}, {true, 7})
        eq({call("same", "(I)I", true)}, {true, 1})
        eq(tostring(select(2, call("twice", "(J)J", 2^40))), tostring(2^41))
        eq({call("half", "(F)F", 3)}, {true, 1.5})
        eq({call("not", "(Z)Z", false)}, {true, true})
        eq({call("idle", "()V")}, {true}))");
}

TEST_F(JavaBridgeTest, RefusesWhatDoesNotFitWithoutCallingJava) {
    // Each pair is a script call and the error name it must log. With an empty name the call gives
    // false and logs only its entry line. That covers, among others, numbers out of range (2^40
    // for an int, 1e300 for a float), a wrong number of arguments, and a number given for a
    // boolean or a string.
    const std::pair<const char*, const char*> cases[] = {
        {R"(call("same", "(I)I", 2^40))", ""},
        {R"(call("same", "(I)I", "seven"))", ""},
        {R"(call("same", "(I)I", nil))", ""},
        {R"(call("same", "(I)I"))", ""},
        {R"(call("same", "(I)I", 1, 2))", ""},
        {R"(call("not", "(Z)Z", 1))", ""},
        {R"(call("half", "(F)F", 1e300))", ""},
        {R"(call("echo", "(Ljava/lang/String;)Ljava/lang/String;", 5))", ""},
        {R"(call("fail", "()V"))", ""},
        {R"(Android.CallStaticMethod("com.quelt.probe.Broken", "value", "()I"))", ""},
        {R"(Android.CallStaticMethod("com.quelt.probe.Missing", "value", "()I"))", "ErrorClassNotFound"},
        {R"(call("missing", "()V"))", "ErrorMethodNotFound"},
        // A zero byte ends no name early.
        {R"(Android.CallStaticMethod("com.quelt.probe.Probe\0x", "idle", "()V"))", "ErrorClassNotFound"},
        {R"(call("idle\0x", "()V"))", "ErrorMethodNotFound"},
        {R"(call("idle", "()V\0x"))", "ErrorMethodNotFound"},
        {R"(call("takesObject", "(Ljava/lang/Object;)V", "x"))", "ErrorInvalidSignature"},
        {R"(call("takesArray", "([I)V", "x"))", "ErrorTypeNotSupport"},
        {R"(call("precise", "()D"))", "ErrorInvalidSignature"},
    };
    for (const auto& [action, error] : cases) {
        SCOPED_TRACE(action);
        Run(std::string("eq({") + action + "}, {false})");
        const auto log = TakeLog();
        // A named error adds a second line to the entry line.
        ASSERT_THAT(log, testing::SizeIs(*error ? 2 : 1));
        EXPECT_THAT(log[0], StartsWith("[info] CallStaticMethod(className:com.quelt.probe."));
        if (*error) {
            EXPECT_EQ(log[1], std::string("[info] CallStaticMethod Error:") + error);
        }
    }
    // A JNI signature includes the return type, so idle is found with "()V" but not with "()I". As
    // above, a zero byte must not cut a class name short and let the wrong class match.
    Run(R"(
        eq(Android.IsExitStaticMethod("com.quelt.probe.Probe", "idle", "()V"), true)
        eq(Android.IsExitStaticMethod("com.quelt.probe.Probe", "idle", "()I"), false)
        eq(Android.IsExitStaticMethod("com.quelt.probe.Probe\0x", "idle", "()V"), false)
        eq(Host.GameUtil.GetVersionCode(), 25030601)
        eq(Host.GameUtil.GetChannelName(), "test2")
        eq(Host.GameUtil.IsInstalledApp("sh"), true)
        eq(Host.GameUtil.OpenUrl("file:///etc/passwd"), false))");
}

TEST_F(JavaBridgeTest, JavaCallsAScriptFunctionBackFromItsOwnThread) {
    // The gcTime text is an option for the bridge, not an argument for Java: the signature has two
    // parameters, filled by the function's id and the string. The callback adds the frame number,
    // which the pattern below looks for after the text.
    Run(R"(
        calls, note = recorder()
        local function back(text) note(text, Host.Time.frameCount) end
        eq({call("later", "(ILjava/lang/String;)V", "gcTime=30", back, "from java")}, {true}))");
    RunUntil("#calls == 1");
    Run(R"(
        assert(calls[1]:find("^from java %d+$"), calls[1]))");

    // Without the call-in component, the message is lost, and says so.
    LoadScene("[]");
    TakeLog();
    Run(R"(call("later", "(ILjava/lang/String;)V", function() end, "lost"))");
    const std::string lost =
        "[warning] Java sent JavaCallLuaFunction to GlobalObject, where nothing received it";
    std::vector<std::string> log;
    // Java sends from its own thread at a time of its own, so frames are run with a short nap
    // before each until the line turns up, at most 10000 times. The lines of each frame are
    // gathered, as the one looked for may come with any of them.
    for (int frame = 0; frame < 10000 && std::ranges::count(log, lost) == 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
        std::ranges::copy(TakeLog(), std::back_inserter(log));
    }
    EXPECT_THAT(log, Contains(lost));
}

TEST_F(JavaBridgeTest, KeepsCallbacksForTheirTimeAndDropsDeadOnes) {
    // Being static, it can be used in the lambda without a capture, and it stays valid should the
    // replaced clock be read after the test body has ended.
    static NativeUtil::Clock::time_point now = NativeUtil::Clock::now();
    NativeUtil::state().now = [] { return now; };
    // gcTime is a number of seconds; 0, -1 and no option at all are tried beside it. Text that is
    // not a number refuses the call and logs an error.
    Run(R"(
        -- Probe.same hands back what Java got: the function's id.
        local function keep(option)
            local f = function() end
            if option then return select(2, call("same", "(I)I", option, f)) end
            return select(2, call("same", "(I)I", f))
        end
        timed, forever, negative, default = keep("gcTime=5"), keep("gcTime=0"), keep("gcTime=-1"), keep(nil)
        -- Times beyond what a clock can add stay timed, and live on.
        huge, infinite = keep("gcTime=1e30"), keep("gcTime=inf")
        eq({call("same", "(I)I", "gcTime=soon", 4)}, {false}))");
    EXPECT_THAT(TakeLog(), Contains(StartsWith("[error] Input string was not in a correct format")));
    now += std::chrono::seconds(6);
    // Running out of time does not remove a function by itself: after six seconds the one kept for
    // five is still found. The next call to Java, here idle, drops it, while the others stay.
    Run(R"(
        local get = Host.NativeUtil.getLuaFunction
        eq(get(timed) ~= nil, true)
        call("idle", "()V")
        eq({get(timed), get(forever) ~= nil, get(negative) ~= nil, get(default) ~= nil}, {nil, true, true, true})
        eq({get(huge) ~= nil, get(infinite) ~= nil}, {true, true}))");

    // A new environment leaves the old functions behind: their ids find nothing.
    const int id = Eval<int>("forever");
    // The id was read beforehand because the new environment does not have the global that held
    // it.
    Run("Host.LuaEnvUtil.Init()");
    EXPECT_FALSE(NativeUtil::getLuaFunction(id));
}

TEST_F(JavaBridgeTest, CallsInByIdAndByName) {
    // The recorder shows what reached each function. With "args" null the function is called
    // without a value, hence the bare "id" in the list. Unknown ids and names are passed over,
    // while a missing func_id or text that is not JSON raises an error.
    Run(R"(
        calls, note = recorder()
        function OnPay(arg) note("pay", type(arg) == "table" and arg.n or arg) end
        _, id = call("same", "(I)I", function(...) note("id", ...) end)
        local G = Host.GlobalObject
        G.CallLuaFunction('{"func_id": ' .. id .. ', "args": "hello"}')
        G.CallLuaFunction('{"func_id": ' .. id .. ', "args": null}')
        G.CallLuaFunction('{"func_id": 999999, "args": "x"}')
        G.CallLuaGlobalFunction('{"func_name": "OnPay", "args": "ok"}')
        G.CallLuaGlobalFunction('{"func_name": "NoSuch", "args": "ok"}')
        Host.GameUtil.JavaCallLuaGlobalFunction('{"func_name": "OnPay", "args": {"n": 1}}')
        Host.GameUtil.JavaCallLuaFunction('{"func_id": ' .. id .. ', "args": 5}')
        fails("func_id", G.CallLuaFunction, '{"args": null}')
        fails("", G.CallLuaFunction, 'not json')
        eq(calls, {"id hello", "id", "pay ok", "pay 1", "id 5"}))");

    // What finds no function does nothing, whatever "args" holds or lacks; a function found without it is
    // the error, by every entry.
    TakeLog();
    // Uses id and OnPay from the script above, so both scripts have to run in the same
    // environment. The empty list at the end shows that a function found without "args" was not
    // called before the error was raised.
    Run(R"(
        calls, note = recorder()
        local G, U = Host.GlobalObject, Host.GameUtil
        for _, enter in ipairs({G.CallLuaFunction, U.JavaCallLuaFunction}) do
            enter('{"func_id": 999999}')
            enter('{"func_id": 999999, "args": [1, {"deep": null}]}')
            fails('"args"', enter, '{"func_id": ' .. id .. '}')
        end
        for _, enter in ipairs({G.CallLuaGlobalFunction, U.JavaCallLuaGlobalFunction}) do
            enter('{"func_name": "NoSuch"}')
            fails('"args"', enter, '{"func_name": "OnPay"}')
        end
        eq(calls, {}))");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(JavaBridgeTest, StartUpFetchesTheLaunchParameterFromTheActivity) {
    // The parameter is put into the Java activity first. Adding Launch then has it fetched, which
    // shows both in LaunchParam and in the logged getLaunchParam call.
    Run(R"(
        eq({Android.CallStaticMethod("com.quelt.GameActivity", "setLaunchParam", "(Ljava/lang/String;)V", "{}")}, {true})
        Host.SceneObject("start"):AddComponent(Host.Launch))");
    Run(R"(eq(Host.Launch.LaunchParam, "{}"))");
    EXPECT_THAT(
        TakeLog(),
        Contains("[info] CallStaticMethod(className:com.quelt.GameActivity, methodName:getLaunchParam, "
                 "methodSignature:()Ljava/lang/String;)"));
}

}  // namespace
}  // namespace corvane
