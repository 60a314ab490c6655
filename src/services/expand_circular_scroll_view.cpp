/*
 * Lays out a scroll list of groups, each a header followed by a block of cells that a click on the
 * header opens or closes. ShowList parses the cell counts and rebuilds the groups, LayOut computes
 * positions and places headers and cells, and ScrollRectListener swaps cells as the content moves.
 * Init must have wired the list first. Fill functions may re-enter the list, so each walk takes a
 * new generation number, holds a reference to the list and stops once Stale reports that number
 * outdated. Object names carry the 0-based indices that clicks read back, while scripts get
 * indices from 1.
 */
#include "services/expand_circular_scroll_view.h"

#include <charconv>

#include "base/text.h"
#include "engine/scene/cloning.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/selectable.h"
#include "services/game_object_extend.h"

namespace corvane {
namespace {

// Rounds up, so a partly filled line counts whole: 7 cells in rows of 3 give 2 + 1 = 3 lines, and
// 0 cells give 0. The row must not be 0, which callers ensure with RequireRow.
int Lines(int count, int row) {
    return count / row + (count % row != 0);
}

}  // namespace

void ExpandCircularScrollView::Init(GroupFill fill, GroupFill click, ButtonClick buttonClick) {
    // An empty function leaves the one set earlier in place.
    if (buttonClick) m_FuncOnButtonClickCallBack = std::move(buttonClick);
    Init(std::move(fill), std::move(click));
}

void ExpandCircularScrollView::Init(GroupFill fill, GroupFill click) {
    // Has to be read before the base call, which wires the content and so would make every call
    // look like a later one.
    const bool first = !m_ContentRectTrans;
    // The base gets empty functions because group functions take four arguments and are kept in
    // this class's own members.
    UICircularScrollView::Init(Fill(), Fill());
    m_FuncCallBackFunc = std::move(fill);
    m_FuncOnClickCallBack = std::move(click);
    if (!first) return;

    if (!Alive(m_ExpandButton)) {
        // Without an assigned header template, the content's child named "Button" serves as one.
        Transform* found = m_ContentRectTrans->Find("Button");
        m_ExpandButton = found ? &found->sceneObject() : nullptr;
    }
    const RectTransform* header = Alive(m_ExpandButton) ? m_ExpandButton->transform().AsRect() : nullptr;
    if (!header)
        throw Error(sceneObject().name() +
                    ": an expandable list needs a header template with a rect transform");
    m_ExpandButtonX = header->anchoredPosition().x;
    m_ExpandButtonY = header->anchoredPosition().y;
    m_ExpandButtonWidth = header->rect().width;
    m_ExpandButtonHeight = header->rect().height;
    if (const Transform* background = header->Find("background"); background && background->AsRect())
        m_BackgroundOriginSize = background->AsRect()->rect().size();
    m_ExpandButton->SetActive(false);
    // The template itself is the first header handed out; clones are made only when the pool has
    // no live one left.
    buttonPoolsObj.push_back(m_ExpandButton);
}

void ExpandCircularScrollView::ReleaseResources() {
    UICircularScrollView::ReleaseResources();
    m_ExpandInfos.clear();
    buttonPoolsObj.clear();
    m_IsAddedListener.clear();
    m_FuncCallBackFunc = nullptr;
    m_FuncOnClickCallBack = nullptr;
}

void ExpandCircularScrollView::DisposeAll() {
    UICircularScrollView::DisposeAll();
    m_FuncCallBackFunc = nullptr;
    m_FuncOnClickCallBack = nullptr;
}

bool ExpandCircularScrollView::IsGroupOpen(int group) const {
    // A group out of range reads as closed, which OnClickExpand relies on when a script has shown
    // fewer groups in the meantime.
    return group >= 1 && group <= groupCount() && m_ExpandInfos[group - 1].isExpand;
}

Ref<SceneObject> ExpandCircularScrollView::GetHeader() {
    Ref<SceneObject> header;
    while (!buttonPoolsObj.empty() && !header) {
        header = buttonPoolsObj.back();
        buttonPoolsObj.pop_back();
        // Headers destroyed while pooled are dropped, and the loop tries the next one.
        if (!Alive(header)) header = nullptr;
    }
    if (!header) header = Instantiate(Required(m_ExpandButton, "the header template"), m_ContentRectTrans);
    if (header->transform().parent() != m_ContentRectTrans.get())
        header->transform().SetParent(m_ContentRectTrans, false);
    header->SetActive(true);
    // Pooled objects come back many times, so the click is wired only when the object is first
    // entered here; otherwise one click would toggle the group repeatedly.
    if (m_IsAddedListener.try_emplace(header.get(), header).second) {
        const Ref<ExpandCircularScrollView> self = this;
        SceneObject* target = header;
        header->GetOrAddComponent<Button>().onClick().AddListener([self, target] {
            if (Alive(self.get()) && Alive(target)) self->OnClickExpand(target);
        });
        header->transform().SetSiblingIndex(0);
    }
    return header;
}

Ref<SceneObject> ExpandCircularScrollView::GetPoolsObj() {
    Ref<SceneObject> cell = UICircularScrollView::GetPoolsObj();
    if (m_IsAddedListener.try_emplace(cell.get(), cell).second) {
        const Ref<ExpandCircularScrollView> self = this;
        SceneObject* target = cell;
        cell->GetOrAddComponent<Button>().onClick().AddListener([self, target] {
            if (Alive(self.get()) && Alive(target)) self->OnClickCell(target);
        });
    }
    return cell;
}

void ExpandCircularScrollView::ClearCell() {
    for (ExpandInfo& info : m_ExpandInfos) {
        if (Alive(info.button)) {
            info.button->SetActive(false);
            buttonPoolsObj.push_back(info.button);
        }
        info.button = nullptr;
        // The exchange clears the entry first and keeps the cell referenced until the pool has
        // taken it.
        for (CellInfo& cell : info.cellInfos) SetPoolsObj(std::exchange(cell.obj, nullptr));
    }
}

// Counts the cell lines above a group, where closed groups add none. With counts 5 and 4 in rows
// of 2 and the first group open, group 1 has 3 lines before it.
int ExpandCircularScrollView::LinesBefore(int group) const {
    int lines = 0;
    for (int g = 0; g < group; ++g) {
        if (m_ExpandInfos[g].isExpand) lines += Lines(m_ExpandInfos[g].cellCount, m_Row);
    }
    return lines;
}

void ExpandCircularScrollView::ShowList(const std::string& text) {
    RequireInit();
    RequireRow();
    RequireFiniteSpacing();
    std::vector<int> counts;
    int64_t cells = 0;
    for (const std::string_view part : Split(text, '|')) {
        int count = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), count);
        // The whole part has to be a number: "3|0|5" gives three groups, the second empty, while
        // "3x" or "-1" is refused. Nothing of the list has changed yet, so an error leaves the old
        // one standing.
        if (error != std::errc() || end != part.data() + part.size() || count < 0)
            throw Error("the group counts \"" + text + "\" hold \"" + std::string(part) +
                        "\", which is no count of cells");
        counts.push_back(count);
        cells += count;
    }
    // Every group has a header object of its own, so the groups are held to the same bound as cells.
    RequireEntries(cells + int64_t(counts.size()));
    const unsigned generation = ++generation_;
    const Ref<ExpandCircularScrollView> held = this;
    ClearCell();
    // The same number of groups keeps each one's open state; any other number starts them all from
    // m_IsExpand.
    const bool keepStates = counts.size() == m_ExpandInfos.size();
    std::vector<ExpandInfo> infos(counts.size());
    for (size_t g = 0; g < counts.size(); ++g) {
        infos[g].isExpand = keepStates ? m_ExpandInfos[g].isExpand : m_IsExpand;
        infos[g].cellCount = counts[g];
        infos[g].cellInfos.resize(counts[g]);
        // Each line brings one spacing with it: 5 cells in rows of 2, 40 long with spacing 10,
        // take 3 * 50 = 150.
        infos[g].size = (CellExtent() + m_Spacing) * Lines(counts[g], m_Row);
    }
    m_ExpandInfos = std::move(infos);
    LayOut(0, generation);
}

