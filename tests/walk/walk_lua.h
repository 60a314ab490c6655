#pragma once

#include <string_view>

namespace corvane::walk {

/// The walk's side in Lua: pools of values by type, and the helpers that each step's code calls. Every
/// choice is made by the caller and passed in as a number, so that a seed alone decides the calls.
///
///     W.T(name)                 the type handle of a dotted name
///     W.pick(pool, r)           a kept value of the pool (a type's name, "any", "string", ...), or nil
///     W.keep(value)             puts a value into the pools of its type and its bases
///     W.call(f, ...)            calls `f` with the arguments, every other time from a coroutine, and keeps
///                               the results
///     W.get / W.set             read or write a member
///     W.forget(pool, r)         drops a kept value from every pool, so that it can be collected
///     W.drop(value)             the same for a given value
///     W.fn(r)                   a kept script function
inline constexpr std::string_view kWalkLua = R"lua(
W = {pools = {}, bases = {}, names = {}, kindOf = setmetatable({}, {__mode = "k"}), depth = 0,
     calls = 0, failed = 0, limit = 48, server = "\0"}
local pools, bases, names, kindOf = W.pools, W.bases, W.names, W.kindOf

local function find(name)
    local at = Host
    for part in name:gmatch("[^.]+") do at = at[part] end
    return at
end
function W.T(name)
    local ok, handle = pcall(find, name)
    return ok and handle or nil
end
function W.new(name)
    local ok, made = pcall(function() return W.T(name)() end)
    return ok and made or nil
end

-- Called once with every type and its bases, most derived first.
function W.declare(name, ...)
    bases[name] = {name, ...}
    local handle = W.T(name)
    if handle then names[handle] = name end
end

local function put(pool, value)
    local p = pools[pool]
    if not p then p = {n = 0}; pools[pool] = p end
    p.n = p.n + 1
    if p.n <= W.limit then p[p.n] = value else p[(p.n * 7919) % W.limit + 1] = value end
end

-- Strings that name a place outside the sandbox, or another host, stay out of the pools.
local function harmless(text)
    if #text > 100000 or text:find("..", 1, true) or text:find("^[/~\\]") or text:find("^%a:") then
        return false
    end
    local scheme = text:find("://", 1, true)
    return not scheme or text:sub(1, #W.server) == W.server
end

local function kindOfValue(value)
    local ok, kind = pcall(function() return names[value:GetType()] end)
    return ok and kind or nil
end

function W.keep(value, depth)
    local t = type(value)
    if t == "userdata" then
        local kind = kindOf[value] or kindOfValue(value)
        if kind then
            kindOf[value] = kind
            for _, base in ipairs(bases[kind]) do put(base, value) end
        end
        put("any", value)
    elseif t == "string" then
        if harmless(value) then put("string", value); put("any", value) end
    elseif t == "number" or t == "cdata" then
        put("number", value); put("any", value)
    elseif t == "function" then
        put("function", value); put("any", value)
    elseif t == "table" and (depth or 0) < 2 then
        put("table", value); put("any", value)
        local n = 0
        for _, element in pairs(value) do
            n = n + 1
            if n > 8 then break end
            W.keep(element, (depth or 0) + 1)
        end
    elseif t == "boolean" then
        put("any", value)
    end
end

function W.pick(pool, r)
    local p = pools[pool]
    if not p or p.n == 0 then return nil end
    return p[r % math.min(p.n, W.limit) + 1]
end

function W.fn(r) return W.pick("function", r) end

function W.forget(pool, r) W.drop(W.pick(pool, r)) end

function W.drop(value)
    if value == nil then return end
    for _, p in pairs(pools) do
        for i = 1, math.min(p.n, W.limit) do
            if rawequal(p[i], value) then p[i] = false end
        end
    end
end

-- Destroys a component's object and lets go of both, while whatever else refers to them stays: what was
-- given out while they lived must outlive them safely.
function W.orphan(component, immediate)
    if component == nil then return end
    local ok, object = pcall(function() return component.sceneObject end)
    local destroy = immediate and Host.EngineObject.DestroyImmediate or Host.EngineObject.Destroy
    pcall(destroy, ok and object or component)
    W.drop(component)
    if ok then W.drop(object) end
end

local function keepAll(ok, ...)
    if not ok then W.failed = W.failed + 1; return end
    for i = 1, select("#", ...) do W.keep((select(i, ...))) end
end

local function run(f, ...)
    W.calls = W.calls + 1
    if W.calls % 2 == 0 then return keepAll(pcall(f, ...)) end
    local co = coroutine.create(function(...) return f(...) end)
    keepAll(coroutine.resume(co, ...))
    -- A flow script's coroutine that waits is resumed later, from a frame or a callback.
    if coroutine.status(co) == "suspended" then put("coroutine", co) end
end

function W.call(f, ...) if f ~= nil then run(f, ...) end end
function W.get(owner, name) run(function() return owner[name] end) end
function W.set(owner, name, value) run(function() owner[name] = value end) end
-- An instance method is found on an instance: on `self`, or else on a kept one of the type, so that it
-- can also be called on a wrong or a destroyed object.
function W.method(type, name, self, ...)
    local ok, f = pcall(function() return self[name] end)
    if not (ok and f) then
        local holder = W.pick(type, 0)
        ok, f = pcall(function() return holder[name] end)
    end
    if ok and f then run(f, self, ...) end
end
function W.static(type, name, ...)
    local ok, f = pcall(function() return W.T(type)[name] end)
    if ok and f then run(f, ...) end
end
function W.resume(r)
    local co = W.pick("coroutine", r)
    if co and coroutine.status(co) == "suspended" then keepAll(coroutine.resume(co)) end
end

-- The body of a script function handed to the host: it keeps what the host passes, acts as a step would,
-- and sometimes fails.
function W.callback(how, body)
    return function(...)
        for i = 1, select("#", ...) do W.keep((select(i, ...))) end
        if W.depth < 3 and body then
            W.depth = W.depth + 1
            local ok, message = pcall(body, ...)
            W.depth = W.depth - 1
        end
        if how == 1 then error("walk: a callback fails") end
        if how == 2 then coroutine.yield() end
        if how == 3 then
            for i = 1, select("#", ...) do pcall(Host.EngineObject.DestroyImmediate, (select(i, ...))) end
        end
        return how == 4
    end
end

W.keep(function() end)
W.keep(W.callback(1))
W.keep(W.callback(2))
W.keep(W.callback(3))
)lua";

}  // namespace corvane::walk
