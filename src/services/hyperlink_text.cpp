#include "services/hyperlink_text.h"

#include "base/global.h"
#include "base/regex.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform_utility.h"

namespace corvane {
namespace {

/// What all links share: the pattern, and the buffer in which one call builds the drawn text.
struct HyperlinkShared {
    Regex s_HrefRegex{R"(<a href=([^>\s]+)>(.*?)(</a>))", Regex::kSingleLine};
    std::string s_TextBuilder;
};

}  // namespace

void HyperlinkText::SetOnHrefClick(HrefClickEvent* event) {
    m_OnHrefClick = event ? Ref<HrefClickEvent>(event) : New<HrefClickEvent>();
}

std::string HyperlinkText::GetOutputText(const std::string& text) {
    HyperlinkShared& shared = Global<HyperlinkShared>();
    std::string& builder = shared.s_TextBuilder;
    builder.clear();
    m_HrefInfos.clear();
    size_t position = 0;
    size_t characters = 0;  // In the built text so far.
    const auto append = [&](std::string_view piece) {
        builder += piece;
        characters += Utf8Length(piece);
    };
    for (const Regex::Match& match : shared.s_HrefRegex.FindAll(text)) {
        const size_t start = match[0].data() - text.data();
        append(std::string_view(text).substr(position, start - position));
        append("<color=blue>");
        Ref<HyperlinkInfo> info = New<HyperlinkInfo>();
        const size_t shown = Utf8Length(match[2]);
        info->startIndex = static_cast<int>(characters * 4);
        info->endIndex = static_cast<int>((characters + shown) * 4) - 1;
        info->name = std::string(match[1]);
        m_HrefInfos.push_back(info);
        append(match[2]);
        append("</color>");
        position = start + match[0].size();
    }
    append(std::string_view(text).substr(position));
    return builder;
}

void HyperlinkText::SetVerticesDirty() {
    m_OutputText = GetOutputText(text());
    Text::SetVerticesDirty();
}

void HyperlinkText::OnPopulateMesh(std::vector<UIVertex>& quads) {
    Text::OnPopulateMesh(quads);
    const int count = static_cast<int>(quads.size());
    for (const auto& info : m_HrefInfos) {
        info->boxes.clear();
        if (info->startIndex >= count) continue;
        Vector2 low(quads[info->startIndex].position), high = low;
        for (int i = info->startIndex; i < info->endIndex && i < count; ++i) {
            const Vector2 at(quads[i].position);
            if (at.x < low.x) {
                // Left of the box: the link goes on on the next line.
                info->boxes.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
                low = high = at;
            } else {
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
        }
        info->boxes.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
    }
}

void HyperlinkText::OnPointerClick(PointerEventData& eventData) {
    mesh();  // The boxes follow the mesh, which is made when it is first needed.
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rectTransform(), eventData.position, eventData.pressEventCamera());
    if (!local) return;
    const std::vector<Ref<HyperlinkInfo>> infos = m_HrefInfos;
    for (const auto& info : infos) {
        for (const Rect& box : info->boxes) {
            const bool inside = local->x >= box.x && local->x <= box.x + box.width && local->y >= box.y &&
                                local->y <= box.y + box.height;
            if (inside) return m_OnHrefClick->Invoke(info->name);
        }
    }
}

}  // namespace corvane
