#include "base/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/core.h>
#include <pcre2.h>

#include "base/error.h"

namespace corvane {
namespace {

std::string Describe(int code) {
    PCRE2_UCHAR text[256] = {};
    pcre2_get_error_message(code, text, sizeof text);
    return reinterpret_cast<const char*>(text);
}

PCRE2_SPTR Units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

}  // namespace

Regex::Regex(std::string_view pattern, int options) {
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (options & kIgnoreCase) flags |= PCRE2_CASELESS;
    if (options & kMultiline) flags |= PCRE2_MULTILINE;
    if (options & kExplicitCapture) flags |= PCRE2_NO_AUTO_CAPTURE;
    if (options & kSingleLine) flags |= PCRE2_DOTALL;
    if (options & kIgnorePatternWhitespace) flags |= PCRE2_EXTENDED;

    int error = 0;
    size_t offset = 0;
    code_.reset(pcre2_compile(Units(pattern), pattern.size(), flags, &error, &offset, nullptr),
                pcre2_code_free);
    if (!code_) throw Error(fmt::format("invalid pattern '{}' at {}: {}", pattern, offset, Describe(error)));
}

std::vector<Regex::Match> Regex::Find(std::string_view text, size_t limit) const {
    const std::shared_ptr<pcre2_match_data> data(pcre2_match_data_create_from_pattern(code_.get(), nullptr),
                                                 pcre2_match_data_free);
    std::vector<Match> matches;
    for (size_t start = 0; start <= text.size() && matches.size() < limit;) {
        const int result = pcre2_match(code_.get(), Units(text), text.size(), start, 0, data.get(), nullptr);
        if (result == PCRE2_ERROR_NOMATCH) break;
        if (result < 0) throw Error("pattern search failed: " + Describe(result));

        const size_t* bounds = pcre2_get_ovector_pointer(data.get());
        Match& match = matches.emplace_back(pcre2_get_ovector_count(data.get()));
        for (int i = 0; i < result; ++i) {
            const size_t from = bounds[2 * i];
            if (from != PCRE2_UNSET) match[i] = text.substr(from, bounds[2 * i + 1] - from);
        }
        start = bounds[1] + (bounds[1] == bounds[0]);
    }
    return matches;
}

}  // namespace corvane
