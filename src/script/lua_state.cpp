/*
 * Runs host code against a Lua state and carries values between the Lua stack and Value. Each
 * entry goes from Protect through RunProtected and lua_pcall to Trampoline, which runs the body;
 * Lua errors come back as ScriptError, C++ exceptions as themselves. Read and Push convert values,
 * and what has no C++ form is held in a registry slot by a shared Link. Slots of dead links wait
 * for Tick, and a disposed state closes only when no call is left in it.
 */
#include "script/lua_state.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "base/scope_exit.h"
#include "script/lua_binding.h"
#include "script/modules.h"

namespace corvane {
namespace {

constexpr int kCdataType = 10;  // lua.h has no name for it.
constexpr int64_t kMaxExactInteger = int64_t{1} << 53;
constexpr const char* kHostChunkName = "=[host]";
constexpr const char* kStateKey = "corvane.state";

/// Keeps scripts and the host from calling each other until the native stack overflows. The bound is one for
/// the thread, whatever environments the calls go through: a script may start another environment, whose
/// scripts may do the same.
constexpr int kMaxCallDepth = 128;
thread_local int threadCallDepth = 0;

/// What a call into scripts leaves of the native stack for the host and Lua below it. Frames differ in size
/// between builds, so the depth alone cannot promise that a smaller stack holds out.
constexpr uintptr_t kStackReserve = 256 * 1024;

/// The lowest frame address at which this thread may still call into scripts; 0 when it is not known.
uintptr_t StackFloor() {
    // Worked out once per thread. An 8 MiB stack keeps back 256 KiB, a 512 KiB one a quarter, 128
    // KiB. On failure, 0 lets every address pass and the call count alone is the limit.
    thread_local const uintptr_t floor = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) return uintptr_t{0};
        void* lowest = nullptr;
        size_t size = 0;
        const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
        pthread_attr_destroy(&attributes);
        if (!known) return uintptr_t{0};
        return reinterpret_cast<uintptr_t>(lowest) + std::min<uintptr_t>(kStackReserve, size / 4);
    }();
    return floor;
}

bool NestedTooDeeply() {
    return threadCallDepth >= kMaxCallDepth ||
           reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < StackFloor();
}

struct ProtectedCall {
    void (*body)(void*, lua_State*);
    void* context;
    std::exception_ptr thrown;
    std::string traceback;
};

// The innermost call. It is not passed on the stack, where the debug library could swap it.
ProtectedCall* currentCall = nullptr;

int Trampoline(lua_State* L) {
    ProtectedCall& call = *currentCall;
    // Taking the body out means that a second entry during the same call finds null and does
    // nothing.
    const auto body = std::exchange(call.body, nullptr);
    try {
        if (body) body(call.context, L);
    } catch (const std::exception&) {
        // The exception waits here until lua_pcall has returned, so it keeps its type and does not
        // cross Lua's frames. Lua's own errors are not caught here and go on to lua_pcall.
        call.thrown = std::current_exception();
    }
    return 0;
}

int HandleError(lua_State* L) {
    // The handler runs before the stack unwinds, while the failing frames can still be listed.
    // Level 1 leaves out the handler itself.
    luaL_traceback(L, L, nullptr, 1);
    currentCall->traceback = ReadString(L, -1);
    if (lua_isstring(L, 1)) {
        // lua_tostring rewrites a number in place, so it works on a copy.
        lua_pushvalue(L, 1);
        lua_tostring(L, -1);
    } else if (!luaL_callmeta(L, 1, "__tostring")) {
        lua_pushfstring(L, "(the error is a %s value)", luaL_typename(L, 1));
    }
    return 1;
}

int Anchor(lua_State* L, lua_CFunction function) {
    lua_pushcfunction(L, function);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

/// Lua's C API cannot make or recognise cdata, so these are written in Lua. They are loaded on first need.
void PushWideHelper(lua_State* L, const char* name) {
    constexpr const char* kKey = "corvane.wide";
    luaL_checkstack(L, 8, "64-bit integer");
    lua_getfield(L, LUA_REGISTRYINDEX, kKey);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        LoadHostChunk(L, R"lua(
            local ffi = (...)()
            local istype, signed, unsigned = ffi.istype, ffi.typeof("int64_t"), ffi.typeof("uint64_t")
            return {
                signed = function(high, low) return signed(high) * 2^32 + low end,
                unsigned = function(high, low) return unsigned(high) * 2^32 + low end,
                isUnsigned = function(value)
                    if istype(unsigned, value) then return true elseif istype(signed, value) then return false end
                end,
            })lua");
        lua_pushcfunction(L, OpenFfi);
        lua_call(L, 1, 1);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kKey);
    }
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
}

