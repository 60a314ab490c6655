#include "host/global_object.h"

#include "base/json.h"
#include "host/lua_env_util.h"
#include "platform/native_util.h"

namespace corvane {
namespace {

Value ToScript(const Json& json) {
    if (json.IsBool()) return Value::OfBool(json.AsBool());
    if (json.IsInteger()) return Value::OfInteger(json.AsInteger());
    if (json.IsNumber()) return Value::OfNumber(json.AsNumber());
    if (json.IsString()) return Value::OfString(json.AsString());
    if (json.IsArray()) {
        std::vector<Value> elements;
        for (const Json& element : json.AsArray()) elements.push_back(ToScript(element));
        return Value::OfList(std::move(elements));
    }
    if (json.IsObject()) {
        Value::Record members;
        for (const auto& [key, member] : json.AsObject()) members.emplace_back(key, ToScript(member));
        return Value::OfRecord(std::move(members));
    }
    return {};
}

LuaFunctionRef ById(const Json& call) {
    const Json& id = call.At("func_id");
    if (!id.IsInteger()) throw Error(std::string("\"func_id\" is no integer but ") + id.KindName());
    const int64_t number = id.AsInteger();
    if (number < INT32_MIN || number > INT32_MAX) return nullptr;
    return NativeUtil::getLuaFunction(static_cast<int>(number));
}

LuaFunctionRef ByName(const Json& call) {
    const std::string name = call.At("func_name").Text();
    const Value global = Required(LuaEnvUtil::LuaEnv(), "the Lua environment").Globals().Get(name);
    if (global.IsNil()) return nullptr;
    if (global.kind() != Value::Kind::Function) throw Error("the global " + name + " is not a function");
    return LuaFunctionRef(global);
}

/// Keys of the chosen form are required, "args" only once a function is found; "args" may be null.
template <LuaFunctionRef (*Find)(const Json&)>
void CallWith(const std::string& jsonStr, bool asText) {
    const Json call = Json::Parse(jsonStr);
    const LuaFunctionRef function = Find(call);
    if (!function) return;
    const Json& args = call.At("args");
    if (args.IsNull()) return function.Call();
    function.Call(asText ? Value::OfString(args.Text()) : ToScript(args));
}

}  // namespace

void GlobalObject::CallLuaFunction(const std::string& jsonStr) {
    CallWith<ById>(jsonStr, true);
}

void GlobalObject::CallLuaGlobalFunction(const std::string& jsonStr) {
    CallWith<ByName>(jsonStr, true);
}

void GlobalObject::CallLuaFunctionWithValue(const std::string& jsonStr) {
    CallWith<ById>(jsonStr, false);
}

void GlobalObject::CallLuaGlobalFunctionWithValue(const std::string& jsonStr) {
    CallWith<ByName>(jsonStr, false);
}

}  // namespace corvane
