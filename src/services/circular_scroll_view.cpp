/*
 * A scrolling list that gives cell objects only to the entries in view and recycles them through a
 * pool. Init connects the scroll view and the cell template; ShowList then computes a position for
 * each entry and fills the visible ones, and UpdateCheck moves cells between entries for a new
 * scroll position. Fill callbacks run in the middle of these walks and may start another layout,
 * so each layout takes a number from generation_ and stops once it is stale. placed_ and order_
 * describe the current entries and must change along with m_CellInfos.
 */
#include "services/circular_scroll_view.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/scene/cloning.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/scroll_view.h"

namespace corvane {
namespace {

// Compares squared lengths, so points less than 0.00001 apart count as equal and rounding in the
// anchors does no harm.
bool Same(Vector2 a, Vector2 b) {
    const Vector2 gap = a - b;
    return glm::dot(gap, gap) < 1e-10f;
}

RectTransform& RectOf(const SceneObject& object) {
    RectTransform* rect = object.transform().AsRect();
    if (!rect) throw Error(object.name() + " has no rect transform");
    return *rect;
}

}  // namespace

// Stored apart from the other two callbacks because DisposeAll leaves it alone: passing a null
// buttonClick keeps the earlier one.
void UICircularScrollView::Init(Fill fill, Fill click, ButtonClick buttonClick) {
    if (buttonClick) m_FuncOnButtonClickCallBack = std::move(buttonClick);
    Init(std::move(fill), std::move(click));
}

// Can be called again to swap the callbacks; the setup below the m_isInited test runs once. If
// that setup throws, the flag stays false and the next call tries again.
void UICircularScrollView::Init(Fill fill, Fill click) {
    // Must come before the new callbacks are stored, as it clears both. A null click therefore
    // leaves the list without a click handler.
    DisposeAll();
    m_FuncCallBackFunc = std::move(fill);
    if (click) m_FuncOnClickCallBack = std::move(click);
    if (m_isInited) return;

    m_ScrollRect = sceneObject().GetComponent<ScrollView>();
    if (!Alive(m_ScrollRect) || !Alive(m_ScrollRect->content))
        throw Error(sceneObject().name() +
                    ": a recycling list needs a scroll view with content on its object");
    m_ContentRectTrans = m_ScrollRect->content;
    m_Content = &m_ContentRectTrans->sceneObject();
    // Without an assigned template, the first child of the content serves as one.
    if (!Alive(m_CellGameObject)) {
        if (m_ContentRectTrans->childCount() == 0)
            throw Error(sceneObject().name() + ": a recycling list needs a cell template");
        m_CellGameObject = &m_ContentRectTrans->GetChild(0).sceneObject();
    }
    // The template itself joins the pool, so it is hidden now and becomes one of the cells shown
    // later.
    SetPoolsObj(m_CellGameObject);
    RectTransform& cell = RectOf(*m_CellGameObject);
    // With the pivot at the top left, a position in m_CellInfos is the cell's top left corner,
    // which SideOf relies on.
    cell.SetPivot({0, 1});
    FixAnchors(cell);
    cell.SetAnchoredPosition({0, 0});
    m_CellObjectWidth = cell.rect().width;
    m_CellObjectHeight = cell.rect().height;

    rectTrans = &RectOf(sceneObject());
    UpdateSize();
    m_ContentWidth = m_ContentRectTrans->rect().width;
    m_ContentHeight = m_ContentRectTrans->rect().height;
    m_ContentRectTrans->SetPivot({0, 1});
    FixAnchors(*m_ContentRectTrans);

    ScrollRectEvent& changed = m_ScrollRect->onValueChanged();
    // Removes other code's listeners on this scroll view too, so those have to be added after
    // Init.
    changed.RemoveAllListeners();
    // The listeners hold a reference and test Alive, since the event may still fire once the list
    // is destroyed.
    const Ref<UICircularScrollView> self = this;
    changed.AddListener([self](Vector2 value) {
        if (Alive(self.get())) self->ScrollRectListener(value);
    });
    if (Alive(m_PointingFirstArrow) || Alive(m_PointingEndArrow)) {
        changed.AddListener([self](Vector2) {
            if (Alive(self.get())) self->UpdateArrows();
        });
        UpdateArrows();
    }
    // Not to be confused with m_IsInited: this one means that Init has finished, the other that a
    // ShowList has laid out entries which the next one may keep.
    m_isInited = true;
}

// Positions count from the content's top left corner. A vertical list accepts anchors at that
// corner or stretched along the top edge, a horizontal one at the corner or along the left edge;
// others are replaced by the stretched form.
void UICircularScrollView::FixAnchors(RectTransform& rect) const {
    const Vector2 min = rect.anchorMin(), max = rect.anchorMax();
    if (vertical()) {
        const bool point = Same(min, {0, 1}) && Same(max, {0, 1});
        const bool top = Same(min, {0, 1}) && Same(max, {1, 1});
        if (point || top) return;
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
    } else {
        const bool point = Same(min, {0, 1}) && Same(max, {0, 1});
        const bool left = Same(min, {0, 0}) && Same(max, {0, 1});
        if (point || left) return;
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 1});
    }
}

