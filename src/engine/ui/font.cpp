#include "engine/ui/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>

#include "base/error.h"
#include "base/files.h"
#include "base/global.h"

namespace corvane {
namespace {

constexpr int kFirstTextureSize = 512;
constexpr int kLargestTextureSize = 4096;
constexpr int kLargestGlyphSize = 512;

struct FreeType {
    FreeType() {
        if (FT_Init_FreeType(&library)) throw Error("FreeType does not start");
    }
    ~FreeType() { FT_Done_FreeType(library); }
    FT_Library library = nullptr;
};

/// Each face keeps the library alive, since fonts may outlive the game's other globals.
struct FreeTypeHandle {
    std::shared_ptr<FreeType> shared = std::make_shared<FreeType>();
};

// The system font is kept apart from the chosen one, so it can take over again when the chosen one
// is destroyed.
struct Fonts {
    Ref<Font> chosenDefault;
    Ref<Font> systemDefault;
};

/// The file of the installed font that best matches `wanted`, after fontconfig's substitutions; "" when
/// none does. `wanted` stays the caller's.
std::string BestFontFile(FcConfig* config, FcPattern* wanted) {
    // `FcFontMatch` expects both substitutions to have been made: the configured rules first, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    std::string path;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<char*>(file);
        // The file name belongs to `match`, so it has to be copied into `path` before this frees
        // it.
        FcPatternDestroy(match);
    }
    return path;
}

/// The file of the installed font that best matches a fontconfig pattern, or "" when none is installed.
std::string MatchFontFile(const std::string& pattern) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    std::string path;
    if (FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
        path = BestFontFile(config, wanted);
        FcPatternDestroy(wanted);
    }
    FcConfigDestroy(config);
    return path;
}

// Gives null when nothing matches or the file cannot be used, so that callers can fall back. The
// font takes the name that was asked for, even when the file that matched belongs to another
// family.
Ref<Font> LoadSystemFont(const std::string& family) {
    // A family name may hold characters that fontconfig reads as syntax; escape them.
    std::string pattern;
    for (const char c : family) {
        // "Sans-Bold" becomes "Sans\-Bold" and stays one name; without the backslash, fontconfig
        // would take what follows the dash for a point size.
        if (c == '-' || c == ':' || c == ',' || c == '\\') pattern += '\\';
        pattern += c;
    }
    const std::string path = MatchFontFile(pattern);
    if (path.empty()) return nullptr;
    try {
        Ref<Font> font = Font::FromBytes(ReadFile(path), path);
        font->SetName(family);
        return font;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The style takes the low four bits, the size those from bit 4 and the character those from bit
// 24: 'A' (65) in bold at size 16 gives 65 << 24 | 257. `GetGlyph` limits sizes to 512 first, so a
// size cannot reach the character's bits.
uint64_t GlyphKey(char32_t code, int size, FontStyle style) {
    return uint64_t(code) << 24 | uint64_t(size) << 4 | uint64_t(style);
}

}  // namespace

// FreeType does not copy the bytes it is given, so they must stay unchanged and in place until
// `FT_Done_Face`. The destructor's body runs before the members go, which keeps both the bytes and
// the library there for that call. `size` is the pixel size last set, 0 before the first.
struct Font::Face {
    std::shared_ptr<FreeType> library = Global<FreeTypeHandle>().shared;
    std::string bytes;
    FT_Face face = nullptr;
    int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

Font::Font() = default;
Font::~Font() = default;

// The cache has to go with the face, or `GetGlyph` would still hand out known glyphs of a texture
// that is gone. Afterwards it throws, through `SetSize`, while `Kerning` gives 0.
void Font::ReleaseResources() {
    face_.reset();
    glyphs_.clear();
    texture_ = nullptr;
}

Ref<Font> Font::FromBytes(std::string bytes, const std::string& what) {
    Ref<Font> font = New<Font>();
    font->Load(std::move(bytes), what);
    font->SetName(font->familyName());
    return font;
}

// Builds the new face aside and touches the font's own state only after every check has passed, so
// a throw leaves the old face and its glyphs in use.
void Font::Load(std::string bytes, const std::string& what) {
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    const FT_Error failed =
        FT_New_Memory_Face(face->library->library, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                           static_cast<FT_Long>(face->bytes.size()), 0, &face->face);
    if (failed || !face->face) throw Error(what + " is not a font that can be read");
    if (!FT_IS_SCALABLE(face->face)) throw Error(what + " is not a scalable font");
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);

    // Only the pointer moves; the face and its bytes stay at the address that FreeType reads from.
    face_ = std::move(face);
    glyphs_.clear();
    shelf_ = {1, 1};
    shelfHeight_ = 0;
    texture_ = New<Texture2D>(kFirstTextureSize, kFirstTextureSize);
    texture_->SetName(familyName() + " glyphs");
    texture_->wrapMode = TextureWrapMode::Clamp;
    ++version_;
}

const std::string* Font::data() const {
    return face_ ? &face_->bytes : nullptr;
}

Ref<Font> Font::CreateDynamicFontFromOSFont(const std::string& name, int size) {
    Ref<Font> font = LoadSystemFont(name);
    if (!font) {
        Font* fallback = defaultFont();
        // The new font gets its own copy of the bytes, so its name and size can change without
        // touching the shared default font.
        font = FromBytes(fallback->face_->bytes, fallback->name());
        font->SetName(name);
    }
    font->fontSize = size;
    return font;
}

Font* Font::defaultFont() {
    Fonts& fonts = Global<Fonts>();
    if (Alive(fonts.chosenDefault)) return fonts.chosenDefault;
    // Made again when a script destroyed it.
    if (!Alive(fonts.systemDefault)) {
        fonts.systemDefault = LoadSystemFont("sans-serif");
        if (!fonts.systemDefault) throw Error("no font is installed to draw text with");
    }
    return fonts.systemDefault;
}

void Font::SetDefaultFont(Font* font) {
    Global<Fonts>().chosenDefault = font;
}

// A family "Sans" with the style "Bold" gives "Sans Bold"; without a face the result is empty.
std::string Font::familyName() const {
    if (!face_ || !face_->face->family_name) return "";
    std::string family = face_->face->family_name;
    if (face_->face->style_name && std::string_view(face_->face->style_name) != "Regular")
        family += std::string(" ") + face_->face->style_name;
    return family;
}

void Font::SetSize(Face* face, int size) {
    if (!face) throw Error("the font " + name() + " has been destroyed");
    if (face->size == size) return;
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(size));
    face->size = size;
}

