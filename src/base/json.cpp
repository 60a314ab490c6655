/*
 * Turns JSON text into a tree of values and back, and gives checked access to that tree. Parsing
 * drives a RapidJSON reader whose events a handler gathers on a stack, until the root alone is
 * left; writing walks the tree recursively into a RapidJSON writer. The typed accessors share one
 * checked getter, which throws with the expected and the actual kind.
 */
#include "base/json.h"

#include <fmt/core.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "base/error.h"
#include "base/text.h"

namespace corvane {
namespace {

// Finished values wait on `stack_` until their container ends. The end event takes the last
// `count` entries off and pushes the container in their place. Object keys land there too, because
// the base class passes `Key` on to `String`.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    bool Null() { return Add(Json()); }
    bool Bool(bool value) { return Add(value); }
    bool String(const char* text, unsigned length, bool) { return Add(std::string(text, length)); }
    // Returning false stops the reader. `depth_` then stays above the limit, which is how
    // `tooDeep` tells this stop from a syntax error.
    bool StartArray() { return ++depth_ <= Json::kMaxDepth; }
    bool StartObject() { return ++depth_ <= Json::kMaxDepth; }

    // Numbers arrive as text: the reader's own conversion is inexact and overflows on long exponents.
    bool RawNumber(const char* digits, unsigned length, bool) {
        // The order picks the kind: 9223372036854775808 does not fit the signed type and becomes
        // unsigned, while 1.5 fits neither and becomes a double.
        if (const auto integer = ParseNumber<int64_t>({digits, length})) return Add(*integer);
        if (const auto integer = ParseNumber<uint64_t>({digits, length})) return Add(*integer);
        const auto number = ParseNumber<double>({digits, length});
        return number && Add(*number);
    }

    bool EndArray(unsigned count) {
        const auto first = stack_.end() - count;
        return Close(first, Json::Array(std::move_iterator(first), std::move_iterator(stack_.end())));
    }

    bool EndObject(unsigned count) {
        // Keys and values alternate, so two members, as in {"a":1,"b":2}, take up the last four
        // entries.
        const auto first = stack_.end() - 2 * static_cast<ptrdiff_t>(count);
        Json::Members members;
        members.reserve(count);
        for (auto key = first; key != stack_.end(); key += 2) {
            members.emplace_back(key->AsString(), std::move(key[1]));
        }
        return Close(first, std::move(members));
    }

    bool tooDeep() const { return depth_ > Json::kMaxDepth; }
    Json TakeRoot() { return std::move(stack_.back()); }

private:
    template <class T>
    bool Add(T&& value) {
        stack_.emplace_back(std::forward<T>(value));
        return true;
    }

    // `container` must already hold the moved elements, because the erase destroys what is left of
    // them on the stack.
    bool Close(Json::Array::iterator first, Json container) {
        --depth_;
        stack_.erase(first, stack_.end());
        return Add(std::move(container));
    }

    Json::Array stack_;
    int depth_ = 0;
};

Error ParseError(std::string_view text, size_t offset, std::string_view fault) {
    text = text.substr(0, offset);
    return Error(fmt::format("bad JSON at line {}, column {}: {}", std::ranges::count(text, '\n') + 1,
                             text.size() - text.rfind('\n'), fault));
}

void Write(const Json& json, rapidjson::Writer<rapidjson::StringBuffer>& writer) {
    if (json.IsNull()) {
        writer.Null();
    } else if (json.IsBool()) {
        writer.Bool(json.AsBool());
    } else if (json.IsInteger()) {
        // Both integer forms are tested before `IsNumber`, which is true for them as well and
        // would send them through a double.
        writer.Int64(json.AsInteger());
    } else if (json.IsUnsignedInteger()) {
        writer.Uint64(json.AsUnsignedInteger());
    } else if (json.IsNumber()) {
        if (!writer.Double(json.AsNumber())) throw Error("JSON has no form for NaN or infinity");
    } else if (json.IsString()) {
        writer.String(json.AsString().data(), json.AsString().size());
    } else if (json.IsArray()) {
        writer.StartArray();
        for (const Json& element : json.AsArray()) Write(element, writer);
        writer.EndArray();
    } else {
        writer.StartObject();
        for (const auto& [key, value] : json.AsObject()) {
            writer.Key(key.data(), key.size());
            Write(value, writer);
        }
        writer.EndObject();
    }
}

}  // namespace

Json Json::Parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    rapidjson::MemoryStream stream(text.data(), text.size());
    TreeBuilder builder;
    // Iterative parsing keeps nested input off the call stack, and the number flag routes numbers
    // to `RawNumber`.
    const rapidjson::ParseResult result =
        rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
            stream, builder);
    // Tested first, because a refused container also makes `result` an error, with a less helpful
    // message.
    if (builder.tooDeep()) throw ParseError(text, result.Offset(), "It is nested too deeply.");
    if (!result) throw ParseError(text, result.Offset(), rapidjson::GetParseError_En(result.Code()));
    // The stream signals its end with a zero byte, so one inside the text looks like the end; the
    // position shows the difference.
    if (stream.Tell() != text.size()) throw ParseError(text, stream.Tell(), "A zero byte follows the value.");
    return builder.TakeRoot();
}

std::string Json::Dump() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    Write(*this, writer);
    return {buffer.GetString(), buffer.GetSize()};
}

std::string Json::Text() const {
    return IsString() ? AsString() : Dump();
}

const char* Json::KindName() const {
    // Indexed by the variant's alternative, so the order must match the declaration of `value_`.
    constexpr const char* kNames[] = {"null",     "a boolean", "an integer", "an integer",
                                      "a number", "a string",  "an array",   "an object"};
    return kNames[value_.index()];
}

template <class T>
const T& Json::Get(const char* expected) const {
    if (const T* value = std::get_if<T>(&value_)) return *value;
    throw Error(fmt::format("expected {}, got {}", expected, KindName()));
}

bool Json::AsBool() const {
    return Get<bool>("a boolean");
}

int64_t Json::AsInteger() const {
    return Get<int64_t>("an integer");
}

uint64_t Json::AsUnsignedInteger() const {
    // Smaller values are stored as signed, so they throw here even when positive.
    return Get<uint64_t>("an integer beyond 2^63");
}

double Json::AsNumber() const {
    // Integers of a magnitude above 2^53 may be rounded.
    if (IsInteger()) return static_cast<double>(AsInteger());
    if (IsUnsignedInteger()) return static_cast<double>(AsUnsignedInteger());
    return Get<double>("a number");
}

const std::string& Json::AsString() const {
    return Get<std::string>("a string");
}

const Json::Array& Json::AsArray() const {
    return Get<Array>("an array");
}

const Json::Members& Json::AsObject() const {
    return Get<Members>("an object");
}

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // A linear search in file order; of duplicate keys, which parsing keeps, the first wins.
    for (const auto& [name, value] : AsObject()) {
        if (name == key) return &value;
    }
    return nullptr;
}

const Json& Json::At(std::string_view key) const {
    if (const Json* member = Find(key)) return *member;
    throw Error(fmt::format("the key \"{}\" is missing", key));
}

}  // namespace corvane