void UICircularScrollView::RequireInit() const {
    if (!m_isInited) throw Error(sceneObject().name() + ": the list is shown before Init");
}

void UICircularScrollView::RequireEntries(int64_t count) {
    if (count > kMaxEntries)
        throw Error(fmt::format("ShowList: a list holds at most {} entries, not {}", kMaxEntries, count));
}

// m_Row is the divisor in ShowList, where zero would be undefined.
void UICircularScrollView::RequireRow() const {
    if (m_Row < 1) throw Error("m_Row must be 1 or more, not " + std::to_string(m_Row));
}

// SideOf and UpdateArrows use these stored sizes, so this has to be called after the list's own
// rect changes. It finds the rect itself if Init has not run yet.
void UICircularScrollView::UpdateSize() {
    if (!rectTrans) rectTrans = &RectOf(sceneObject());
    m_PlaneWidth = rectTrans->rect().width;
    m_PlaneHeight = rectTrans->rect().height;
}

Vector2 UICircularScrollView::contentSize() const {
    return Alive(m_ContentRectTrans) ? m_ContentRectTrans->rect().size() : Vector2();
}

// Entry positions go down from 0 while the content's offset grows with scrolling. With cells 100
// high in a plane of 300, an entry at -200 is inside at offset 250 (sum 50) and before the view at
// 310 (sum 110); one at -400 is after it at offset 0. A cell that just touches an edge counts as
// inside.
UICircularScrollView::Side UICircularScrollView::SideOf(Vector3 pos) const {
    const Vector2 content = m_ContentRectTrans->anchoredPosition();
    if (vertical()) {
        if (pos.y + content.y > m_CellObjectHeight) return Side::Before;
        return pos.y + content.y < -m_PlaneHeight ? Side::After : Side::Inside;
    }
    if (pos.x + content.x < -m_CellObjectWidth) return Side::Before;
    return pos.x + content.x > m_PlaneWidth ? Side::After : Side::Inside;
}

bool UICircularScrollView::IsOutRange(Vector3 pos) const {
    return SideOf(pos) != Side::Inside;
}

UICircularScrollView::Order UICircularScrollView::OrderOf(const std::vector<CellInfo>& cells) const {
    bool forward = true, backward = true;
    for (size_t i = 1; i < cells.size() && (forward || backward); ++i) {
        // Along the direction: down a vertical list, rightwards in a horizontal one.
        const float step =
            vertical() ? cells[i - 1].pos.y - cells[i].pos.y : cells[i].pos.x - cells[i - 1].pos.x;
        forward = forward && step >= 0;
        backward = backward && step <= 0;
    }
    return forward ? Order::Forward : backward ? Order::Backward : Order::Mixed;
}

// Returns a half-open index range, empty if nothing is in view. In a Mixed list it spans from the
// first to the last visible entry and may contain hidden ones, so callers confirm each entry with
// Shows.
std::pair<int, int> UICircularScrollView::VisibleRange(const std::vector<CellInfo>& cells,
                                                       Order order) const {
    const auto side = [&](Side wanted) {
        return [&, wanted](const CellInfo& cell) { return SideOf(cell.pos) == wanted; };
    };
    const auto index = [&](auto at) { return static_cast<int>(at - cells.begin()); };
    if (order == Order::Mixed) {
        const auto inside = side(Side::Inside);
        const auto first = std::find_if(cells.begin(), cells.end(), inside);
        const auto last = std::find_if(cells.rbegin(), std::make_reverse_iterator(first), inside).base();
        return {index(first), index(last)};
    }
    // In order, the entries on the side where the list starts form a prefix and those on the other a suffix.
    const Side leading = order == Order::Forward ? Side::Before : Side::After;
    // A binary search, valid only while order_ matches the entries; it spares a scan of the whole
    // list on each scroll.
    const auto first = std::partition_point(cells.begin(), cells.end(), side(leading));
    const auto last = std::partition_point(first, cells.end(), side(Side::Inside));
    return {index(first), index(last)};
}

