#pragma once

#include <memory>

#include "base/text.h"
#include "script/object.h"

namespace pugi {
class xml_document;
}

namespace corvane {

/// Settings by key over an XML file that the scripts name, or over XML text. Changes stay in memory until
/// `Save`. Two stores over one file are independent copies: the last to save decides the file.
///
/// The file's root element is "userDefaultRoot", with one child element per key in the order the keys were
/// first set, holding the value as text. A key is an XML element name; one that begins with a digit is stored
/// with a leading "_". A key or a value that XML cannot carry is an error, and changes nothing.
///
/// Number texts are written and read the same way whatever the locale.
class UserDefault : public Object {
public:
    UserDefault();
    ~UserDefault() override;

    /// Never null: a missing or foreign file, or one that is not well-formed XML nested at most 32 deep,
    /// gives an empty store, which the next `Save` writes over it. A relative path lies under the data
    /// folder.
    static Ref<UserDefault> CreateFromFilePath(const std::string& path);
    /// Null for text that is no such document. Its store has no file, and `Save` does nothing.
    static Ref<UserDefault> CreateFromContent(const std::string& content);

    static std::string SafeKey(const std::string& key);

    /// "No value" is a missing element or one without content.
    std::string GetStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void SetStringForKey(const std::string& key, const std::string& value);
    /// Exactly "true" is true.
    bool GetBoolForKey(const std::string& key, bool defaultValue = false) const;
    void SetBoolForKey(const std::string& key, bool value);
    /// A text that is no number reads as 0, not as the default.
    int GetIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void SetIntegerForKey(const std::string& key, int value);
    float GetFloatForKey(const std::string& key, float defaultValue = 0) const;
    void SetFloatForKey(const std::string& key, float value);
    double GetDoubleForKey(const std::string& key, double defaultValue = 0) const;
    /// Stored with single precision, as the scripts' servers expect.
    void SetDoubleForKey(const std::string& key, float value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAllKeys();
    /// A JSON object of every key's text, in document order. A key that appears twice is an error.
    std::string GetAllKeyValues() const;

    /// Replaces the file in one step; a failure is an error and leaves the old file.
    void Save() const;

    const OptionalString& path() const { return path_; }

private:
    OptionalString Value(const std::string& key) const;

    std::unique_ptr<pugi::xml_document> doc_;
    OptionalString path_;
};

}  // namespace corvane