namespace {

/// The installed faces that stand in for characters that fonts lack, by file, and the choice for each
/// character asked about so far.
struct FallbackFaces {
    FallbackFaces() : config(FcInitLoadConfigAndFonts()) {}
    ~FallbackFaces() {
        if (config) FcConfigDestroy(config);
    }

    FcConfig* config;  // Loaded once: loading it takes a while.
    // Owns the faces. Nothing here removes one, so the plain pointers in `byCharacter` stay valid.
    std::unordered_map<std::string, std::unique_ptr<Font::Face>> byFile;
    // A null entry means that the search found no face, so it is not repeated.
    std::unordered_map<char32_t, Font::Face*> byCharacter;
};

}  // namespace

Font::Face* Font::FallbackFor(char32_t code) {
    FallbackFaces& fallbacks = Global<FallbackFaces>();
    if (const auto found = fallbacks.byCharacter.find(code); found != fallbacks.byCharacter.end())
        return found->second;
    Face*& chosen = fallbacks.byCharacter[code];
    std::string path;
    if (FcConfig* config = fallbacks.config) {
        FcPattern* wanted = FcPatternCreate();
        FcCharSet* characters = FcCharSetCreate();
        FcCharSetAddChar(characters, code);
        FcPatternAddCharSet(wanted, FC_CHARSET, characters);
        FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
        path = BestFontFile(config, wanted);
        FcCharSetDestroy(characters);
        FcPatternDestroy(wanted);
    }
    if (path.empty()) return nullptr;
    // Characters that lead to the same file share one face. An entry left null by a failed load is
    // tried again for the next character that leads there.
    std::unique_ptr<Face>& face = fallbacks.byFile[path];
    if (!face) {
        auto loaded = std::make_unique<Face>();
        try {
            loaded->bytes = ReadFile(path);
        } catch (const std::exception&) {
            return nullptr;
        }
        if (FT_New_Memory_Face(loaded->library->library,
                               reinterpret_cast<const FT_Byte*>(loaded->bytes.data()),
                               static_cast<FT_Long>(loaded->bytes.size()), 0, &loaded->face) != 0) {
            loaded->face = nullptr;
            return nullptr;
        }
        FT_Select_Charmap(loaded->face, FT_ENCODING_UNICODE);
        face = std::move(loaded);
    }
    // The nearest match need not have it after all.
    if (FT_Get_Char_Index(face->face, code) != 0) chosen = face.get();
    return chosen;
}

