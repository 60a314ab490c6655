/*
 * Checks how the LuaBehaviour classes pass engine events on to functions taken from a script
 * table. The helper `bound` adds a component to an inactive object, attaches a table and fills the
 * callback slots from it; a test then activates the object, so Awake and OnEnable find their slots
 * filled. The calls land in the global list `calls` as text with key, argument and game time,
 * which makes the number of frames stepped part of what a test expects.
 */
#include "script/script_env.h"
#include "support/host_test.h"

namespace corvane {
namespace {

class LuaBehaviourTest : public HostTest {
protected:
    // The functions made by `script` look up the global `note` when they are called, not when they
    // are made. That is why a test can write `calls, note = recorder()` halfway through and get a
    // fresh list from tables that are already bound. A missing argument is noted as an empty
    // string, which leaves two spaces, as in "Awake  0.00".
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            Object = Host.SceneObject
            calls, note = recorder()
            -- A table whose functions note their key and the time.
            function script(keys)
                local t = {}
                for key in keys:gmatch("%w+") do
                    t[key] = function(self, arg)
                        note(key, arg == nil and "" or tostring(arg), ("%.2f"):format(Host.Time.time))
                    end
                end
                return t
            end
            function bound(class, keys)
                local object = Object("bound")
                object:SetActive(false)
                local component = object:AddComponent(class)
                component:AttachLuaBehavior(script(keys))
                component:InitAllLuaFunction()
                return component
            end)");
    }
};

TEST_F(LuaBehaviourTest, ForwardsTheLifecycleOnceBoundAndFilled) {
    // The intervals are set to 0 so that Update and LateUpdate come in the very first frame
    // instead of waiting for their default interval.
    Run(R"(
        behaviour = bound(Host.LuaBehaviour, "Awake OnEnable Start Update LateUpdate OnDisable OnDestroy")
        behaviour.updateInterval = 0
        behaviour.lateUpdateInterval = 0
        behaviour.sceneObject:SetActive(true))");
    Frames(1);
    // Destroy does not act at once: the list still ends with LateUpdate right after the call.
    Run(R"(
        Object.Destroy(behaviour.sceneObject)
        eq(calls, {"Awake  0.00", "OnEnable  0.00", "Start  0.02", "Update  0.02", "LateUpdate  0.02"}))");
    Frames(1);
    // Entries 6 and 7 are the Update and LateUpdate of the second frame, which run before the
    // object goes. At 2/60 s the time reads 0.03.
    Run(R"(eq({calls[8], calls[9], calls[10]}, {"OnDisable  0.03", "OnDestroy  0.03", nil}))");
}

TEST_F(LuaBehaviourTest, ThrottlesUpdateAndLateUpdateByGameTime) {
    // With frames of 0.04 s, the default Update interval is first passed at the third frame, 0.12,
    // and again at 0.24 and 0.36. The 0.3 s set for LateUpdate is first passed at frame eight,
    // 0.32. Ten frames end at 0.40.
    Run(R"(
        Host.Time.timeScale = 2.4  -- 0.04 s of game time a frame
        behaviour = bound(Host.LuaBehaviour, "Update LateUpdate")
        behaviour.lateUpdateInterval = 0.3
        behaviour.sceneObject:SetActive(true))");
    Frames(10);
    Run(R"(
        eq(calls, {"Update  0.12", "Update  0.24", "LateUpdate  0.32", "Update  0.36"})
        near(behaviour.lastUpdateTime, 0.36)
        calls, note = recorder()
        behaviour.lastUpdateTime = 0.6  -- in the future
        behaviour.lateUpdateInterval = -1)");
    // A last time of 0.6 holds Update back until game time has passed it by a whole interval, so
    // these frames bring none. A negative interval lets LateUpdate through in each frame.
    Frames(5);
    Run(R"(
        eq(calls, {"LateUpdate  0.44", "LateUpdate  0.48", "LateUpdate  0.52", "LateUpdate  0.56",
                   "LateUpdate  0.60"})
        calls, note = recorder())");
    // Update resumes at 0.72, the first frame that lies its usual interval after 0.6; 0.68 is
    // still too early.
    Frames(3);
    Run(R"(eq(calls, {"LateUpdate  0.64", "LateUpdate  0.68", "Update  0.72", "LateUpdate  0.72"}))");
}