// Groups before `from` stay put, since a position depends only on the groups ahead of it. Vertical
// example with headers of 30, cells of 40, spacing 10, rows of 2 and counts 5 and 4, the first
// group open: the content is 2 * 40 + 150 = 230 long, header 0 lies at -10, its lines at -50, -100
// and -150, and header 1 at -200.
void ExpandCircularScrollView::LayOut(int from, unsigned generation) {
    const float S = m_Spacing, W = m_CellObjectWidth, H = m_CellObjectHeight;
    const float headerWidth = m_ExpandButtonWidth, headerHeight = m_ExpandButtonHeight;

    float content = (S + HeaderExtent()) * groupCount();
    for (const ExpandInfo& info : m_ExpandInfos) content += info.isExpand ? info.size : 0;
    Vector2 size = m_ContentRectTrans->sizeDelta();
    (vertical() ? size.y : size.x) = content;
    m_ContentRectTrans->SetSizeDelta(size);

    const auto placeHeader = [&](int g) {
        const float before = (vertical() ? S + H : S + W) * LinesBefore(g);
        if (RectTransform* header = m_ExpandInfos[g].button->transform().AsRect()) {
            header->SetAnchoredPosition(
                vertical() ? Vector2(m_ExpandButtonX, -(headerHeight * g + S * (g + 1) + before))
                           : Vector2(headerWidth * g + S * (g + 1) + before, m_ExpandButtonY));
        }
        UpdateBackground(m_ExpandInfos[g]);
    };
    // Headers and cells that have objects move to their new places before any script runs, so that a fill
    // function that fails leaves none where its entry no longer is.
    for (int g = from; g < groupCount(); ++g) {
        ExpandInfo& info = m_ExpandInfos[g];
        const float before = (vertical() ? S + H : S + W) * LinesBefore(g);
        for (int j = 0; j < info.cellCount; ++j) {
            const int line = j / m_Row, column = j % m_Row;
            CellInfo& cell = info.cellInfos[j];
            cell.pos = vertical()
                           ? Vector3(column * (W + S),
                                     -(H * line + S * (line + 1) + (headerHeight + S) * (g + 1) + before), 0)
                           : Vector3(W * line + S * (line + 1) + (headerWidth + S) * (g + 1) + before,
                                     -(column * (H + S)), 0);
            if (Alive(cell.obj)) Place(*cell.obj, cell.pos, cell.obj->name());
        }
        // VisibleRange searches by this order, so it has to match the positions just written.
        info.order = OrderOf(info.cellInfos);
        if (Alive(info.button)) placeHeader(g);
    }
    for (int g = from; g < groupCount(); ++g) {
        if (!Alive(m_ExpandInfos[g].button)) {
            const Ref<SceneObject> made = GetHeader();
            if (Stale(generation)) {
                // The header belongs to no group yet, so it goes back to the pool rather than
                // staying visible without an owner.
                made->SetActive(false);
                buttonPoolsObj.push_back(made);
                return;
            }
            made->SetName(std::to_string(g));
            m_ExpandInfos[g].button = made;
            placeHeader(g);
        }
        if (!PlaceCells(g, generation)) return;
        // A null cell with index -1 tells the fill function that the header itself is meant. It
        // comes after the group's cells.
        FillGroup(m_ExpandInfos[g].button, nullptr, g + 1, -1);
        if (Stale(generation)) return;
    }
}

