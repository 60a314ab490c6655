/*
 * Runs Lua for the host, with module loading routed through it. Create opens the standard
 * libraries, runs a Lua prelude that rewires `package` and the load functions, and installs the
 * binding. After that, `require` tries the builtins first and then the host's loaders in the order
 * they were added. One environment can be current, held in a global. Adding modules, running
 * chunks and ticking do nothing once the state is disposed.
 */
#include "script/script_env.h"

#include "base/global.h"
#include "script/lua_binding.h"
#include "script/lua_state.h"
#include "script/modules.h"

namespace corvane {
namespace {

// Disposes explicitly, since other references may keep the environment alive beyond this one.
struct CurrentEnv {
    ~CurrentEnv() {
        if (env) env->Dispose();
    }

    Ref<ScriptEnv> env;
};

// Only source text is loaded: Lua does not verify bytecode.
int Compile(lua_State* L, std::string_view source, const std::string& chunkName) {
    return luaL_loadbufferx(L, source.data(), source.size(), chunkName.c_str(), "t");
}

/// The entry of `package.loaders` that asks the host's loaders.
int SearchLoaders(lua_State* L) {
    LuaState& state = LuaState::Of(L);
    const LuaState::HostCall call(state, L);
    luaL_checkstring(L, 1);
    for (size_t i = 0; i < state.loaders.size(); ++i) {
        // A fresh copy for each loader, so a name rewritten by one that finds nothing does not
        // reach the next.
        std::string name = ReadString(L, 1);
        // Copied because the loader may add further loaders, which can move the vector's elements.
        const ScriptEnv::ModuleLoader loader = state.loaders[i];
        if (const auto source = loader(name)) {
            return Compile(L, *source, "@" + name) == 0 ? 1 : lua_error(L);
        }
    }
    // `require` appends this text to its error when no other searcher finds the module.
    lua_pushliteral(L, "\n\tno file in the data folder or the package");
    return 1;
}

// Position 2 comes right after the search of `package.preload`. With both paths empty, Lua's own
// file searchers find nothing. The wrappers ignore the caller's mode and pass "t", so bytecode is
// refused here as well.
constexpr std::string_view kPrepareLibraries = R"lua(
    local searchLoaders = ...
    table.insert(package.loaders, 2, searchLoaders)
    package.path, package.cpath, package.preload.ffi = "", "", nil

    local rawload, rawloadfile = load, loadfile
    function load(source, name, _, env) return rawload(source, name, "t", env) end
    function loadfile(path, _, env) return rawloadfile(path, "t", env) end
    function dofile(path) return assert(rawloadfile(path, "t"))() end
    loadstring = load
)lua";

lua_CFunction OpenerOf(NativeModule module) {
    switch (module) {
        case NativeModule::Ffi: return OpenFfi;
        case NativeModule::Lpeg: return luaopen_lpeg;
        case NativeModule::Pb: return OpenPb;
        case NativeModule::RapidJson: return OpenRapidJson;
    }
    throw Error("there is no such native module");
}

}  // namespace

ScriptEnv::ScriptEnv() : state_(New<LuaState>()) {}

ScriptEnv::~ScriptEnv() {
    Dispose();
}

Ref<ScriptEnv> ScriptEnv::Create() {
    const Ref<ScriptEnv> env = new ScriptEnv();
    env->state_->Protect([](lua_State* L) {
        luaL_openlibs(L);
        LoadHostChunk(L, kPrepareLibraries);
        // Becomes the `...` of the prelude, which LoadHostChunk has left on the stack.
        lua_pushcfunction(L, Guarded<SearchLoaders>);
        lua_call(L, 1, 0);
        OpenBinding(L);
    });
    return env;
}

ScriptEnv* ScriptEnv::Current() {
    const CurrentEnv* current = ExistingGlobal<CurrentEnv>();
    return current ? current->env.get() : nullptr;
}

void ScriptEnv::ReplaceCurrent(Ref<ScriptEnv> env) {
    // Closing runs finalizers, and one of them may make yet another environment current.
    while (const Ref<ScriptEnv> old = std::exchange(Global<CurrentEnv>().env, nullptr)) old->Dispose();
    Global<CurrentEnv>().env = std::move(env);
}

void ScriptEnv::Dispose() {
    state_->Dispose();
}

void ScriptEnv::AddBuiltin(const std::string& name, NativeModule module) {
    if (state_->disposed()) return;
    state_->Protect([&](lua_State* L) {
        // The registry's name for `package.preload`, which still works if a script has replaced
        // that field.
        lua_getfield(L, LUA_REGISTRYINDEX, "_PRELOAD");
        lua_pushcfunction(L, OpenerOf(module));
        lua_setfield(L, -2, name.c_str());
    });
}

void ScriptEnv::AddLoader(ModuleLoader loader) {
    if (!state_->disposed()) state_->loaders.push_back(std::move(loader));
}

Value ScriptEnv::RunChunk(std::string_view source, const std::string& chunkName) {
    Value result;
    if (state_->disposed()) return result;
    // Keeps the state alive even if the script drops the last reference to this environment.
    const Ref<LuaState> state = state_;
    state->Protect([&](lua_State* L) {
        if (Compile(L, source, chunkName) != 0) lua_error(L);
        lua_call(L, 0, 1);
        result = state->Read(L, 1);
    });
    return result;
}

LuaTableRef ScriptEnv::Globals() const {
    return state_->MakeTable([](lua_State* L) { lua_pushvalue(L, LUA_GLOBALSINDEX); });
}

LuaTableRef ScriptEnv::NewTable() const {
    return state_->MakeTable([](lua_State* L) { lua_newtable(L); });
}

void ScriptEnv::Tick() {
    if (!state_->disposed()) state_->Tick(MaxCheckPerTick);
}

int ScriptEnv::ObjectPoolCount() const {
    return state_->objects.count();
}

int ScriptEnv::ReverseMapCount() const {
    return state_->objects.mappedCount();
}

}  // namespace corvane
