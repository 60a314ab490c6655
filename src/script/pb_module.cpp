// The built-in module "pb": protocol buffer messages of the types in loaded descriptor sets, encoded from and
// decoded to Lua tables through reflection on dynamic messages.

#include <fmt/core.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>

#include <climits>
#include <cmath>
#include <map>
#include <memory>

#include "script/lua_state.h"
#include "script/modules.h"

namespace corvane {
namespace {

namespace proto = google::protobuf;
using Field = proto::FieldDescriptor;

/// As deep as the library parses.
constexpr int kMaxDepth = 100;

/// Gathers what the library logs while it is in place, instead of letting it reach standard error.
class LibraryLog {
public:
    // SetLogHandler gives back the handler it replaces, which the destructor needs. Clearing the
    // text here means that it holds just what was logged since the newest instance was made.
    LibraryLog() : previous_(proto::SetLogHandler(Collect)) { Text().clear(); }
    ~LibraryLog() { proto::SetLogHandler(previous_); }

    // The handler is a plain function without a context argument, so the text has to be static. It
    // outlasts the instance that gathered it, until the next one clears it.
    static std::string& Text() {
        static std::string text;
        return text;
    }

private:
    // The level is ignored, so a warning is gathered like an error. Messages are joined: "a" and
    // then "b" give "a; b".
    static void Collect(proto::LogLevel, const char*, int, const std::string& message) {
        Text() += (Text().empty() ? "" : "; ") + message;
    }

    proto::LogHandler* previous_;
};

// The pool reports here when a file that it is asked for does not build. Load reads the text right
// after such a failure.
class BuildErrors : public proto::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& file, const std::string& element, const proto::Message*, ErrorLocation,
                  const std::string& message) override {
        // Keeps the first error alone; later ones for the same load are dropped.
        if (text.empty()) text = fmt::format("{}: {}: {}", file, element, message);
    }

    std::string text;
};