// Returns cells out of view to the pool, then takes and fills all those in view, even ones that
// kept their object. A closed group has an empty range and so gives up its cells. False means that
// a script made the walk outdated.
bool ExpandCircularScrollView::PlaceCells(int group, unsigned generation) {
    ExpandInfo& info = m_ExpandInfos[group];
    const auto range = info.isExpand ? VisibleRange(info.cellInfos, info.order) : std::pair(0, 0);
    // After a new layout any cell may be placed; otherwise only those of the last range.
    const bool all = info.placed.first > info.placed.second;
    for (int j = all ? 0 : info.placed.first; j < (all ? info.cellCount : info.placed.second); ++j) {
        if (!Shows(range, info.cellInfos[j], j) && info.cellInfos[j].obj)
            SetPoolsObj(std::exchange(info.cellInfos[j].obj, nullptr));
    }
    // Recorded before any cell is taken, so that if a script breaks the walk off, the range still
    // covers every cell placed so far.
    info.placed = range;
    const Ref<SceneObject> header = info.button;
    for (int j = range.first; j < range.second; ++j) {
        // Looks the group up again on each turn instead of using `info`, as the fill function can
        // replace the vector behind it.
        if (!Shows(range, m_ExpandInfos[group].cellInfos[j], j)) continue;
        if (!Take(group, j, generation)) return false;
        FillGroup(header, m_ExpandInfos[group].cellInfos[j].obj, group + 1, j + 1);
        if (Stale(generation)) return false;
    }
    return true;
}

bool ExpandCircularScrollView::Take(int group, int index, unsigned generation) {
    Ref<SceneObject> object = m_ExpandInfos[group].cellInfos[index].obj;
    if (!Alive(object)) {
        // Making a cell may run the scripts of its components, which may lay the list out anew.
        object = GetPoolsObj();
        if (Stale(generation)) {
            SetPoolsObj(object);
            return false;
        }
    }
    CellInfo& cell = m_ExpandInfos[group].cellInfos[index];
    cell.obj = object;
    // Group 0's fifth cell becomes "0-4", the form that OnClickCell takes apart.
    Place(*object, cell.pos, std::to_string(group) + "-" + std::to_string(index));
    return true;
}

