/*
 * Holds a label's settings and hands them to the text layout to build its mesh. Setters store a
 * value and mark the vertices dirty, and Settings gathers the values when the mesh is built or a
 * size is asked for. The font's version is remembered with each mesh, to notice when its texture
 * has changed since.
 */
#include "engine/ui/text.h"

#include "engine/scene/scene_object.h"

#include "engine/ui/canvas.h"

namespace corvane {

void Text::SetText(const std::string& text) {
    // Setting the same text again costs no rebuild.
    if (text_ == text) return;
    text_ = text;
    SetVerticesDirty();
}

Font* Text::font() const {
    // A font that was set but has been destroyed also gives way to the default one.
    return Alive(font_) ? font_.get() : Font::defaultFont();
}

void Text::SetFont(Font* font) {
    font_ = font;
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    fontSize_ = std::clamp(size, 0, 512);
    SetVerticesDirty();
}

void Text::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    SetVerticesDirty();
}

void Text::SetSupportRichText(bool rich) {
    richText_ = rich;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontalOverflow_ = mode;
    SetVerticesDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    verticalOverflow_ = mode;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    SetVerticesDirty();
}

TextSettings Text::Settings() const {
    const Canvas* own = canvas();
    const float scale = own ? own->scaleFactor() : 1;
    return {.font = font(),
            .fontSize = fontSize_,
            .fontStyle = fontStyle_,
            .alignment = alignment_,
            .richText = richText_,
            .horizontalOverflow = horizontalOverflow_,
            .verticalOverflow = verticalOverflow_,
            .lineSpacing = lineSpacing_,
            .color = color(),
            .area = transform().AsRect() ? transform().AsRect()->rect() : Rect(),
            .pixelsPerUnit = std::clamp(scale, 0.01f, 16.0f)};
}

float Text::preferredWidth() const {
    TextSettings settings = Settings();
    // Without wrapping, the width does not depend on the present rectangle, whereas the preferred
    // height does when wrapping is on.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    return TextLayout::PreferredSize(drawnText(), settings).x;
}

float Text::preferredHeight() const {
    return TextLayout::PreferredSize(drawnText(), Settings()).y;
}

Texture* Text::mainTexture() const {
    return font()->texture();
}

void Text::OnPopulateMesh(std::vector<UIVertex>& quads) {
    if (fontSize_ <= 0) return;
    const TextSettings settings = Settings();
    TextLayout::Populate(drawnText(), settings, quads);
    // Read after the layout, which may itself render glyphs and raise the version.
    fontVersion_ = settings.font->version();
}

void Text::OnMeshUsed() {
    // Other users of the font may have changed its texture since this mesh was built, leaving its
    // texture coordinates stale.
    if (font()->version() != fontVersion_) SetVerticesDirty();
}

}  // namespace corvane