/// The types of the descriptor sets loaded so far. Each load builds the whole set anew, so a set that does
/// not build leaves the earlier ones as they were.
class Schema {
public:
    // Everything is built in local variables, and the members change only after the last check has
    // passed. Whatever throws before that point leaves the schema as it was.
    void Load(std::string_view bytes) {
        proto::FileDescriptorSet set;
        if (!set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
            throw Error("pb.load: the bytes are no descriptor set");

        // A copy, so that a conflict halfway through the set does not leave some of its files
        // behind in the member.
        std::map<std::string, proto::FileDescriptorProto> files = files_;
        for (const proto::FileDescriptorProto& file : set.file()) {
            // emplace does not overwrite: if the name is taken, `known` is the earlier entry.
            // Loading the same file again, or a set that holds it twice, is therefore accepted as
            // long as the content serializes to the same bytes.
            const auto [known, added] = files.emplace(file.name(), file);
            if (!added && known->second.SerializeAsString() != file.SerializeAsString())
                throw Error(
                    fmt::format("pb.load: {} has been loaded already, with other content", file.name()));
        }

        // From here on the library's messages are gathered, because Add reports the reason for a
        // refusal through the log and returns no more than false.
        const LibraryLog log;
        auto database = std::make_unique<proto::SimpleDescriptorDatabase>();
        for (const auto& [name, file] : files) {
            if (!database->Add(file)) throw Error("pb.load: " + LibraryLog::Text());
        }
        // The loaded files come first and the library's own second, so a set that brings its own
        // copy of a well-known file has that copy used.
        auto merged = std::make_unique<proto::MergedDescriptorDatabase>(database.get(), &Library());
        BuildErrors errors;
        auto pool = std::make_unique<proto::DescriptorPool>(merged.get(), &errors);
        // A pool over a database builds a file only when it is asked for. Asking for each one here
        // brings out errors, such as a missing import, during the load and not at the first use of
        // a type.
        for (const auto& [name, file] : files) {
            if (!pool->FindFileByName(name)) throw Error("pb.load: " + errors.text);
        }

        // The old factory refers to the old pool, so it goes first. The assignments below then
        // release the old pool, the old merged database and the old database in that order, each
        // before what it points to.
        factory_.reset();
        pool_ = std::move(pool);
        merged_ = std::move(merged);
        database_ = std::move(database);
        factory_ = std::make_unique<proto::DynamicMessageFactory>(pool_.get());
        files_ = std::move(files);
    }

    /// `function` names the caller in the error.
    const proto::Descriptor& Message(std::string_view name, const char* function) const {
        // There is no pool before the first successful load, and then every name is reported as
        // missing. The descriptor belongs to the pool and lives until the next load that succeeds.
        const proto::Descriptor* type = pool_ ? pool_->FindMessageTypeByName(Unqualified(name)) : nullptr;
        if (!type) throw Error(fmt::format("{}: there is no message type '{}'", function, name));
        return *type;
    }

    // Messages and enumerations are looked up separately, so the name of a message type is refused
    // here even though the pool knows it.
    const proto::EnumDescriptor& Enum(std::string_view name, const char* function) const {
        const proto::EnumDescriptor* type = pool_ ? pool_->FindEnumTypeByName(Unqualified(name)) : nullptr;
        if (!type) throw Error(fmt::format("{}: there is no enum type '{}'", function, name));
        return *type;
    }

    // The factory keeps ownership of the prototype, while the caller owns the new message, which
    // must be gone before the factory is. A descriptor can come only from a loaded pool, so the
    // factory exists by then.
    std::unique_ptr<proto::Message> New(const proto::Descriptor& type) const {
        return std::unique_ptr<proto::Message>(factory_->GetPrototype(&type)->New());
    }

private:
    /// Sets may leave out the files that come with the library, such as the well-known types.
    static proto::DescriptorPoolDatabase& Library() {
        // Offers the descriptors compiled into the program as a database. It is static because the
        // merged databases keep just a pointer to it.
        static proto::DescriptorPoolDatabase library(*proto::DescriptorPool::generated_pool());
        return library;
    }

    // Accepts the fully qualified form with a leading dot as well: ".game.Item" becomes
    // "game.Item", which is how the pool knows it.
    static std::string Unqualified(std::string_view name) {
        return std::string(name.starts_with('.') ? name.substr(1) : name);
    }

    // All files accepted so far, by file name. The next load starts from these, since a pool is
    // not extended but replaced.
    std::map<std::string, proto::FileDescriptorProto> files_;
    // In this order, so that each is destroyed before what it refers to.
    std::unique_ptr<proto::SimpleDescriptorDatabase> database_;
    std::unique_ptr<proto::MergedDescriptorDatabase> merged_;
    std::unique_ptr<proto::DescriptorPool> pool_;
    std::unique_ptr<proto::DynamicMessageFactory> factory_;
};

// OpenPb gives the module's functions one shared upvalue, the userdata that holds the schema. This
// works only inside those functions.
Schema& SchemaOf(lua_State* L) {
    return *static_cast<Schema*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Runs the destructor and frees nothing else: the memory is a userdata block that Lua releases
// itself.
int CollectSchema(lua_State* L) {
    static_cast<Schema*>(lua_touserdata(L, 1))->~Schema();
    return 0;
}

// Encoding: a table into a message.

[[noreturn]] void Refuse(lua_State* L, int index, const Field& field, const char* expected) {
    throw Error(fmt::format("pb.encode: {} expects {}, got {}", field.full_name(), expected,
                            luaL_typename(L, index)));
}

/// A whole number or a 64-bit integer cdata, within `min` and `max`.
int64_t ReadSigned(lua_State* L, int index, const Field& field, int64_t min, int64_t max) {
    // lua_type is asked instead of lua_isnumber, which would also accept a string such as "12".
    if (lua_type(L, index) == LUA_TNUMBER) {
        const double number = lua_tonumber(L, index);
        // The bounds come before the cast, because casting a double outside the range of int64_t
        // is undefined. NaN fails the comparison with its floor, and the infinities fail the
        // bounds. For a 32-bit field 2147483648 gets as far as the comparison with `max` and is
        // refused there.
        if (number == std::floor(number) && number >= static_cast<double>(min) && number < 0x1p63 &&
            static_cast<int64_t>(number) <= max) {
            return static_cast<int64_t>(number);
        }
    } else if (const auto wide = ReadWideInteger(L, index)) {
        const auto value = static_cast<int64_t>(wide->bits);
        // An unsigned value above INT64_MAX would turn negative in the cast, so it is ruled out by
        // its bits. A signed -1 has the same bits as the largest unsigned value but passes, as it
        // is not marked unsigned.
        if (!(wide->isUnsigned && wide->bits > INT64_MAX) && value >= min && value <= max) return value;
    }
    Refuse(L, index, field, max == INT32_MAX ? "a 32-bit integer" : "a 64-bit integer");
}

uint64_t ReadUnsigned(lua_State* L, int index, const Field& field, uint64_t max) {
    if (lua_type(L, index) == LUA_TNUMBER) {
        const double number = lua_tonumber(L, index);
        // The upper bound is the literal 2^64 because UINT64_MAX has no exact double and would
        // round up to that very number. Below it the cast is defined, and `max` then decides.
        if (number == std::floor(number) && number >= 0 && number < 0x1p64 &&
            static_cast<uint64_t>(number) <= max) {
            return static_cast<uint64_t>(number);
        }
    } else if (const auto wide = ReadWideInteger(L, index)) {
        // A negative signed integer has its top bit set, so its bits exceed INT64_MAX. Without the
        // first test -1 would be stored as 18446744073709551615.
        if ((wide->isUnsigned || wide->bits <= INT64_MAX) && wide->bits <= max) return wide->bits;
    }
    Refuse(L, index, field, max == UINT32_MAX ? "an unsigned 32-bit integer" : "an unsigned 64-bit integer");
}

// A string must be the name of a declared value, and "3" is looked up as a name too. A number
// needs only to fit in 32 bits; it is not compared with the declared values here.
int ReadEnum(lua_State* L, int index, const Field& field) {
    if (lua_type(L, index) != LUA_TSTRING)
        return static_cast<int>(ReadSigned(L, index, field, INT32_MIN, INT32_MAX));
    const std::string name = ReadString(L, index);
    const proto::EnumValueDescriptor* value = field.enum_type()->FindValueByName(name);
    if (!value)
        throw Error(fmt::format("pb.encode: {} has no value '{}'", field.enum_type()->full_name(), name));
    return value->number();
}

void FillMessage(lua_State* L, int table, proto::Message& message, int depth);

/// The length of the array at `index` for a repeated field: its keys must be 1 to the length, since the
/// length operator may stop at any hole and leave elements out. Other keys are no elements.
int ListLength(lua_State* L, int index, const Field& field) {
    // This is the raw length, which ignores metamethods, as the raw reads in FillMessage do.
    const size_t length = lua_objlen(L, index);
    // Reflection counts elements in int, and the cast at the end relies on this bound.
    if (length > INT_MAX) throw Error(fmt::format("pb.encode: {} has too many elements", field.full_name()));
    // lua_next pushes a key and a value, so `index` must be absolute; a relative one would point
    // elsewhere after the first push.
    for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1)) {
        if (lua_type(L, -2) != LUA_TNUMBER) continue;
        const double key = lua_tonumber(L, -2);
        // With elements at 1, 2 and 4 and a length of 2, the key 4 is refused and the message
        // names 3 as the gap. If the length came out as 4, the nil at 3 would be refused by Store.
        // Keys such as 0 or 2.5 pass by here and are not encoded.
        if (key > static_cast<double>(length) && key == std::floor(key)) {
            throw Error(fmt::format("pb.encode: {} is no array: it has an element {} but none at {}",
                                    field.full_name(), key, length + 1));
        }
    }
    return static_cast<int>(length);
}

