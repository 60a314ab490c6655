#pragma once

#include <string>
#include <string_view>

namespace corvane {

std::string EncodeBase64(std::string_view bytes);
/// Standard Base64 with its padding. White space is skipped; anything else that is amiss throws.
std::string DecodeBase64(std::string_view text);

}  // namespace corvane
