#include <fmt/core.h>

#include <set>

#include "script/type_info.h"
#include "support/host_test.h"

namespace corvane {
namespace {

// Members whose job is to end the process, replace the environment that the probe runs in, reload the
// scene under it, or wait for a peer; everything else must take any argument without crashing.
const std::set<std::string> kLeftOut = {
    "Application.Quit",
    "WindowsPlatform.sdkExit",      "LuaEnvUtil.Init",        "LuaEnvUtil.Clear",
    "LuaEnvUtil.DelayClear", "SceneManager.LoadScene", "SceneManager.LoadSceneNow",
    "WindowsPlatform.MessageBox",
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
    "dead",
    "Host.Vector3(1, 2, 3)",
    "Host.SceneObject",
    "coroutine.create(function() end)",
    "-1LL",
};

constexpr std::string_view kProbe = R"lua(
    local cache = {}
    function T(name)
        local at = Host
        for part in name:gmatch("[^.]+") do at = at[part] end
        return at
    end
    -- A live instance of the type, or nil when scripts cannot make one.
    function probe(name)
        if cache[name] ~= nil then return cache[name] or nil end
        local ok, type = pcall(T, name)
        local made
        if ok and type then
            local host = Host.SceneObject("probe " .. name)
            ok, made = pcall(host.AddComponent, host, type)
            if not ok or made == nil then ok, made = pcall(type) end
            if not ok then made = nil end
        end
        cache[name] = made or false
        return made
    end
    dead = Host.SceneObject("dead")
    dead:AddComponent(Host.Timer)
    Host.SceneObject.DestroyImmediate(dead)
    calls = 0
    function try(f, ...)
        calls = calls + 1
        pcall(f, ...)
    end
)lua";

std::string Sample(const Shape& shape) {
    const TypeInfo* type = shape.declaredType();
    switch (shape.kind) {
        case Shape::Kind::Bool: return "true";
        case Shape::Kind::Integer: return type && !type->constants.empty() ? "0" : "1";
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
        case Shape::Kind::Varargs: return "";
    }
    return "nil";
}

/// Lua statements that call `callee` with well-formed arguments, then with each hostile value in each place.
std::string Calls(const std::string& callee, const std::string& self, const Method& method) {
    std::string code;
    const auto call = [&](const std::vector<std::string>& arguments) {
        std::string list = self;
        for (const std::string& argument : arguments) {
            if (argument.empty()) continue;
            list += (list.empty() ? "" : ", ") + argument;
        }
        code += fmt::format("try({}{}{})\n", callee, list.empty() ? "" : ", ", list);
    };
    call({});
    for (const Overload& overload : method.overloads) {
        std::vector<std::string> sample;
        for (size_t i = self.empty() ? 0 : 1; i < overload.parameters.size(); ++i)
            sample.push_back(Sample(*overload.parameters[i]));
        call(sample);
        for (size_t i = 0; i < sample.size(); ++i) {
            for (const std::string& hostile : kHostile) {
                std::vector<std::string> arguments = sample;
                arguments[i] = hostile;
                call(arguments);
            }
        }
    }
    return code;
}

std::string Probes(const TypeInfo& type) {
    const std::string handle = fmt::format("T('{}')", type.name);
    std::string code = fmt::format("local type, self = {0}, probe('{1}')\n", handle, type.name);
    code += Calls("type", "", type.constructor);
    for (const auto& [name, method] : type.statics) {
        if (method.hidden || kLeftOut.contains(type.name + "." + name)) continue;
        code +=
            fmt::format("local ok, s = pcall(function() return type['{}'] end)\nif ok and s then\n{}end\n",
                        name, Calls("s", "", method));
    }
    for (const TypeInfo* at = &type; at; at = at->base) {
        for (const auto& [name, method] : at->methods) {
            if (method.hidden || kLeftOut.contains(at->name + "." + name)) continue;
            code += fmt::format("local ok, m = pcall(function() return self['{}'] end)\nif ok and m then\n",
                                name);
            for (const char* self : {"self", "dead", "1"}) code += Calls("m", self, method);
            code += "end\n";
        }
    }
    for (const auto& [name, property] : type.properties) {
        if (kLeftOut.contains(type.name + "." + name)) continue;
        const std::string owner = property.isStatic ? "type" : "self";
        code += fmt::format("try(function() return {}['{}'] end)\n", owner, name);
        code += fmt::format("try(function() return dead['{}'] end)\n", name);
        if (!property.setter) continue;
        for (const std::string& hostile : kHostile) {
            code +=
                fmt::format("if {0} then try(function() {0}['{1}'] = {2} end) end\n", owner, name, hostile);
        }
    }
    return code;
}

class EveryMemberTest : public HostTest {
protected:
    // What the probe makes the host log, up to the end of the game, is expected.
    void TearDown() override {
        game.reset();
        TakeLog();
        HostTest::TearDown();
    }
};

// Every member that scripts reach takes missing, nil, wrongly typed, extreme and destroyed arguments, on a
// live and on a destroyed object, without crashing the host.
TEST_F(EveryMemberTest, TakesAnyArgumentWithoutCrashing) {
    for (const TypeInfo* type : Registry::Types()) {
        if (type->hidden || type->kind == TypeInfo::Kind::Enum || type->kind == TypeInfo::Kind::Namespace)
            continue;
        SCOPED_TRACE(type->name);
        // A member may have replaced the environment, as start-up does.
        Run("if not probe then\n" + std::string(kProbe) + "\nend\ndo\n" + Probes(*type) + "end");
        Frames(2);
    }
    EXPECT_GT(Eval<int>("calls"), 10000);
    TakeLog();
}

}  // namespace
}  // namespace corvane