/// Sets `field` of `message` to the value at `index`, or adds it to the repeated field.
void Store(lua_State* L, int index, proto::Message& message, const Field& field, bool add, int depth) {
    const proto::Reflection& reflection = *message.GetReflection();
    // The C++ type is coarser than the declared one: int32, sint32 and sfixed32 share a case, and
    // so do string and bytes. The library picks the wire format from the descriptor.
    switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32: {
            const auto value = static_cast<int32_t>(ReadSigned(L, index, field, INT32_MIN, INT32_MAX));
            return add ? reflection.AddInt32(&message, &field, value)
                       : reflection.SetInt32(&message, &field, value);
        }
        case Field::CPPTYPE_INT64: {
            const int64_t value = ReadSigned(L, index, field, INT64_MIN, INT64_MAX);
            return add ? reflection.AddInt64(&message, &field, value)
                       : reflection.SetInt64(&message, &field, value);
        }
        case Field::CPPTYPE_UINT32: {
            const auto value = static_cast<uint32_t>(ReadUnsigned(L, index, field, UINT32_MAX));
            return add ? reflection.AddUInt32(&message, &field, value)
                       : reflection.SetUInt32(&message, &field, value);
        }
        case Field::CPPTYPE_UINT64: {
            const uint64_t value = ReadUnsigned(L, index, field, UINT64_MAX);
            return add ? reflection.AddUInt64(&message, &field, value)
                       : reflection.SetUInt64(&message, &field, value);
        }
        case Field::CPPTYPE_DOUBLE:
        case Field::CPPTYPE_FLOAT: {
            if (lua_type(L, index) != LUA_TNUMBER) Refuse(L, index, field, "a number");
            const double value = lua_tonumber(L, index);
            if (field.cpp_type() == Field::CPPTYPE_FLOAT) {
                // Infinities and NaN are the field's own values, but a finite number must not become one.
                const auto single = static_cast<float>(value);
                // For example, 1e39 is finite as a double but infinite as a float, while an
                // infinity given by the script passes.
                if (std::isinf(single) && std::isfinite(value))
                    Refuse(L, index, field, "a number within the range of a float");
                return add ? reflection.AddFloat(&message, &field, single)
                           : reflection.SetFloat(&message, &field, single);
            }
            return add ? reflection.AddDouble(&message, &field, value)
                       : reflection.SetDouble(&message, &field, value);
        }
        case Field::CPPTYPE_BOOL: {
            // Only true and false are accepted; Lua's truthiness would turn 0 into true.
            if (lua_type(L, index) != LUA_TBOOLEAN) Refuse(L, index, field, "a boolean");
            const bool value = lua_toboolean(L, index);
            return add ? reflection.AddBool(&message, &field, value)
                       : reflection.SetBool(&message, &field, value);
        }
        case Field::CPPTYPE_ENUM: {
            const int value = ReadEnum(L, index, field);
            return add ? reflection.AddEnumValue(&message, &field, value)
                       : reflection.SetEnumValue(&message, &field, value);
        }
        case Field::CPPTYPE_STRING: {
            // Numbers are refused, although Lua would convert them. For a map key the conversion
            // would also change the key in place and confuse lua_next.
            if (lua_type(L, index) != LUA_TSTRING) Refuse(L, index, field, "a string");
            std::string value = ReadString(L, index);
            return add ? reflection.AddString(&message, &field, std::move(value))
                       : reflection.SetString(&message, &field, std::move(value));
        }
        case Field::CPPTYPE_MESSAGE: {
            if (!lua_istable(L, index)) Refuse(L, index, field, "a table");
            // MutableMessage marks the field as set, so an empty table encodes as a present but
            // empty message, unlike a nil, which leaves the field out.
            proto::Message& inner =
                add ? *reflection.AddMessage(&message, &field) : *reflection.MutableMessage(&message, &field);
            return FillMessage(L, index, inner, depth + 1);
        }
    }
}