// FreeType gives these metrics in 64ths of a pixel, so 960 means 15. `SetSize` must come first:
// the metrics follow the size last set, and it throws when the face is gone.
float Font::ascender(int size) {
    SetSize(size);
    return face_->face->size->metrics.ascender / 64.0f;
}

float Font::descender(int size) {
    SetSize(size);
    return face_->face->size->metrics.descender / 64.0f;
}

float Font::lineHeight(int size) {
    SetSize(size);
    return face_->face->size->metrics.height / 64.0f;
}

float Font::Kerning(char32_t left, char32_t right, int size) {
    if (!face_ || !FT_HAS_KERNING(face_->face)) return 0;
    SetSize(size);
    FT_Vector kerning{};
    FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left), FT_Get_Char_Index(face_->face, right),
                   FT_KERNING_DEFAULT, &kerning);
    return kerning.x / 64.0f;
}

Font::Glyph Font::GetGlyph(char32_t code, int size, FontStyle style) {
    // Clamped before the key is made, so a request for size 600 shares the cached glyph of size
    // 512.
    size = std::clamp(size, 1, kLargestGlyphSize);
    const uint64_t key = GlyphKey(code, size, style);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

    Face* source = face_.get();
    if (source && code >= 0x20 && FT_Get_Char_Index(source->face, code) == 0) {
        if (Face* fallback = FallbackFor(code)) source = fallback;
    }
    SetSize(source, size);
    Glyph glyph;
    FT_Face face = source->face;
    // A character that fails to load is cached as an empty glyph without advance, so it is not
    // tried again.
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0) {
        // The styles reshape the outline, so they come before rendering; the advance is read
        // afterwards to include what emboldening adds.
        if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
        if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)
            FT_GlyphSlot_Oblique(face->glyph);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.advance = face->glyph->advance.x / 64.0f;
        // `bitmap_top` runs from the baseline up to the top row, so taking off the height gives
        // the lower edge: a top of 10 with 12 rows gives -2, two pixels below the baseline.
        glyph.bearing = {static_cast<float>(face->glyph->bitmap_left),
                         static_cast<float>(face->glyph->bitmap_top) - static_cast<float>(bitmap.rows)};
        // A space has an advance but no ink, so it takes no room in the texture.
        if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            glyph.pixels = Allocate(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                // Bitmaps run from the top; the texture's rows from the bottom.
                const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                // For a place at y 1 with height 10, row 0 lands on y 10 and row 9 on y 1.
                const int y =
                    static_cast<int>(glyph.pixels.y + glyph.pixels.height) - 1 - static_cast<int>(row);
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    texture_->SetPixel(static_cast<int>(glyph.pixels.x) + static_cast<int>(column), y,
                                       {1, 1, 1, line[column] / 255.0f});
                }
            }
            texture_->Apply();
        }
    }
    // Stored only now, because `Allocate` may have emptied the cache and this glyph belongs to the
    // new layout.
    return glyphs_.emplace(key, glyph).first->second;
}

// Packs glyphs side by side on shelves, each as high as its tallest glyph. The gap of one texel
// keeps neighbours from bleeding in when the texture is filtered.
Rect Font::Allocate(int width, int height) {
    constexpr int kPadding = 1;
    const int size = texture_->width();
    // In a texture of 512, a glyph 20 wide at x 500 would need 521, so it opens a new shelf. Above
    // a shelf at y 1 that is 30 high, that one starts at y 32.
    if (shelf_.x + width + kPadding > size) {
        shelf_ = {1, shelf_.y + shelfHeight_ + kPadding};
        shelfHeight_ = 0;
    }
    // The width test catches a glyph too wide even for an empty shelf, counting the texel kept
    // free on either side.
    if (shelf_.y + height + kPadding > size || width + 2 > size) {
        if (size >= kLargestTextureSize) {
            // Full at its largest: start again, and let every text lay itself out anew.
            glyphs_.clear();
            texture_->Reinitialize(size, size);
        } else {
            // Twice the size, with the old glyphs kept in place.
            const std::vector<Color> old = texture_->GetPixels();
            texture_->Reinitialize(size * 2, size * 2);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x)
                    texture_->SetPixel(x, y, old[static_cast<size_t>(y) * size + x]);
            }
        }
        // Needed after growth too: the old glyphs keep their texels, but in a texture twice the
        // size their UVs are halved.
        ++version_;
        if (glyphs_.empty()) shelf_ = {1, 1}, shelfHeight_ = 0;
        return Allocate(width, height);
    }
    const Rect place{shelf_.x, shelf_.y, static_cast<float>(width), static_cast<float>(height)};
    shelf_.x += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, static_cast<float>(height));
    return place;
}

}  // namespace corvane
