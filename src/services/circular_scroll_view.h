#pragma once

#include <unordered_map>

#include "engine/ui/event_handlers.h"
#include "script/lua_refs.h"

namespace corvane {

class RectTransform;
class ScrollView;

enum class e_Direction { Horizontal = 0, Vertical = 1 };

/// A list or grid on a scroll view that holds any number of entries while only the cells in view exist:
/// cells come from a pool as entries scroll in, are handed to the fill function with the entry's index
/// (from 1), and go back as they scroll out. Cells are named with their entry's index from 0.
///
/// Positions are offsets of a cell's top-left corner from the content's, y growing upwards. The fill and
/// click functions may show the list again or destroy it; what was under way then stops.
class UICircularScrollView : public SceneComponent,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler {
public:
    using Fill = Callback<SceneObject*, int>;
    using ButtonClick = Callback<int, bool, SceneObject*>;

    struct CellInfo {
        Vector3 pos{};
        Ref<SceneObject> obj;
    };

    void OnDrag(PointerEventData&) override {}
    void Init(Fill fill) { Init(std::move(fill), nullptr, nullptr); }
    virtual void Init(Fill fill, Fill click, ButtonClick buttonClick);
    /// Wires the list to its scroll view on the first call; later calls only change the functions.
    virtual void Init(Fill fill, Fill click);
    /// Fills every placed cell in view again.
    virtual void UpdateList();
    virtual void ShowList(const std::string&) {}
    /// Every entry keeps a position, and each scroll walks them, so a list holds at most this many.
    static constexpr int kMaxEntries = 1 << 20;
    /// Shows `count` entries, keeping the cells of entries that stay where they were. Refuses more than
    /// `kMaxEntries`.
    virtual void ShowList(int count);
    virtual void ScrollRectListener(Vector2) { UpdateCheck(); }
    virtual Ref<SceneObject> GetPoolsObj();
    virtual void SetPoolsObj(SceneObject* cell);
    virtual void OnClickCell(SceneObject*) {}
    virtual void OnClickExpand(int) {}
    virtual void SetToPageIndex(int) {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}

    /// Fills the entry's cell again, when it is placed and in view (index from 1).
    void UpdateCell(int index);
    void UpdateSize();
    /// Drops the fill and click functions.
    virtual void DisposeAll();

    Ref<SceneObject> m_PointingFirstArrow;
    Ref<SceneObject> m_PointingEndArrow;
    e_Direction m_Direction = e_Direction::Horizontal;
    int m_Row = 1;
    float m_Spacing = 0;
    Ref<SceneObject> m_CellGameObject;

    /// Read-only views for scripts and tests.
    int maxCount() const { return m_MaxCount; }
    int pooledCount() const { return static_cast<int>(poolsObj.size()); }
    Vector2 contentSize() const;

    void OnDestroy() override;

protected:
    /// Lets go of the cells and the scroll view, whose events hold this list.
    void ReleaseResources() override;
    bool vertical() const { return m_Direction == e_Direction::Vertical; }
    /// Where an entry lies, with the content where it is now: before the view (above it, or left of it), in
    /// it or after it.
    enum class Side { Before, Inside, After };
    Side SideOf(Vector3 pos) const;
    /// Outside the visible area, with the content where it is now.
    bool IsOutRange(Vector3 pos) const;
    /// How the positions of a layout run along the direction: onwards (down, or rightwards) as usual, back,
    /// as a spacing below minus the cell size makes them, or both ways, as a layout that kept positions of an
    /// earlier spacing may.
    enum class Order { Forward, Backward, Mixed };
    Order OrderOf(const std::vector<CellInfo>& cells) const;
    /// The entries from the first to the last in view, as [first, last): a search in an ordered layout, a
    /// walk in a mixed one, where entries in between may lie out of view.
    std::pair<int, int> VisibleRange(const std::vector<CellInfo>& cells, Order order) const;
    /// Whether the entry at `index` of a layout with that visible range is in view.
    bool Shows(std::pair<int, int> range, const CellInfo& cell, int index) const;
    /// Throws unless `m_Spacing` is a finite number.
    void RequireFiniteSpacing() const;
    /// Sets the template's or content's anchors to the top-left point or the top (left) edge.
    void FixAnchors(RectTransform& rect) const;
    /// Fits a cell to the place of its entry, named with `name`.
    void Place(SceneObject& cell, Vector3 pos, const std::string& name) const;
    /// Calls the fill function for the cell, by its name.
    void Func(SceneObject& cell);
    /// The 0-based entry that a clicked cell's name (or a part of it) gives: the whole text read as an
    /// index below `count`. Anything else is an error of `member`.
    static int ClickedIndex(std::string_view name, int count, const char* member);
    void UpdateCheck();
    void UpdateArrows();
    /// Throws unless the list has been wired.
    void RequireInit() const;
    /// Throws when `count` entries are more than a list holds.
    static void RequireEntries(int64_t count);
    /// Throws unless `m_Row`, which scripts may change at any time, can lay out lines.
    void RequireRow() const;
    /// Moves on at each new layout, so that a walk that ran scripts can tell whether it is still current.
    unsigned generation_ = 0;
    /// Whether a script has since started another layout, or destroyed the list.
    bool Stale(unsigned generation) const { return generation != generation_ || destroyed(); }
    /// Objects whose click is wired to the list, held so that no object made later can take a freed one's
    /// address and pass for wired.
    using WiredObjects = std::unordered_map<const SceneObject*, Ref<SceneObject>>;

    Fill m_FuncCallBackFunc;
    Fill m_FuncOnClickCallBack;
    ButtonClick m_FuncOnButtonClickCallBack;
    Ref<RectTransform> rectTrans;
    float m_PlaneWidth = 0, m_PlaneHeight = 0;
    float m_ContentWidth = 0, m_ContentHeight = 0;
    float m_CellObjectWidth = 0, m_CellObjectHeight = 0;
    Ref<SceneObject> m_Content;
    Ref<RectTransform> m_ContentRectTrans;
    std::vector<CellInfo> m_CellInfos;
    bool m_IsInited = false;
    Ref<ScrollView> m_ScrollRect;
    int m_MaxCount = -1;
    bool m_IsClearList = false;
    std::vector<Ref<SceneObject>> poolsObj;

    /// The entries that may hold cells, as [first, last).
    std::pair<int, int> placed_{0, 0};
    Order order_ = Order::Forward;  ///< Of `m_CellInfos`.

private:
    bool m_isInited = false;
};

class UIUtils {
public:
    static void SetActive(SceneObject* object, bool active);
};

}  // namespace corvane