// Goes through the fields of the type and not through the keys of the table, so a key that matches
// no field is ignored. `table` must be an absolute index, as values are pushed on top of it. Store
// calls back here for nested messages.
void FillMessage(lua_State* L, int table, proto::Message& message, int depth) {
    const proto::Descriptor& type = *message.GetDescriptor();
    // The outermost table has depth 0, so 100 levels pass and the next one is refused. This also
    // ends the descent into a table that contains itself.
    if (depth >= kMaxDepth) throw Error(fmt::format("pb.encode: {} is nested too deeply", type.full_name()));
    // While a nested message is filled, the levels above keep their field value and perhaps a key
    // and an element on the stack. Lua guarantees a C function just 20 slots, which deep nesting
    // would exceed.
    luaL_checkstack(L, 8, "pb.encode");
    for (int i = 0; i < type.field_count(); ++i) {
        const Field& field = *type.field(i);
        lua_getfield(L, table, field.name().c_str());
        // Taken as an absolute index, because the loops below push more values above it.
        const int value = lua_gettop(L);
        if (lua_isnil(L, value)) {
            lua_pop(L, 1);
            continue;
        }
        // Holds for maps too, since a map field counts as repeated.
        if (field.is_repeated() && !lua_istable(L, value)) Refuse(L, value, field, "a table");
        if (field.is_map()) {
            const Field& key = *field.message_type()->map_key();
            const Field& mapped = *field.message_type()->map_value();
            // lua_next leaves the key at value + 1 and what it maps to at value + 2. The loop step
            // pops the latter alone, because lua_next needs the key to find the following one.
            for (lua_pushnil(L); lua_next(L, value); lua_pop(L, 1)) {
                // Reflection presents a map as a repeated field of entry messages with a key and a
                // value field. Both are single fields of the entry, hence no adding and the
                // unchanged depth.
                proto::Message& entry = *message.GetReflection()->AddMessage(&message, &field);
                Store(L, value + 1, entry, key, false, depth);
                Store(L, value + 2, entry, mapped, false, depth);
            }
        } else if (field.is_repeated()) {
            const int count = ListLength(L, value, field);
            for (int element = 1; element <= count; ++element) {
                lua_rawgeti(L, value, element);
                Store(L, value + 1, message, field, true, depth);
                lua_pop(L, 1);
            }
        } else {
            // Setting a member of a oneof clears the others, so if a table gives several, the one
            // that comes last in the type's field order remains.
            Store(L, value, message, field, false, depth);
        }
        lua_pop(L, 1);
    }
}

