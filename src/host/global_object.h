#pragma once

#include "engine/scene/scene_component.h"

namespace corvane {

/// Where native code calls script functions: Java sends it messages with a JSON text that names a function
/// by its callback id ("func_id") or by its global name ("func_name"), and carries one argument ("args").
///
/// Bad text, a missing key or a failing function is an error for the caller; an unknown function is not.
class GlobalObject : public SceneComponent {
public:
    void JavaCallLuaFunction(const std::string& jsonStr) { CallLuaFunction(jsonStr); }
    void JavaCallLuaGlobalFunction(const std::string& jsonStr) { CallLuaGlobalFunction(jsonStr); }

    // The function gets the text of "args", or no argument when it is null.
    static void CallLuaFunction(const std::string& jsonStr);
    static void CallLuaGlobalFunction(const std::string& jsonStr);

    // As those, but the function gets the "args" value itself: a string, number, boolean or table.
    static void CallLuaFunctionWithValue(const std::string& jsonStr);
    static void CallLuaGlobalFunctionWithValue(const std::string& jsonStr);
};

}  // namespace corvane
