/*
 * Drives the scene system through Lua: tests build objects in script or load JSON scenes, advance
 * frames by hand and compare what the script recorded. An event runs from a probe component into
 * the script's `probed`, which passes it to `note`; `take()` hands back the list so far and starts
 * a fresh one, so an expectation covers what happened since the previous `take()`. Some tests swap
 * `probed` for their own version. Frame counts matter, because starting, deferred destruction and
 * a scene change asked for by a script wait for a frame.
 */
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "script/api.h"
#include "script/script_env.h"
#include "support/host_test.h"

namespace corvane {
namespace {

enum class Side { Left, Right };

// Nested object for the loading and cloning tests. Its defaults matter: a scene that gives just
// `count` as 5 must still read `rate` as 2.
struct Settings : Object {
    int count = 1;
    float rate = 2;
};

/// Reports its events to the script's global `probed`.
struct Probe : SceneComponent {
    void Awake() override { Report("Awake"); }
    void OnEnable() override { Report("OnEnable"); }
    void Start() override { Report("Start"); }
    void FixedUpdate() override { Report("FixedUpdate"); }
    void Update() override { Report("Update"); }
    void LateUpdate() override { Report("LateUpdate"); }
    void OnDisable() override { Report("OnDisable"); }
    void OnDestroy() override { Report("OnDestroy"); }
    // Looks `probed` up again at each call, so a test can replace the global while probes are
    // alive. A Lua error raised there leaves through the handler that reported, which is how a
    // test makes a handler fail.
    void Report(const std::string& event) {
        LuaFunctionRef(ScriptEnv::Current()->Globals().Get("probed")).Call(this, event);
    }

    // Scene data writes these references as paths, and the field's type decides what a path
    // yields: the object for `target`, its Probe for `peer`, its Transform for `places`.
    Ref<SceneObject> target;
    Ref<Probe> peer;
    std::vector<Ref<Transform>> places;
    Ref<Settings> settings = New<Settings>();
    Side side = Side::Left;
    Color tint;
};

class SceneTest : public HostTest {
protected:
    static void SetUpTestSuite() {
        // A repeated suite set-up finds `Probe` registered and stops here, so no type is declared
        // twice.
        if (Registry::Find("Probe")) return;
        Api& api = DeclareTypes();
        api.Enum<Side>("Probe.Side", {{"Left", Side::Left}, {"Right", Side::Right}});
        api.Class<Settings>("Probe.Settings").Field<&Settings::count>("count").Field<&Settings::rate>("rate");
        api.Class<Probe, SceneComponent>("Probe")
            .Method<&Probe::Report>("Report")
            .Field<&Probe::target>("target")
            .Field<&Probe::peer>("peer")
            .Field<&Probe::places>("places")
            .Field<&Probe::settings>("settings")
            .Field<&Probe::side>("side")
            .Field<&Probe::tint>("tint");
    }

    // `probed` reads the global `note` when an event arrives, so after a `take()` events go into
    // the new list without `probed` being redefined.
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            Object, Probe, Vector2, Vector3 = Host.SceneObject, Host.Probe, Host.Vector2, Host.Vector3
            events, note = recorder()
            function probed(probe, event) note(probe.name, event) end
            function take() local taken = events; events, note = recorder(); return taken end)");
    }
};

// A component added to an inactive object stays silent; activation then raises Awake and OnEnable
// before `SetActive` returns.
TEST_F(SceneTest, RaisesTheLifecycleInOrder) {
    Run(R"(
        object = Object("a")
        object:SetActive(false)
        probe = object:AddComponent(Probe)
        eq(take(), {})
        object:SetActive(true)
        eq(take(), {"a Awake", "a OnEnable"}))");
    // The first frame brings Start and no FixedUpdate; the second has FixedUpdate ahead of Update.
    Frames(2);
    Run(R"(
        eq(take(), {"a Start", "a Update", "a LateUpdate", "a FixedUpdate", "a Update", "a LateUpdate"})
        probe.enabled = false
        probe.enabled = true
        Object.Destroy(object))");
    // Re-enabling does not raise Start again. `Destroy` is deferred: the object still gets a full
    // round of updates in the first frame before OnDisable and OnDestroy, and the second frame
    // adds nothing.
    Frames(2);
    Run(R"(
        eq(take(), {"a OnDisable", "a OnEnable", "a FixedUpdate", "a Update", "a LateUpdate", "a OnDisable", "a OnDestroy"})
        fails("has been destroyed", function() return object.name end))");
}