// Decoding: a message into a table.

void PushMessage(lua_State* L, const proto::Message& message);

// A negative `element` reads a single field, any other the element at that position, counted from
// 0. Exactly one value is pushed, which the callers then store in a table.
void PushValue(lua_State* L, const proto::Message& message, const Field& field, int element) {
    const proto::Reflection& reflection = *message.GetReflection();
    const bool repeated = element >= 0;
    switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32:
            // A Lua number is a double and holds any 32-bit integer exactly. The 64-bit cases have
            // their own functions, since a double is exact for whole numbers only up to 2^53.
            return lua_pushnumber(L, repeated ? reflection.GetRepeatedInt32(message, &field, element)
                                              : reflection.GetInt32(message, &field));
        case Field::CPPTYPE_INT64:
            return PushInteger(L, repeated ? reflection.GetRepeatedInt64(message, &field, element)
                                           : reflection.GetInt64(message, &field));
        case Field::CPPTYPE_UINT32:
            return lua_pushnumber(L, repeated ? reflection.GetRepeatedUInt32(message, &field, element)
                                              : reflection.GetUInt32(message, &field));
        case Field::CPPTYPE_UINT64:
            return PushUnsigned(L, repeated ? reflection.GetRepeatedUInt64(message, &field, element)
                                            : reflection.GetUInt64(message, &field));
        case Field::CPPTYPE_DOUBLE:
            return lua_pushnumber(L, repeated ? reflection.GetRepeatedDouble(message, &field, element)
                                              : reflection.GetDouble(message, &field));
        case Field::CPPTYPE_FLOAT:
            return lua_pushnumber(L, repeated ? reflection.GetRepeatedFloat(message, &field, element)
                                              : reflection.GetFloat(message, &field));
        case Field::CPPTYPE_BOOL:
            return lua_pushboolean(L, repeated ? reflection.GetRepeatedBool(message, &field, element)
                                               : reflection.GetBool(message, &field));
        case Field::CPPTYPE_ENUM: {
            // A known value arrives by name, an unknown one as its number.
            const int number = repeated ? reflection.GetRepeatedEnumValue(message, &field, element)
                                        : reflection.GetEnumValue(message, &field);
            const proto::EnumValueDescriptor* value = field.enum_type()->FindValueByNumber(number);
            return value ? PushString(L, value->name()) : lua_pushnumber(L, number);
        }
        case Field::CPPTYPE_STRING: {
            // The getters return a reference either into the message or to this string, depending
            // on how the field is stored, so it must live until the value has been pushed.
            std::string scratch;
            return PushString(
                L, repeated ? reflection.GetRepeatedStringReference(message, &field, element, &scratch)
                            : reflection.GetStringReference(message, &field, &scratch));
        }
        case Field::CPPTYPE_MESSAGE:
            return PushMessage(L, repeated ? reflection.GetRepeatedMessage(message, &field, element)
                                           : reflection.GetMessage(message, &field));
    }
}

