#pragma once

#include "services/circular_scroll_view.h"

namespace corvane {

/// A list of groups, each a header button that opens and closes the group's cells. Headers are named with
/// their group's index from 0, cells "group-cell" with both from 0. The group fill function gets the
/// header, the cell and both indices from 1; for the header itself the cell is none and its index -1.
class ExpandCircularScrollView : public UICircularScrollView {
public:
    using GroupFill = Callback<SceneObject*, SceneObject*, int, int>;

    struct ExpandInfo {
        Ref<SceneObject> button;
        bool isExpand = false;
        std::vector<CellInfo> cellInfos;
        float size = 0;  ///< The extent of the open group's cells.
        int cellCount = 0;
        std::pair<int, int> placed{0, 0};  ///< The cells that may be placed, as [first, last).
        Order order = Order::Forward;      ///< Of `cellInfos`.
    };

    void Init(GroupFill fill, GroupFill click);
    void Init(GroupFill fill) { Init(std::move(fill), nullptr); }
    void Init(GroupFill fill, GroupFill click, ButtonClick buttonClick);
    /// Shows groups of the counts in `text`, separated by "|". Groups keep their open states while their
    /// number stays the same.
    void ShowList(const std::string& text) override;
    void ScrollRectListener(Vector2 value) override;
    /// A pooled cell, its click wired to `OnClickCell` once per object.
    Ref<SceneObject> GetPoolsObj() override;
    /// Opens or closes the group (from 1).
    void OnClickExpand(int group) override;
    void OnClickExpand(SceneObject* header);
    void OnClickCell(SceneObject* cell) override;
    void DisposeAll() override;

    Ref<SceneObject> m_ExpandButton;
    float m_BackgroundMargin = 0;
    bool m_IsExpand = false;

    int groupCount() const { return static_cast<int>(m_ExpandInfos.size()); }
    bool IsGroupOpen(int group) const;

protected:
    void ReleaseResources() override;

private:
    /// The lines of the open groups before `group`.
    int LinesBefore(int group) const;
    /// Gives the group's cells in view cells and takes the others'; false once a script started another
    /// layout.
    bool PlaceCells(int group, unsigned generation);
    /// Gives the cell of `index` in `group` an object, placed and named; false once a script started another
    /// layout.
    bool Take(int group, int index, unsigned generation);
    /// Places the headers and cells of group `from` and the ones after it.
    void LayOut(int from, unsigned generation);
    void UpdateBackground(const ExpandInfo& info) const;
    void FillGroup(SceneObject* header, SceneObject* cell, int group, int index);
    Ref<SceneObject> GetHeader();
    void ClearCell();
    float HeaderExtent() const { return vertical() ? m_ExpandButtonHeight : m_ExpandButtonWidth; }
    float CellExtent() const { return vertical() ? m_CellObjectHeight : m_CellObjectWidth; }

    float m_ExpandButtonX = 0, m_ExpandButtonY = 0, m_ExpandButtonWidth = 0, m_ExpandButtonHeight = 0;
    Vector2 m_BackgroundOriginSize{};
    std::vector<ExpandInfo> m_ExpandInfos;
    WiredObjects m_IsAddedListener;
    // The group functions, in place of the plain list's.
    GroupFill m_FuncCallBackFunc;
    GroupFill m_FuncOnClickCallBack;
    std::vector<Ref<SceneObject>> buttonPoolsObj;
};

}  // namespace corvane