// Runs 6 events against 7 actions, each of which changes the hierarchy while the engine is walking
// it. The actions cover removal of the component, its object or the whole tree, deactivation,
// detaching, a change of transform type and a child that arrives late.
TEST_F(SceneTest, AnyHandlerMayTearDownOrRearrangeTheHierarchy) {
    Run(R"(
        actions = {
            function(probe) Object.DestroyImmediate(probe) end,
            function(probe) Object.DestroyImmediate(probe.sceneObject) end,
            function(probe) Object.DestroyImmediate(probe.transform.root.sceneObject) end,
            function(probe) probe.transform.root.sceneObject:SetActive(false) end,
            function(probe) probe.transform.parent = nil end,
            function(probe) probe.sceneObject:AddComponent(Host.RectTransform) end,
            function(probe) Object("late").transform.parent = probe.transform end,
        })");
    for (const char* event : {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}) {
        for (int action = 1; action <= 7; ++action) {
            // `balance` counts set-up against tear-down: four undisturbed probes add 8 through
            // Awake and OnEnable, then take 8 away through OnDisable and OnDestroy. `pcall` keeps
            // an action that is refused at this moment from failing the handler itself.
            Run(std::string("trigger, action = '") + event + "', actions[" + std::to_string(action) + R"(]
                balance = 0
                function probed(probe, event)
                    balance = balance + (({Awake = 1, OnEnable = 1, OnDisable = -1, OnDestroy = -1})[event] or 0)
                    if event == trigger and probe.name == "2" then pcall(action, probe) end
                end)");
            // The acting object sits in the middle, with a parent, a child and a second probe
            // beside the first, so the walk has something left to visit in every direction.
            LoadScene(R"([{"name": "1", "components": [{"type": "Probe"}], "children": [
                {"name": "2", "components": [{"type": "Probe"}, {"type": "Probe"}], "children": [
                    {"name": "3", "components": [{"type": "Probe"}]}]}]}])");
            Frames(2);
            // Loading an empty scene tears down whatever survived the action, so a balance other
            // than 0 means some probe missed or repeated a call.
            LoadScene("[]");
            Frames();
            EXPECT_EQ(Eval<int>("balance"), 0) << event << " " << action;
        }
    }
}

// `note` runs before the assertion, so "a" is recorded although its Update fails, and "b" must
// still get its turn. The log must hold exactly one entry, with the Lua traceback right after the
// message.
TEST_F(SceneTest, AFailingHandlerIsLoggedAndTheRestGoOn) {
    Run(R"(
        function probed(probe, event)
            if event == "Update" then note(probe.name); assert(probe.name ~= "a", "broken") end
        end
        Object("a"):AddComponent(Probe)
        Object("b"):AddComponent(Probe))");
    Frames();
    Run(R"(eq(take(), {"a", "b"}))");
    EXPECT_THAT(TakeLog(),
                ElementsAre(testing::AllOf(StartsWith("[error] "), HasSubstr("broken\nstack traceback:"))));
}

