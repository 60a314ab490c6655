#pragma once

// Private to this folder: nothing outside it sees a lua_State.

#include <lua.hpp>

#include "script/object_pool.h"
#include "script/script_env.h"

namespace corvane {

/// The working half of a `ScriptEnv`: the Lua state, and values on their way in and out of it.
///
/// Lua's errors unwind C++ frames as foreign exceptions, so code that calls its API must not `catch (...)`.
class LuaState : public RefCounted {
public:
    /// What a `LuaHandle` refers to. A script value has at most one.
    struct Link : RefCounted {
        Link(LuaState& owner, int registrySlot, const void* address)
            : state(&owner), slot(registrySlot), identity(address) {}
        ~Link() override;

        Ref<LuaState> state;
        int slot;
        const void* identity;
        int id = 0;
    };

    /// Marks a call from the script thread `L` into the host, whose calls back then use that thread.
    class HostCall {
    public:
        HostCall(LuaState& state, lua_State* L) : state_(state), outer_(std::exchange(state.thread_, L)) {}
        ~HostCall() { state_.thread_ = outer_; }

    private:
        LuaState& state_;
        lua_State* outer_;
    };

    LuaState();
    static LuaState& Of(lua_State* L);

    bool disposed() const { return disposed_; }
    bool open() const { return main_ != nullptr; }
    void Dispose();
    void Tick(int objectsToCheck);

    /// Runs `body(L)` on an empty stack, where it may use Lua's API freely. A Lua error leaves as a
    /// `ScriptError`. The state must be open.
    template <class Body>
    void Protect(Body body) {
        RunProtected([](void* context, lua_State* L) { (*static_cast<Body*>(context))(L); }, &body);
    }

    /// A handle of the table that `push` pushes.
    LuaTableRef MakeTable(void (*push)(lua_State*));

    void Push(lua_State* L, const Value& value);
    /// `index` must be positive.
    Value Read(lua_State* L, int index);

    ObjectPool objects;
    std::vector<ScriptEnv::ModuleLoader> loaders;

    /// Where compiled script code leaves the numbers of a call on the binding's short road, which reads them
    /// before anything else runs.
    static constexpr int kCallNumbers = 16;
    double callNumbers[kCallNumbers] = {};

private:
    void RunProtected(void (*body)(void*, lua_State*), void* context);
    void CloseWhenIdle();
    Value Hold(lua_State* L, int index, Value::Kind kind);

    lua_State* main_;
    lua_State* thread_;
    int depth_ = 0;
    bool disposed_ = false;
    int errorHandler_ = LUA_NOREF;
    int trampoline_ = LUA_NOREF;
    std::unordered_map<const void*, Link*> links_;
    std::vector<int> releaseQueue_;
};

inline std::string_view ReadStringView(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return {text, length};
}

inline std::string ReadString(lua_State* L, int index) {
    return std::string(ReadStringView(L, index));
}

inline void PushString(lua_State* L, std::string_view text) {
    lua_pushlstring(L, text.data(), text.size());
}

/// A number where that is exact, else `int64_t` or `uint64_t` cdata.
void PushInteger(lua_State* L, int64_t value);
void PushUnsigned(lua_State* L, uint64_t value);

struct WideInteger {
    uint64_t bits;
    bool isUnsigned;
};
/// The `int64_t` or `uint64_t` cdata at a positive `index`, if that is what it is.
std::optional<WideInteger> ReadWideInteger(lua_State* L, int index);

/// Pushes Lua code that belongs to the host. Error positions skip over it.
void LoadHostChunk(lua_State* L, std::string_view source);

/// Pushes the message for `error`, led by the calling script's position unless a script raised it.
void PushError(lua_State* L, const std::exception& error);

/// The gate between scripts and the host: `Function`, with its exceptions turned into script errors.
template <lua_CFunction Function>
int Guarded(lua_State* L) {
    try {
        return Function(L);
    } catch (const std::exception& error) {
        PushError(L, error);
    }
    return lua_error(L);
}

}  // namespace corvane
