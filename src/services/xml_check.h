#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

/// Why a text is no well-formed XML document, and the byte at which that shows.
struct XmlFault {
    std::string description;
    size_t offset = 0;
};

/// A document's text in UTF-8. Text in UTF-16, which a byte-order mark announces, is converted; what does
/// not convert stays bytes that are no UTF-8. Any other text is taken as UTF-8 already.
struct XmlText {
    std::string utf8;
    bool fromUtf16 = false;
};
XmlText DecodeXml(std::string_view bytes);

/// Checks that `text` is a well-formed XML document whose elements nest at most `maxDepth` deep, root
/// included. Its declaration may name UTF-8, or UTF-16 for a text that was converted from it. A document
/// type is allowed but its entities are not: a reference to any but the five predefined ones is a fault, as
/// the parser would leave it unexpanded.
std::optional<XmlFault> FindXmlFault(const XmlText& text, size_t maxDepth);

/// The characters that may begin and continue an XML name; the colon is left to the caller.
bool IsXmlNameStart(char32_t c);
bool IsXmlNameCharacter(char32_t c);

}  // namespace corvane