// Reparenting keeps the world pose. The parent turns local (x, y, z) into (z, y, -x) and doubles
// it, so world (1, 2, 3) becomes local (-1.5, 1, 0.5). Euler angles apply z, then x, then y: 90
// degrees each takes right to up, to forward and back to right. Straight up and straight back are
// the awkward directions for `forward`, and a zero direction gives the default orientation. The
// last loop ends through the depth error alone.
TEST_F(SceneTest, TransformsComposeInALeftHandedSpace) {
    Run(R"(
        local parent, child = Object("parent").transform, Object("child").transform
        child.position = Vector3(1, 2, 3)
        parent.localEulerAngles = Vector3(0, 90, 0)
        parent.localScale = Vector3(2, 2, 2)
        near(parent.forward, Vector3.right)
        child.parent = parent
        near(child.position, Vector3(1, 2, 3))
        near(child.localPosition, Vector3(-1.5, 1, 0.5))
        near(child.localScale, Vector3(0.5, 0.5, 0.5))
        near(child.localEulerAngles, Vector3(0, 270, 0))
        parent.localPosition = Vector3(10, 0, 0)
        near(child.position, Vector3(11, 2, 3))

        near(Host.Quaternion.Euler(90, 90, 90) * Vector3.right, Vector3.right)
        near(Host.Quaternion.Euler(20, 130, 300).eulerAngles, Vector3(20, 130, 300))
        for _, direction in ipairs({Vector3.up, -Vector3.forward, Vector3(1, 2, 3).normalized}) do
            child.forward = direction
            near(child.forward, direction)
        end
        child.forward = Vector3.zero
        near(child.forward, Vector3.forward)

        fails("cannot be its own descendant", parent.SetParent, parent, child)
        fails("must be finite", function() child.position = Vector3(0/0, 0, 0) end)
        fails("cannot be deeper than", function()
            while true do local next = Object("deep").transform; next.parent = child; child = next end
        end))");
}

// The bar stretches across its parent: width 200 - 20 = 180. The panel's top left corner is (-100,
// 50) from its centre, and the offset of 10 puts the bar at (-90, 50). At width 400 the corner
// moves to -200, giving width 380 and x = -190. Setting `localPosition` works backwards: (-200,
// 40) less the corner (-200, 50) leaves (0, -10).
TEST_F(SceneTest, RectanglesFollowTheirParents) {
    LoadScene(R"([{"name": "panel", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}],
                   "children": [{"name": "bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
                       "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [-20, 30], "anchoredPosition": [10, 0]}]}]}])");
    Run(R"(
        local bar = Object.Find("panel/bar").transform
        eq({bar.rect, bar.localPosition}, {Host.Rect(0, -30, 180, 30), Vector3(-90, 50, 0)})
        bar.parent.sizeDelta = Vector2(400, 100)
        eq({bar.rect.width, bar.position.x, bar.offsetMax}, {380, -190, Vector2(-10, 0)})
        bar.localPosition = Vector3(-200, 40, 0)
        eq(bar.anchoredPosition, Vector2(0, -10)))");
}

// Paths may start at the scene root (`/outside`), at the object itself (`.`), at a child by name
// or at the parent (`..`). The null keeps its slot, so `places` has three elements.
constexpr const char* kLinkedScene = R"([
    {"name": "root", "tag": "Hero", "layer": 8, "transform": {"localPosition": [1, 2, 3]},
     "components": [{"type": "Probe", "target": "/outside", "peer": "child", "places": [".", "child", null],
                     "settings": {"count": 5}, "side": "Right", "tint": {"g": 0.5}}],
     "children": [{"name": "child", "activeSelf": false, "components": [{"type": "Probe", "peer": ".."}]}]},
    {"name": "outside"}])";

