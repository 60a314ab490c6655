/*
 * Tests the binding between C++ and Lua on a small made-up API, the Zoo, whose fields and
 * functions cover the kinds of value that can cross. DeclareZoo enters it in the type registry
 * once, and the fixture then gives each test the script globals Zoo, Keeper and dog. Most checks
 * are Lua snippets passed to Run, where eq compares values and fails expects an error with a given
 * message. Two tests also work from the C++ side, catching a ScriptError and ticking the
 * ScriptEnv. Globals outlive a single Run, so later snippets in a test build on what earlier ones
 * left.
 */
#include "base/math.h"
#include "base/text.h"
#include "script/api.h"
#include "script/script_env.h"
#include "support/host_test.h"

namespace corvane {
namespace {

// The gap between 1 and 4 gives the tests undeclared values, such as 2, that lie inside the range
// and must still be refused.
enum class Mood { Calm = 1, Wild = 4 };
/// A bit set.
enum class Marks { Spots = 1, Stripes = 2 };

// Has one field for each kind of storage the binding has to convert: narrow integer, optional,
// struct, enums, containers held by value, a shared list, an object reference, a callback and an
// arbitrary script value.
struct Animal : Object {
    virtual std::string Sound() const { return "..."; }

    // Sixteen bits make the range check testable: 40000 is an ordinary script number but exceeds
    // 32767.
    int16_t age = 0;
    OptionalString nickname;
    Vector3 place{};
    Mood mood = Mood::Calm;
    Marks marks = Marks::Spots;
    std::vector<std::string> toys;
    OrderedMap<double> weights;
    Ref<List<int>> shared;
    // An owning reference, so animals linked through it keep one another alive. The last test
    // builds a very long chain this way.
    Ref<Animal> friendOf;
    Callback<int> onFed;
    Value anything;
    float secret = 0;
};

struct Dog : Animal {
    std::string Sound() const override { return "woof"; }
};

std::string Greet(const Animal& animal, const std::string& word, int times) {
    return animal.Sound() + word + std::to_string(times);
}

// Numbers, a boolean and objects in turn, which calls hand over in two ways.
double Mix(const Animal& animal, int count, Object& other, bool flag, double fraction) {
    // Each argument adds its own amount, so a lost one shows in the sum. With age 12, Mix(1, dog,
    // true, 0.5) on dog gives 12 + 1 + 0.5 + 100 + 1000 = 1113.5; with -1, another object, false
    // and 0 it gives 11.
    return animal.age + count + fraction + (flag ? 100 : 0) + (&other == &animal ? 1000 : 0);
}

void DeclareZoo(Api& api) {
    api.Class<Animal>("Zoo.Animal")
        .Constructor<>()
        .Method<&Animal::Sound>("Sound")
        .Method("Feed", [](Animal& animal, int grams) { animal.onFed(grams); })
        .Field<&Animal::age>("age")
        .Field<&Animal::nickname>("nickname")
        .Field<&Animal::place>("place")
        .Field<&Animal::mood>("mood")
        .Field<&Animal::marks>("marks")
        .Method("Soothe", [](Animal& animal, Mood mood) { animal.mood = mood; })
        .Field<&Animal::toys>("toys")
        .Field<&Animal::weights>("weights")
        .Field<&Animal::shared>("shared")
        .Field<&Animal::friendOf>("friendOf")
        .Field<&Animal::onFed>("onFed")
        .Field<&Animal::anything>("anything")
        .Field<&Animal::secret>("secret", kHidden);
    // Adds nothing but a constructor. Sound and the fields come from the Animal declaration, and
    // dog:Sound() still answers "woof" because the bound method is virtual.
    api.Class<Dog, Animal>("Zoo.Dog").Constructor<>();
    // A closed enum: numbers other than 1 and 4 are errors, both on assignment to a field and as
    // an argument. It is declared after the fields that use it, yet their messages give its script
    // name.
    api.Enum<Mood>("Zoo.Animal.Mood", {{"Calm", Mood::Calm}, {"Wild", Mood::Wild}});
    // An open enum also takes values without a name, so marks may be 7. The number must still fit
    // the underlying integer, which is why 2^31 is refused.
    api.OpenEnum<Marks>("Zoo.Animal.Marks", {{"Spots", Marks::Spots}, {"Stripes", Marks::Stripes}});

    // An Extension can be called in two ways, as dog:Greet("?") or as Keeper.Greet(dog, "?").
    // Defaults stand in for missing arguments and also for nil, so Keeper.Greet(dog, nil, 3)
    // yields "woof!3". The functions sharing the name Which form one overload set, and a pair
    // comes back to the script as two results.
    api.StaticClass("Zoo.Keeper")
        .Constant("Limit", 7)
        .Extension<Greet>("Greet", Default("!"), Default(2))
        .Extension<Mix>("Mix")
        .Static("Which", [](int) { return "integer"; })
        .Static("Which", [](double) { return "number"; })
        .Static("Which", [](const std::string&) { return "text"; })
        .Static("Which", [](Bytes&) { return "bytes"; })
        .Static("Which", [](Animal&) { return "animal"; })
        .Static("Which", [](Dog&) { return "dog"; })
        .Static("Which", [](std::vector<int>) { return "list"; })
        .Static("Which", [](const TypeInfo&) { return "type"; })
        .Static("Divide", [](int a, int b) { return std::pair(a / b, a % b); })
        .Static("Count", [](const std::string&, Varargs rest) { return rest.size(); })
        .Static("Next", [](int64_t number) { return number + 1; })
        .Static("Flip", [](uint64_t number) { return ~number; })
        .Static("Nothing", []() -> const char* { return nullptr; })
        .Static("Reverse",
                [](std::vector<std::string> list) { return std::vector(list.rbegin(), list.rend()); })
        .Static("Same", [](LuaFunctionRef a, LuaFunctionRef b) { return a == b; })
        // Failures of the standard library's own, which name no member.
        .Static("Hoard", [](int) -> int { throw std::bad_alloc(); })
        .Static("Pick", [](int index) { return std::vector<int>(2).at(index); })
        .Static("Spell", [](const std::string& word) { return std::stoi(word); });
}

class BindingTest : public HostTest {
protected:
    // Googletest calls this before the first SetUp, so the Zoo is declared by the time the script
    // there names it. The lookup keeps a repeated run in the same process from declaring it twice.
    static void SetUpTestSuite() {
        if (!Registry::Find("Zoo.Animal")) DeclareZoo(DeclareTypes());
    }