bool UICircularScrollView::Shows(std::pair<int, int> range, const CellInfo& cell, int index) const {
    return index >= range.first && index < range.second && !IsOutRange(cell.pos);
}

// The name is the entry's index counted from 0, and Func reads it back, so a cell must be placed
// before it is filled.
void UICircularScrollView::Place(SceneObject& cell, Vector3 pos, const std::string& name) const {
    RectOf(cell).SetAnchoredPosition(Vector2(pos));
    cell.SetName(name);
}

// Passes on the entry's number counted from 1: the cell named "4" is filled as 5. A name that does
// not start with a number leaves the index at 0 and is filled as 1.
void UICircularScrollView::Func(SceneObject& cell) {
    if (!m_FuncCallBackFunc) return;
    int index = 0;
    const std::string& name = cell.name();
    std::from_chars(name.data(), name.data() + name.size(), index);
    // Called through a copy, because the callback may call Init or DisposeAll and so replace the
    // member while it runs.
    const Fill fill = m_FuncCallBackFunc;
    // A name that a script gave the cell may hold the largest int; the number after it wraps.
    fill(&cell, static_cast<int>(int64_t{index} + 1));
}

// Stricter than Func: the whole name must be a number within the list. With 5 entries "4" is
// accepted, while "5", "4a" and an empty name throw. member only labels the error.
int UICircularScrollView::ClickedIndex(std::string_view name, int count, const char* member) {
    int index = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc{} || end != name.data() + name.size() || index < 0 || index >= count) {
        throw Error(fmt::format("{}: \"{}\" names no entry of the list, which has {}", member, name, count));
    }
    return index;
}

// Comparisons with NaN are false, so SideOf would take entries with such positions as inside and
// give them all cells.
void UICircularScrollView::RequireFiniteSpacing() const {
    if (!std::isfinite(m_Spacing))
        throw Error(fmt::format("m_Spacing must be a finite number, not {}", m_Spacing));
}

