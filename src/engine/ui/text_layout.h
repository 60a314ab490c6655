#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace corvane {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
    Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    Color color = kWhite;
    Rect area;                ///< Where the text goes, in its own units.
    float pixelsPerUnit = 1;  ///< Glyphs are rendered this much larger, for crisp text on a scaled canvas.
};

/// Lays text out into quads: UTF-8, line breaks and wrapping at spaces, alignment, and the markup `<b>`,
/// `<i>`, `<color=name or #rrggbb[aa]>` and `<size=n>` with their closing tags.
///
/// Every character of the text gets four vertices, markup and white space included (theirs are empty quads
/// at the pen), so a character's first vertex is four times its index. Lines cut off below the area, when
/// truncating, get none.
class TextLayout {
public:
    static void Populate(std::string_view text, const TextSettings& settings, std::vector<UIVertex>& quads);
    /// The size that the text takes, wrapped as the settings say but never cut.
    static Vector2 PreferredSize(std::string_view text, const TextSettings& settings);
};

/// Code points of UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
/// The number of code points, counted as `DecodeUtf8` does.
size_t Utf8Length(std::string_view text);

}  // namespace corvane
