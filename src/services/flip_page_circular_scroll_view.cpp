#include "services/flip_page_circular_scroll_view.h"

#include <charconv>

#include "engine/graphics/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

namespace corvane {

void FlipPageCircularScrollView::ShowList(int count) {
    // Fewer than none to a page would make pages beyond the entries, as many as the number says.
    if (m_OnePageCount < 0)
        throw Error("m_OnePageCount must be 0 or more, not " + std::to_string(m_OnePageCount));
    UICircularScrollView::ShowList(count);
    m_NavigationList.clear();
    m_AllPageCount = SaturatingCast(static_cast<double>(m_MaxCount) - m_OnePageCount);
    m_ListPageValue.assign(1, 0);
    for (int i = 1; i <= m_AllPageCount; ++i)
        m_ListPageValue.push_back(static_cast<float>(i) / m_AllPageCount);

    if (m_IsOpenNavIcon && m_MaxCount > 1) {
        if (!Alive(m_ObjNavigation)) m_ObjNavigation = transform().Find("m_ObjNavigation");
        for (int i = 0; Alive(m_ObjNavigation) && i < m_MaxCount; ++i) {
            const std::string name = "icon" + std::to_string(i);
            Transform* found = m_ObjNavigation->Find(name);
            Ref<SceneObject> icon = found ? &found->sceneObject() : nullptr;
            if (!icon) {
                icon = SceneObject::Create(name);
                icon->AddComponent<RectTransform>();
                icon->transform().SetParent(m_ObjNavigation, false);
            }
            Image& dot = icon->GetOrAddComponent<Image>();
            dot.SetSprite(i == 0 ? m_SelectIcon : m_NormalIcon);
            if (RectTransform* rect = icon->transform().AsRect())
                rect->SetSizeDelta({m_IconSize, m_IconSize});
            icon->transform().SetLocalScale({1, 1, 1});
            icon->transform().SetLocalPosition({m_IconSpacing * (i - m_MaxCount / 2), 0, 0});
            icon->SetActive(true);
            m_NavigationList.push_back(&dot);
        }
    }
    if (m_IsOpenNavIcon) HideSpareDots();
    RaisePage(m_NowIndex + 1);
}

float FlipPageCircularScrollView::NormalizedPosition() const {
    if (!Alive(m_ScrollRect)) return 0;
    return vertical() ? m_ScrollRect->verticalNormalizedPosition()
                      : m_ScrollRect->horizontalNormalizedPosition();
}

void FlipPageCircularScrollView::Update() {
    if (m_IsDrag || !Alive(m_ScrollRect) || !Alive(m_ContentRectTrans)) return;
    const float now = NormalizedPosition();
    const float next = now + (m_TargetPos - now) * Clamp01(Time::deltaTime() * m_SlideSpeed);
    if (vertical()) {
        m_ScrollRect->SetVerticalNormalizedPosition(next);
    } else {
        m_ScrollRect->SetHorizontalNormalizedPosition(next);
    }
}

void FlipPageCircularScrollView::OnBeginDrag(PointerEventData&) {
    m_IsDrag = true;
}

void FlipPageCircularScrollView::OnEndDrag(PointerEventData&) {
    m_IsDrag = false;
    if (m_ListPageValue.size() <= 1) return;
    const float position = NormalizedPosition();
    const int last = static_cast<int>(m_ListPageValue.size()) - 1;
    int page = std::clamp(m_NowIndex, 0, last);
    if (m_IsMaxRange) {
        page = 0;  // The nearest, the earlier on a tie.
        for (int i = 1; i <= last; ++i) {
            if (std::abs(m_ListPageValue[i] - position) < std::abs(m_ListPageValue[page] - position))
                page = i;
        }
    } else if (position > m_ListPageValue[page]) {
        page = std::min(page + 1, last);
    } else if (position < m_ListPageValue[page]) {
        page = std::max(page - 1, 0);
    }
    m_NowIndex = page;
    m_TargetPos = m_ListPageValue[page];
    const bool changed = page != m_LastIndex;
    m_LastIndex = page;
    ShowDots();
    if (changed) RaisePage(page + 1);
}

void FlipPageCircularScrollView::SetToPageIndex(int page) {
    if (page < 1 || page > static_cast<int>(m_ListPageValue.size()))
        throw Error("no page " + std::to_string(page) + " of " + std::to_string(m_ListPageValue.size()));
    m_IsDrag = false;
    m_NowIndex = page - 1;
    m_LastIndex = m_NowIndex;
    m_TargetPos = m_ListPageValue[m_NowIndex];
    ShowDots();
    RaisePage(page);
}

void FlipPageCircularScrollView::ShowDots() {
    if (!m_IsOpenNavIcon) return;
    const std::vector<Ref<Image>> dots = m_NavigationList;
    for (size_t i = 0; i < dots.size(); ++i) {
        if (Alive(dots[i]))
            dots[i]->SetSprite(static_cast<int>(i) == m_NowIndex ? m_SelectIcon : m_NormalIcon);
    }
}

void FlipPageCircularScrollView::HideSpareDots() {
    if (!Alive(m_ObjNavigation)) return;
    const int shown = static_cast<int>(m_NavigationList.size());
    for (int i = 0; i < m_ObjNavigation->childCount(); ++i) {
        SceneObject& child = m_ObjNavigation->GetChild(i).sceneObject();
        const std::string_view name = child.name();
        int index = -1;
        if (name.starts_with("icon")) {
            const auto [end, error] = std::from_chars(name.data() + 4, name.data() + name.size(), index);
            if (error != std::errc() || end != name.data() + name.size()) index = -1;
        }
        if (index >= shown) child.SetActive(false);
    }
}

void FlipPageCircularScrollView::RaisePage(int page) {
    if (m_FuncOnClickCallBack) {
        const PageCallback callback = m_FuncOnClickCallBack;
        callback(page);
    }
}

void FlipPageCircularScrollView::ReleaseResources() {
    UICircularScrollView::ReleaseResources();
    m_NavigationList.clear();
    m_FuncOnClickCallBack = nullptr;
}

void FlipPageCircularScrollView::OnDestroy() {
    UICircularScrollView::OnDestroy();
    m_FuncOnClickCallBack = nullptr;
}

}  // namespace corvane
