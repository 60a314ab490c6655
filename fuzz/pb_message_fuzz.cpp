/*
 * Offers one input to a Lua decoder as each of three message types, and checks that whatever
 * decodes can be encoded and decoded again. The schema is written as a Lua table, encoded as a
 * descriptor set by the library and loaded back into it. The list `pb.decode_types`, kept on the
 * module's own table, names the types to try and also marks the schema as loaded, so a run that
 * finds it there skips the setup.
 */
#include "fuzz_target.h"
#include "script/script_env.h"

// Messages from a server, decoded as each type of a fixed schema, and encoded again from what they gave.
CORVANE_FUZZ_TARGET(pb_message) {
    using namespace corvane;
    // The list is set only after the schema has loaded, so a failed assertion leaves the setup
    // unmarked. In `field`, `extra` is copied over the defaults: "hand" starts as LABEL_OPTIONAL
    // and ends as LABEL_REPEATED. A map is described as the wire format has it, a repeated nested
    // message with `map_entry` set, a key as field 1 and a value as field 2. "email" and "phone"
    // share `oneof_index` 0, which counts from zero into `oneof_decl` and so means "contact". A
    // new message type is exercised on its own only once its full name is in the list.
    const LuaFunctionRef decode(ScriptEnv::Current()->RunChunk(R"(
        local pb = require("pb")
        if not pb.decode_types then
            -- The schema is itself a message; the library's own descriptor types describe it.
            assert(pb.load(""))
            local function field(name, number, kind, extra)
                local f = {name = name, number = number, label = "LABEL_OPTIONAL", type = kind}
                for key, value in pairs(extra or {}) do f[key] = value end
                return f
            end
            local repeated = {label = "LABEL_REPEATED"}
            local set = {file = {
                {name = "wire.proto", package = "wire", syntax = "proto3",
                 enum_type = {{name = "Suit", value = {{name = "NONE", number = 0}, {name = "HEARTS", number = 1}}}},
                 message_type = {
                    {name = "Node", field = {field("next", 1, "TYPE_MESSAGE", {type_name = ".wire.Node"}),
                                             field("id", 2, "TYPE_SINT64")}},
                    {name = "Player",
                     field = {
                        field("name", 1, "TYPE_STRING"), field("gold", 2, "TYPE_INT64"),
                        field("tokens", 3, "TYPE_UINT64"), field("delta", 4, "TYPE_SINT32"),
                        field("seed", 5, "TYPE_FIXED32"), field("debt", 6, "TYPE_SFIXED64"),
                        field("ratio", 7, "TYPE_FLOAT"), field("exact", 8, "TYPE_DOUBLE"),
                        field("vip", 9, "TYPE_BOOL"), field("blob", 10, "TYPE_BYTES"),
                        field("suit", 11, "TYPE_ENUM", {type_name = ".wire.Suit"}),
                        field("scores", 12, "TYPE_INT32", repeated),
                        field("hand", 13, "TYPE_ENUM", {label = "LABEL_REPEATED", type_name = ".wire.Suit"}),
                        field("items", 14, "TYPE_MESSAGE", {label = "LABEL_REPEATED", type_name = ".wire.Player.ItemsEntry"}),
                        field("path", 15, "TYPE_MESSAGE", {type_name = ".wire.Node"}),
                        field("email", 16, "TYPE_STRING", {oneof_index = 0}),
                        field("phone", 17, "TYPE_UINT32", {oneof_index = 0}),
                     },
                     oneof_decl = {{name = "contact"}},
                     nested_type = {{name = "ItemsEntry", options = {map_entry = true},
                                     field = {field("key", 1, "TYPE_STRING"), field("value", 2, "TYPE_MESSAGE", {type_name = ".wire.Node"})}}}},
                 }},
                {name = "legacy.proto", package = "legacy", syntax = "proto2",
                 message_type = {{name = "Record", field = {
                    field("id", 1, "TYPE_INT32", {label = "LABEL_REQUIRED"}),
                    field("tags", 2, "TYPE_STRING", repeated),
                    field("packed", 3, "TYPE_SINT32", {label = "LABEL_REPEATED", options = {packed = true}}),
                    field("group", 4, "TYPE_GROUP", {type_name = ".legacy.Record.Group"}),
                    field("text", 5, "TYPE_STRING", {default_value = "none"}),
                 }, nested_type = {{name = "Group", field = {field("x", 1, "TYPE_UINT64")}}}}}},
            }}
            assert(pb.load(pb.encode("google.protobuf.FileDescriptorSet", set)))
            pb.decode_types = {"wire.Player", "wire.Node", "legacy.Record"}
        end
        return function(bytes)
            for _, name in ipairs(pb.decode_types) do
                local message = pb.decode(name, bytes)
                if message then
                    -- What was read can be written, save text that is not UTF-8 where it must be.
                    local ok, again = pcall(pb.encode, name, message)
                    assert(ok or again:find("UTF%-8"), again)
                    if ok then assert(pb.decode(name, again)) end
                end
            end
        end)"));
    // Input that does not decode is no failure: a nil message just moves the loop on to the next
    // type. An encoding error passes only if its text holds "UTF-8"; the pattern writes the dash
    // as `%-` because a bare one is a repetition sign in Lua.
    decode.Call(std::string(data));
}
