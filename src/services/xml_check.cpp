/*
 * Decides whether a text is well-formed XML and finds the byte where it stops being so, without
 * building a tree. `DecodeXml` first brings the bytes to UTF-8; `FindXmlFault` then goes over the
 * characters, and only when they all pass does it run `Checker` over the structure. The methods of
 * `Checker` share one position, `at_`, which they move past what they have accepted. A fault is
 * thrown from whatever depth of calls finds it, and `FindXmlFault` turns it into a description and
 * an offset.
 */
#include "services/xml_check.h"

#include <fmt/core.h>

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace corvane {
namespace {

// Thrown inside `Checker` and caught in `FindXmlFault`, so it does not leave this code. It carries
// no position, as that stays in the checker.
struct Fault {
    std::string description;
};

bool IsXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// A single pass over the text, which the caller has checked to be UTF-8 of XML characters only. It throws
/// `Fault` at the first thing that is not well-formed, with `at` on it.
class Checker {
public:
    Checker(std::string_view text, size_t maxDepth, bool fromUtf16)
        : text_(text), maxDepth_(maxDepth), fromUtf16_(fromUtf16) {}

    void Document() {
        // White space must follow, or `<?xml-stylesheet ...?>` at the start would be taken for a
        // declaration; without it, `Miscellany` reads the text as an ordinary instruction.
        if (Follows("<?xml") && at_ + 5 < text_.size() && IsSpace(text_[at_ + 5])) Declaration();
        Miscellany();
        if (Follows("<!DOCTYPE")) {
            DocumentType();
            Miscellany();
        }
        // `Miscellany` has consumed comments and instructions, so "<!" here is something like
        // CDATA or a second DOCTYPE. An end tag gets through and is refused at the top of
        // `Elements`.
        if (!Follows("<") || Follows("<!") || Follows("<?")) Fail("no root element");
        Elements();
        Miscellany();
        if (at_ < text_.size())
            Fail(Follows("<") && !Follows("<!") && !Follows("<?") ? "a second root element"
                                                                  : "text after the root element");
    }

    size_t at() const { return at_; }

private:
    // The fault is placed wherever `at_` stands, so a caller that has already read past the
    // culprit sets `at_` back before it calls this.
    [[noreturn]] void Fail(std::string description) const { throw Fault{std::move(description)}; }

    bool Follows(std::string_view what) const { return text_.substr(at_).starts_with(what); }
    // '\0' can only mean the end, because the character check has already refused a NUL in the
    // text.
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    void Expect(std::string_view what) {
        if (!Follows(what)) Fail(fmt::format("expected '{}'", what));
        at_ += what.size();
    }

    bool Spaces() {
        const size_t from = at_;
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
        return at_ > from;
    }

    /// Moves past `end`, which must come before the text ends.
    std::string_view Until(std::string_view end, const char* what) {
        // If `end` is missing, `at_` stays at the beginning of the content. The returned view
        // leaves out `end` and points into `text_`, so it outlives further moves of `at_`.
        const size_t found = text_.find(end, at_);
        if (found == text_.npos) Fail(fmt::format("{} is not closed", what));
        const std::string_view inside = text_.substr(at_, found - at_);
        at_ = found + end.size();
        return inside;
    }

    std::string_view Name() {
        const size_t from = at_;
        bool first = true;
        while (at_ < text_.size()) {
            std::string_view rest = text_.substr(at_);
            const char32_t c = TakeCharacter(rest);
            // Unlike in the keys of the settings, a colon is allowed at any place. The character
            // that ends the name is not consumed: `at_` moves only after a character has been
            // accepted, by its length in bytes.
            if (!(c == ':' || (first ? IsXmlNameStart(c) : IsXmlNameCharacter(c)))) break;
            at_ = text_.size() - rest.size();
            first = false;
        }
        if (first) Fail("expected a name");
        return text_.substr(from, at_ - from);
    }

    void Declaration() {
        at_ += 5;
        bool first = true;
        // An attribute is read only after white space. In `version="1.0"encoding="utf-8"` the loop
        // therefore stops after the version, and the `Expect` at the end reports the missing "?>".
        while (Spaces() && !Follows("?>")) {
            const std::string_view name = Name();
            if (first && name != "version") Fail("the declaration must begin with the version");
            first = false;
            Equals();
            const std::string_view value = Quoted();
            if (name == "encoding") {
                std::string lower(value);
                // Setting bit 0x20 lowers ASCII letters and leaves digits and '-' as they are,
                // since those have it already: "UTF-8" becomes "utf-8".
                std::ranges::transform(lower, lower.begin(), [](char c) { return c | 0x20; });
                // `text_` is UTF-8 in both cases, so the name is compared with what the bytes were
                // before conversion. ASCII passes because it is a subset of UTF-8.
                const bool named = fromUtf16_ ? lower == "utf-16" : lower == "utf-8" || lower == "us-ascii";
                if (!named) Fail(fmt::format("the text is not in the encoding {} that it names", value));
            } else if (name != "version" && name != "standalone") {
                Fail(fmt::format("'{}' has no place in the declaration", name));
            }
        }
        if (first) Fail("the declaration has no version");
        Expect("?>");
    }

    void Equals() {
        Spaces();
        Expect("=");
        Spaces();
    }

    std::string_view Quoted() {
        const char quote = Peek();
        if (quote != '"' && quote != '\'') Fail("expected a quoted value");
        ++at_;
        return Until(std::string_view(&quote, 1), "a quoted value");
    }

    /// Comments, processing instructions and white space, between the parts of the document.
    void Miscellany() {
        for (;;) {
            Spaces();
            if (Follows("<!--")) {
                Comment();
            } else if (Follows("<?")) {
                Instruction();
            } else {
                return;
            }
        }
    }

    void Comment() {
        at_ += 4;
        const std::string_view inside = Until("-->", "a comment");
        // The second test is for `<!--a--->`: the search finds the closing "-->" after "a-", which
        // has no "--" inside but ends with a hyphen.
        if (inside.find("--") != inside.npos || inside.ends_with('-')) Fail("'--' inside a comment");
    }

    void Instruction() {
        at_ += 2;
        const std::string_view target = Name();
        std::string lower(target);
        std::ranges::transform(lower, lower.begin(), [](char c) { return c | 0x20; });
        if (lower == "xml") Fail("a declaration that is not at the start");
        if (!Follows("?>") && !Spaces()) Fail("expected white space after the instruction's target");
        Until("?>", "an instruction");
    }

    /// Read past as a whole; the quotes and brackets of an internal subset are followed.
    void DocumentType() {
        at_ += 9;
        if (!Spaces()) Fail("expected white space after DOCTYPE");
        Name();
        int brackets = 0;
        for (;;) {
            const char c = Peek();
            // In `<!DOCTYPE a [<!ENTITY b "]>">]>` the quoted "]>" is skipped whole, and the '>'
            // of the entity declaration does not count because a bracket is open; the last '>'
            // ends the type. Comments are skipped so that an apostrophe in one does not open a
            // quoted value.
            if (c == '\0' && at_ >= text_.size()) Fail("the document type is not closed");
            if (c == '"' || c == '\'') {
                Quoted();
                continue;
            }
            if (brackets > 0 && Follows("<!--")) {
                Comment();
                continue;
            }
            ++at_;
            if (c == '[') ++brackets;
            if (c == ']') --brackets;
            if (c == '>' && brackets == 0) return;
        }
    }

    /// The root element and everything in it, without recursion.
    void Elements() {
        // The names of the elements still open, outermost first, as views into `text_`. A root
        // such as `<a/>` is never pushed, so the loop ends after one round. The longer prefixes
        // are tested before the plain "<", which would match them too.
        std::vector<std::string_view> open;
        do {
            if (Follows("</")) {
                if (open.empty()) Fail("an end tag before any element");
                at_ += 2;
                if (Name() != open.back())
                    Fail(fmt::format("'{}' is closed by another end tag", open.back()));
                Spaces();
                Expect(">");
                open.pop_back();
            } else if (Follows("<!--")) {
                Comment();
            } else if (Follows("<![CDATA[")) {
                at_ += 9;
                Until("]]>", "a CDATA section");
            } else if (Follows("<?")) {
                Instruction();
            } else if (Follows("<")) {
                const size_t from = at_++;
                const std::string_view name = Name();
                if (StartTag()) {
                    open.push_back(name);
                    // With a limit of 32, the 33rd element open at once fails, and the position
                    // goes back to its '<'.
                    if (open.size() > maxDepth_) {
                        at_ = from;
                        Fail(fmt::format("elements nested deeper than {} levels", maxDepth_));
                    }
                }
            } else if (Follows("&")) {
                Reference();
            } else {
                // A run of text up to the next markup or reference, or to the end of the document.
                // `open` is not empty here: `Document` has made sure that the first round begins
                // with '<', and the loop stops once the root is closed. So `open.back()` below has
                // a name to give.
                const size_t end = std::min(text_.find_first_of("<&", at_), text_.size());
                if (text_.substr(at_, end - at_).find("]]>") != text_.npos) {
                    at_ = text_.find("]]>", at_);
                    Fail("']]>' in text");
                }
                at_ = end;
                if (at_ == text_.size()) Fail(fmt::format("'{}' is not closed", open.back()));
            }
        } while (!open.empty());
    }

    /// After the name: the attributes and the end of the tag. Whether the element has content.
    bool StartTag() {
        std::vector<std::string_view> names;
        for (;;) {
            const bool spaced = Spaces();
            if (Follows("/>")) {
                at_ += 2;
                return false;
            }
            if (Follows(">")) {
                ++at_;
                return true;
            }
            // White space is optional before '>' and '/>' but required before an attribute, so `<a
            // b="1"c="2">` fails at the `c`.
            if (!spaced) Fail("expected white space, '>' or '/>' in a tag");
            const size_t from = at_;
            const std::string_view name = Name();
            if (std::ranges::find(names, name) != names.end()) {
                at_ = from;
                Fail(fmt::format("the attribute '{}' appears twice", name));
            }
            names.push_back(name);
            Equals();
            const char quote = Peek();
            if (quote != '"' && quote != '\'') Fail("expected a quoted value");
            ++at_;
            // At the end of the text `Peek` returns '\0', which is no quote, so an unclosed value
            // reaches the `Fail` inside the loop.
            while (Peek() != quote) {
                if (at_ >= text_.size()) Fail("a quoted value is not closed");
                if (Peek() == '<') Fail("'<' in an attribute value");
                if (Peek() == '&') {
                    Reference();
                } else {
                    ++at_;
                }
            }
            ++at_;
        }
    }

    void Reference() {
        const size_t from = at_++;
        const size_t end = text_.find(';', at_);
        const std::string_view inside = text_.substr(at_, end == text_.npos ? 0 : end - at_);
        const auto fail = [&](std::string description) {
            at_ = from;
            Fail(std::move(description));
        };
        if (end == text_.npos || inside.empty()) fail("'&' that begins no reference");
        if (inside[0] == '#') {
            const bool hex = inside.size() > 1 && inside[1] == 'x';
            const std::string_view digits = inside.substr(hex ? 2 : 1);
            char32_t value = 0;
            // Eight digits cannot overflow 32 bits: the largest are FFFFFFFF and 99999999. Longer
            // input is already invalid, so it does not matter that its value may wrap. For "#x41"
            // the digits give 4 * 16 + 1 = 65, the letter A.
            bool valid = !digits.empty() && digits.size() <= 8;
            for (const char c : digits) {
                const int digit = c >= '0' && c <= '9'                            ? c - '0'
                                  : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                                  : -1;
                valid = valid && digit >= 0;
                value = value * (hex ? 16 : 10) + std::max(digit, 0);
            }
            if (!valid || !IsXmlCharacter(value)) fail(fmt::format("'&{};' names no XML character", inside));
        } else if (inside != "lt" && inside != "gt" && inside != "amp" && inside != "apos" &&
                   inside != "quot") {
            fail(fmt::format("the entity '&{};' is not known", inside));
        }
        at_ = end + 1;
    }

    std::string_view text_;
    size_t maxDepth_;
    bool fromUtf16_;
    size_t at_ = 0;
};

}  // namespace

bool IsXmlNameStart(char32_t c) {
    // The gaps are deliberate: U+00D7 and U+00F7 are the multiplication and division signs, and
    // U+037E is the Greek question mark. U+FFFD is inside the ranges, so callers have to rule out
    // broken UTF-8 themselves.
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsXmlNameCharacter(char32_t c) {
    return IsXmlNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

XmlText DecodeXml(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) return {std::string(bytes), false};
    // Begins with the UTF-8 byte-order mark in place of the UTF-16 one; `FindXmlFault` skips it.
    XmlText text{"\xEF\xBB\xBF", true};
    const auto unit = [&](size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return little ? second << 8 | first : first << 8 | second;
    };
    size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t character = unit(at);
        // A high and a low surrogate make one character: D83D and DE00 give 0x10000 + (0x3D << 10
        // | 0x200) = 0x1F600. The size test keeps `unit(at + 2)` within the bytes.
        if ((character & 0xFC00) == 0xD800 && at + 3 < bytes.size() && (unit(at + 2) & 0xFC00) == 0xDC00) {
            character = 0x10000 + ((character & 0x3FF) << 10 | (unit(at + 2) & 0x3FF));
            at += 2;
        }
        // A lone surrogate is written as it is, which UTF-8 has not.
        AppendCharacter(text.utf8, character);
    }
    // The byte FF never occurs in UTF-8, so `FindXmlFault` reports the odd byte instead of it
    // being dropped.
    if (at < bytes.size()) text.utf8 += '\xFF';  // Half a unit.
    return text;
}

std::optional<XmlFault> FindXmlFault(const XmlText& document, size_t maxDepth) {
    const std::string_view text = document.utf8;
    const size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::string_view rest = text.substr(start); !rest.empty();) {
        const size_t at = text.size() - rest.size();
        // `TakeCharacter` returns U+FFFD both for broken bytes and for a real U+FFFD in the text.
        // The bytes tell them apart, and have to be looked at before it consumes them.
        const bool replacement = rest.starts_with("\xEF\xBF\xBD");
        const char32_t c = TakeCharacter(rest);
        if (c == kReplacementCharacter && !replacement) {
            return XmlFault{document.fromUtf16 ? "text that is no UTF-16" : "bytes that are no UTF-8", at};
        }
        if (!IsXmlCharacter(c))
            return XmlFault{fmt::format("the character U+{:04X}, which XML has not", +c), at};
    }
    Checker checker(text.substr(start), maxDepth, document.fromUtf16);
    try {
        checker.Document();
    } catch (const Fault& fault) {
        // The checker saw the text without its byte-order mark, so the mark's length is added
        // back.
        return XmlFault{fault.description, start + checker.at()};
    }
    return std::nullopt;
}

}  // namespace corvane
