/*
 * Keeps settings as text in a small XML tree held in memory, and converts numbers and booleans to
 * and from that text. A file or string enters through `Parse`, which checks it before the parser
 * sees it; the typed getters and setters go through `Value` and `SetStringForKey`, and `Save`
 * writes the whole tree back. Keys reach the tree through `ElementName`, so reading, writing and
 * deleting agree on the stored name. All this relies on the document having its root element,
 * which the constructor adds, `Parse` demands and `DeleteAllKeys` leaves in place.
 */
#include "services/user_default.h"

#include <fmt/core.h>

#include <algorithm>
#include <pugixml.hpp>
#include <unordered_set>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/scene/application.h"
#include "services/xml_check.h"

namespace corvane {
namespace {

constexpr const char* kRootName = "userDefaultRoot";
// A value that is only white space survives a reload; the space between elements is not kept.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
// Far more than settings need, and few enough that a saved file stays a small multiple of the one loaded,
// whatever its indentation adds.
constexpr size_t kMaxDepth = 32;

/// The element name of a key. Names with a namespace prefix are refused with the rest.
std::string ElementName(const std::string& key) {
    std::string name = UserDefault::SafeKey(key);
    std::string_view rest = name;
    // The UTF-8 test has to come first: broken bytes decode to U+FFFD, which `IsXmlNameStart`
    // accepts, so they would otherwise pass as part of a name. `TakeCharacter` shortens `rest` by
    // the character it returns.
    bool valid = !rest.empty() && ToValidUtf8(rest) == rest && IsXmlNameStart(TakeCharacter(rest));
    while (valid && !rest.empty()) valid = IsXmlNameCharacter(TakeCharacter(rest));
    if (!valid) throw Error(fmt::format("UserDefault: the key \"{}\" is no XML element name", key));
    return name;
}

/// XML 1.0 carries no other control characters, and no U+FFFE or U+FFFF.
const std::string& CheckedValue(const std::string& key, const std::string& value) {
    bool valid = ToValidUtf8(value) == value;
    for (size_t i = 0; valid && i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        // U+FFFE is the bytes EF BF BE and U+FFFF is EF BF BF. The third byte is looked at only
        // after the second has matched, so neither `compare` starts beyond the end of the string,
        // where it would throw.
        valid = (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r') &&
                !(byte == 0xEF && value.compare(i + 1, 1, "\xBF") == 0 &&
                  (value.compare(i + 2, 1, "\xBE") == 0 || value.compare(i + 2, 1, "\xBF") == 0));
    }
    if (!valid)
        throw Error(fmt::format("UserDefault: the value for \"{}\" holds what XML cannot carry", key));
    return value;
}

std::string ParseErrorText(std::string_view description, size_t offset, std::string_view text) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const size_t line = std::count(before.begin(), before.end(), '\n') + 1;
    const size_t column =
        before.size() - (before.rfind('\n') == before.npos ? 0 : before.rfind('\n') + 1) + 1;
    return fmt::format("{}, line {}, column {}", description, line, column);
}

/// The document, or null after logging why it is not one of ours.
/// The XML parser takes much that is not well-formed, and would write it back so, so the text is checked
/// first.
std::unique_ptr<pugi::xml_document> Parse(std::string_view bytes) {
    const XmlText decoded = DecodeXml(bytes);
    const std::string_view text = decoded.utf8;
    if (const auto fault = FindXmlFault(decoded, kMaxDepth)) {
        Log::Error(
            fmt::format("parse xml error:{}", ParseErrorText(fault->description, fault->offset, text)));
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    // `parse_default` keeps no comments, processing instructions or document type, so a loaded
    // file loses them at the next `Save`.
    const pugi::xml_parse_result result =
        doc->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        Log::Error(
            fmt::format("parse xml error:{}", ParseErrorText(result.description(), result.offset, text)));
        return nullptr;
    }
    pugi::xml_node root = doc->document_element();
    if (std::string_view(root.name()) != kRootName) {
        Log::Info(fmt::format("failed to get root '{}'", kRootName));
        return nullptr;
    }
    // With `parse_ws_pcdata_single`, a root that holds nothing but white space keeps it as a text
    // node, which would stand among the keys. `next` is fetched first because `remove_child`
    // destroys the node.
    for (pugi::xml_node node = root.first_child(), next; node; node = next) {
        next = node.next_sibling();
        if (node.type() == pugi::node_pcdata && Trim(node.value()).empty()) root.remove_child(node);
    }
    return doc;
}

std::string FloatText(float value) {
    // At most seven significant digits, with an exponent for large numbers: 0.1 gives "0.1" and
    // 12345678 gives "1.234568E+07".
    return fmt::format("{:.7G}", value);
}

std::string WithoutGroupSeparators(std::string text) {
    // A comma is not taken as a decimal sign: "1,234.5" reads as 1234.5, and "1,5" as 15.
    std::erase(text, ',');
    return text;
}

}  // namespace

UserDefault::UserDefault() : doc_(std::make_unique<pugi::xml_document>()) {
    doc_->append_child(kRootName);
}

UserDefault::~UserDefault() = default;

Ref<UserDefault> UserDefault::CreateFromFilePath(const std::string& path) {
    Ref<UserDefault> store = New<UserDefault>();
    store->path_ = path.starts_with('/') ? path : JoinPath(Application::persistentDataPath(), path);
    RemoveStaleTemporaries(CheckedPath(*store->path_));
    // The path is set before this return, so a store whose file does not exist yet can still
    // create it with `Save`. When `Parse` fails, the empty document from the constructor stays.
    if (!IsRegularFile(*store->path_)) return store;
    if (auto doc = Parse(ReadFile(*store->path_))) store->doc_ = std::move(doc);
    return store;
}

Ref<UserDefault> UserDefault::CreateFromContent(const std::string& content) {
    auto doc = Parse(content);
    if (!doc) return nullptr;
    Ref<UserDefault> store = New<UserDefault>();
    store->doc_ = std::move(doc);
    return store;
}

std::string UserDefault::SafeKey(const std::string& key) {
    // "7" and "_7" therefore name the same entry. An empty key comes back unchanged, and
    // `ElementName` refuses it.
    return !key.empty() && key[0] >= '0' && key[0] <= '9' ? "_" + key : key;
}

OptionalString UserDefault::Value(const std::string& key) const {
    // A missing element is a null node in pugixml, and its first child is null as well, so the
    // chain needs no test in between.
    const pugi::xml_node child = doc_->document_element().child(ElementName(key).c_str()).first_child();
    if (!child) return std::nullopt;
    return child.value();
}

std::string UserDefault::GetStringForKey(const std::string& key, const std::string& defaultValue) const {
    return Value(key).value_or(defaultValue);
}

void UserDefault::SetStringForKey(const std::string& key, const std::string& value) {
    const std::string name = ElementName(key);
    // Checked before the tree is touched; a throw further down would leave a new, empty element
    // behind.
    CheckedValue(key, value);
    pugi::xml_node root = doc_->document_element();
    pugi::xml_node element = root.child(name.c_str());
    if (!element) element = root.append_child(name.c_str());
    // Text or CDATA at the front is overwritten in place. An element has no value to set, so the
    // text goes in before it, where `Value` looks.
    if (pugi::xml_node first = element.first_child(); first && first.type() != pugi::node_element) {
        first.set_value(value.c_str());
    } else {
        element.prepend_child(pugi::node_pcdata).set_value(value.c_str());
    }
}

bool UserDefault::GetBoolForKey(const std::string& key, bool defaultValue) const {
    const OptionalString text = Value(key);
    return text ? *text == "true" : defaultValue;
}

void UserDefault::SetBoolForKey(const std::string& key, bool value) {
    SetStringForKey(key, value ? "true" : "false");
}

int UserDefault::GetIntegerForKey(const std::string& key, int defaultValue) const {
    const OptionalString text = Value(key);
    return text ? ParseNumber<int>(*text).value_or(0) : defaultValue;
}

void UserDefault::SetIntegerForKey(const std::string& key, int value) {
    SetStringForKey(key, std::to_string(value));
}

float UserDefault::GetFloatForKey(const std::string& key, float defaultValue) const {
    const OptionalString text = Value(key);
    return text ? ParseNumber<float>(WithoutGroupSeparators(*text)).value_or(0) : defaultValue;
}

void UserDefault::SetFloatForKey(const std::string& key, float value) {
    SetStringForKey(key, FloatText(value));
}

double UserDefault::GetDoubleForKey(const std::string& key, double defaultValue) const {
    const OptionalString text = Value(key);
    return text ? ParseNumber<double>(WithoutGroupSeparators(*text)).value_or(0) : defaultValue;
}

void UserDefault::SetDoubleForKey(const std::string& key, float value) {
    // 3.14159265 is stored as "3.141593", and `GetDoubleForKey` then returns that shorter number.
    SetStringForKey(key, FloatText(value));
}

bool UserDefault::HasKey(const std::string& key) const {
    // Also true for an element without content, although the getters return their default for it.
    return doc_->document_element().child(ElementName(key).c_str());
}

void UserDefault::DeleteKey(const std::string& key) {
    pugi::xml_node root = doc_->document_element();
    root.remove_child(root.child(ElementName(key).c_str()));
}

void UserDefault::DeleteAllKeys() {
    pugi::xml_node root = doc_->document_element();
    while (root.first_child()) root.remove_child(root.first_child());
    while (root.first_attribute()) root.remove_attribute(root.first_attribute());
}

std::string UserDefault::GetAllKeyValues() const {
    Json::Members members;
    std::unordered_set<std::string> seen;
    for (const pugi::xml_node node : doc_->document_element().children()) {
        const pugi::xml_node first = node.first_child();
        // Elements without content are left out before the duplicate test, so they do not count as
        // an appearance of their key.
        if (!first) continue;
        if (!seen.insert(node.name()).second) {
            throw Error(
                fmt::format("UserDefault.GetAllKeyValues: the key \"{}\" appears twice", node.name()));
        }
        const bool text = first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata;
        members.emplace_back(node.name(), text ? Json(first.value()) : Json());
    }
    return Json(std::move(members)).Dump();
}

void UserDefault::Save() const {
    if (!path_) return;
    struct Collect : pugi::xml_writer {
        void write(const void* data, size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
        std::string text;
    } collected;
    doc_->save(collected, "  ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
    // A reader turns a raw carriage return into a line feed; a character reference it keeps. Only values
    // hold one, as the indentation has none.
    std::string text;
    text.reserve(collected.text.size());
    for (const char c : collected.text) c == '\r' ? text += "&#13;" : text += c;
    WriteFileAtomically(*path_, text);
}

}  // namespace corvane