void ExpandCircularScrollView::ScrollRectListener(Vector2) {
    if (m_ExpandInfos.empty()) return;
    // Also makes a walk already under way outdated, so two never place cells at once.
    const unsigned generation = ++generation_;
    const Ref<ExpandCircularScrollView> held = this;
    for (int g = 0; g < groupCount(); ++g) {
        ExpandInfo& info = m_ExpandInfos[g];
        if (!info.isExpand) continue;
        const auto range = VisibleRange(info.cellInfos, info.order);
        // Only the last range can hold cells. Going from [0, 5) to [2, 7) in an ordered layout
        // returns 0 and 1 here and takes 5 and 6 below.
        for (int j = info.placed.first; j < info.placed.second; ++j) {
            if (!Shows(range, info.cellInfos[j], j) && info.cellInfos[j].obj)
                SetPoolsObj(std::exchange(info.cellInfos[j].obj, nullptr));
        }
        info.placed = range;
        const Ref<SceneObject> header = info.button;
        for (int j = range.first; j < range.second; ++j) {
            const CellInfo& cell = m_ExpandInfos[g].cellInfos[j];
            // Cells that stayed in view keep their content; only those entering are filled, unlike
            // in PlaceCells.
            if (Alive(cell.obj) || !Shows(range, cell, j)) continue;
            if (!Take(g, j, generation)) return;
            FillGroup(header, m_ExpandInfos[g].cellInfos[j].obj, g + 1, j + 1);
            if (Stale(generation)) return;
        }
    }
}

void ExpandCircularScrollView::OnClickExpand(int group) {
    if (group < 1 || group > groupCount())
        throw Error("no group " + std::to_string(group) + " of " + std::to_string(groupCount()));
    RequireRow();
    RequireFiniteSpacing();
    const unsigned generation = ++generation_;
    const Ref<ExpandCircularScrollView> held = this;
    ExpandInfo& info = m_ExpandInfos[group - 1];
    info.isExpand = !info.isExpand;
    // A first index above the second is the mark by which PlaceCells checks the whole group
    // instead of the last range.
    info.placed = {1, 0};  // Any of its cells may need to go.
    LayOut(group - 1, generation);
}

void ExpandCircularScrollView::OnClickExpand(SceneObject* header) {
    if (!Alive(header)) return;
    // Keeps the header alive through the layout and the click function, either of which may run
    // scripts that drop it.
    const Ref<SceneObject> held = header;
    const int group = ClickedIndex(header->name(), groupCount(), "OnClickExpand");
    OnClickExpand(group + 1);
    if (m_FuncOnButtonClickCallBack) {
        // Called through a copy, as the function may replace or clear the member while it runs.
        // The open state is read after the layout, so it is the new one.
        const ButtonClick click = m_FuncOnButtonClickCallBack;
        click(group + 1, IsGroupOpen(group + 1), header);
    }
}

void ExpandCircularScrollView::OnClickCell(SceneObject* cell) {
    if (!Alive(cell) || !m_FuncOnClickCallBack) return;
    // Cells are named "group-cell".
    const std::string_view name = cell->name();
    // Without a dash, find gives npos, which the minimum turns into the name's length. A cell
    // named "2-13" splits into 2 and 13, and the click function gets group 3 and index 14.
    const size_t dash = std::min(name.find('-'), name.size());
    const int group = ClickedIndex(name.substr(0, dash), groupCount(), "OnClickCell");
    const int cells = static_cast<int>(m_ExpandInfos[group].cellInfos.size());
    const int index = ClickedIndex(dash < name.size() ? name.substr(dash + 1) : "", cells, "OnClickCell");
    SceneObject* header = m_ExpandInfos[group].button.get();
    const GroupFill click = m_FuncOnClickCallBack;
    click(header, cell, group + 1, index + 1);
}

void ExpandCircularScrollView::UpdateBackground(const ExpandInfo& info) const {
    Transform* found = Alive(info.button) ? info.button->transform().Find("background") : nullptr;
    if (!found || !found->AsRect()) return;
    // Closed groups get the original size back, which also resets a pooled header that last served
    // an open group. An open one grows along the scroll direction: 150 of cells, an original 40
    // and a margin of 5 give 195.
    Vector2 size = m_BackgroundOriginSize;
    if (info.isExpand && vertical() && info.size > 3.0f)
        size.y = info.size + m_BackgroundOriginSize.y + m_BackgroundMargin;
    if (info.isExpand && !vertical()) size.x = info.size + m_BackgroundOriginSize.x + m_BackgroundMargin;
    // The size of its rectangle, as recorded, whatever its anchors.
    GameObjectExtend::SetContentSize(found->sceneObject(), size.x, size.y);
}

void ExpandCircularScrollView::FillGroup(SceneObject* header, SceneObject* cell, int group, int index) {
    if (!m_FuncCallBackFunc) return;
    // The copy keeps the function valid if it calls Init or DisposeAll on this list.
    const GroupFill fill = m_FuncCallBackFunc;
    fill(header, cell, group, index);
}

}  // namespace corvane