// The checks come before any change, so a rejected call leaves the current list as it was.
void UICircularScrollView::ShowList(int count) {
    RequireInit();
    RequireRow();
    if (count < 0) throw Error("a list cannot have " + std::to_string(count) + " entries");
    RequireEntries(count);
    RequireFiniteSpacing();
    const unsigned generation = ++generation_;
    // Keeps this component in memory if a callback destroys it during the walk.
    const Ref<UICircularScrollView> held = this;

    // Rounds up: 7 entries with m_Row 3 need 2 + 1 = 3 lines. Adding m_Row - 1 before dividing
    // could overflow for a large m_Row.
    const int lines = count / m_Row + (count % m_Row != 0);
    Vector2 size = m_ContentRectTrans->sizeDelta();
    Vector2 position = m_ContentRectTrans->anchoredPosition();
    if (vertical()) {
        // At least as high as the plane: 3 lines of 100 with spacing 10 make 330, but a plane of
        // 500 gives 500.
        m_ContentHeight = std::max((m_Spacing + m_CellObjectHeight) * lines, m_PlaneHeight);
        size.y = m_ContentHeight;
        // m_MaxCount still holds the previous count here, so showing the same number again keeps
        // the scroll position.
        if (count != m_MaxCount) position.y = 0;
    } else {
        m_ContentWidth = std::max((m_Spacing + m_CellObjectWidth) * lines, m_PlaneWidth);
        size.x = m_ContentWidth;
        if (count != m_MaxCount) position.x = 0;
    }
    m_ContentRectTrans->SetSizeDelta(size);
    m_ContentRectTrans->SetAnchoredPosition(position);

    std::vector<CellInfo> old = std::move(m_CellInfos);
    // Entries present both before and now keep their cells: going from 10 to 6 keeps 6, and
    // entries 6 to 9 return theirs at once.
    int keep = m_IsInited ? std::min({m_MaxCount, count, static_cast<int>(old.size())}) : 0;
    if (m_IsClearList) keep = 0;
    for (int i = keep; i < static_cast<int>(old.size()); ++i) SetPoolsObj(old[i].obj);

    m_CellInfos.assign(count, {});
    for (int i = 0; i < count; ++i) {
        const int line = i / m_Row, column = i % m_Row;
        m_CellInfos[i].pos = vertical() ? Vector3(column * (m_CellObjectWidth + m_Spacing),
                                                  -(line * (m_CellObjectHeight + m_Spacing)), 0)
                                        : Vector3(line * (m_CellObjectWidth + m_Spacing),
                                                  -(column * (m_CellObjectHeight + m_Spacing)), 0);
        // Kept entries also keep their old positions, so two layouts can mix and the order has to
        // be determined again below.
        if (i < keep) m_CellInfos[i].pos = old[i].pos;
    }
    order_ = OrderOf(m_CellInfos);
    const auto range = VisibleRange(m_CellInfos, order_);
    // Decided once: the fill functions may lay the list out anew, which replaces the entries.
    std::vector<char> inView(range.second - range.first);
    for (int i = range.first; i < range.second; ++i)
        inView[i - range.first] = Shows(range, m_CellInfos[i], i);
    const auto shown = [&](int i) { return i >= range.first && i < range.second && inView[i - range.first]; };
    // Kept entries out of view give their cells back before any are taken.
    for (int i = 0; i < keep; ++i) {
        if (!shown(i)) SetPoolsObj(old[i].obj);
    }
    // Set before cells are taken, so that a scroll during a callback knows where cells may already
    // be.
    placed_ = range;
    const auto settle = [&] {
        m_MaxCount = count;
        m_IsInited = true;
    };
    // From entry `from` on, the kept cells that are not placed yet go back to the pool when the walk ends
    // early, or they would stay on show, owned by no entry.
    const auto abandon = [&](int from, SceneObject* taken) {
        // A kept cell is returned by the loop below. Returning it here as well would put it in the
        // pool twice, and two entries would then share it.
        if (taken && (from >= keep || taken != old[from].obj)) SetPoolsObj(taken);
        for (int i = from; i < keep; ++i) {
            if (shown(i)) SetPoolsObj(old[i].obj);
        }
    };
    int owned = range.first;  // The entries before it that are in view hold their cells.
    try {
        for (int i = range.first; i < range.second; ++i, owned = i) {
            if (!shown(i)) continue;
            // Making a cell may run the scripts of its components, which may start another layout.
            Ref<SceneObject> cell = i < keep && Alive(old[i].obj) ? old[i].obj : GetPoolsObj();
            // After a newer layout m_CellInfos may have been replaced, so i must not be used on it
            // any more.
            if (Stale(generation)) return abandon(i, cell);
            m_CellInfos[i].obj = cell;
            // Moved on before the cell is filled: if the callback throws, this cell stays with its
            // entry and only later ones go back.
            owned = i + 1;
            Place(*cell, m_CellInfos[i].pos, std::to_string(i));
            cell->SetActive(true);
            Func(*cell);
            if (Stale(generation)) return abandon(i + 1, nullptr);
        }
    } catch (...) {
        // A fill function that fails leaves the list laid out, with the entries after it empty until the
        // next scroll or display; the caller gets the error.
        abandon(owned, nullptr);
        // A newer layout has set its own count, which must not be overwritten.
        if (!Stale(generation)) settle();
        throw;
    }
    settle();
    UpdateArrows();
}

void UICircularScrollView::UpdateCheck() {
    if (!m_isInited || !Alive(m_ContentRectTrans)) return;
    const unsigned generation = ++generation_;
    const Ref<UICircularScrollView> held = this;
    const auto range = VisibleRange(m_CellInfos, order_);
    // Only entries in the previous range can hold cells. They are returned first so that the loop
    // below can reuse them instead of making new ones.
    for (int i = placed_.first; i < placed_.second && i < static_cast<int>(m_CellInfos.size()); ++i) {
        if (!Shows(range, m_CellInfos[i], i) && m_CellInfos[i].obj)
            SetPoolsObj(std::exchange(m_CellInfos[i].obj, nullptr));
    }
    placed_ = range;
    for (int i = range.first; i < range.second; ++i) {
        // An entry that still has a live cell is not filled again while scrolling; UpdateList does
        // that.
        if (Alive(m_CellInfos[i].obj) || !Shows(range, m_CellInfos[i], i)) continue;
        Ref<SceneObject> cell = GetPoolsObj();
        // No entry owns this cell yet, so it goes back. After Func the entry does own it, and a
        // plain return is enough.
        if (Stale(generation)) return SetPoolsObj(cell);
        m_CellInfos[i].obj = cell;
        Place(*cell, m_CellInfos[i].pos, std::to_string(i));
        Func(*cell);
        if (Stale(generation)) return;
    }
}

// Fills the visible cells again without moving them. It reads the generation without raising it,
// because it starts no layout of its own, and stops if a callback starts one.
void UICircularScrollView::UpdateList() {
    const unsigned generation = generation_;
    const Ref<UICircularScrollView> held = this;
    for (int i = placed_.first; i < placed_.second && i < static_cast<int>(m_CellInfos.size()); ++i) {
        const Ref<SceneObject> cell = m_CellInfos[i].obj;
        if (Alive(cell) && !IsOutRange(m_CellInfos[i].pos)) Func(*cell);
        if (Stale(generation)) return;
    }
}