TEST_F(LuaBehaviourTest, OnlyTheFullBehaviourUpdatesWithoutATable) {
    // No table is attached to either component. Two frames bring two calls rather than four, so
    // one of the two classes holds its Update back until a table is bound, and the other hands the
    // component itself over as self.
    Run(R"(
        for _, class in ipairs({Host.LuaBehaviour, Host.LuaFullBehaviour}) do
            local component = Object("x"):AddComponent(class)
            component.updateInterval = 0
            component:SetLuaCallback("Update", function(self) note(self == component) end)
        end)");
    Frames(2);
    Run(R"(eq(calls, {"true", "true"}))");
}

TEST_F(LuaBehaviourTest, SlotsAreReachedByTheirExactKeys) {
    // SetLuaCallback answers whether the class has the key, whatever the value: nil for "Update"
    // still gives true, "update" in lower case gives false. Reading a key that the class lacks
    // gives nil instead of an error. InitAllLuaFunction also clears slots for which the table has
    // no function, here the 3 under "Update" and the missing "OnEnable", so callbacks set by hand
    // must be set after it.
    Run(R"(
        local plain = Object("a"):AddComponent(Host.LuaBehaviour)
        local full = Object("b"):AddComponent(Host.LuaFullBehaviour)
        local cut1 = Object("c"):AddComponent(Host.LuaBehaviourCut1)
        local f = function() end
        eq({plain:SetLuaCallback("Update", nil), plain:SetLuaCallback("update", f),
            plain:SetLuaCallback("OnAnimatorEvent", f), plain:SetLuaCallback("OnTriggerEnter", f),
            full:SetLuaCallback("OnTriggerEnter", f), full:SetLuaCallback("OnPreRender", f),
            cut1:SetLuaCallback("Start", f), cut1:SetLuaCallback("OnEnable", f)},
           {true, false, false, false, true, true, true, false})
        eq(plain:GetLuaCallback("OnTriggerEnter"), nil)
        eq(full:GetLuaCallback("OnTriggerEnter"), f)
        eq(plain:GetLuaCallback("Update"), nil)

        -- Filling takes functions only, and overwrites every key.
        plain:AttachLuaBehavior({Update = 3, Start = f})
        plain:SetLuaCallback("OnEnable", f)
        plain:InitAllLuaFunction()
        eq({plain:GetLuaCallback("Update"), plain:GetLuaCallback("Start"), plain:GetLuaCallback("OnEnable")},
           {nil, f, nil})
        eq(plain:GetNativeBehavior(), plain)
        plain.Name = "named"
        eq({plain.Name, full.Name}, {"named", nil})

        fails("no table is bound", function() full:InitAllLuaFunction() end))");
}

TEST_F(LuaBehaviourTest, BindingSetsSelfAndKeepsTheSlots) {
    // Attaching a table changes what GetLuaInstance returns but leaves the slots alone until
    // InitAllLuaFunction runs again. The single call noted in the next frame is therefore still
    // the Update of `a`, although `b` and then `c` were bound after it. The self field is written
    // through the global table `binding`, which the test must put back.
    Run(R"(
        local a, b = script("Update"), {}
        behaviour = Object("x"):AddComponent(Host.LuaFullBehaviour)
        behaviour.updateInterval = 0
        behaviour:AttachLuaBehavior(a)
        behaviour:InitAllLuaFunction()
        behaviour:AttachLuaBehavior(b)
        eq({a.self == behaviour, b.self == behaviour, behaviour:GetLuaInstance() == b}, {true, true, true})

        -- Without "setuservalue" binding stores the table and no more; without the helpers it fails.
        local helpers = binding
        binding = {}
        local c = {}
        behaviour:AttachLuaBehavior(c)
        eq({c.self, behaviour:GetLuaInstance() == c}, {nil, true})
        binding = nil
        fails("no binding helper table", function() behaviour:AttachLuaBehavior({}) end)
        binding = helpers)");
    Frames(1);
    Run(R"(eq(#calls, 1))");
}

