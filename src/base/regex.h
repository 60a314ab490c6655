#pragma once

#include <memory>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace corvane {

/// A Perl-style regular expression over UTF-8 text.
class Regex {
public:
    /// Scripts pass these as numbers. Other bits are ignored.
    enum Options {
        kIgnoreCase = 1,
        kMultiline = 2,
        kExplicitCapture = 4,
        kSingleLine = 16,
        kIgnorePatternWhitespace = 32,
    };

    /// The whole match, then its groups, as views into the searched text.
    using Match = std::vector<std::string_view>;

    /// Throws for an invalid pattern.
    explicit Regex(std::string_view pattern, int options = 0);

    /// Whether it matches anywhere in `text`.
    bool IsMatch(std::string_view text) const { return !Find(text, 1).empty(); }
    std::vector<Match> FindAll(std::string_view text) const { return Find(text, text.size() + 1); }

private:
    std::vector<Match> Find(std::string_view text, size_t limit) const;

    std::shared_ptr<pcre2_real_code_8> code_;
};

}  // namespace corvane