template <class T>
void PushWide(lua_State* L, const char* maker, T value) {
    PushWideHelper(L, maker);
    // Each half fits a double exactly. 2^53 + 1 splits into 2097152 and 1. For -2^53 - 1 the shift
    // keeps the sign, giving -2097153 and 4294967295, and high * 2^32 + low restores the value.
    lua_pushnumber(L, static_cast<double>(value >> 32));
    lua_pushnumber(L, static_cast<uint32_t>(value));
    lua_call(L, 2, 1);
}

}  // namespace

LuaState::Link::~Link() {
    // The map does not own its links, so the entry must go with the link. The slot is only queued,
    // so dropping a handle makes no Lua call; a closed state has no slot left to free.
    state->links_.erase(identity);
    if (state->open()) state->releaseQueue_.push_back(slot);
}

LuaState::LuaState() : main_(luaL_newstate()), thread_(main_) {
    if (!main_) throw Error("cannot create a Lua state");
    lua_pushlightuserdata(main_, this);
    lua_setfield(main_, LUA_REGISTRYINDEX, kStateKey);
    errorHandler_ = Anchor(main_, HandleError);
    trampoline_ = Anchor(main_, Trampoline);
}

LuaState& LuaState::Of(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kStateKey);
    void* state = lua_touserdata(L, -1);
    lua_pop(L, 1);
    return *static_cast<LuaState*>(state);
}

// Inside a running script this only sets the flag, and the outermost RunProtected closes the state
// on its way out.
void LuaState::Dispose() {
    disposed_ = true;
    CloseWhenIdle();
}

void LuaState::CloseWhenIdle() {
    if (!disposed_ || depth_ > 0 || !main_) return;
    // Closing runs finalizers, which may drop the last reference to this state, so self holds it
    // to the end. main_ is already null by then, and links that die meanwhile queue nothing.
    const Ref<LuaState> self = this;
    lua_close(std::exchange(main_, nullptr));
    loaders.clear();
    objects.Clear();
}

void LuaState::RunProtected(void (*body)(void*, lua_State*), void* context) {
    // Checked before anything changes, so a refusal leaves nothing to restore. 128 nested calls
    // pass and the 129th throws, or an earlier one that has reached the stack floor.
    if (NestedTooDeeply()) throw Error("stack overflow: scripts and the host call each other too deeply");

    const Ref<LuaState> self = this;
    lua_State* L = thread_;
    // Inside a HostCall this is the calling script's own thread, whose stack may already hold
    // values that must survive.
    const int top = lua_gettop(L);
    ProtectedCall call{body, context};
    ProtectedCall* outer = std::exchange(currentCall, &call);
    ++depth_;
    ++threadCallDepth;
    // Runs on success and on a throw, after the error text has been copied off the stack. The
    // stack is cut back before CloseWhenIdle, which may free it, and depth_ must drop first or the
    // state would not close.
    const ScopeExit leave([&] {
        lua_settop(L, top);
        currentCall = outer;
        --depth_;
        --threadCallDepth;
        CloseWhenIdle();
    });

    // With top at 3 the handler lands at index 4, the top + 1 given to lua_pcall. Trampoline gets
    // no arguments, so the body starts on an empty stack.
    lua_rawgeti(L, LUA_REGISTRYINDEX, errorHandler_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, trampoline_);
    if (lua_pcall(L, 0, 0, top + 1) != 0) {
        // An error value's __tostring may itself return something other than text, hence the
        // fallback.
        throw ScriptError(lua_type(L, -1) == LUA_TSTRING ? ReadString(L, -1) : "unknown script error",
                          std::move(call.traceback));
    }
    if (call.thrown) std::rethrow_exception(call.thrown);
}

void LuaState::Tick(int objectsToCheck) {
    Protect([&](lua_State* L) {
        for (const int slot : objects.NextDestroyed(objectsToCheck)) DetachObject(L, *this, slot);
        for (const int slot : std::exchange(releaseQueue_, {})) luaL_unref(L, LUA_REGISTRYINDEX, slot);
    });
}

LuaTableRef LuaState::MakeTable(void (*push)(lua_State*)) {
    LuaTableRef table;
    if (disposed_) return table;
    Protect([&](lua_State* L) {
        push(L);
        table = LuaTableRef(Hold(L, 1, Value::Kind::Table));
    });
    return table;
}

// Finds or makes the one link of a value, keyed by its address. Sharing it is what makes handles
// of one value equal. The registry reference keeps the value alive, so its address cannot pass to
// another value while the link lives.
Value LuaState::Hold(lua_State* L, int index, Value::Kind kind) {
    const void* identity = lua_topointer(L, index);
    if (const auto found = links_.find(identity); found != links_.end())
        return Value::OfBox(kind, found->second);

    lua_pushvalue(L, index);
    const Ref<Link> link = New<Link>(*this, luaL_ref(L, LUA_REGISTRYINDEX), identity);
    links_[identity] = link;
    return Value::OfBox(kind, link);
}