// index counts from 1, like the number passed to the fill function. An entry out of view is
// skipped without error, since it is filled when it scrolls in.
void UICircularScrollView::UpdateCell(int index) {
    if (index < 1 || index > static_cast<int>(m_CellInfos.size()))
        throw Error("no entry " + std::to_string(index) + " in a list of " +
                    std::to_string(m_CellInfos.size()));
    const Ref<SceneObject> cell = m_CellInfos[index - 1].obj;
    if (Alive(cell) && !IsOutRange(m_CellInfos[index - 1].pos)) Func(*cell);
}

// Takes the most recently returned cell, drops destroyed ones on the way, and copies the template
// when the pool is empty. The result is active, unscaled and a child of the content, but still has
// its old name and position until Place is called.
Ref<SceneObject> UICircularScrollView::GetPoolsObj() {
    Ref<SceneObject> cell;
    while (!poolsObj.empty() && !cell) {
        cell = poolsObj.back();
        poolsObj.pop_back();
        if (!Alive(cell)) cell = nullptr;
    }
    if (!cell) cell = Instantiate(Required(m_CellGameObject, "the cell template"));
    RectTransform& rect = RectOf(*cell);
    if (!rect.parent() || &rect.parent()->sceneObject() != m_Content.get())
        rect.SetParent(m_ContentRectTrans, false);
    rect.SetLocalScale({1, 1, 1});
    cell->SetActive(true);
    const Vector2 min = rect.anchorMin(), max = rect.anchorMax();
    // On a stretched axis the size delta is added to the parent's size, so 0 makes the cell
    // exactly as wide, or as high, as the content.
    if (vertical() && Same(min, {0, 1}) && Same(max, {1, 1})) {
        rect.SetSizeDelta({0, rect.sizeDelta().y});
    } else if (!vertical() && Same(min, {0, 0}) && Same(max, {0, 1})) {
        rect.SetSizeDelta({rect.sizeDelta().x, 0});
    }
    return cell;
}

// Ignores null and destroyed cells, so entries without a cell can be passed. The caller must clear
// its own pointer, or the cell could be handed out while an entry still holds it.
void UICircularScrollView::SetPoolsObj(SceneObject* cell) {
    if (!Alive(cell)) return;
    poolsObj.push_back(cell);
    cell->SetActive(false);
}

void UICircularScrollView::UpdateArrows() {
    if (!Alive(m_ScrollRect) || !Alive(m_ContentRectTrans)) return;
    const float position = vertical() ? m_ScrollRect->verticalNormalizedPosition()
                                      : m_ScrollRect->horizontalNormalizedPosition();
    const Vector2 size = m_ContentRectTrans->rect().size();
    const float extent = vertical() ? size.y - m_PlaneHeight : size.x - m_PlaneWidth;
    bool first = true, end = true;
    // Content that exceeds the plane by less than 10 counts as fitting, and both arrows are
    // hidden. Otherwise one is hidden near each end, and at position 0.5 both show.
    if (extent < 10) {
        first = end = false;
    } else if (position >= 0.9f) {
        first = false;
    } else if (position <= 0.1f) {
        end = false;
    }
    UIUtils::SetActive(m_PointingFirstArrow, first);
    UIUtils::SetActive(m_PointingEndArrow, end);
}

// Clears the fill and click callbacks only. Cells stay in place, and Func does nothing until Init
// supplies a new fill function.
void UICircularScrollView::DisposeAll() {
    m_FuncCallBackFunc = nullptr;
    m_FuncOnClickCallBack = nullptr;
}

void UICircularScrollView::OnDestroy() {
    DisposeAll();
    // The listeners hold references to this list, so removing them lets it go.
    if (m_ScrollRect) m_ScrollRect->onValueChanged().RemoveAllListeners();
}

// Drops references without destroying or pooling the cells, so the list cannot be shown
// afterwards.
void UICircularScrollView::ReleaseResources() {
    m_FuncOnButtonClickCallBack = nullptr;
    m_ScrollRect = nullptr;
    m_CellInfos.clear();
    poolsObj.clear();
    m_Content = nullptr;
    m_ContentRectTrans = nullptr;
    rectTrans = nullptr;
}

// Accepts null, so arrows that were never assigned can be passed.
void UIUtils::SetActive(SceneObject* object, bool active) {
    if (Alive(object)) object->SetActive(active);
}

}  // namespace corvane
