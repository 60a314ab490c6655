#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

/// Text where null means something other than empty; `nil` to scripts.
using OptionalString = std::optional<std::string>;

inline bool IsNullOrEmpty(const OptionalString& text) {
    return !text || text->empty();
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Takes one character off the front of `utf8`, which must not be empty. An invalid sequence gives U+FFFD.
char32_t TakeCharacter(std::string_view& utf8);
/// Takes one character off the front of `utf8`, which must not be empty; none for a sequence that is no
/// UTF-8 (a U+FFFD that is really there is a character).
std::optional<char32_t> TakeValidCharacter(std::string_view& utf8);
/// White space in the Unicode sense, line breaks included: what `\s` matches in a Unicode pattern.
bool IsUnicodeSpace(char32_t character);
void AppendCharacter(std::string& utf8, char32_t character);
size_t CountCharacters(std::string_view utf8);

/// `bytes` read as UTF-8, with U+FFFD for each invalid sequence.
std::string ToValidUtf8(std::string_view bytes);
/// `utf8` with a question mark for each character outside ASCII.
std::string ToAscii(std::string_view utf8);
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

/// Lower-cases the ASCII letters.
std::string ToLower(std::string_view text);
/// Lower-cases every letter of `utf8` by the simple Unicode mapping, one character for one. Bytes that are
/// not UTF-8 stay as they are.
std::string ToLowerUnicode(std::string_view utf8);
/// Two upper-case digits for each byte.
std::string ToHex(std::string_view bytes);
std::string_view Trim(std::string_view text);
/// The pieces between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The decimal number that `text` holds, which may have a sign and white space around it; nothing when it
/// is none or does not fit `T`. The locale plays no role.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace corvane