Value LuaState::Read(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return Value::OfBool(lua_toboolean(L, index));
        case LUA_TNUMBER: return Value::OfNumber(lua_tonumber(L, index));
        case LUA_TSTRING: return Value::OfString(ReadString(L, index));
        case LUA_TFUNCTION: return Hold(L, index, Value::Kind::Function);
        case LUA_TTABLE:
            if (const TypeInfo* type = ReadType(L, index)) return Value::OfType(type);
            return Hold(L, index, Value::Kind::Table);
        case LUA_TUSERDATA:
            if (Value instance = ReadInstance(L, index); !instance.IsNil()) return instance;
            break;
        case kCdataType:
            if (const auto wide = ReadWideInteger(L, index)) {
                return wide->isUnsigned ? Value::OfUnsigned(wide->bits)
                                        : Value::OfInteger(static_cast<int64_t>(wide->bits));
            }
            break;
    }
    return Hold(L, index, Value::Kind::Foreign);
}

void LuaState::Push(lua_State* L, const Value& value) {
    // A nested list or record calls Push again with its table still on the stack, so each level
    // asks for its own room.
    luaL_checkstack(L, LUA_MINSTACK, "value");
    switch (value.kind()) {
        case Value::Kind::Nil: return lua_pushnil(L);
        case Value::Kind::Bool: return lua_pushboolean(L, value.AsBool());
        case Value::Kind::Integer:
            return value.IsUnsigned() ? PushUnsigned(L, value.AsUnsigned())
                                      : PushInteger(L, value.AsInteger());
        case Value::Kind::Number: return lua_pushnumber(L, value.AsNumber());
        case Value::Kind::String: return PushString(L, value.AsString());
        case Value::Kind::Struct: return PushStruct(L, value);
        case Value::Kind::Object: return PushObject(L, *this, *value.AsObject());
        case Value::Kind::Type: return PushType(L, *value.type());
        case Value::Kind::List: {
            lua_createtable(L, value.AsList().size(), 0);
            int key = 0;
            for (const Value& element : value.AsList()) {
                Push(L, element);
                lua_rawseti(L, -2, ++key);
            }
            return;
        }
        case Value::Kind::Record:
            lua_createtable(L, 0, value.AsRecord().size());
            for (const auto& [key, member] : value.AsRecord()) {
                PushString(L, key);
                Push(L, member);
                lua_rawset(L, -3);
            }
            return;
        case Value::Kind::Function:
        case Value::Kind::Table:
        case Value::Kind::Foreign: {
            const Link& link = static_cast<Link&>(*value.box());
            // A slot number has meaning only in its own state's registry, so a value from another
            // environment arrives as nil.
            return link.state == this ? lua_rawgeti(L, LUA_REGISTRYINDEX, link.slot) : lua_pushnil(L);
        }
    }
}

void PushInteger(lua_State* L, int64_t value) {
    if (value < -kMaxExactInteger || value > kMaxExactInteger) return PushWide(L, "signed", value);
    lua_pushnumber(L, static_cast<double>(value));
}

void PushUnsigned(lua_State* L, uint64_t value) {
    // Only values from 2^63 up become uint64_t cdata; 2^60 takes the signed path and arrives as
    // int64_t.
    if (value > INT64_MAX) return PushWide(L, "unsigned", value);
    PushInteger(L, static_cast<int64_t>(value));
}

std::optional<WideInteger> ReadWideInteger(lua_State* L, int index) {
    if (lua_type(L, index) != kCdataType) return std::nullopt;
    PushWideHelper(L, "isUnsigned");
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    const ScopeExit pop([&] { lua_pop(L, 1); });
    if (lua_isnil(L, -1)) return std::nullopt;
    WideInteger wide{0, lua_toboolean(L, -1) != 0};
    // For cdata, lua_topointer gives the address of the payload, so all 64 bits are copied without
    // passing through a double.
    std::memcpy(&wide.bits, lua_topointer(L, index), sizeof wide.bits);
    return wide;
}

void LoadHostChunk(lua_State* L, std::string_view source) {
    if (luaL_loadbuffer(L, source.data(), source.size(), kHostChunkName) != 0) lua_error(L);
}

void PushError(lua_State* L, const std::exception& error) {
    std::string position;
    lua_Debug frame;
    for (int level = 1; !dynamic_cast<const ScriptError*>(&error) && lua_getstack(L, level, &frame);
         ++level) {
        lua_getinfo(L, "Sl", &frame);
        if (std::string_view(frame.source) == kHostChunkName) continue;
        if (frame.currentline > 0)
            position = frame.short_src + (":" + std::to_string(frame.currentline)) + ": ";
        break;
    }
    PushString(L, position + error.what());
}

}  // namespace corvane
