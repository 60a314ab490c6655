/*
 * Turns UTF-8 text into textured quads, or only into the size it needs. Text is decoded to code
 * points, Parse gives each its style and marks the tags, Arrange fetches glyphs and splits the
 * result into lines, and Emit places the quads. Markup stays in the character array throughout, so
 * indices agree between the steps. Glyphs are measured in pixels and divided by pixelsPerUnit to
 * get interface units.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace corvane {
namespace {

// One decoded code point, markup included. The glyph is in pixels, the advance in interface units;
// markup and line breaks keep an advance of zero.
struct Char {
    char32_t code = 0;
    bool markup = false;
    FontStyle style = FontStyle::Normal;
    Color color{};
    int size = 0;
    Font::Glyph glyph;
    float advance = 0;
};

// A range of characters from begin up to but not including end; a newline belongs to the line it
// ends. The width leaves out trailing spaces.
struct Line {
    size_t begin = 0, end = 0;
    float width = 0;
    float height = 0, ascent = 0;
};

bool IsSpace(char32_t code) {
    return code == ' ' || code == '\t' || code == 0x3000 || code == 0xA0;
}

std::optional<Color> ParseColor(std::string_view text) {
    // Matching quotes around the value are optional and are stripped first.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    if (text.starts_with('#') && (text.size() == 7 || text.size() == 9)) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
        // Every digit must be read, so a value with a stray letter at its end is refused.
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        // Six digits get full opacity: #FF8000 becomes FF8000FF, which is red 1, green 0.502, blue
        // 0 and alpha 1.
        if (text.size() == 7) value = value << 8 | 0xFF;
        return Color{(value >> 24 & 0xFF) / 255.0f, (value >> 16 & 0xFF) / 255.0f,
                     (value >> 8 & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
    }
    static const std::pair<std::string_view, Color> kNames[] = {
        {"aqua", {0, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"red", {1, 0, 0, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    for (const auto& [name, color] : kNames) {
        if (name == text) return color;
    }
    return std::nullopt;
}

/// Marks the markup, and gives each character the style, colour and size that it is drawn in.
std::vector<Char> Parse(const std::u32string& codes, const TextSettings& settings) {
    std::vector<Char> chars(codes.size());
    int bold = 0, italic = 0;
    // The colour and size stacks start with the label's own values, which are never popped, so
    // back() is valid even after surplus closing tags.
    std::vector<Color> colors{settings.color};
    std::vector<int> sizes{settings.fontSize};
    const bool baseBold =
        settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic =
        settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
    for (size_t i = 0; i < codes.size(); ++i) {
        size_t close = i;
        std::string tag;
        if (settings.richText && codes[i] == '<') {
            // The search for the end of a tag gives up at another '<' or after 63 characters, so a
            // lone '<' is drawn as text.
            for (close = i + 1;
                 close < codes.size() && close - i < 64 && codes[close] != '>' && codes[close] != '<';
                 ++close) {
                // Anything beyond ASCII becomes a character that occurs in no known tag, so it
                // cannot match one by truncation.
                tag += codes[close] < 128 ? static_cast<char>(codes[close]) : '\x7f';
            }
        }
        bool known = close > i && close < codes.size() && codes[close] == '>';
        if (known) {
            if (tag == "b") {
                ++bold;
            } else if (tag == "/b") {
                bold = std::max(bold - 1, 0);
            } else if (tag == "i") {
                ++italic;
            } else if (tag == "/i") {
                italic = std::max(italic - 1, 0);
            } else if (tag.starts_with("color=") && ParseColor(std::string_view(tag).substr(6))) {
                colors.push_back(*ParseColor(std::string_view(tag).substr(6)));
            } else if (tag == "/color") {
                if (colors.size() > 1) colors.pop_back();
            } else if (int size = 0; tag.starts_with("size=") &&
                                     std::from_chars(tag.data() + 5, tag.data() + tag.size(), size).ptr ==
                                         tag.data() + tag.size() &&
                                     size > 0) {
                sizes.push_back(std::min(size, 512));
            } else if (tag == "/size") {
                if (sizes.size() > 1) sizes.pop_back();
            } else {
                // Unknown tags are not hidden but drawn as they were written.
                known = false;
            }
        }
        // Bit 1 is bold and bit 2 is italic, which relies on the numbering of FontStyle. Tags only
        // add to the label's own style; a closing tag cannot remove it.
        const int style = ((bold > 0 || baseBold) ? 1 : 0) | ((italic > 0 || baseItalic) ? 2 : 0);
        for (size_t j = i; j <= (known ? close : i); ++j) {
            chars[j] = {.code = codes[j],
                        .markup = known,
                        .style = static_cast<FontStyle>(style),
                        .color = colors.back(),
                        .size = sizes.back()};
        }
        // The loop's own increment then steps past the '>'.
        if (known) i = close;
    }
    return chars;
}

// Rounds to whole pixels, so 14 at a scale of 1.5 gives 21, and never goes below 1.
int PixelSize(int size, float pixelsPerUnit) {
    return std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 1, 512);
}

/// Glyphs and advances, then lines. Breaks go after the last space that fits, or before the character that
/// overflows a line without one.
std::vector<Line> Arrange(std::vector<Char>& chars, const TextSettings& settings, bool wrap) {
    Font& font = *settings.font;
    const float scale = settings.pixelsPerUnit;
    // The last character that was not skipped. Markup does not replace it, so kerning carries
    // across a tag, though only between characters of equal size.
    const Char* previous = nullptr;
    for (Char& c : chars) {
        if (c.markup || c.code == '\n' || c.code == '\r') continue;
        const int pixels = PixelSize(c.size, scale);
        c.glyph = font.GetGlyph(c.code == '\t' ? U' ' : c.code, pixels, c.style);
        // A tab borrows the glyph of a space and takes four times its advance.
        c.advance = c.glyph.advance / scale * (c.code == '\t' ? 4 : 1);
        if (previous && previous->size == c.size)
            c.advance += font.Kerning(previous->code, c.code, pixels) / scale;
        previous = &c;
    }

    std::vector<Line> lines(1);
    float width = 0;
    // Index of the latest place to break at on this line; SIZE_MAX means that there is none.
    size_t lastSpace = SIZE_MAX;
    // Whether the line has a visible character yet. Without this test, a first character wider
    // than the area would leave an empty line before it.
    bool inked = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.code == '\n' && !c.markup) {
            lines.back().end = i + 1;
            lines.push_back({i + 1, i + 1});
            width = 0, lastSpace = SIZE_MAX, inked = false;
            continue;
        }
        const bool space = IsSpace(c.code) && !c.markup;
        // Spaces never start a new line themselves but run past the edge. With an area of 50 and
        // advances of 10, "abc defg" overflows at the e, so the line ends after the space and the
        // d moves down with it.
        if (wrap && !c.markup && !space && inked && width + c.advance > settings.area.width + 0.001f) {
            const size_t next = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            lines.back().end = next;
            lines.push_back({next, next});
            width = 0;
            // Characters after the break have been passed already, so their width and visibility
            // are counted again for the new line.
            for (size_t j = next; j < i; ++j) width += chars[j].advance;
            lastSpace = SIZE_MAX;
            inked = false;
            for (size_t j = next; j < i; ++j) inked = inked || (!chars[j].markup && !IsSpace(chars[j].code));
        }
        width += c.advance;
        if (space) lastSpace = i;
        inked = inked || (!c.markup && !space);
    }
    // The last line has no newline to close it; text that ends in a newline therefore gets an
    // empty final line.
    lines.back().end = chars.size();

    for (Line& line : lines) {
        int size = 0;
        float extent = 0, ink = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            extent += chars[i].advance;
            // The width is taken only at visible characters: two letters and two spaces, each 10
            // wide, give 20 rather than 40.
            if (!chars[i].markup && !IsSpace(chars[i].code) && chars[i].code != '\n') ink = extent;
            if (!chars[i].markup && chars[i].code != '\n') size = std::max(size, chars[i].size);
        }
        // The largest size on a line sets its height, and a line with no characters of its own
        // uses the label's size.
        const int pixels = PixelSize(size > 0 ? size : settings.fontSize, scale);
        line.width = ink;
        line.height = font.lineHeight(pixels) / scale * settings.lineSpacing;
        line.ascent = font.ascender(pixels) / scale;
    }
    return lines;
}

void Emit(const std::vector<Char>& chars, const std::vector<Line>& lines, const TextSettings& settings,
          std::vector<UIVertex>& quads) {
    const Rect area = settings.area;
    const float scale = settings.pixelsPerUnit;
    const Texture2D* atlas = settings.font->texture();
    const Vector2 texel(1.0f / atlas->width(), 1.0f / atlas->height());
    // The alignments are numbered in rows of three: 5 is column 2 and row 1, at the right edge and
    // halfway up.
    const int column = static_cast<int>(settings.alignment) % 3,
              row = static_cast<int>(settings.alignment) / 3;

    size_t kept = lines.size();
    float total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Truncation drops whole lines. An area 40 high keeps two lines of 16, as a third would
        // reach 48, beyond the 40.5 allowed.
        if (settings.verticalOverflow == VerticalWrapMode::Truncate &&
            total + lines[i].height > area.height + 0.5f) {
            kept = i;
            break;
        }
        total += lines[i].height;
    }
    // The y axis points up, so this is the upper edge of the block and each line lowers it.
    // Centring and bottom alignment use the height of the kept lines only.
    float top = row == 0 ? area.y + area.height : row == 1 ? area.center().y + total / 2 : area.y + total;
    // Rounds to a whole pixel, so that glyphs line up with the screen: at a scale of 2, 10.3
    // becomes 10.5.
    const auto snap = [scale](float value) { return std::round(value * scale) / scale; };

    for (size_t l = 0; l < kept; ++l) {
        const Line& line = lines[l];
        float pen = column == 0   ? area.x
                    : column == 1 ? area.center().x - line.width / 2
                                  : area.x + area.width - line.width;
        pen = snap(pen);
        const float baseline = snap(top - line.ascent);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Char& c = chars[i];
            const Rect pixels = c.glyph.pixels;
            Color color = c.color;
            if (c.markup || pixels.width <= 0) {
                // An empty quad keeps the count at four vertices for each character on a kept
                // line, markup and spaces included.
                for (int corner = 0; corner < 4; ++corner) quads.push_back({{pen, baseline, 0}, color, {}});
            } else {
                const Rect place{pen + c.glyph.bearing.x / scale, baseline + c.glyph.bearing.y / scale,
                                 pixels.width / scale, pixels.height / scale};
                const Rect uv{pixels.x * texel.x, pixels.y * texel.y, pixels.width * texel.x,
                              pixels.height * texel.y};
                const Vector2 min = place.min(), max = place.max();
                // The corners run from the lower left through the upper left and upper right to
                // the lower right, and the texture corners follow the same order.
                quads.push_back({{min.x, min.y, 0}, color, uv.min()});
                quads.push_back({{min.x, max.y, 0}, color, {uv.x, uv.y + uv.height}});
                quads.push_back({{max.x, max.y, 0}, color, uv.max()});
                quads.push_back({{max.x, min.y, 0}, color, {uv.x + uv.width, uv.y}});
            }
            pen += c.advance;
        }
        top -= line.height;
    }
}

}  // namespace

// Never fails: a byte that starts no valid sequence yields U+FFFD and decoding resumes at the next
// byte. The bytes C3 A9 give 3 << 6 | 0x29, which is 0xE9.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string codes;
    codes.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                           : lead >= 0xE0                ? 3
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                                                         : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        // Checked before the following bytes are read, so a sequence cut off by the end of the
        // text is not read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not characters.
        valid = valid && !(length == 3 && code < 0x800) &&
                !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) && !(code >= 0xD800 && code <= 0xDFFF);
        codes.push_back(valid ? code : 0xFFFD);
        i += valid ? length : 1;
    }
    return codes;
}

// Counts code points rather than bytes, with each replaced byte as one, so the result agrees with
// the layout's character indices.
size_t Utf8Length(std::string_view text) {
    return DecodeUtf8(text).size();
}

void TextLayout::Populate(std::string_view text, const TextSettings& settings, std::vector<UIVertex>& quads) {
    // Leaves `quads` as it was when there is nothing to lay out.
    if (!Alive(settings.font) || text.empty()) return;
    const std::u32string codes = DecodeUtf8(text);
    // Rendering new glyphs may grow the font's texture and move the old ones: lay out again until it holds.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const unsigned version = settings.font->version();
        std::vector<Char> chars = Parse(codes, settings);
        const std::vector<Line> lines =
            Arrange(chars, settings, settings.horizontalOverflow == HorizontalWrapMode::Wrap);
        // Glyphs fetched before the version changed may have outdated places in the texture. The
        // fourth attempt is used whatever happened, so the loop ends.
        if (version != settings.font->version() && attempt < 3) continue;
        quads.clear();
        Emit(chars, lines, settings, quads);
        return;
    }
}

Vector2 TextLayout::PreferredSize(std::string_view text, const TextSettings& settings) {
    if (!Alive(settings.font) || text.empty()) return {};
    std::vector<Char> chars = Parse(DecodeUtf8(text), settings);
    Vector2 size{};
    // The widest line gives the width and all the lines together the height, including those that
    // truncation would drop. No second pass is needed, as glyph places in the texture do not
    // matter here.
    for (const Line& line :
         Arrange(chars, settings, settings.horizontalOverflow == HorizontalWrapMode::Wrap)) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

}  // namespace corvane
