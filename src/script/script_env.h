#pragma once

#include "script/lua_refs.h"

namespace corvane {

class LuaState;

enum class NativeModule { Ffi, Lpeg, Pb, RapidJson };

/// A Lua state with the global `Host`, which holds every declared type, and the global `binding`.
/// Once disposed, it does nothing.
class ScriptEnv : public Object {
public:
    /// Gives a module's source, or nothing. It may rewrite `name`, which becomes the chunk's name.
    using ModuleLoader = std::function<std::optional<std::string>(std::string& name)>;

    /// How many script-held objects one tick looks at.
    static constexpr int MaxCheckPerTick = 20;

    static Ref<ScriptEnv> Create();
    ~ScriptEnv() override;

    /// The environment in which the game runs, or null.
    static ScriptEnv* Current();
    /// Disposes the current environment and puts `env`, which may be null, in its place.
    static void ReplaceCurrent(Ref<ScriptEnv> env);

    /// Makes every handle inert. A script that is running goes on; the state closes when the last returns.
    void Dispose();

    /// Lets `require(name)` open a native module. These are tried before the loaders.
    void AddBuiltin(const std::string& name, NativeModule module);
    void AddLoader(ModuleLoader loader);

    /// Compiles and runs source text and gives its first result. Throws `ScriptError`.
    Value RunChunk(std::string_view source, const std::string& chunkName = "chunk");
    LuaTableRef Globals() const;
    LuaTableRef NewTable() const;

    /// Lets go of the script values whose handles were dropped, and of some destroyed objects that scripts
    /// still hold.
    void Tick();
    /// How many script values stand for host objects.
    int ObjectPoolCount() const;
    /// How many host objects have a script value.
    int ReverseMapCount() const;

private:
    ScriptEnv();

    Ref<LuaState> state_;
};

class LuaUtil {
public:
    /// A new array in the current environment; empty when there is none.
    template <class Sequence>
    static LuaTableRef ToLuaArray(const Sequence& sequence) {
        const ScriptEnv* env = ScriptEnv::Current();
        if (!env) return nullptr;
        const LuaTableRef table = env->NewTable();
        int key = 0;
        for (const auto& element : sequence) table.Set(++key, element);
        return table;
    }
};

}  // namespace corvane
