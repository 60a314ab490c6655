#pragma once

#include <memory>
#include <unordered_map>

#include "engine/graphics/texture.h"

namespace corvane {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// A scalable font that renders its glyphs on demand, at any size and style, into one texture that it keeps.
class Font : public EngineObject {
public:
    /// Where a glyph lies in the texture and how it sits on the line, in pixels of its size.
    struct Glyph {
        Rect pixels;        ///< In the texture; empty for a glyph without ink.
        Vector2 bearing{};  ///< From the pen on the baseline to the bitmap's lower left.
        float advance = 0;
    };

    /// A font from the bytes of a TrueType or OpenType file; an error that names `what` when they are none.
    static Ref<Font> FromBytes(std::string bytes, const std::string& what);
    /// An installed font by family name. When it is missing, the system's nearest match stands in, and the
    /// default font when there is none at all.
    static Ref<Font> CreateDynamicFontFromOSFont(const std::string& name, int size);
    /// The font of text that names none: the one set, else the system's sans-serif font.
    static Font* defaultFont();
    static void SetDefaultFont(Font* font);

    Font();
    ~Font() override;

    /// Replaces the face with one read from a font file's bytes, or fails naming `what` and keeps the old.
    /// Every glyph is laid out anew.
    void Load(std::string bytes, const std::string& what);
    /// The bytes of the font file; null once destroyed, or for a font that has never been loaded.
    const std::string* data() const;

    /// The size it was made for; it renders any other as well.
    int fontSize = 16;
    /// Its family, and its style unless that is "Regular", as the file gives them.
    std::string familyName() const;

    /// Renders the glyph first when it is new; that may grow the texture, which moves `version` on. A
    /// character that the font lacks is drawn from an installed font that has it, when there is one.
    Glyph GetGlyph(char32_t code, int size, FontStyle style);
    float Kerning(char32_t left, char32_t right, int size);
    float ascender(int size);
    float descender(int size);
    float lineHeight(int size);

    /// White texels whose alpha is the ink.
    Texture2D* texture() const { return texture_; }
    /// Moves on whenever laid-out glyphs may have moved in the texture.
    unsigned version() const { return version_; }

    /// A FreeType face with the bytes it reads from.
    struct Face;

protected:
    void ReleaseResources() override;

private:
    /// An installed face that has the character, or null.
    static Face* FallbackFor(char32_t code);
    void SetSize(int size) { SetSize(face_.get(), size); }
    void SetSize(Face* face, int size);
    Rect Allocate(int width, int height);

    std::unique_ptr<Face> face_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    Ref<Texture2D> texture_;
    Vector2 shelf_{1, 1};  // The free place on the current shelf.
    float shelfHeight_ = 0;
    unsigned version_ = 1;
};

}  // namespace corvane