    void SetUp() override {
        HostTest::SetUp();
        // Zoo needs a statement of its own, since Lua evaluates the right side of the second
        // assignment before storing anything. The dog is new for each test, so changes to it do
        // not carry over.
        Run("Zoo = Host.Zoo; Keeper, dog = Zoo.Keeper, Zoo.Dog()");
    }
};

TEST_F(BindingTest, CarriesEveryKindOfMember) {
    // Kept as a string because it runs twice on the same dog. It therefore has to restore what it
    // checks early on: mood must be back at Calm, or the second run would not find the expected 1.
    // The Mix results near the end rely on Feed having set the age to 12.
    const std::string checks = R"(
        eq(dog:Sound(), "woof")
        eq({dog:Greet(), dog:Greet("?"), Keeper.Greet(dog, nil, 3)}, {"woof!2", "woof?2", "woof!3"})
        eq({Keeper.Divide(7, 2)}, {3, 1})
        eq({Keeper.Count("a"), Keeper.Count("a", 1, nil, {}, 4, 5, 6, 7, 8, 9, 10)}, {0, 10})
        eq(Keeper.Reverse({"a", "b\0c"}), {"b\0c", "a"})
        eq({Keeper.Limit, Zoo.Animal.Mood.Wild, dog.mood}, {7, 4, 1})
        dog:Soothe(Zoo.Animal.Mood.Wild); eq(dog.mood, 4)
        dog.mood = Zoo.Animal.Mood.Calm; eq(dog.mood, 1)
        dog.marks = 7; eq(dog.marks, 7)
        eq({Keeper.Same(print, print), Keeper.Same(print, pairs), Keeper.Nothing()}, {true, false, nil})
        eq(dog:GetType(), Zoo.Dog)
        assert(Keeper())

        dog.nickname = "Rex"; eq(dog.nickname, "Rex")
        dog.nickname = nil; eq(dog.nickname, nil)
        for _, value in ipairs({{}, print, coroutine.create(print), io.stdout, dog, Zoo.Dog, false, 2.5}) do
            dog.anything = value
            assert(rawequal(dog.anything, value))
        end
        dog.onFed = function(grams) dog.age = grams end
        dog:Feed(12)
        eq(dog.age, 12)
        eq({dog:Mix(1, dog, true, 0.5), Keeper.Mix(dog, -1, Keeper(), false, 0)}, {1113.5, 11}))";
    Run(checks);
    // Leaves one coroutine suspended for good, then repeats the checks inside another, so that
    // calls and the onFed callback also work on a Lua thread other than the one Run started on.
    Run("coroutine.wrap(function() coroutine.yield() end)(); coroutine.wrap(function() " + checks +
        " end)()");
}

// Several values fit more than one overload: 1 is both an integer and a number, and dog is both an
// Animal and a Dog. The narrower one must win, and the string "1" must not turn into a number.
TEST_F(BindingTest, PicksTheClosestOverload) {
    Run(R"(
        for expected, value in pairs({integer = 1, number = 1.5, text = "1", bytes = Host.Bytes("1"),
                                      animal = Zoo.Animal(), dog = dog, list = {1, 2}, type = Zoo.Dog}) do
            eq(Keeper.Which(value), expected)
        end)");
}

TEST_F(BindingTest, ErrorsNameTheMemberWhatItExpectsAndWhatItGot) {
    // Many expected messages are mere fragments. An extension called with a colon is reported
    // under the receiver's class, Zoo.Animal.Mix, and leaves the receiver out of the "got" list;
    // called through Keeper, the same function lists the animal first. The cases share one dog, so
    // what one of them assigns, such as the onFed that feeds itself, is still there for the next.
    const std::pair<std::string, std::string> cases[] = {
        {"Keeper.Divide(1, 'x')",
         "test:1: Zoo.Keeper.Divide expects (integer, integer), got (number 1, string)"},
        {"Keeper.Divide(1)", "got (number 1)"},
        {"Keeper.Divide(1, 2, 3)", "got (number 1, number 2, number 3)"},
        {"Keeper.Divide(0/0, 1)", "Zoo.Keeper.Divide expects"},
        {"Keeper.Which(true)", "expects (integer) or (number) or (string)"},
        {"Keeper.Reverse({'a', 2})", "expects (list of string), got ({string, number 2})"},
        {"dog.age = 40000", "test:1: Zoo.Animal.age expects (integer -32768..32767), got (number 40000)"},
        {"dog.friendOf = io.stdout", "expects (Zoo.Animal?), got (script value)"},
        {"dog.Sound()", "Zoo.Animal.Sound expects a Zoo.Animal before the colon, got nil"},
        {"return dog.tail", "test:1: Zoo.Dog has no member 'tail'"},
        {"return dog.secret", "Zoo.Dog has no member 'secret'"},
        {"dog.tail = 1", "Zoo.Dog has no member 'tail' to assign"},
        {"return Zoo.Cat", "Zoo has no member 'Cat'"},
        {"Host.Time.time = 1", "Time.time cannot be assigned"},
        {"Host.Timer()", "Timer has no constructor"},
        {"dog.onFed = function() dog:Feed(1) end; dog:Feed(1)", "stack overflow"},
        {"dog:Mix(1.5, dog, true, 0)",
         "test:1: Zoo.Animal.Mix expects (integer, Object, boolean, number), "
         "got (number 1.5, Zoo.Dog, boolean, number 0)"},
        {"Keeper.Mix(dog, 1, dog, nil, 0)", "got (Zoo.Dog, number 1, Zoo.Dog, nil, number 0)"},
        {"Keeper.Mix(dog, 1, 2, true, 0)", "got (Zoo.Dog, number 1, number 2, boolean, number 0)"},
        {"dog:Mix(1, dog, true)", "got (number 1, Zoo.Dog, boolean)"},
        {"dog:Mix(1, dog, true, 0, 0)", "got (number 1, Zoo.Dog, boolean, number 0, number 0)"},
        {"local gone = Host.SceneObject('gone'); Host.EngineObject.DestroyImmediate(gone); dog:Mix(1, gone, "
         "true, 0)",
         "got (number 1, destroyed SceneObject, boolean, number 0)"},
        {"local gone = Host.SceneObject('gone'); Host.EngineObject.DestroyImmediate(gone); return gone.name",
         "test:1: EngineObject.name: the SceneObject has been destroyed"},
        {"local gone = Host.SceneObject('gone'):AddComponent(Host.Timer); "
         "Host.EngineObject.DestroyImmediate(gone); "
         "gone.AutoEnableDisable = false",
         "test:1: Timer.AutoEnableDisable: the Timer has been destroyed"},
        {"dog.age = '1'", "Zoo.Animal.age expects (integer -32768..32767), got (string)"},
        {"dog.age = 1.5", "got (number 1.5)"},
        {"dog.mood = 2", "test:1: Zoo.Animal.mood expects (Zoo.Animal.Mood), got (number 2)"},
        {"dog.mood = 0", "got (number 0)"},
        {"dog:Soothe(5)", "test:1: Zoo.Animal.Soothe expects (Zoo.Animal.Mood), got (number 5)"},
        {"dog.marks = 2^31", "Zoo.Animal.marks expects (Zoo.Animal.Marks), got (number 2147483648)"},
        {"Keeper.Hoard(1)", "test:1: Zoo.Keeper.Hoard: out of memory"},
        {"Keeper.Pick(5)", "test:1: Zoo.Keeper.Pick: vector::_M_range_check"},
        {"Keeper.Spell('x')", "test:1: Zoo.Keeper.Spell: stoi"},
    };
    // The code becomes a function body on the chunk's first line, which is where "test:1:" comes
    // from, and a case may end in a return because "end" follows directly. Long brackets let
    // messages contain quotes, but not two closing square brackets.
    for (const auto& [code, message] : cases) Run("fails([[" + message + "]], function() " + code + " end)");
}

// Repeats a selection of the checks with LuaJIT's compiler switched off, so the same results and
// messages must come from interpreted calls. Functions are handed to fails together with their
// arguments, so the receiver is passed explicitly, as a colon call would do.
TEST_F(BindingTest, WithoutTheCompilerCallsCheckTheirOwnArguments) {
    // The raw string needs its own delimiter, since messages ending in a parenthesis and a quote
    // would otherwise close it. With age 10 the sum is 10 + 1 + 0.5 + 100 + 1000 = 1111.5. The
    // last check shows that the refused 2 and 3 left the mood alone.
    Run(R"lua(
        jit.off()
        local animal = Zoo.Animal()
        animal.age = 10
        eq(animal:Mix(1, animal, true, 0.5), 1111.5)
        fails("got (number 1.5, Zoo.Animal, boolean, number 0)", animal.Mix, animal, 1.5, animal, true, 0)
        fails("got (string, Zoo.Animal, boolean, number 0)", animal.Mix, animal, "1", animal, true, 0)
        fails("got (number 1, Zoo.Animal, number 1, number 0)", animal.Mix, animal, 1, animal, 1, 0)
        fails("Zoo.Animal.mood expects (Zoo.Animal.Mood), got (number 2)", function() animal.mood = 2 end)
        fails("got (number 3)", animal.Soothe, animal, 3)
        fails("Zoo.Keeper.Hoard: out of memory", Keeper.Hoard, 1)
        eq(animal.mood, Zoo.Animal.Mood.Calm))lua");
}

TEST_F(BindingTest, ObjectsKeepTheirIdentityAndStructsAreCopied) {
    // Reading or assigning place copies the vector, so neither changing the local nor writing
    // dog.place.y reaches the animal. The arithmetic is 2 * (1, 2, 3) + (4.5, 1, 1.5) - (0, 1, 0)
    // = (6.5, 4, 7.5), then negated.
    Run(R"(
        local other = Zoo.Animal()
        other.friendOf = dog
        assert(rawequal(other.friendOf, dog))

        local place = Host.Vector3(1, 2, 3)
        dog.place = place
        place.x = 9
        dog.place.y = 9
        eq({dog.place, place}, {Host.Vector3(1, 2, 3), Host.Vector3(9, 2, 3)})
        eq(-(2 * dog.place + place / 2 - Host.Vector3.up), Host.Vector3(-6.5, -4, -7.5))
        eq(tostring(place), [[(9, 2, 3)]]))");
}

// The views are fetched before dog.toys is replaced and must show the new content, so they refer
// to the field and not to a snapshot. Writing one past the end appends, as toys[2] does, while
// index 9 is an error. Assigning nil to a weight removes it, and the rest keep their insertion
// order.
TEST_F(BindingTest, KeptContainersAreLiveViews) {
    // At the end, shared is a reference, so both animals see the item added through dog and count
    // 2. Assigning toys copies the elements, so clearing the view leaves the other animal's two.
    // That Clear comes after dog was dropped and collected, so the view itself must keep its
    // container usable.
    Run(R"(
        local toys, weights = dog.toys, dog.weights
        dog.toys = {"ball"}
        toys[2] = "rope"
        toys:Add("sock")
        eq({#dog.toys, toys[1], toys[4], toys:Remove("rope"), toys:Contains("rope")}, {3, "ball", nil, true, false})
        fails("index 9 is out of range", function() toys[9] = "x" end)
        fails("expects string, got number 1", toys.Add, toys, 1)

        weights.may = 3; weights.june = 4; weights.july = 5
        weights.june = nil
        local seen, note = recorder()
        for i, toy in ipairs(toys) do note(i, toy) end
        for month, weight in pairs(dog.weights) do note(month, weight) end
        eq(seen, {"1 ball", "2 sock", "may 3", "july 5"})

        local other = Zoo.Animal()
        dog.shared = {1}
        other.shared, other.toys = dog.shared, toys
        dog.shared:Add(2)
        dog = nil
        collectgarbage()
        toys:Clear()
        eq({#other.shared, #other.toys}, {2, 2}))");
}

TEST_F(BindingTest, WideIntegersAndBytesCrossWithoutLoss) {
    // A double holds integers exactly up to 2^53, so that result is still a plain number and the
    // next one becomes a 64-bit cdata. Flip covers the unsigned range: 2^64 - 2^12 is exact as a
    // double and flips to 4095. Bytes count from 1, so writing 98 at index 2 replaces the zero
    // byte with "b".
    Run(R"lua(
        eq({type(Keeper.Next(2^53 - 1)), type(Keeper.Next(2^53))}, {"number", "cdata"})
        eq(tostring(Keeper.Next(Keeper.Next(2^53))), "9007199254740994LL")
        eq(Keeper.Next(-9223372036854775807LL), -9223372036854775806LL)
        fails("Zoo.Keeper.Next expects", Keeper.Next, 18446744073709551615ULL)
        eq({Keeper.Flip(0), Keeper.Flip(18446744073709551614ULL), Keeper.Flip(2^63), Keeper.Flip(2^64 - 2^12)},
           {18446744073709551615ULL, 1, 9223372036854775807LL, 4095})
        fails("Zoo.Keeper.Flip expects (integer 0..18446744073709551615), got (number -1)", Keeper.Flip, -1)
        assert(require("ffi").istype("int64_t", Keeper.Next(2^60)))

        local bytes = Host.Bytes("a\0c")
        bytes[2] = 98
        eq({tostring(bytes), #bytes, bytes[1]}, {"abc", 3, 97}))lua");
}

TEST_F(BindingTest, AScriptErrorKeepsItsMessageAndGainsATraceback) {
    // Level 0 stops Lua from putting a position before the message, so any text added while the
    // error passes through the C++ call to Feed would show.
    Run("dog.onFed = function() error('full', 0) end; eq(select(2, pcall(dog.Feed, dog, 1)), 'full')");
    try {
        Eval<LuaFunctionRef>("dog.onFed").Call();
        FAIL();
    } catch (const ScriptError& error) {
        // The message stays bare when the function is called from C++ as well; the position is
        // found only in the trace.
        EXPECT_STREQ(error.what(), "full");
        EXPECT_THAT(error.Trace(), HasSubstr("test:1"));
    }
}

TEST_F(BindingTest, TheTickReleasesDroppedHandlesAndDestroyedObjects) {
    // The table watched holds its values weakly, so it shows whether something else still keeps
    // the dropped table alive. After a full collection it is still there, because its release
    // waits for the tick. The user value adds script fields to the timer: score is read and
    // written there, an unset name gives nil instead of an error, and bound members stay
    // reachable.
    Run(R"(
        watched = setmetatable({}, {__mode = "v"})
        dog.anything = {}
        watched.dropped = dog.anything
        dog.anything = nil

        timer = Host.SceneObject("owner"):AddComponent(Host.Timer)
        binding.setuservalue(timer, {score = 1})
        timer.score = timer.score + 1
        eq({timer.score, timer.unset, timer.AutoEnableDisable}, {2, nil, true})
        Host.EngineObject.DestroyImmediate(timer)
        collectgarbage()
        assert(watched.dropped))");
    // Read after the script has dropped its table and destroyed the timer, so the one entry that
    // disappears has to go during Tick. Both counts must agree afterwards.
    const int held = ScriptEnv::Current()->ObjectPoolCount();
    ScriptEnv::Current()->Tick();
    EXPECT_EQ(ScriptEnv::Current()->ObjectPoolCount(), held - 1);
    EXPECT_EQ(ScriptEnv::Current()->ReverseMapCount(), held - 1);
    // A weak entry is cleared by a collection, not by the release itself, hence the second
    // collectgarbage. The script still holds the timer, and using it must give an error that names
    // the member.
    Run(R"(
        collectgarbage()
        eq(watched.dropped, nil)
        fails("Timer.Clear: the Timer has been destroyed", timer.Clear, timer))");
}

TEST_F(BindingTest, ALongChainOfObjectsIsFreedWithoutRecursion) {
    // Lua evaluates both right-hand values first, so each new animal takes the previous dog as its
    // friend and becomes the head. The collection after the loop lets go of the script's handles
    // to the inner animals, which leaves them held through friendOf. Dropping the head then
    // releases 200000 linked objects, where one nested destructor call per link could exhaust the
    // stack.
    Run(R"(
        for i = 1, 200000 do
            local next = Zoo.Animal()
            next.friendOf, dog = dog, next
        end
        collectgarbage()
        dog = nil
        collectgarbage())");
}

}  // namespace
}  // namespace corvane
