#pragma once

#include "services/circular_scroll_view.h"

namespace corvane {

/// A vertical list whose clicked cell opens a tips panel below its line; the lines after it move down.
class ExpandTipsCircularScrollView : public UICircularScrollView {
public:
    using UICircularScrollView::Init;
    using UICircularScrollView::ShowList;
    void Init(Fill fill, Fill click) override;
    /// Every later display starts from an empty list, with the panel closed.
    void ShowList(int count) override;
    Ref<SceneObject> GetPoolsObj() override;
    /// Opens the panel below the cell's line, closes it on a second click, or moves it to another cell's.
    void OnClickCell(SceneObject* cell) override;

    Ref<SceneObject> m_ExpandTips;
    Ref<SceneObject> m_Arrow;
    float m_TipsSpacing = 0;

    bool isExpand() const { return m_IsExpand; }

protected:
    void ReleaseResources() override;

private:
    float m_ExpandTipsHeight = 0;
    bool m_IsExpand = false;
    std::string lastClickCellName;
    WiredObjects isAddedListener;
};

}  // namespace corvane