/// Repeated fields and maps arrive as tables, empty ones too. Fields without presence arrive with their
/// value, which may be the default; others only when they are set.
void PushMessage(lua_State* L, const proto::Message& message) {
    // Nested messages call this again with the outer tables still on the stack. There is no depth
    // check because the parser has already refused input nested beyond its own limit.
    luaL_checkstack(L, 8, "pb.decode");
    const proto::Descriptor& type = *message.GetDescriptor();
    const proto::Reflection& reflection = *message.GetReflection();
    lua_createtable(L, 0, type.field_count());
    for (int i = 0; i < type.field_count(); ++i) {
        const Field& field = *type.field(i);
        if (field.is_map()) {
            const Field& key = *field.message_type()->map_key();
            const Field& mapped = *field.message_type()->map_value();
            lua_newtable(L);
            // Entries are read like the elements of a repeated field, and their key and value like
            // single fields, hence the -1.
            for (int element = 0, count = reflection.FieldSize(message, &field); element < count; ++element) {
                const proto::Message& entry = reflection.GetRepeatedMessage(message, &field, element);
                PushValue(L, entry, key, -1);
                PushValue(L, entry, mapped, -1);
                lua_rawset(L, -3);
            }
        } else if (field.is_repeated()) {
            const int count = reflection.FieldSize(message, &field);
            lua_createtable(L, count, 0);
            for (int element = 0; element < count; ++element) {
                PushValue(L, message, field, element);
                // Elements count from 0 in the message and from 1 in Lua. The raw store pops the
                // value, so the list is on top again for the next one.
                lua_rawseti(L, -2, element + 1);
            }
        } else if (!field.has_presence() || reflection.HasField(message, &field)) {
            PushValue(L, message, field, -1);
        } else {
            // Nothing has been pushed for an unset field, so the store below must be skipped; it
            // would take the result table itself for the value.
            continue;
        }
        lua_setfield(L, -2, field.name().c_str());
    }
}

// The module's functions.

/// Refuses argument `index` of `function` unless it has the Lua type `type`.
void RequireArgument(lua_State* L, const char* function, int index, int type) {
    // Compares the exact type, so a number is not taken for a string. A missing argument is
    // reported as "no value".
    if (lua_type(L, index) == type) return;
    throw Error(fmt::format("{} expects {} as argument {}, got {}", function,
                            type == LUA_TSTRING ? "a string" : "a table", index, luaL_typename(L, index)));
}

int Load(lua_State* L) {
    RequireArgument(L, "pb.load", 1, LUA_TSTRING);
    SchemaOf(L).Load(ReadStringView(L, 1));
    lua_pushboolean(L, true);
    return 1;
}

// Fills a dynamic message from the table and then serializes it. Unknown types and unsuitable
// values throw, so a script never gets partial bytes.
int Encode(lua_State* L) {
    RequireArgument(L, "pb.encode", 1, LUA_TSTRING);
    RequireArgument(L, "pb.encode", 2, LUA_TTABLE);
    lua_settop(L, 2);
    const Schema& schema = SchemaOf(L);
    const std::unique_ptr<proto::Message> message =
        schema.New(schema.Message(ReadStringView(L, 1), "pb.encode"));
    FillMessage(L, 2, *message, 0);

    // Deterministic, so that equal tables give equal bytes whatever the order of their map keys.
    std::string bytes;
    const LibraryLog log;
    {
        // The block ends before the bytes are read, because the coded stream writes through a
        // buffer and brings the string to its final length only when it is destroyed.
        proto::io::StringOutputStream stream(&bytes);
        proto::io::CodedOutputStream coded(&stream);
        coded.SetSerializationDeterministic(true);
        // The partial form does not insist on required fields, so a table that lacks one is still
        // encoded.
        message->SerializePartialToCodedStream(&coded);
    }
    // Such as text that is not UTF-8 in a field that must be, which no reader would take.
    if (!LibraryLog::Text().empty()) throw Error("pb.encode: " + LibraryLog::Text());
    PushString(L, bytes);
    return 1;
}