TEST_F(LuaBehaviourTest, DestructionEmptiesItsSlotsEvenUnbound) {
    // OnDestroy is called by hand on components without a table, so the function in its slot does
    // not run, yet the slots listed for the class are emptied. Awake and OnEnable are not among
    // them and keep their function. In the last part the component is bound, so its OnDestroy does
    // run, and its error leaves before the slots are emptied.
    Run(R"(
        local f = function() note("called") end
        for _, case in ipairs({{Host.LuaBehaviour, {"OnDestroy", "Update", "Start"}},
                               {Host.LuaBehaviourCut2, {"OnDestroy", "Start"}}}) do
            local component = Object("x"):AddComponent(case[1])
            for _, key in ipairs({"Awake", "OnDestroy", "Start", "OnEnable"}) do component:SetLuaCallback(key, f) end
            if case[1] == Host.LuaBehaviour then component:SetLuaCallback("Update", f) end
            component:OnDestroy()
            eq({component:GetLuaCallback("Awake"), component:GetLuaCallback("OnEnable")}, {f, f})
            for _, key in ipairs(case[2]) do eq(component:GetLuaCallback(key), nil) end
        end
        eq(calls, {})

        -- A failing "OnDestroy" keeps them.
        local component = bound(Host.LuaBehaviour, "")
        component:SetLuaCallback("OnDestroy", function() error("refused") end)
        component:SetLuaCallback("Start", f)
        fails("refused", function() component:OnDestroy() end)
        eq(component:GetLuaCallback("Start"), f))");
}

TEST_F(LuaBehaviourTest, ADestroyedComponentLetsGoOfItsTable) {
    // The table has weak values, so it can watch the bound table without keeping it alive.
    Run(R"(
        watched = setmetatable({}, {__mode = "v"})
        local component = bound(Host.LuaFullBehaviour, "Update OnTriggerEnter")
        watched.table = component:GetLuaInstance()
        Host.EngineObject.Destroy(component.sceneObject))");
    Frames(1);
    for (int i = 0; i < 3; ++i) ScriptEnv::Current()->Tick();
    // Lua frees an object that has a finalizer in the cycle after the one that finalized it, hence
    // two collections.
    Run(R"(
        collectgarbage()
        collectgarbage()
        eq(watched.table, nil))");
}

TEST_F(LuaBehaviourTest, ClipEventsReachOnlyTheClassesWithTheKey) {
    // The message sent is OnAnimatorEvent, but the slot it reaches is called OnAnimEvent. Three
    // objects get the message and two notes come back, since one of the classes has no such slot;
    // sending to it is no error.
    Run(R"(
        for _, class in ipairs({Host.LuaBehaviourCut2, Host.LuaBehaviourCut1, Host.LuaBehaviour}) do
            local component = bound(class, "OnAnimEvent")
            component.sceneObject:SetActive(true)
            component.sceneObject:SendMessage("OnAnimatorEvent", "hit")
        end
        eq(calls, {"OnAnimEvent hit 0.00", "OnAnimEvent hit 0.00"}))");
}

