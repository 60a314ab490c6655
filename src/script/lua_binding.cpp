/*
 * Exposes the host's types to Lua: a type becomes a table, and an object or struct becomes a
 * userdata with a tagged header. Type tables and metatables are built on first use and cached in
 * the registry, and their look-up closures come from the Lua prelude. A method call tries a short
 * road where its single overload offers one; otherwise `Dispatch` reads the arguments into values,
 * selects an overload and pushes the results. Objects are held by a pool whose slots also index a
 * weak table of userdata, through which a later push finds the same script value. `OpenBinding`
 * must run before the rest, since it creates these tables.
 */
#include "script/lua_binding.h"

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <new>

#include "script/fast_call.h"
#include "script/modules.h"

namespace corvane {
namespace {

// The binding's tables in the Lua registry, keyed by the addresses of these.
char typeTables;  // Type to its table, and back.
char metatables;  // Type to the metatable of its instances.
char instances;   // Pool slot to script value; weak.
char makeAccessors;
char makeShortRoad;

// Only the address matters; the value is never read.
constexpr char kInstanceTag = 0;

/// The start of every userdata that the binding makes. The tag tells it from others more cheaply than a
/// comparison of metatables would.
struct Instance {
    const void* tag = &kInstanceTag;
    const TypeInfo* type;
};

struct ObjectInstance : Instance {
    Object* object;  ///< Null once detached; the pool holds the reference.
    // Index in the state's pool, meaningful only while `object` is set.
    int slot;
    // Every userdata has an environment table from the start, so its presence proves nothing. This
    // flag tells a table set by the script from that default.
    bool hasBoundTable = false;
};

/// Stands in for a destroyed object that has been detached from its script value.
struct Tombstone : Object {
    // Keeps the type of the lost object and counts as destroyed from the start, so code that gets
    // it as an argument sees a dead object of the right type rather than nothing.
    explicit Tombstone(const TypeInfo& type) {
        SetType(type);
        MarkDestroyed();
    }
};

/// The upvalue of a function that calls a method.
struct BoundMethod {
    LuaState* state;
    const Method* method;
    int skipped;  ///< Leading arguments that are not the method's: a metamethod gets the type's table.
    // The short road, when the method has one overload that offers it.
    detail::FastCall fast = nullptr;
    // Without stored numbers this is `skipped` plus all parameters. With them it counts only the
    // arguments left on the stack, so for the kinds "onn" it is 3 in the first case and 1 in the
    // second.
    int arguments = 0;  ///< The stack count for which the short road is tried.
    int results = 0;
    bool numbersStored = false;  ///< In `LuaState::callNumbers`, by a Lua function in front.
};

// Member look-up is written in Lua so that the JIT compiler folds it into the calling code.
constexpr std::string_view kPrelude = R"lua(
    local keysOf, ffi, numbersAddress = ...
    local rawpairs, rawipairs, type = pairs, ipairs, type

    local function nextElement(view, index)
        local value = view[index + 1]
        if value ~= nil then return index + 1, value end
    end

    function ipairs(t)
        if type(t) == "userdata" then return nextElement, t, 0 end
        return rawipairs(t)
    end

    function pairs(t)
        if type(t) ~= "userdata" then return rawpairs(t) end
        local keys, position = keysOf(t), 0
        return function()
            while position < #keys do
                position = position + 1
                local value = t[keys[position]]
                if value ~= nil then return keys[position], value end
            end
        end
    end

