#pragma once

#include "engine/ui/event_handlers.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace corvane {

/// A label whose text may hold links, `<a href=target>shown text</a>`. Links are drawn in blue, and a click
/// on one raises `onHrefClick` with its target.
class HyperlinkText : public Text, public IPointerClickHandler {
public:
    /// One link of the text. The indices count four vertices per character of the drawn text.
    class HyperlinkInfo : public Object {
    public:
        int startIndex = 0;
        int endIndex = 0;
        std::string name;
        /// One rectangle per line that the link covers, in the text's own space.
        std::vector<Rect> boxes;
    };

    class HrefClickEvent : public UiEvent<std::string> {};

    HrefClickEvent& onHrefClick() const { return *m_OnHrefClick; }
    void SetOnHrefClick(HrefClickEvent* event);

    /// The drawn text for `text`, with each link replaced by its coloured text; fills `m_HrefInfos`.
    virtual std::string GetOutputText(const std::string& text);
    /// Also derives the drawn text anew.
    void SetVerticesDirty() override;
    /// Raises `onHrefClick` for the first link with a box under the pointer.
    void OnPointerClick(PointerEventData& eventData) override;

    const std::string& outputText() const { return m_OutputText; }
    const std::vector<Ref<HyperlinkInfo>>& hrefInfos() const { return m_HrefInfos; }

protected:
    std::string_view drawnText() const override { return m_OutputText; }
    void ReleaseResources() override { m_OnHrefClick = New<HrefClickEvent>(); }
    /// The text's own mesh from the drawn text, then the links' boxes from it.
    void OnPopulateMesh(std::vector<UIVertex>& quads) override;

private:
    std::string m_OutputText;
    std::vector<Ref<HyperlinkInfo>> m_HrefInfos;
    Ref<HrefClickEvent> m_OnHrefClick = New<HrefClickEvent>();
};

}  // namespace corvane
