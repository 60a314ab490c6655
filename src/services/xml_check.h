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

/// Checks that `text` is a well-formed XML document in UTF-8 (a byte-order mark may lead) whose elements
/// nest at most `maxDepth` deep, root included. A document type is allowed but its entities are not: a
/// reference to any but the five predefined ones is a fault, as the parser would leave it unexpanded.
std::optional<XmlFault> FindXmlFault(std::string_view text, size_t maxDepth);

/// The characters that may begin and continue an XML name; the colon is left to the caller.
bool IsXmlNameStart(char32_t c);
bool IsXmlNameCharacter(char32_t c);

}  // namespace corvane