TEST_F(LuaBehaviourTest, HandlersCanBeRaisedByScripts) {
    // The handlers are methods of the component, so a script can call them with an argument of its
    // own. An error in the bound function passes through to that caller. For `errant` the callback
    // is set by hand and InitAllLuaFunction is not called afterwards, as filling from the empty
    // table would wipe it.
    Run(R"(
        local full = bound(Host.LuaFullBehaviour, "OnTriggerEnter2D OnJointBreak OnPlayerConnected Reset OnApplicationPause")
        full.sceneObject:SetActive(true)
        local collider = full.sceneObject:AddComponent(Host.BoxCollider2D)
        full:OnTriggerEnter2D(collider)
        full:OnJointBreak(2.5)
        full:OnPlayerConnected("player")
        full:Reset()
        full:OnApplicationPause(true)
        eq(calls, {"OnTriggerEnter2D " .. tostring(collider) .. " 0.00", "OnJointBreak 2.5 0.00",
                   "OnPlayerConnected  0.00", "Reset  0.00", "OnApplicationPause true 0.00"})
        local errant = bound(Host.LuaBehaviour, "")
        errant:AttachLuaBehavior({})
        errant:SetLuaCallback("OnEnable", function() error("from the script") end)
        fails("from the script", function() errant:OnEnable() end))");
}

// The handlers with an argument take what the engine gives them: a wrong one is an error that names the
// handler, nil passes as nil, and so does a destroyed object.
TEST_F(LuaBehaviourTest, HandlerArgumentsHaveTheirTypes) {
    // Some rows have nil in the middle, so their fields are read by index; ipairs or the length
    // operator could stop at the gap. The count is checked again after the refused argument, to
    // show that the bound function was not called with it. OnJointBreak2D is tested apart because
    // it takes a plain string.
    Run(R"(
        local keys = "OnCollisionEnter OnCollisionExit2D OnTriggerStay OnTriggerExit2D OnJointBreak " ..
                     "OnJointBreak2D OnParticleCollision"
        full = bound(Host.LuaFullBehaviour, keys)
        full.sceneObject:SetActive(true)
        holder = Object("holder")
        box, flat = holder:AddComponent(Host.BoxCollider), holder:AddComponent(Host.BoxCollider2D)
        local cases = {
            -- handler, what it takes, what it refuses
            {"OnTriggerStay", box, flat},
            {"OnTriggerExit2D", flat, box},
            {"OnParticleCollision", holder, box},
            {"OnJointBreak", 2.5, "x"},
            {"OnCollisionEnter", nil, box},
            {"OnCollisionExit2D", nil, flat},
        }
        for _, case in ipairs(cases) do
            local handler, taken, refused = case[1], case[2], case[3]
            calls, note = recorder()
            full[handler](full, taken)
            eq(calls, {handler .. " " .. (taken == nil and "" or tostring(taken)) .. " 0.00"})
            fails(handler, function() full[handler](full, refused) end)
            eq(#calls, 1)
        end
        fails("OnJointBreak", function() full:OnJointBreak(holder) end)
        calls, note = recorder()
        full:OnJointBreak2D("anything")
        eq(calls, {"OnJointBreak2D anything 0.00"})
        Host.EngineObject.DestroyImmediate(holder))");
    // The component, the collider and the holder are globals so that this second chunk can still
    // reach them after the holder was destroyed.
    Run(R"(
        calls, note = recorder()
        full:OnTriggerStay(box)
        full:OnParticleCollision(holder)
        eq(calls, {"OnTriggerStay  0.00", "OnParticleCollision  0.00"}))");
}

TEST_F(LuaBehaviourTest, AnIntervalOrLastTimeThatIsNoNumberIsNeverReached) {
    // A comparison with NaN is false, so no time counts as late enough. Update is stopped by its
    // interval and LateUpdate by its last time, which covers both operands.
    Run(R"(
        nan = 0 / 0
        updating = bound(Host.LuaBehaviour, "Update LateUpdate")
        updating.updateInterval, updating.lateUpdateInterval = nan, 0
        updating.lastLateUpdateTime = nan
        updating.sceneObject:SetActive(true))");
    Frames(3);
    Run(R"(
        eq(calls, {})
        updating.updateInterval = 0)");
    // With a real interval Update comes in the next frame. LateUpdate stays silent, as its last
    // time is still NaN.
    Frames(1);
    Run(R"(eq(calls, {"Update  " .. ("%.2f"):format(Host.Time.time)}))");
}

}  // namespace
}  // namespace corvane
