#include "base/text.h"

#include <locale.h>
#include <wctype.h>

#include "base/error.h"

namespace corvane {

char32_t TakeCharacter(std::string_view& utf8) {
    const auto lead = static_cast<unsigned char>(utf8.front());
    utf8.remove_prefix(1);
    if (lead < 0x80) return lead;
    if (lead < 0xC2 || lead > 0xF4) return kReplacementCharacter;

    const int trailing = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The range of the second byte rules out overlong forms, surrogates and what lies beyond U+10FFFF.
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    char32_t character = lead & (0x3F >> trailing);
    for (int i = 0; i < trailing; ++i, low = 0x80, high = 0xBF) {
        const auto next = static_cast<unsigned char>(utf8.empty() ? 0 : utf8.front());
        if (next < low || next > high) return kReplacementCharacter;
        character = character << 6 | (next & 0x3F);
        utf8.remove_prefix(1);
    }
    return character;
}

std::optional<char32_t> TakeValidCharacter(std::string_view& utf8) {
    const bool replacement = utf8.starts_with("\xEF\xBF\xBD");
    const char32_t character = TakeCharacter(utf8);
    if (character == kReplacementCharacter && !replacement) return std::nullopt;
    return character;
}

bool IsUnicodeSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void AppendCharacter(std::string& utf8, char32_t character) {
    const int trailing = character < 0x80 ? 0 : character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    constexpr unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
    utf8 += static_cast<char>(kLead[trailing] | character >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) utf8 += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
}

size_t CountCharacters(std::string_view utf8) {
    size_t count = 0;
    for (; !utf8.empty(); ++count) TakeCharacter(utf8);
    return count;
}

std::string ToValidUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size());
    while (!bytes.empty()) AppendCharacter(utf8, TakeCharacter(bytes));
    return utf8;
}

std::string ToAscii(std::string_view utf8) {
    std::string ascii;
    while (!utf8.empty()) {
        const char32_t character = TakeCharacter(utf8);
        ascii += character < 0x80 ? static_cast<char>(character) : '?';
    }
    return ascii;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string utf16;
    while (!utf8.empty()) {
        const char32_t character = TakeCharacter(utf8);
        if (character < 0x10000) {
            utf16 += static_cast<char16_t>(character);
        } else {
            utf16 += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
        }
    }
    return utf16;
}

std::string FromUtf16(std::u16string_view utf16) {
    std::string utf8;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t character = utf16[i];
        if ((character & 0xFC00) == 0xD800 && i + 1 < utf16.size() && (utf16[i + 1] & 0xFC00) == 0xDC00) {
            character = 0x10000 + ((character & 0x3FF) << 10 | (utf16[++i] & 0x3FF));
        } else if ((character & 0xF800) == 0xD800) {
            character = kReplacementCharacter;
        }
        AppendCharacter(utf8, character);
    }
    return utf8;
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    }
    return lower;
}

std::string ToLowerUnicode(std::string_view utf8) {
    // The C library's own UTF-8 locale carries the Unicode case tables, whatever locale the process runs in.
    static const locale_t kUnicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!kUnicode) throw Error("lower-casing needs the C.UTF-8 locale, which this system lacks");
    std::string lower;
    lower.reserve(utf8.size());
    while (!utf8.empty()) {
        std::string_view rest = utf8;
        const char32_t character = TakeCharacter(rest);
        const std::string_view taken = utf8.substr(0, utf8.size() - rest.size());
        utf8 = rest;
        if (character == kReplacementCharacter && taken != "\xEF\xBF\xBD") {
            lower += taken;
        } else {
            AppendCharacter(lower, static_cast<char32_t>(towlower_l(character, kUnicode)));
        }
    }
    return lower;
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
    return hex;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kSpace);
    return first == text.npos ? text.substr(0, 0)
                              : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        pieces.push_back(text.substr(0, end));
    }
    pieces.push_back(text);
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (size_t at; (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        result.append(text.substr(0, at)).append(to);
    }
    return result.append(text);
}

}  // namespace corvane