    -- Puts a function in front of a method's short road that checks its numbers and booleans and hands them
    -- over in `numbers`, where the compiler can fold all of that into the calling code. Other arguments
    -- stay on the stack, and the short road checks them itself. Anything else takes the long road.
    -- Interpreted, the stores cost more than they save, so without the compiler there is no such function.
    local numbers, select, load, concat = ffi.cast("double*", numbersAddress), select, load, table.concat
    local status = jit and jit.status
    local roads = {}
    local function makeShortRoad(kinds, fast, slow)
        if not (status and status()) then return nil end
        local road = roads[kinds]
        if not road then
            local names, objects, tests, stores = {}, {}, {}, {}
            for i = 1, #kinds do
                local kind, name = kinds:sub(i, i), "a" .. i
                names[i] = name
                if kind == "o" then
                    objects[#objects + 1] = name
                else
                    local slot = "numbers[" .. #stores .. "] = "
                    tests[#tests + 1] = " and type(" .. name .. (kind == "n" and ") == 'number'" or ") == 'boolean'")
                    stores[#stores + 1] = slot .. (kind == "n" and name or name .. " and 1 or 0")
                end
            end
            road = load("local fast, slow, numbers, type, select = ... return function(...) local " ..
                concat(names, ", ") .. " = ... if select('#', ...) == " .. #kinds .. concat(tests) .. " then " ..
                concat(stores, " ") .. " return fast(" .. concat(objects, ", ") .. ") end return slow(...) end",
                "=[host]")
            roads[kinds] = road
        end
        return road(fast, slow, numbers, type, select)
    end

    return makeShortRoad, function(members, getters, setters, getOther, setOther)
        -- Accessors are tail calls, which keep the compiled code from returning through this frame.
        return {
            __index = function(self, key)
                local member = members[key]
                if member ~= nil then return member end
                local getter = getters[key]
                if getter then return getter(self) end
                return (getOther(self, key, members))
            end,
            __newindex = function(self, key, value)
                local setter = setters[key]
                if setter then return setter(self, value) end
                setOther(self, key, value)
            end,
            __metatable = false,
        }
    end
)lua";

void PushRegistered(lua_State* L, char& key) {
    lua_pushlightuserdata(L, &key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

/// Pops a value into the registry.
void Register(lua_State* L, char& key) {
    lua_pushlightuserdata(L, &key);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// A type is identified by its address, so a `TypeInfo` must not move once it has been pushed.
void PushKey(lua_State* L, const TypeInfo& type) {
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
}

/// Pushes `cache[type]`, which `build` pushes the first time.
void PushCached(lua_State* L, char& cache, const TypeInfo& type, void (*build)(lua_State*, const TypeInfo&)) {
    // `build` must push exactly one value. The cache table stays below it throughout and is
    // removed at the end, which leaves only the result.
    PushRegistered(L, cache);
    PushKey(L, type);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        luaL_checkstack(L, LUA_MINSTACK, type.name.c_str());
        build(L, type);
        PushKey(L, type);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

Instance* ToInstance(lua_State* L, int index) {
    void* block = lua_touserdata(L, index);
    // The length of a light userdata is 0, so this test rejects bare pointers, and blocks too
    // small for a header, before the tag is read.
    if (!block || lua_objlen(L, index) < sizeof(Instance)) return nullptr;
    auto* instance = static_cast<Instance*>(block);
    return instance->tag == &kInstanceTag ? instance : nullptr;
}

// Gives null for null and for structs, so callers can chain it straight after `ToInstance` with a
// single test.
ObjectInstance* AsObjectInstance(Instance* instance) {
    const bool isObject = instance && instance->type->kind == TypeInfo::Kind::Class;
    return isObject ? static_cast<ObjectInstance*>(instance) : nullptr;
}

Instance& CheckInstance(lua_State* L, int index) {
    Instance* instance = ToInstance(L, index);
    if (!instance) throw Error(fmt::format("expected a host object, got {}", luaL_typename(L, index)));
    return *instance;
}

const TypeInfo& CheckType(lua_State* L, int index) {
    const TypeInfo* type = ReadType(L, index);
    if (!type) throw Error(fmt::format("expected a host type, got {}", luaL_typename(L, index)));
    return *type;
}

/// Our own errors say what went wrong; the standard library's (`std::bad_alloc`, `vector::reserve`) name
/// nothing a script author knows, so the member that failed leads them.
Error NamedFailure(const Method& method, const std::exception& error) {
    const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    return Error(fmt::format("{}: {}", method.name, memory ? "out of memory" : error.what()));
}

/// The values of one call, on the native stack unless they are many.
class Frame {
public:
    // Up to 8 values live inside the frame and 9 or more on the heap. `values_` may point into the
    // frame itself, so a frame must not be copied or moved.
    explicit Frame(size_t count)
        : count_(count),
          values_(count <= kInline ? storage_.values : std::allocator<Value>().allocate(count)) {
        std::uninitialized_default_construct_n(values_, count_);
    }
    ~Frame() {
        std::destroy_n(values_, count_);
        if (count_ > kInline) std::allocator<Value>().deallocate(values_, count_);
    }

    Value* values() { return values_; }

private:
    static constexpr size_t kInline = 8;

    // The empty constructor and destructor leave the lifetime of the values to `Frame`, which
    // constructs and destroys only `count_` of them.
    union Storage {
        Storage() {}
        ~Storage() {}
        Value values[kInline];
    } storage_;
    size_t count_;
    Value* values_;
};

/// Calls `method` with the stack's values from index `first` on, and pushes its results.
int Dispatch(lua_State* L, LuaState& state, const Method& method, int first) {
    const LuaState::HostCall call(state, L);
    const size_t count = std::max(lua_gettop(L) - first + 1, 0);
    // `overload.call` gets no count, so every slot up to the longest parameter list must hold a
    // constructed value. With 1 argument given and 3 parameters at most, slots 1 and 2 hold
    // default values.
    Frame frame(std::max(count, method.maxParameters));
    Value* arguments = frame.values();
    for (size_t i = 0; i < count; ++i) {
        const int index = first + i;
        // Numbers and objects, which most arguments are, go straight into their slots.
        if (lua_type(L, index) == LUA_TNUMBER) {
            arguments[i].InitNumber(lua_tonumber(L, index));
        } else if (const auto* instance = AsObjectInstance(ToInstance(L, index));
                   instance && instance->object) {
            arguments[i].InitObject(*instance->object);
        } else {
            // Structs, strings, tables and the like come here, and so do detached objects, whose
            // null pointer must not reach `InitObject`.
            arguments[i] = state.Read(L, index);
        }
    }

    const Overload& overload = method.Select(arguments, count);
    Frame results(overload.resultCount);
    try {
        overload.call(arguments, results.values());
    } catch (const Error&) {
        // Passed on unchanged, so that the method's name is put only before foreign errors.
        throw;
    } catch (const std::exception& error) {
        throw NamedFailure(method, error);
    }

    if (overload.changesStruct && arguments[0].kind() == Value::Kind::Struct && count > 0) {
        // The method worked on the value in the frame, so the changed bytes are copied back behind
        // the header of the script's userdata. Without this the script would not see the change.
        std::memcpy(static_cast<void*>(&CheckInstance(L, first) + 1), arguments[0].bytes(),
                    arguments[0].type()->size);
    }
    for (size_t i = 0; i < overload.resultCount; ++i) {
        const Value& result = results.values()[i];
        result.kind() == Value::Kind::Number ? lua_pushnumber(L, result.AsNumber()) : state.Push(L, result);
    }
    return overload.resultCount;
}

// `first` skips the leading arguments that are not the method's: with `skipped` at 1, the method's
// first argument is at stack index 2.
int CallBound(lua_State* L) {
    const auto& bound = *static_cast<BoundMethod*>(lua_touserdata(L, lua_upvalueindex(1)));
    return Dispatch(L, *bound.state, *bound.method, 1 + bound.skipped);
}

/// The kinds of an overload's parameters, as the Lua function in front of the short road spells them: 'n'
/// for a number, 'b' for a boolean, 'o' for anything else.
std::string KindsOf(const Overload& overload) {
    // The instance counts as a parameter, so a method on an object that takes a number and a
    // boolean gives "onb".
    std::string kinds;
    for (const Shape* shape : overload.parameters) {
        const bool number = shape->kind == Shape::Kind::Number || shape->kind == Shape::Kind::Integer;
        kinds += number ? 'n' : shape->kind == Shape::Kind::Bool ? 'b' : 'o';
    }
    return kinds;
}

/// Puts back on the stack the numbers and booleans that the Lua function in front had stored, for the long
/// road. Nothing has run since they were stored.
void RestoreArguments(lua_State* L, const BoundMethod& bound) {
    // For the kinds "onb", with one object on the stack and 2.5 and 1 stored, this pushes a copy
    // of the object, then 2.5 and true. Removing the original from the bottom leaves the arguments
    // in their declared order.
    const std::string kinds = KindsOf(bound.method->overloads[0]);
    const int objects = lua_gettop(L);
    luaL_checkstack(L, kinds.size(), bound.method->name.c_str());
    int object = 0;
    const double* number = bound.state->callNumbers;
    for (const char kind : kinds) {
        if (kind == 'o') lua_pushvalue(L, ++object);
        if (kind == 'n') lua_pushnumber(L, *number++);
        if (kind == 'b') lua_pushboolean(L, *number++ != 0);
    }
    for (int i = 0; i < objects; ++i) lua_remove(L, 1);
}

/// Tries the short road, and takes the long one when an argument does not allow it.
int CallFast(lua_State* L) {
    const auto& bound = *static_cast<BoundMethod*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Any other count goes straight to the long road. Where numbers are stored the count always
    // matches, since the Lua function in front passes exactly the arguments of kind 'o'.
    if (lua_gettop(L) == bound.arguments) {
        bool failed = false;
        try {
            const LuaState::HostCall call(*bound.state, L);
            const double* numbers = bound.numbersStored ? bound.state->callNumbers : nullptr;
            // False means that an argument did not fit. The long road then reads the same stack
            // again, so a short road that refuses must leave the arguments as they were.
            if (bound.fast(L, 1 + bound.skipped, numbers)) return bound.results;
        } catch (const Error& error) {
            PushError(L, error);
            failed = true;
        } catch (const std::exception& error) {
            PushError(L, NamedFailure(*bound.method, error));
            failed = true;
        }
        // Raised outside the handler, since a Lua error unwinds as an exception of its own.
        if (failed) return lua_error(L);
        if (bound.numbersStored) RestoreArguments(L, bound);
    }
    return Guarded<CallBound>(L);
}

void PushBound(lua_State* L, const Method& method, int skipped, bool numbersStored) {
    LuaState& state = LuaState::Of(L);
    // The userdata stays on the stack until `lua_pushcclosure` takes it as the function's only
    // upvalue, where `CallBound` and `CallFast` look for it.
    auto* bound = new (lua_newuserdata(L, sizeof(BoundMethod))) BoundMethod{&state, &method, skipped};
    // With several overloads the arguments have to decide which one runs, and only `Dispatch` does
    // that.
    if (method.overloads.size() == 1 && method.overloads[0].fast) {
        const Overload& overload = method.overloads[0];
        bound->fast = overload.fast;
        bound->arguments = skipped + static_cast<int>(overload.parameters.size());
        bound->results = static_cast<int>(overload.resultCount);
        if (numbersStored) {
            bound->arguments = std::ranges::count(KindsOf(overload), 'o');
            bound->numbersStored = true;
        }
    }
    // A direct function comes before the short road and gets the same upvalue, so `FastFallback`
    // can hand the call over to `CallBound`.
    const lua_CFunction direct = method.overloads.size() == 1 ? method.overloads[0].direct : nullptr;
    lua_pushcclosure(L, direct ? direct : bound->fast ? CallFast : Guarded<CallBound>, 1);
}

/// A function that calls `method`. `skipped` leading arguments are not the method's: a metamethod gets the
/// type's table.
void PushMethod(lua_State* L, const Method& method, int skipped) {
    // The Lua function in front matches its arguments one to one with the parameters, so a method
    // with skipped arguments cannot use it.
    const bool fast = method.overloads.size() == 1 && method.overloads[0].fast && skipped == 0 &&
                      !method.overloads[0].direct;
    const std::string kinds = fast ? KindsOf(method.overloads[0]) : "";
    const auto numbers = std::ranges::count(kinds, 'n') + std::ranges::count(kinds, 'b');
    // Without numbers or booleans there is nothing to hand over, and more than `kCallNumbers` of
    // them would not fit in the buffer.
    if (numbers == 0 || numbers > LuaState::kCallNumbers) return PushBound(L, method, skipped, false);

    PushRegistered(L, makeShortRoad);
    PushString(L, kinds);
    // The first function expects its numbers in the buffer and is called once the checks pass. The
    // second takes all arguments on the stack, for calls that fail the checks.
    PushBound(L, method, skipped, true);
    PushBound(L, method, skipped, false);
    lua_call(L, 3, 1);
    // The prelude gives nil when the JIT compiler is absent or switched off, and then the plain
    // function serves alone.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        PushBound(L, method, skipped, false);
    }
}

// Expects the key at stack index 2. A visible property that lacks the needed accessor "cannot be
// read" or "cannot be assigned", while a hidden one is reported like a name that does not exist.
[[noreturn]] void RefuseMember(lua_State* L, const TypeInfo& type, bool isStatic, bool assigning) {
    const std::string name = lua_isstring(L, 2) ? ReadString(L, 2) : luaL_typename(L, 2);
    const Property* property = type.FindProperty(name);
    if (property && property->isStatic == isStatic && !property->getter.hidden) {
        throw Error(fmt::format("{}.{} cannot be {}", type.name, name, assigning ? "assigned" : "read"));
    }
    throw Error(fmt::format("{} has no {}member '{}'{}", type.name,
                            isStatic && type.kind != TypeInfo::Kind::Namespace ? "static " : "", name,
                            assigning ? " to assign" : ""));
}

/// Serves a key that is no member: from the type's indexer, or from the instance's bound table.
template <bool kAssigning>
int AccessOther(lua_State* L) {
    Instance& instance = CheckInstance(L, 1);
    // On a read, the Lua closure also passes its table of members, which `GetNested` needs. It is
    // dropped here, or an indexer would get it as an extra argument.
    lua_settop(L, kAssigning ? 3 : 2);
    if (const Method* indexer = instance.type->FindMethod(kAssigning ? "__newindex" : "__index")) {
        return Dispatch(L, LuaState::Of(L), *indexer, 1);
    }

    const ObjectInstance* object = AsObjectInstance(&instance);
    const std::string name = lua_type(L, 2) == LUA_TSTRING ? ReadString(L, 2) : "";
    const Property* property = instance.type->FindProperty(name);
    // A declared name that got this far lacks the needed accessor or is a method being assigned.
    // It is refused, so that the bound table cannot shadow it or hide the mistake.
    const bool declared =
        (property && !property->getter.hidden) || (kAssigning && instance.type->FindMethod(name));
    if (!object || !object->hasBoundTable || declared) RefuseMember(L, *instance.type, false, kAssigning);

    // The bound table takes the place of the instance at index 1, with the key and any value still
    // above it. The access is not raw, so the table's own metatable takes part.
    lua_getfenv(L, 1);
    lua_replace(L, 1);
    kAssigning ? lua_settable(L, 1) : lua_gettable(L, 1);
    return kAssigning ? 0 : 1;
}

int GetNested(lua_State* L) {
    const TypeInfo& type = CheckType(L, 1);
    const auto* nested = lua_type(L, 2) == LUA_TSTRING ? type.nested.Find(ReadString(L, 2)) : nullptr;
    if (!nested || (*nested)->hidden) RefuseMember(L, type, true, false);
    PushType(L, **nested);
    // Stores the nested type in the table of members, which the closure passed as the third
    // argument. Later reads find it there without leaving Lua.
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_settable(L, 3);
    return 1;
}

int RefuseStaticAssignment(lua_State* L) {
    RefuseMember(L, CheckType(L, 1), true, true);
}

int Construct(lua_State* L) {
    const TypeInfo& type = CheckType(L, 1);
    LuaState& state = LuaState::Of(L);
    // `__call` passes the type's table first, so the constructor's arguments start at index 2.
    if (type.constructor) return Dispatch(L, state, type.constructor, 2);
    // Without a constructor, only a type with `isStatic` set can be called; `Create` supplies its
    // object and the call's arguments are ignored.
    if (!type.isStatic) throw Error(type.name + " has no constructor");
    PushObject(L, state, *type.Create());
    return 1;
}

int TypeToString(lua_State* L) {
    PushString(L, CheckType(L, 1).name);
    return 1;
}

int InstanceToString(lua_State* L) {
    CheckInstance(L, 1);
    const Value value = ReadInstance(L, 1);
    // Only a live object is asked for its own text. A detached one arrives as a tombstone and is
    // described by the value instead.
    PushString(L, Alive(value.AsObject()) ? value.AsObject()->ToString() : value.Describe());
    return 1;
}

void Detach(LuaState& state, ObjectInstance& instance) {
    // The pointer is cleared before the slot is given up, so a second call does nothing. That
    // happens when `DetachObject` has run and the userdata is finalized later.
    if (std::exchange(instance.object, nullptr)) state.objects.Remove(instance.slot);
}

int Finalize(lua_State* L) {
    if (ObjectInstance* instance = AsObjectInstance(ToInstance(L, 1))) Detach(LuaState::Of(L), *instance);
    return 0;
}

int KeysOf(lua_State* L) {
    const TypeInfo& type = *CheckInstance(L, 1).type;
    const Method* keys = type.FindMethod("__keys");
    if (!keys) throw Error("pairs cannot walk a " + type.name);
    // The prelude's `pairs` takes the length of the result and indexes it from 1, so `__keys` must
    // return something that supports both.
    return Dispatch(L, LuaState::Of(L), *keys, 1);
}

int SetUserValue(lua_State* L) {
    ObjectInstance* instance = AsObjectInstance(ToInstance(L, 1));
    if (!instance || !lua_istable(L, 2)) throw Error("binding.setuservalue expects (Object, table)");
    // `lua_setfenv` takes the table from the top of the stack, so extra arguments must go first.
    lua_settop(L, 2);
    lua_setfenv(L, 1);
    instance->hasBoundTable = true;
    return 0;
}

/// Enters the members of `type` and its bases into the tables of members, getters and setters at `first`.
void CollectMembers(lua_State* L, const TypeInfo& type, bool isStatic, int first) {
    // Bases go first, so that a derived type's entry replaces an inherited one of the same name.
    if (type.base) CollectMembers(L, *type.base, isStatic, first);
    const auto enter = [&](int table, const std::string& name, const Method& method, int skipped) {
        // A hidden or absent method enters nil, which also erases what a base had entered. The
        // look-up then falls through to `AccessOther` or `GetNested`, which raises the error.
        method && !method.hidden ? PushMethod(L, method, skipped) : lua_pushnil(L);
        lua_setfield(L, table, name.c_str());
    };

    for (const auto& [name, method] : isStatic ? type.statics : type.methods) {
        // Names with two leading underscores are not members: operators go into the metatable, and
        // indexers and `__keys` are looked up when needed.
        if (!name.starts_with("__")) enter(first, name, method, 0);
    }
    for (const auto& [name, property] : type.properties) {
        if (property.isStatic != isStatic) continue;
        // The closures always pass `self`. For an instance that is the accessor's first parameter;
        // for a static property it is the type's table, which has to be skipped.
        enter(first + 1, name, property.getter, isStatic);
        enter(first + 2, name, property.setter, isStatic);
    }
    if (!isStatic) return;
    for (const auto& [name, value] : type.constants) {
        LuaState::Of(L).Push(L, value);
        lua_setfield(L, first, name.c_str());
    }
}

/// Pushes a metatable with `__index` and `__newindex` for a type's instances or for the type's own table.
void PushAccessors(lua_State* L, const TypeInfo& type, bool isStatic) {
    PushRegistered(L, makeAccessors);
    for (int i = 0; i < 3; ++i) lua_newtable(L);
    // The three new tables are on top, so the members are at the top index minus 2, followed by
    // getters and setters. With the two functions pushed next, they make up the maker's five
    // arguments, in its order.
    CollectMembers(L, type, isStatic, lua_gettop(L) - 2);
    lua_pushcfunction(L, isStatic ? Guarded<GetNested> : Guarded<AccessOther<false>>);
    lua_pushcfunction(L, isStatic ? Guarded<RefuseStaticAssignment> : Guarded<AccessOther<true>>);
    lua_call(L, 5, 1);
}

void SetFunction(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
}

void BuildMetatable(lua_State* L, const TypeInfo& type) {
    PushAccessors(L, type, false);
    // Set before the loop, so that a type's own `__tostring` replaces it.
    SetFunction(L, "__tostring", Guarded<InstanceToString>);
    // A struct lives wholly inside its userdata and has no pool slot to give up, so only classes
    // need a finalizer.
    if (type.kind == TypeInfo::Kind::Class) SetFunction(L, "__gc", Finalize);
    for (const char* name : {"__add", "__sub", "__mul", "__div", "__unm", "__eq", "__len", "__tostring"}) {
        if (const Method* method = type.FindMethod(name)) {
            // Lua passes the operand of a negation twice.
            PushMethod(L, *method, std::string_view(name) == "__unm");
            lua_setfield(L, -2, name);
        }
    }
}

void BuildTypeTable(lua_State* L, const TypeInfo& type) {
    lua_newtable(L);
    if (type.kind == TypeInfo::Kind::Enum) {
        // Enum constants are stored in the table itself as plain integers, so `pairs` on the type
        // walks them and reading one does not reach `__index`.
        for (const auto& [name, value] : type.constants) {
            PushInteger(L, value.AsInteger());
            lua_setfield(L, -2, name.c_str());
        }
    }
    PushAccessors(L, type, true);
    SetFunction(L, "__call", Guarded<Construct>);
    SetFunction(L, "__tostring", Guarded<TypeToString>);
    lua_setmetatable(L, -2);

    // Enters the way back, from table to type, which `ReadType` relies on. `PushCached` adds the
    // entry from type to table in the same registry table.
    PushRegistered(L, typeTables);
    lua_pushvalue(L, -2);
    PushKey(L, type);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

}  // namespace

namespace detail {

// Nothing is converted: the string "5" is refused for a number, just as a number is for a boolean.
bool FastValue(lua_State* L, int index, FastKind kind, FastSlot& slot) {
    const int type = lua_type(L, index);
    if (kind == FastKind::Number && type == LUA_TNUMBER) {
        slot.number = lua_tonumber(L, index);
        return true;
    }
    if (kind == FastKind::Bool && type == LUA_TBOOLEAN) {
        slot.flag = lua_toboolean(L, index);
        return true;
    }
    return false;
}

// Gives null unless the value is a live object of `type` or of a type derived from it. The exact
// match is tested first, which spares the call to `IsA`.
Object* FastObject(lua_State* L, int index, const TypeInfo* type) {
    const ObjectInstance* instance = AsObjectInstance(ToInstance(L, index));
    if (!instance || !Alive(instance->object) || !type) return nullptr;
    return instance->type == type || instance->type->IsA(*type) ? instance->object : nullptr;
}

// To be called only from a function made by `PushBound`, since `CallBound` reads its method from
// the first upvalue.
int FastFallback(lua_State* L) {
    return Guarded<CallBound>(L);
}

void FastPushNumber(lua_State* L, double number) {
    lua_pushnumber(L, number);
}

void FastPushInteger(lua_State* L, int64_t integer) {
    PushInteger(L, integer);
}

void FastPushUnsigned(lua_State* L, uint64_t integer) {
    PushUnsigned(L, integer);
}

void FastPushBool(lua_State* L, bool flag) {
    lua_pushboolean(L, flag);
}

}  // namespace detail

void OpenBinding(lua_State* L) {
    for (char* table : {&typeTables, &metatables}) {
        lua_newtable(L);
        Register(L, *table);
    }
    lua_newtable(L);
    lua_newtable(L);
    // Strong values would keep every userdata alive, so `Finalize` would not run and the pool
    // would hold its objects until the state closes.
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    Register(L, instances);

    // The prelude takes `KeysOf`, the ffi module and the address of the number buffer. The address
    // is built into its functions, so the buffer must stay in place as long as the state lives.
    LoadHostChunk(L, kPrelude);
    lua_pushcfunction(L, Guarded<KeysOf>);
    lua_pushcfunction(L, OpenFfi);
    lua_call(L, 0, 1);
    lua_pushlightuserdata(L, LuaState::Of(L).callNumbers);
    lua_call(L, 3, 2);
    // The chunk returns the short road's maker first and the accessors' maker second, so the
    // second is on top and is registered first.
    Register(L, makeAccessors);
    Register(L, makeShortRoad);

    // Building a type's table calls both makers, so no type can be pushed before this point.
    PushType(L, Registry::Root());
    lua_setglobal(L, "Host");
    lua_newtable(L);
    SetFunction(L, "setuservalue", Guarded<SetUserValue>);
    lua_setglobal(L, "binding");
}

void PushType(lua_State* L, const TypeInfo& type) {
    PushCached(L, typeTables, type, BuildTypeTable);
}

void PushStruct(lua_State* L, const Value& value) {
    const TypeInfo& type = *value.type();
    // Each push makes a new userdata with its own copy of the bytes right behind the header, so
    // two pushes of one struct do not share changes.
    auto* instance = new (lua_newuserdata(L, sizeof(Instance) + type.size)) Instance{.type = &type};
    std::memcpy(static_cast<void*>(instance + 1), value.bytes(), type.size);
    PushCached(L, metatables, type, BuildMetatable);
    lua_setmetatable(L, -2);
}

void PushObject(lua_State* L, LuaState& state, Object& object) {
    PushRegistered(L, instances);
    const int known = state.objects.Find(object);
    // Pool slots start at 0 and Lua's array part at 1, hence the shift. A known object can still
    // give nil, when its userdata has left the weak table but is not yet finalized; it then gets a
    // new userdata and a slot of its own.
    known < 0 ? lua_pushnil(L) : lua_rawgeti(L, -1, known + 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        // Allocating can run finalizers, so the slot is taken last.
        auto* instance =
            new (lua_newuserdata(L, sizeof(ObjectInstance))) ObjectInstance{{.type = &object.type()}};
        // `object` is still null here, so if building the metatable fails, the half-made userdata
        // has nothing in the pool to release.
        PushCached(L, metatables, object.type(), BuildMetatable);
        lua_setmetatable(L, -2);
        instance->slot = state.objects.Add(object);
        instance->object = &object;
        lua_pushvalue(L, -1);
        lua_rawseti(L, -3, instance->slot + 1);
    }
    lua_remove(L, -2);
}

const TypeInfo* ReadType(lua_State* L, int index) {
    if (!lua_istable(L, index)) return nullptr;
    // The push shifts relative positions, so `index` must be counted from the bottom of the stack.
    // A table that is no type finds nil here, which ends as a null result.
    PushRegistered(L, typeTables);
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    const void* type = lua_touserdata(L, -1);
    lua_pop(L, 2);
    return static_cast<const TypeInfo*>(type);
}

Value ReadInstance(lua_State* L, int index) {
    Instance* instance = ToInstance(L, index);
    if (!instance) return {};
    const ObjectInstance* held = AsObjectInstance(instance);
    if (!held) return Value::OfStruct(*instance->type, instance + 1, instance->type->size);
    // A detached object is read as a tombstone rather than as an empty value, so it still carries
    // its type and is seen as destroyed.
    return held->object ? Value::OfObject(held->object) : Value::OfObject(New<Tombstone>(*held->type));
}

// Cuts a script value off from its object while scripts may still hold the userdata, which from
// then on reads as destroyed.
void DetachObject(lua_State* L, LuaState& state, int slot) {
    PushRegistered(L, instances);
    lua_rawgeti(L, -1, slot + 1);
    // A value that has already left the weak table is about to be finalized.
    if (ObjectInstance* instance = AsObjectInstance(ToInstance(L, -1))) Detach(state, *instance);
    lua_pop(L, 2);
}

}  // namespace corvane
