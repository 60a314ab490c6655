#include "services/expand_tips_circular_scroll_view.h"

#include <charconv>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/selectable.h"

namespace corvane {

void ExpandTipsCircularScrollView::Init(Fill fill, Fill click) {
    UICircularScrollView::Init(std::move(fill), std::move(click));
    if (!Alive(m_ExpandTips)) return;
    m_ExpandTips->SetActive(false);
    if (RectTransform* panel = m_ExpandTips->transform().AsRect()) {
        panel->SetPivot({0, 1});
        panel->SetAnchorMin({0, 1});
        panel->SetAnchorMax({0, 1});
        panel->SetAnchoredPosition({0, 0});
        panel->SetSizeDelta({m_ContentRectTrans->rect().width, panel->sizeDelta().y});
        m_ExpandTipsHeight = panel->rect().height;
    }
    if (RectTransform* arrow = Alive(m_Arrow) ? m_Arrow->transform().AsRect() : nullptr) {
        arrow->SetPivot({0.5f, 0.5f});
        arrow->SetAnchorMin({0, 0.5f});
        arrow->SetAnchorMax({0, 0.5f});
    }
}

void ExpandTipsCircularScrollView::ShowList(int count) {
    UICircularScrollView::ShowList(count);
    lastClickCellName.clear();
    m_IsExpand = false;
    m_IsClearList = true;
    if (Alive(m_ExpandTips)) m_ExpandTips->SetActive(false);
}

Ref<SceneObject> ExpandTipsCircularScrollView::GetPoolsObj() {
    Ref<SceneObject> cell = UICircularScrollView::GetPoolsObj();
    if (isAddedListener.try_emplace(cell.get(), cell).second) {
        const Ref<ExpandTipsCircularScrollView> self = this;
        SceneObject* target = cell;
        cell->GetOrAddComponent<Button>().onClick().AddListener([self, target] {
            if (Alive(self.get()) && Alive(target)) self->OnClickCell(target);
        });
    }
    return cell;
}

void ExpandTipsCircularScrollView::ReleaseResources() {
    UICircularScrollView::ReleaseResources();
    isAddedListener.clear();
}

void ExpandTipsCircularScrollView::OnClickCell(SceneObject* clicked) {
    if (!Alive(clicked)) return;
    RequireInit();
    RequireRow();
    RequireFiniteSpacing();
    const Ref<SceneObject> cell = clicked;
    const int index = ClickedIndex(cell->name(), static_cast<int>(m_CellInfos.size()), "OnClickCell");
    const unsigned generation = ++generation_;
    const Ref<ExpandTipsCircularScrollView> held = this;
    if (lastClickCellName.empty() || lastClickCellName == cell->name() || !m_IsExpand)
        m_IsExpand = !m_IsExpand;
    lastClickCellName = cell->name();
    const int row = m_Row;
    const int tipsLine = index / row + 1;
    const float T = m_TipsSpacing, S = m_Spacing, W = m_CellObjectWidth, H = m_CellObjectHeight;
    const float E = m_ExpandTipsHeight;

    if (Alive(m_ExpandTips)) {
        m_ExpandTips->SetActive(m_IsExpand);
        if (RectTransform* panel = m_ExpandTips->transform().AsRect())
            panel->SetAnchoredPosition({0, -(T + (S + H) * tipsLine)});
    }
    Vector2 size = m_ContentRectTrans->sizeDelta();
    size.y = std::max(m_ContentHeight + (m_IsExpand ? E + T : 0), m_PlaneHeight);
    m_ContentRectTrans->SetSizeDelta(size);

    for (int i = 0; i < static_cast<int>(m_CellInfos.size()); ++i) {
        const int line = i / row, column = i % row;
        const float extra = m_IsExpand && line >= tipsLine ? E + 2 * T - S : 0;
        m_CellInfos[i].pos = {column * (W + S), -(H * line + S * (line + 1) + extra), 0};
    }
    order_ = OrderOf(m_CellInfos);
    const auto range = VisibleRange(m_CellInfos, order_);
    // Cells in view move to their new places before any fill function runs, so that one that fails leaves
    // no cell where its entry no longer is.
    for (int i = 0; i < static_cast<int>(m_CellInfos.size()); ++i) {
        CellInfo& info = m_CellInfos[i];
        if (!Shows(range, info, i)) {
            if (info.obj) SetPoolsObj(std::exchange(info.obj, nullptr));
        } else if (Alive(info.obj)) {
            Place(*info.obj, info.pos, info.obj->name());
        }
    }
    placed_ = range;
    for (int i = range.first; i < range.second; ++i) {
        if (Alive(m_CellInfos[i].obj) || !Shows(range, m_CellInfos[i], i)) continue;
        Ref<SceneObject> fresh = GetPoolsObj();
        if (Stale(generation)) return SetPoolsObj(fresh);
        m_CellInfos[i].obj = fresh;
        Place(*fresh, m_CellInfos[i].pos, std::to_string(i));
        Func(*fresh);
        if (Stale(generation) || i >= static_cast<int>(m_CellInfos.size())) return;
    }
    if (RectTransform* arrow = Alive(m_Arrow) ? m_Arrow->transform().AsRect() : nullptr) {
        const RectTransform* place = cell->transform().AsRect();
        if (place)
            arrow->SetAnchoredPosition({place->anchoredPosition().x + W / 2, arrow->anchoredPosition().y});
    }
    if (m_FuncOnClickCallBack) {
        const Fill click = m_FuncOnClickCallBack;
        click(cell, index + 1);
    }
}

}  // namespace corvane
