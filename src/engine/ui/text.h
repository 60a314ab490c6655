#pragma once

#include "engine/ui/text_layout.h"

namespace corvane {

/// A label: its text laid out in its rectangle with a font, the default font unless it names one.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    virtual void SetText(const std::string& text);
    /// The font it draws with.
    Font* font() const;
    void SetFont(Font* font);
    /// The font that was set, null while it draws with the default one.
    Font* fontOverride() const { return font_; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool rich);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    /// The size the text takes on one line for each of its breaks.
    float preferredWidth() const;
    float preferredHeight() const;

    Texture* mainTexture() const override;

protected:
    /// The text that is laid out; derived components may draw another than the one set.
    virtual std::string_view drawnText() const { return text_; }
    TextSettings Settings() const;
    void OnPopulateMesh(std::vector<UIVertex>& quads) override;
    void OnMeshUsed() override;

private:
    std::string text_;
    Ref<Font> font_;
    unsigned fontVersion_ = 0;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1;
};

}  // namespace corvane
