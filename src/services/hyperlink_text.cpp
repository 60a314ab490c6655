#include "services/hyperlink_text.h"

#include "base/global.h"
#include "base/text.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform_utility.h"

namespace corvane {
namespace {

/// One link tag of a text, as views into it.
struct Link {
    std::string_view tag;     ///< From "<a href=" to "</a>".
    std::string_view target;  ///< The value of href.
    std::string_view shown;   ///< What lies between the tags.
};

/// Where a target that begins at `from` ends: at the first ">", white space or byte that is no UTF-8.
size_t EndOfTarget(std::string_view text, size_t from) {
    std::string_view rest = text.substr(from);
    while (!rest.empty()) {
        std::string_view after = rest;
        const auto character = TakeValidCharacter(after);
        if (!character || *character == '>' || IsUnicodeSpace(*character)) break;
        rest = after;
    }
    return text.size() - rest.size();
}

/// The first byte from `from` on that is no UTF-8, or npos.
size_t FirstInvalid(std::string_view text, size_t from) {
    std::string_view rest = text.substr(from);
    while (!rest.empty()) {
        const size_t at = text.size() - rest.size();
        if (!TakeValidCharacter(rest)) return at;
    }
    return std::string_view::npos;
}

/// The links of `text`, left to right: "<a href=", a target of one or more characters that are neither ">"
/// nor white space, ">", the shortest run of any characters, then "</a>". Each part is scanned once, so a
/// text full of tags that never close costs its length, not its length squared: the end of a target, the
/// next closing tag and the next invalid byte found for one tag hold for every later tag before them.
std::vector<Link> FindLinks(std::string_view text) {
    constexpr std::string_view kOpen = "<a href=";
    constexpr std::string_view kClose = "</a>";
    constexpr size_t kNone = std::string_view::npos;
    std::vector<Link> links;
    size_t targetEnd = 0;  // Of the last target scanned; any target that starts before it ends there too.
    size_t close = 0;      // The first closing tag at or after the last link text tried.
    size_t invalid = 0;    // The first invalid byte at or after it.
    for (size_t open = text.find(kOpen); open != kNone; open = text.find(kOpen, open + 1)) {
        const size_t target = open + kOpen.size();
        if (target >= targetEnd) targetEnd = EndOfTarget(text, target);
        if (targetEnd == target || targetEnd == text.size() || text[targetEnd] != '>') continue;
        const size_t shown = targetEnd + 1;
        if (close < shown) close = text.find(kClose, shown);
        if (close == kNone) break;  // No later tag can close either.
        if (invalid < shown) invalid = FirstInvalid(text, shown);
        if (invalid < close) continue;
        const size_t end = close + kClose.size();
        links.push_back({text.substr(open, end - open), text.substr(target, targetEnd - target),
                         text.substr(shown, close - shown)});
        open = end - 1;
    }
    return links;
}

/// The buffer in which one call builds the drawn text, shared by every link text.
struct HyperlinkShared {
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
    for (const Link& link : FindLinks(text)) {
        const size_t start = link.tag.data() - text.data();
        append(std::string_view(text).substr(position, start - position));
        append("<color=blue>");
        Ref<HyperlinkInfo> info = New<HyperlinkInfo>();
        const size_t shown = Utf8Length(link.shown);
        info->startIndex = static_cast<int>(characters * 4);
        info->endIndex = static_cast<int>((characters + shown) * 4) - 1;
        info->name = std::string(link.target);
        m_HrefInfos.push_back(info);
        append(link.shown);
        append("</color>");
        position = start + link.tag.size();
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
