/*
 * Generates Lua that calls the members of the registered types with missing, well-formed and
 * hostile arguments, and runs it inside the host. For each type the test installs the Lua prelude
 * if it is absent, runs the generated probes, lets frames pass so that delayed callbacks arrive,
 * and then walks the container views that were collected. The generated code and the prelude share
 * Lua globals, such as `try`, `probe`, `dead` and `victim`, so a name changed in one place must
 * change in the other. Errors raised in Lua are swallowed on purpose; a crash, or totals that are
 * too low, fail the test.
 */
#include <fmt/core.h>

#include <set>

#include "script/type_info.h"
#include "support/host_test.h"

namespace corvane {
namespace {

// Members whose job is to end the process, replace the environment that the probe runs in, reload the
// scene under it, or wait for a peer; everything else must take any argument without crashing.
const std::set<std::string> kLeftOut = {
    "Application.Quit",          "WindowsPlatform.sdkExit",    "LuaEnvUtil.Init",
    "LuaEnvUtil.Clear",          "LuaEnvUtil.DelayClear",      "SceneManager.LoadScene",
    "SceneManager.LoadSceneNow", "WindowsPlatform.MessageBox",
};

// What a script might pass by mistake, or on purpose.
const std::vector<std::string> kHostile = {
    "nil",
    "true",
    "0",
    "-1",
    "2^31",
    "-2^63",
    "2^64",
    "0/0",
    "math.huge",
    "1e-300",
    "''",
    "'\\0\\255'",
    "string.rep('x', 70000)",
    "'corvane-probe/sub/../x'",
    "{}",
    "{1, 'two', {}}",
    "function() error('probe') end",
    "later",
    "dead",
    "Host.Vector3(1, 2, 3)",
    "Host.SceneObject",
    "coroutine.create(function() end)",
    "-1LL",
};

// The functions are globals because the generated code names them, while `cache` stays local to
// them. A type that cannot be made is cached as false, so it is tried once and `probe` answers nil
// from then on. The first call goes through a coroutine, the second through pcall, and so on in
// turn. At most 2000 views are held for later, though those beyond that are still poked once.
// `dead` is destroyed here and kept as a handle, to serve as a destroyed receiver and argument.
constexpr std::string_view kProbe = R"lua(
    local cache = {}
    local alive = Host.Util.is_legal
    function T(name)
        local at = Host
        for part in name:gmatch("[^.]+") do at = at[part] end
        return at
    end
    -- A new instance of the type, or nil when scripts cannot make one.
    function fresh(name)
        local ok, type = pcall(T, name)
        local made
        if ok and type then
            local host = Host.SceneObject("probe " .. name)
            ok, made = pcall(host.AddComponent, host, type)
            if not ok or made == nil then ok, made = pcall(type) end
            if not ok then made = nil end
        end
        return made
    end
    -- A live instance of the type, made again when a callback has destroyed it.
    function probe(name)
        local kept = cache[name]
        if kept == false then return nil end
        if kept ~= nil and alive(kept) then return kept end
        cache[name] = fresh(name) or false
        return cache[name] or nil
    end
    dead = Host.SceneObject("dead")
    dead:AddComponent(Host.Timer)
    Host.SceneObject.DestroyImmediate(dead)

    -- A callback that, whenever the host runs it, destroys the objects it is given and the one it was made
    -- for, and then fails by yielding where it cannot.
    function killer(target)
        return function(...)
            killed = killed + 1
            for i = 1, select("#", ...) do pcall(Host.EngineObject.DestroyImmediate, (select(i, ...))) end
            if target then
                pcall(function() Host.EngineObject.DestroyImmediate(target.sceneObject) end)
                pcall(Host.EngineObject.DestroyImmediate, target)
            end
            coroutine.yield()
        end
    end
    later = killer(nil)
    killed, viewsSeen = 0, 0