// The loop visits the original first and sets its `count` to 0; the copy must still read 5, which
// proves that `settings` was cloned and not shared. The inactive child reports no events in either
// tree.
TEST_F(SceneTest, ClonesPointIntoThemselvesAndShareWhatIsOutside) {
    LoadScene(kLinkedScene);
    Run(R"(
        local original = Object.FindWithTag("Hero")
        local copy = Object.Instantiate(original)
        for _, object in ipairs({original, copy}) do
            local probe, child = object:GetComponent(Probe), object.transform:Find("child")
            eq({object.layer, object.transform.position, child.sceneObject.activeSelf}, {8, Vector3(1, 2, 3), false})
            eq({probe.target, probe.peer, probe.peer.peer}, {Object.Find("outside"), child:GetComponent(Probe), probe})
            eq({#probe.places, probe.places[1], probe.places[2]}, {3, object.transform, child})
            eq({probe.settings.count, probe.settings.rate, probe.side, probe.tint}, {5, 2, 1, Host.Color(0, 0.5, 0)})
            probe.settings.count = 0
        end
        eq(take(), {"root Awake", "root OnEnable", "root(Clone) Awake", "root(Clone) OnEnable"}))");
}

TEST_F(SceneTest, BadDataNamesTheFileAndThePlaceAndKeepsTheOldScene) {
    LoadScene(R"([{"name": "old"}])");
    // The prefab's probe targets the prefab itself, so loading it has to detect the cycle instead
    // of recursing for ever.
    WritePackage("loop.prefab", R"({"components": [{"type": "Probe", "target": "loop.prefab"}]})");
    // Messages give the place as a path with indexes from 0, so `places[1]` is the second entry.
    // The values 2 and -1 lie just outside either end of `Side`, whose range is 0 to 1.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"type": "Nope"})", ": there is no type Nope"},
        {R"({"type": "Vector3"})", ": Vector3 is not a component"},
        {R"({"type": "Probe", "size": 1})", ".size: Probe has no field 'size'"},
        {R"({"type": "Probe", "side": "Up"})", ".side: Probe.Side has no value 'Up'"},
        {R"({"type": "Probe", "side": 2})", ".side: Probe.Side has no value 2"},
        {R"({"type": "Probe", "side": -1})", ".side: Probe.Side has no value -1"},
        {R"({"type": "Probe", "settings": {"count": 1.5}})",
         ".settings.count: expected integer, got a number"},
        {R"({"type": "Probe", "places": [".", "x"]})", ".places[1]: there is no object at x"},
        {R"({"type": "Probe", "target": "loop.prefab"})",
         ".target: loop.prefab, at components[0].target: loop.prefab refers to itself"},
    };
    for (const auto& [component, message] : cases) {
        const std::string scene = R"([{"children": [{"components": [)" + component + "]}]}]";
        EXPECT_THAT([&] { LoadScene(scene); },
                    testing::ThrowsMessage<Error>(
                        "scenes/Test.json, at objects[0].children[0].components[0]" + message));
    }
    EXPECT_THAT([&] { LoadScene("[\n{]"); }, testing::ThrowsMessage<Error>(HasSubstr("line 2, column 2")));
    // After all the failures "old" is still the sole root, so no half-built object was left
    // behind.
    Run("eq(Host.SceneManager.GetRootObjects(), {Object.Find('old')})");
}

// The script's load is deferred: "old" can still be found right after the call and is gone one
// frame later, while "kept" survives the change.
TEST_F(SceneTest, ASceneLoadSparesOnlyPersistentObjects) {
    WritePackage("scenes/Next.json", R"({"objects": [{"name": "new"}]})");
    Run(R"(
        Object("old")
        Object.DontDestroyOnLoad(Object("kept"))
        Host.SceneManager.LoadScene("Next")
        assert(Object.Find("old")))");
    Frames();
    Run(R"(assert(not Object.Find("old") and Object.Find("/kept") and Object.Find("new")))");
}

// `SendMessage` returns whether a method of that name was found. `take()` discards Awake and
// OnEnable, and the replaced `probed` drops the three update events. `Clear` runs at 0.1 s and
// cancels the callback due at 0.2 s, so nothing follows "Start".
TEST_F(SceneTest, MessagesAndInvokesFindMethodsByName) {
    Run(R"(
        local object = Object("a")
        local probe = object:AddComponent(Probe)
        function probed(_, event) if not event:find("Update") then note(event) end end
        take()
        eq({object:SendMessage("Report", "hello"), object:SendMessage("Unheard")}, {true, false})
        timer = object:AddComponent(Host.Timer)
        Host.Timer.DelayDoSafe(object, 0.2, note)
        timer:Invoke("Clear", 0.1))");
    Frames(20);
    Run(R"(eq(take(), {"hello", "Start"}))");
}

}  // namespace
}  // namespace corvane