// An unknown type name throws, as it does in Encode, but bytes that do not parse give nil and a
// message, so that a script can handle bad input without pcall.
int Decode(lua_State* L) {
    RequireArgument(L, "pb.decode", 1, LUA_TSTRING);
    RequireArgument(L, "pb.decode", 2, LUA_TSTRING);
    const Schema& schema = SchemaOf(L);
    const proto::Descriptor& type = schema.Message(ReadStringView(L, 1), "pb.decode");
    const std::unique_ptr<proto::Message> message = schema.New(type);
    // The view points into the Lua string, which stays alive as long as the argument is on the
    // stack.
    const std::string_view bytes = ReadStringView(L, 2);
    const LibraryLog log;
    // Missing required fields are accepted, matching Encode.
    if (!message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        lua_pushnil(L);
        // May be empty, as the parser does not log a reason for each failure; the message then
        // ends after the type name.
        const std::string& detail = LibraryLog::Text();
        PushString(L, fmt::format("pb.decode: the bytes are no {}{}{}", type.full_name(),
                                  detail.empty() ? "" : ": ", detail));
        return 2;
    }
    PushMessage(L, *message);
    return 1;
}

/// A name gives its number, a number its name; nil when the enumeration has no such value.
int EnumValue(lua_State* L) {
    RequireArgument(L, "pb.enum", 1, LUA_TSTRING);
    const proto::EnumDescriptor& type = SchemaOf(L).Enum(ReadStringView(L, 1), "pb.enum");
    // The type decides the direction, so the string "1" is looked up as a name and not as the
    // number 1.
    if (lua_type(L, 2) == LUA_TSTRING) {
        const proto::EnumValueDescriptor* value = type.FindValueByName(ReadString(L, 2));
        value ? lua_pushnumber(L, value->number()) : lua_pushnil(L);
    } else if (lua_type(L, 2) == LUA_TNUMBER) {
        const double number = lua_tonumber(L, 2);
        // The range is checked before the cast to int, which would be undefined outside it. A
        // number like 2.5 or NaN gives nil instead of an error.
        const bool whole = number == std::floor(number) && number >= INT32_MIN && number <= INT32_MAX;
        // Where several names share a number, the library gives the one declared first.
        const proto::EnumValueDescriptor* value =
            whole ? type.FindValueByNumber(static_cast<int>(number)) : nullptr;
        value ? PushString(L, value->name()) : lua_pushnil(L);
    } else {
        throw Error(std::string("pb.enum expects a name or a number, got ") + luaL_typename(L, 2));
    }
    return 1;
}

}  // namespace

// Leaves the module's table as its result. Each call makes its own schema, so types loaded in one
// Lua state are unknown in another.
int OpenPb(lua_State* L) {
    constexpr luaL_Reg kFunctions[] = {{"load", Guarded<Load>},
                                       {"encode", Guarded<Encode>},
                                       {"decode", Guarded<Decode>},
                                       {"enum", Guarded<EnumValue>},
                                       {}};
    lua_newtable(L);
    // Constructed inside memory that Lua owns. The metatable set below is what makes the
    // collector, or the closing of the state, run the destructor.
    new (lua_newuserdata(L, sizeof(Schema))) Schema();
    lua_newtable(L);
    lua_pushcfunction(L, CollectSchema);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    // Makes the userdata on top the one upvalue of each function and pops it, which leaves the
    // module's table to be returned. The functions thereby keep the schema alive.
    luaL_setfuncs(L, kFunctions, 1);
    return 1;
}

}  // namespace corvane