    -- Live views of host containers that members gave out; they are walked and changed again after their
    -- owners have had time to change or die.
    views = {}
    local viewTypes = {[Host.ListView] = true, [Host.MapView] = true}
    local keys = {1, 0, -1, 2^31, 0.5, "x", "", true, Host.Vector3(1, 2, 3)}
    local values = {nil, 1, "x", Host.SceneObject, dead, {}}
    function poke(view)
        pcall(function() return #view end)
        for _, key in ipairs(keys) do pcall(function() return view[key] end) end
        pcall(function() for _ in pairs(view) do end end)
        pcall(function() for _ in ipairs(view) do end end)
        for _, value in ipairs(values) do
            pcall(function() view[#view + 1] = value end)
            pcall(function() view[1] = value end)
            pcall(function() view.x = value end)
            pcall(function() view:Contains(value) end)
            pcall(function() view:Remove(value) end)
        end
    end
    local function keep(ok, ...)
        if not ok then return end
        for i = 1, select("#", ...) do
            local result = select(i, ...)
            if type(result) == "userdata" then
                local known, kind = pcall(function() return result:GetType() end)
                if known and viewTypes[kind] then
                    viewsSeen = viewsSeen + 1
                    poke(result)
                    if #views < 2000 then views[#views + 1] = result end
                end
            end
        end
    end

    -- Every other call is made from a coroutine, as a game's flow scripts make them.
    calls = 0
    function try(f, ...)
        calls = calls + 1
        if calls % 2 == 0 then return keep(pcall(f, ...)) end
        keep(coroutine.resume(coroutine.create(function(...) return f(...) end), ...))
    end
    function pokeViews()
        for _, view in ipairs(views) do
            poke(view)
            pcall(function() view:Clear() end)
        end
    end
)lua";

// Gives the Lua source of one argument that fits the shape, not a value, so strings carry their
// own quotes. Objects go through `probe`, which reuses the cached instance and may give nil for a
// type that scripts cannot make. A struct or object without a declared type falls back to nil.
std::string Sample(const Shape& shape) {
    const TypeInfo* type = shape.declaredType();
    switch (shape.kind) {
        case Shape::Kind::Bool: return "true";
        case Shape::Kind::Integer:
            // A declared type with constants gives the value of its first one, since 1 may be none
            // of the values that it names.
            return type && !type->constants.empty()
                       ? std::to_string(type->constants.begin()->second.AsInteger())
                       : "1";
        case Shape::Kind::Number: return "1.5";
        case Shape::Kind::String: return "'corvane-probe'";
        case Shape::Kind::Struct: return type ? fmt::format("T('{}')()", type->name) : "nil";
        case Shape::Kind::Object: return type ? fmt::format("probe('{}')", type->name) : "nil";
        case Shape::Kind::Type: return "Host.SceneObject";
        case Shape::Kind::Function: return "function() end";
        case Shape::Kind::Table:
        case Shape::Kind::List:
        case Shape::Kind::SharedList:
        case Shape::Kind::Map: return "{}";
        case Shape::Kind::Any: return "1";
        // An empty text makes `call` leave the argument out, yet it keeps its place in the sample,
        // so hostile values are still put there.
        case Shape::Kind::Varargs: return "";
    }
    return "nil";
}

/// Lua statements that call `callee` with well-formed arguments, then with each hostile value in each place.
/// Where a callback goes, one more call on a fresh instance of `type` passes one that destroys that instance.
std::string Calls(const std::string& callee, const std::string& self, const Method& method,
                  const std::string& type) {
    std::string code;
    // Writes one line of Lua: callee "m" on "self" with {"1", "'x'"} becomes try(m, self, 1, 'x'),
    // and callee "type" with nothing else becomes try(type). Only an empty C++ string is skipped;
    // the hostile '' is two characters of Lua source and is passed as an empty Lua string.
    const auto call = [&](const std::string& on, const std::vector<std::string>& arguments) {
        std::string list = on;
        for (const std::string& argument : arguments) {
            if (argument.empty()) continue;
            list += (list.empty() ? "" : ", ") + argument;
        }
        code += fmt::format("try({}{}{})\n", callee, list.empty() ? "" : ", ", list);
    };
    // The receiver alone, or nothing at all, covers the missing arguments, also for a method
    // without overloads.
    call(self, {});
    // With a receiver, parameter 0 is the receiver itself and gets no sample. From here on
    // sample[i] belongs to parameters[first + i].
    const size_t first = self.empty() ? 0 : 1;
    for (const Overload& overload : method.overloads) {
        std::vector<std::string> sample;
        for (size_t i = first; i < overload.parameters.size(); ++i)
            sample.push_back(Sample(*overload.parameters[i]));
        call(self, sample);
        // One place is spoilt at a time while the others stay well formed, so that a refusal of
        // one argument does not hide how the others are handled. With 23 hostile values, two
        // arguments give 1 + 2 * 23 = 47 calls for the overload, besides those with a killer.
        for (size_t i = 0; i < sample.size(); ++i) {
            if (overload.parameters[first + i]->kind == Shape::Kind::Function &&
                (first == 0 || self == "self")) {
                // `Calls` runs once per receiver for a method; the condition adds the killer only
                // for the live one, and for constructors and statics, which have none.
                std::vector<std::string> arguments = sample;
                arguments[i] = "killer(victim)";
                // The assignment must come before the call, because killer(victim) captures the
                // instance when its arguments are evaluated. A fresh instance is used because the
                // one in `self` is still needed by the calls that follow.
                code += fmt::format("victim = fresh('{}')\n", type);
                call(self.empty() ? "" : "victim", arguments);
            }
            for (const std::string& hostile : kHostile) {
                std::vector<std::string> arguments = sample;
                arguments[i] = hostile;
                call(self, arguments);
            }
        }
    }
    return code;
}

// Builds the script for one type: constructor, own statics, methods including inherited ones, then
// own properties. The local `type` hides Lua's function of that name in the generated code, while
// the prelude's functions keep using the global one.
std::string Probes(const TypeInfo& type) {
    const std::string handle = fmt::format("T('{}')", type.name);
    std::string code = fmt::format("local type, self = {0}, probe('{1}')\n", handle, type.name);
    code += Calls("type", "", type.constructor, type.name);
    for (const auto& [name, method] : type.statics) {
        if (method.hidden || kLeftOut.contains(type.name + "." + name)) continue;
        // Reading the member may itself raise an error or give nil, so it is fetched under pcall
        // and its calls are skipped in that case.
        code +=
            fmt::format("local ok, s = pcall(function() return type['{}'] end)\nif ok and s then\n{}end\n",
                        name, Calls("s", "", method, type.name));
    }
    // Inherited methods are probed again on the derived type. The exclusion is looked up under the
    // type that declares the method, so one entry for a base covers the types derived from it.
    for (const TypeInfo* at = &type; at; at = at->base) {
        for (const auto& [name, method] : at->methods) {
            if (method.hidden || kLeftOut.contains(at->name + "." + name)) continue;
            // Types that scripts cannot make still give their methods, for a destroyed object.
            code += fmt::format(
                "local ok, m = pcall(function() return (self or type)['{}'] end)\nif ok and m then\n", name);
            // The receivers are a live instance, a destroyed object of another type in most cases,
            // and a plain number. `self` is nil when the type cannot be made, which passes a
            // missing receiver.
            for (const char* self : {"self", "dead", "1"}) code += Calls("m", self, method, type.name);
            code += "end\n";
        }
    }
    for (const auto& [name, property] : type.properties) {
        if (kLeftOut.contains(type.name + "." + name)) continue;
        const std::string owner = property.isStatic ? "type" : "self";
        code += fmt::format("try(function() return {}['{}'] end)\n", owner, name);
        code += fmt::format("try(function() return dead['{}'] end)\n", name);
        // A property without a setter is only read.
        if (!property.setter) continue;
        for (const std::string& hostile : kHostile) {
            // The guard skips the writes when no instance could be made; otherwise a line such as
            // try(function() self['x'] = 2^31 end) runs.
            code +=
                fmt::format("if {0} then try(function() {0}['{1}'] = {2} end) end\n", owner, name, hostile);
        }
    }
    return code;
}

// Decides how long the test waits after probing a type. It looks at the same base chain as
// `Probes` but does not skip hidden or left-out members, so it can only make the wait longer than
// needed. Property types are not considered.
bool TakesCallbacks(const TypeInfo& type) {
    const auto any = [](const Method& method) {
        for (const Overload& overload : method.overloads) {
            for (const Shape* parameter : overload.parameters) {
                if (parameter->kind == Shape::Kind::Function) return true;
            }
        }
        return false;
    };
    for (const TypeInfo* at = &type; at; at = at->base) {
        for (const auto& [name, method] : at->methods) {
            if (any(method)) return true;
        }
    }
    for (const auto& [name, method] : type.statics) {
        if (any(method)) return true;
    }
    return any(type.constructor);
}

class EveryMemberTest : public HostTest {
protected:
    // What the probe makes the host log, up to the end of the game, is expected.
    void TearDown() override {
        // The game ends first, so that what its destruction logs is also taken before the base
        // class tears down.
        game.reset();
        TakeLog();
        HostTest::TearDown();
    }
};

// Every member that scripts reach takes missing, nil, wrongly typed, extreme and destroyed arguments, on a
// live and on a destroyed object, without crashing the host.
TEST_F(EveryMemberTest, TakesAnyArgumentWithoutCrashing) {
    // Counted here, as a member may replace the environment and its globals with it.
    int calls = 0, killed = 0, views = 0;
    for (const TypeInfo* type : Registry::Types()) {
        if (type->hidden || type->kind == TypeInfo::Kind::Enum || type->kind == TypeInfo::Kind::Namespace)
            continue;
        SCOPED_TRACE(type->name);
        // The prelude is installed only when `probe` is gone, which keeps the cached instances
        // across types and restores everything after a member has replaced the environment. The do
        // block keeps the probe's locals to itself.
        Run("if not probe then\n" + std::string(kProbe) + "\nend\ndo\n" + Probes(*type) + "end");
        // Long enough for the delays that the probe passes to run out, and the callbacks to run.
        Frames(TakesCallbacks(*type) ? 100 : 2);
        // A callback may have replaced the environment during the frames, so the prelude is
        // checked again. When it is reinstalled, `views` starts empty and there is nothing to
        // poke.
        Run("if not probe then\n" + std::string(kProbe) + "\nend\npokeViews()");
        calls += Eval<int>("calls");
        killed += Eval<int>("killed");
        views += Eval<int>("viewsSeen");
        // Each type counts from zero, as the totals are added up on the C++ side; without this,
        // earlier types would be counted again. Dropping the views also releases them.
        Run("calls, killed, viewsSeen, views = 0, 0, 0, {}");
    }
    // Since errors are swallowed, a probe that stopped reaching the members would pass unnoticed.
    // These lower bounds show that calls were made, killers ran and views were found.
    EXPECT_GT(calls, 100000);
    EXPECT_GT(killed, 20);
    EXPECT_GT(views, 20);
    TakeLog();
}

}  // namespace
}  // namespace corvane
