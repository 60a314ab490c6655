/*
 * Drives the four kinds of circular scroll list from Lua and with simulated pointer input, and
 * checks where cells sit, which entries get filled and what is refused. The fixture defines Lua
 * helpers that build a list, record callback arguments as strings and read back the cells on show;
 * C++ then drags or clicks, and a further chunk inspects the result. Entries outside the view have
 * no cell, so most expectations follow from one sum: the position of an entry plus the scroll
 * offset against the size of the view. Lua state is shared by the chunks of a test through globals
 * such as list, content, scroll and filled.
 */
#include "support/interface_test.h"

namespace corvane {
namespace {

/// Lists on a scroll view at (100, 100) of the screen, with 100x100 cells, spacing 10 and no easing.
class ScrollListTest : public InterfaceTest {
protected:
    // The base set-up comes first, since the chunk needs the script host and helpers such as image
    // and node.
    void SetUp() override {
        InterfaceTest::SetUp();
        // A recorder made by named() writes one line per call, with objects given by name: "0 1"
        // is the cell named 0 and the entry number 1, as cell names count from 0 and callbacks
        // from 1. Counting with select("#") keeps nil arguments in the line. The recorder holds on
        // to its own table, so after "filled, onFill = named()" an existing list goes on writing
        // to the old table until Init hands it the new function. Movement is clamped and has no
        // inertia, so that a drag ends where the pointer does.
        Run(R"(
            Lists = Host.CircularScrollView
            -- What the functions were given, by object names.
            local function names(...)
                local words = {}
                for i = 1, select("#", ...) do
                    local value = select(i, ...)
                    words[i] = type(value) == "userdata" and value.name or tostring(value)
                end
                return table.concat(words, " ")
            end
            function named()
                local lines = {}
                return lines, function(...) lines[#lines + 1] = names(...) end
            end
            filled, onFill = named()
            function makeList(kind, vertical, rows, width, height)
                local root = image("list", nil, {100, 100, width, height})
                content = node("content", root, {0, 0, 0, 0})
                local place = content.transform
                place.pivot = V2(0, 1)
                place.anchorMin, place.anchorMax = V2(0, vertical and 1 or 0), V2(vertical and 1 or 0, 1)
                place.sizeDelta, place.anchoredPosition = V2(vertical and 0 or width, vertical and height or 0), V2(0, 0)
                template = image("cell", content, {0, 0, 100, 100})
                template.transform.anchorMin, template.transform.anchorMax = V2(0, 1), V2(0, 1)
                scroll = root:AddComponent(Host.ScrollView)
                scroll.content = place
                scroll.horizontal, scroll.vertical = not vertical, vertical
                scroll.movementType, scroll.inertia = Host.ScrollView.MovementType.Clamped, false
                list = root:AddComponent(Lists[kind])
                list.m_Direction = vertical and Lists.e_Direction.Vertical or Lists.e_Direction.Horizontal
                list.m_Row, list.m_Spacing = rows, 10
                return list
            end
            -- The cells in view, by name, and where they sit in the content.
            function cells()
                local shown = {}
                for i = 0, content.transform.childCount - 1 do
                    local cell = content.transform:GetChild(i)
                    if cell.sceneObject.activeSelf and cell.name ~= "Button" then
                        local at = cell.anchoredPosition
                        shown[cell.name] = {at.x, at.y}
                    end
                end
                return shown
            end
            function cell(name) return content.transform:Find(name).sceneObject end
            -- A tips list of three columns showing `count` entries, whose clicks go to `clicks`.
            function tipsList(count)
                makeList("ExpandTipsCircularScrollView", true, 3, 330, 700)
                tips = node("tips", content, {0, 0, 330, 60})
                list.m_ExpandTips, list.m_TipsSpacing = tips, 5
                clicks, onClick = named()
                list:Init(onFill, onClick)
                list:ShowList(count)
            end)");
    }

    /// Drags the pointer by `by` after passing the drag threshold, so that the content moves by exactly that.
    void DragBy(Vector2 from, Vector2 by) {
        // The first move, 11 pixels along the drag, starts it, and the two halves after that move
        // the content. For a drag of (0, 110) from (150, 200) the pointer goes to y 211, 266 and
        // 321. Halfway is a real stop at which the list updates its cells, which some expected
        // fills depend on. The drag must not be zero, as it has no direction then, and it must
        // begin over the list. Screen y grows upwards, so a positive y brings later lines into
        // view.
        const Vector2 start = from + Normalized(by) * 11.0f;
        Press(from);
        MoveTo(start);
        MoveTo(start + by * 0.5f);
        MoveTo(start + by);
        Release(start + by);
    }
};

TEST_F(ScrollListTest, AGridPlacesItsEntriesByLineAndColumn) {
    Run(R"(
        makeList("UICircularScrollView", true, 3, 330, 400)
        list:Init(onFill)
        list:ShowList(7)
        eq(list.contentSize.y, 400)
        list:ShowList(7)
        local shown = cells()
        eq(shown["4"], {110, -110})
        eq(shown["6"], {0, -220})
        eq(#filled, 14)
        eq(filled[8], "0 1")
        -- Content below the view's height grows to it; 13 entries take 5 lines.
        list:ShowList(13)
        eq(list.contentSize.y, 550))");
}

// A view of 250 shows the lines at 0, 110 and 220. Init with a new function fills nothing by
// itself, so the fresh record holds just what the drags cause. The number of children must stay
// the same, since cells that leave serve the entries that come in.
TEST_F(ScrollListTest, ADragReturnsTheTopLineToThePoolAndFillsTheNewOnes) {
    Run(R"(
        makeList("UICircularScrollView", true, 1, 100, 250)
        list:Init(onFill)
        list:ShowList(20)
        eq(filled, {"0 1", "1 2", "2 3"})
        objects = content.transform.childCount
        filled, onFill = named()
        list:Init(onFill))");
    DragBy({150, 200}, {0, 110});
    Run(R"(
        eq(content.transform.anchoredPosition.y, 110)
        eq(filled, {"3 4"})
        local shown = cells()
        eq({shown["0"], shown["3"]}, {nil, {0, -330}})
        eq(content.transform.childCount, objects))");
    // The halfway stop at offset 385 shows entries 3 to 5 and the end at 660 shows 6 to 8. That is
    // why 4 and 5 are filled although they are out of view when the drag is over.
    DragBy({150, 200}, {0, 550});
    Run(R"(
        eq(filled, {"3 4", "4 5", "5 6", "6 7", "7 8", "8 9"})
        eq(content.transform.childCount, objects))");
}

// An entry that stays in view must keep its very cell object, not just get an equal one, so the
// test compares the objects before and after.
TEST_F(ScrollListTest, ShowingAgainKeepsTheCellsOfEntriesThatStay) {
    Run(R"(
        makeList("UICircularScrollView", true, 1, 100, 500)
        list:Init(onFill)
        list:ShowList(10))");
    DragBy({150, 300}, {0, 110});
    // Halfway through the drag, at offset 55, entries 0 to 5 are all in view, which takes six
    // cells. Four entries need 440 of the 500 in view, so the content returns to 0, cells 1 to 3
    // stay, entry 0 gets a cell again and two remain in the pool.
    Run(R"(
        local before = {cell("1"), cell("2"), cell("3")}
        list:ShowList(4)
        eq(content.transform.anchoredPosition.y, 0)
        eq({cell("1"), cell("2"), cell("3")}, before)
        local shown = cells()
        eq({shown["0"] ~= nil, shown["4"], shown["5"]}, {true, nil, nil})
        eq(list.pooledCount, 2))");
    // Ten entries are 1100 high in a view of 500, so the middle is an offset of 300. Showing the
    // same count again must not scroll back to the top.
    Run(R"(
        list:ShowList(10)
        scroll.verticalNormalizedPosition = 0.5)");
    Frames();
    Run(R"(
        local y = content.transform.anchoredPosition.y
        list:ShowList(10)
        eq(content.transform.anchoredPosition.y, y))");
}

// Two entries take 220 of 250, so nothing lies beyond the view on either side. Twenty take 2200,
// which leaves 1950 to scroll: at the top the end arrow shows, in between both do, and at the
// bottom the first one does.
TEST_F(ScrollListTest, ArrowsShowWhatLiesBeyondTheView) {
    Run(R"(
        makeList("UICircularScrollView", true, 1, 100, 250)
        first, last = node("first", nil, {0, 0, 1, 1}), node("last", nil, {0, 0, 1, 1})
        list.m_PointingFirstArrow, list.m_PointingEndArrow = first, last
        list:Init(onFill)
        list:ShowList(2)
        eq({first.activeSelf, last.activeSelf}, {false, false})
        list:ShowList(20)
        eq({first.activeSelf, last.activeSelf}, {false, true}))");
    DragBy({150, 150}, {0, 400});
    Run("eq({first.activeSelf, last.activeSelf}, {true, true})");
    // Together the two drags ask for 2400, and the clamp stops the content at 1950.
    DragBy({150, 150}, {0, 2000});
    Run("eq({first.activeSelf, last.activeSelf}, {true, false})");
}

// Five pages of 100 in a view of 100 leave 400 to scroll, so page n rests at (n - 1) / 4. The page
// callback gets numbers from 1, and its first call comes from ShowList. The 120 frames after a
// change let the easing arrive before the position is read.
TEST_F(ScrollListTest, FlipPagesEaseToThePageThatADragReaches) {
    Run(R"(
        makeList("FlipPageCircularScrollView", false, 1, 100, 100)
        list.m_Spacing = 0
        pages, onPage = named()
        list:Init(onFill)
        list:SetPageCallback(onPage)
        list:ShowList(5)
        eq(list.m_ListPageValue, {0, 0.25, 0.5, 0.75, 1})
        list:SetToPageIndex(2))");
    Frames(120);
    Run("near(scroll.horizontalNormalizedPosition, 0.25)");
    // The 30 pixels are 0.075 of the range and lead to 0.325. Page 2 is nearer, yet the list goes
    // on to page 3, since m_IsMaxRange is not set here.
    DragBy({150, 150}, {-30, 0});  // beyond page 2's position, short of page 3's
    Frames(120);
    Run(R"(
        near(scroll.horizontalNormalizedPosition, 0.5)
        eq(pages, {"1", "2", "3"})
        list.m_IsMaxRange = true)");
    DragBy({150, 150}, {-115, 0});  // to 0.8: page 4 is the nearest
    Frames(120);
    // The drag ends at 0.5 + 115 / 400 = 0.7875, past page 4, and with m_IsMaxRange set the list
    // comes back to it. Showing the list again rebuilds the five page positions without adding to
    // them, stays on page 4 and reports that page once more.
    Run(R"(
        near(scroll.horizontalNormalizedPosition, 0.75)
        eq(pages, {"1", "2", "3", "4"})
        list:ShowList(5)
        eq(list.m_ListPageValue, {0, 0.25, 0.5, 0.75, 1})
        eq(cells()["3"], {300, 0})
        eq(pages, {"1", "2", "3", "4", "4"})
        list:SetToPageIndex(1))");
    Frames(120);
    // Back on page 4 from page 1 is a change of page, though page 4 was the last that a drag reached.
    DragBy({190, 150}, {-300, 0});
    Frames(120);
    // From page 1 the 300 pixels are exactly 0.75 of the range, page 4's own position.
    Run(R"(
        near(scroll.horizontalNormalizedPosition, 0.75)
        eq(pages, {"1", "2", "3", "4", "4", "1", "4"}))");
}

// Dots are named from icon0 while pages count from 1, so page 3 lights icon2. The dots change at
// once, with no frame run in between, though the content may still be easing. A later display
// reuses the dots by switching them on and off, and a single page shows none.
TEST_F(ScrollListTest, FlipPageDotsFollowThePage) {
    Run(R"(
        makeList("FlipPageCircularScrollView", false, 1, 100, 100)
        local atlas = Host.Texture2D(2, 1)
        selected, normal = Host.Sprite.Create(atlas, Host.Rect(0, 0, 1, 1)), Host.Sprite.Create(atlas, Host.Rect(1, 0, 1, 1))
        list.m_SelectIcon, list.m_NormalIcon, list.m_IsOpenNavIcon = selected, normal, true
        node("m_ObjNavigation", list.sceneObject, {0, 0, 100, 20})
        list:Init(onFill)
        list:ShowList(3)
        local dots = list.transform:Find("m_ObjNavigation")
        eq(dots.childCount, 3)
        local function sprites()
            local names = {}
            for i = 0, 2 do names[i + 1] = dots:Find("icon" .. i).sceneObject:GetComponent(Host.Image).sprite == selected end
            return names
        end
        eq(sprites(), {true, false, false})
        eq(dots:Find("icon2").localPosition.x, 5)
        list:SetToPageIndex(3)
        eq(sprites(), {false, false, true})
        list:ShowList(3)
        eq(dots.childCount, 3)

        -- A shorter list hides the dots it does not use, and a longer one shows them again.
        local function shown()
            local names = {}
            for i = 0, 2 do names[i + 1] = dots:Find("icon" .. i).sceneObject.activeSelf end
            return names
        end
        list:ShowList(2)
        eq(shown(), {true, true, false})
        list:ShowList(1)
        eq(shown(), {false, false, false})
        list:ShowList(3)
        eq(shown(), {true, true, true}))");
}

// Each header takes 60, its 50 and the spacing, and each line of an open group 110. With "3|2" the
// second header stands at 10 + 60 + 3 * 110 = 400 and the content is 2 * 60 + 5 * 110 = 670. An
// open group stretches its header's background over its lines, 50 + 330 = 380. The fill function
// gets header, cell, group and index; for the header itself, which comes after the group's cells,
// the cell is nil and the index -1.
TEST_F(ScrollListTest, ExpandableGroupsStackBelowTheLinesOfTheOpenGroupsBeforeThem) {
    Run(R"(
        makeList("ExpandCircularScrollView", true, 1, 200, 700)
        local header = image("Button", content, {0, 0, 100, 50})
        header.transform.pivot, header.transform.anchorMin, header.transform.anchorMax = V2(0, 1), V2(0, 1), V2(0, 1)
        node("background", header, {0, 0, 100, 50})
        list.m_IsExpand = true
        groups, onGroup = named()
        clicks, onClick = named()
        list:Init(onGroup, nil, onClick)
        list:ShowList("3|2")
        local shown = cells()
        eq({shown["0"], shown["0-2"], shown["1"], shown["1-0"]}, {{0, -10}, {0, -290}, {0, -400}, {0, -460}})
        eq(list.contentSize.y, 670)
        eq(groups[1], "0 0-0 1 1")
        eq(groups[4], "0 nil 1 -1")
        eq(cell("0"):GetComponent(Host.RectTransform):Find("background").sizeDelta, V2(100, 380)))");
    // The point is 30 below the top of the view, and the header covers 10 to 60.
    Click({150, 100 + 700 - 30});  // the first header
    // Without its three lines the first group gives back 330: the second header rises from -400 to
    // -70 and the content shrinks from 670 to 340. Unlike a plain grid, this list does not raise
    // its content to the height of the view. The first "1|1|1" opens the group that was closed
    // under "3|2", while the second, with the same counts, keeps what the clicks left.
    Run(R"(
        eq(clicks, {"1 false 0"})
        eq(list.contentSize.y, 340)
        local shown = cells()
        eq({shown["0-0"], shown["1"], shown["1-1"]}, {nil, {0, -70}, {0, -240}})
        eq(cell("0"):GetComponent(Host.RectTransform):Find("background").sizeDelta, V2(100, 50))

        -- With two cells a line, each open group before another takes its own lines.
        list.m_Row, list.m_IsExpand = 2, true
        list:ShowList("1|1|1")
        list:OnClickExpand(2)
        list:OnClickExpand(2)
        local shown = cells()
        eq({shown["1"], shown["2"], shown["2-0"]}, {{0, -180}, {0, -350}, {0, -410}})
        -- Kept states: the closed group adds nothing to the content.
        list:OnClickExpand(1)
        list:ShowList("1|1|1")
        eq({list:IsGroupOpen(1), list:IsGroupOpen(2)}, {false, true})
        eq(list.contentSize.y, 2 * 110 + 3 * 60))");
}

// The rect is measured here, not sizeDelta, because for a background with stretched anchors
// sizeDelta is a difference from the header's size. Its height must come to 30 lines of 110 and
// the header's 40, which is 3340.
TEST_F(ScrollListTest, CellsThatScrollIntoAnExpandableListAnswerClicksAndBackgroundsKeepTheirAnchors) {
    Run(R"(
        makeList("ExpandCircularScrollView", true, 1, 100, 250)
        local header = image("Button", content, {0, 0, 100, 40})
        header.transform.pivot, header.transform.anchorMin, header.transform.anchorMax = V2(0, 1), V2(0, 1), V2(0, 1)
        -- A background stretched over its header.
        local background = node("background", header, {0, 0, 0, 0})
        background.transform.anchorMax = V2(1, 1)
        list.m_IsExpand = true
        clicks, onClick = named()
        list:Init(onFill, onClick)
        list:ShowList("30")
        local stretched = cell("0"):GetComponent(Host.RectTransform):Find("background").rect
        eq({stretched.width, stretched.height}, {100, 110 * 30 + 40}))");
    // Cells 2 and 3 come into view; the pool has one cell, so cell 3 is a new one.
    DragBy({150, 200}, {0, 220});
    // Cell 3 of the group lies at 60 + 330 = 390 in the content and at 170 after the drag of 220.
    // The click is 200 below the top of the view and so lands on it. A new cell has to get its
    // click handler when it is made, or the record would stay empty.
    Click({150, 150});
    Run(R"(eq(clicks, {"0 0-3 1 4"}))");
}

// In this list line n starts at 10 + 110 * n. The panel opens 5 below the clicked line, and lines
// after it move down by the panel and its spacing on both sides.
TEST_F(ScrollListTest, ATipsPanelOpensBelowTheClickedLineAndFollowsTheNextClick) {
    Run(R"(
        tipsList(9))");
    const Vector2 cell4{100 + 50, 100 + 700 - 110 - 50};
    Click(cell4);
    Run(R"(
        eq({tips.activeSelf, tips.transform.anchoredPosition.y, list.m_IsExpand}, {true, -225, true})
        eq({cells()["3"], cells()["6"]}, {{0, -120}, {0, -290}})
        eq(list.contentSize.y, 700 + 60 + 5))");
    // A second click on the same cell closes the panel, and the click is still reported.
    Click(cell4);
    Run("eq({tips.activeSelf, clicks}, {false, {'3 4', '3 4'}})");
    Click(cell4);
    Click({100 + 50, 100 + 700 - 290 - 50});  // cell 7, moved down below the open panel
    Run(R"(
        eq({tips.activeSelf, tips.transform.anchoredPosition.y}, {true, -335})
        eq(clicks[4], "6 7"))");
}

// The four kinds share one path: show 30 entries, swap in a fresh record, drag by two lines or
// pages, and compare the last fill.
TEST_F(ScrollListTest, ADragScrollsEveryKindOfList) {
    struct Case {
        const char* kind;
        const char* setUp;
        Vector2 by;
        const char* after;  // The last fill after the drag.
    };
    // At an offset of 220 the view reaches 470 into the content. In a grid entry 4 at 440 is the
    // last one inside, and in a tips list the same entry at 450. The expandable list starts its
    // cells at 60, so index 3 at 390 is the last. The flip list runs sideways in a width of 100,
    // and entry 2 at 220 fills it.
    const Case cases[] = {
        {"UICircularScrollView", "list:Init(onFill); list:ShowList(30)", {0, 220}, "4 5"},
        {"ExpandTipsCircularScrollView",
         "list.m_ExpandTips = node('tips', content, {0, 0, 100, 50}); list:Init(onFill); list:ShowList(30)",
         {0, 220},
         "4 5"},
        {"ExpandCircularScrollView",
         R"(
            local header = image("Button", content, {0, 0, 100, 40})
            header.transform.pivot, header.transform.anchorMin, header.transform.anchorMax = V2(0, 1), V2(0, 1), V2(0, 1)
            list.m_IsExpand = true
            list:Init(onFill)
            list:ShowList("30"))",
         {0, 220},
         "0 0-3 1 4"},
        {"FlipPageCircularScrollView",
         "list.m_SlideSpeed = 0; list:Init(onFill); list:ShowList(30)",
         {-220, 0},
         "2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const bool flip = std::string_view(c.kind).starts_with("Flip");
        Run(std::string("makeList('") + c.kind + "', " + (flip ? "false" : "true") + ", 1, 100, 250)");
        // The record is replaced after the first display, so that the last line in it comes from
        // the drag.
        Run(std::string(c.setUp) + R"(
            filled, onFill = named()
            list:Init(onFill))");
        DragBy({150, 200}, c.by);
        Run(std::string("eq(filled[#filled], '") + c.after + "')");
        // The lists of all cases lie at the same place on the screen, so the old one must be gone
        // before the next one is pressed.
        Run("Host.EngineObject.DestroyImmediate(list.sceneObject)");
    }
}

// The refusals run against one list and the correct calls that follow use the same list, so a
// failed call must not leave it unusable. Entries and pages count from 1 for the caller: of three
// entries number 4 is refused and number 3 fills the cell named 2.
TEST_F(ScrollListTest, MisuseIsAnErrorToTheCaller) {
    Run(R"(
        makeList("FlipPageCircularScrollView", true, 1, 100, 300)
        fails("shown before Init", function() list:ShowList(3) end)
        list:Init(onFill)
        list.m_Row = 0
        fails("m_Row must be 1 or more", function() list:ShowList(3) end)
        list.m_Row = 1
        fails("cannot have -1 entries", function() list:ShowList(-1) end)
        list.m_OnePageCount = -2147483648
        fails("m_OnePageCount must be 0 or more", function() list:ShowList(3) end)
        list.m_OnePageCount = 1
        list:ShowList(3)
        fails("no entry 4", function() list:UpdateCell(4) end)
        fails("no page 4", function() list:SetToPageIndex(4) end)
        list:UpdateCell(3)
        eq(filled[#filled], "2 3"))");
    // The malformed "2|x" displays nothing, not even its valid first part, so there is no group 1
    // to click afterwards.
    Run(R"(
        makeList("ExpandCircularScrollView", true, 1, 100, 300)
        image("Button", content, {0, 0, 100, 50})
        list:Init(onFill)
        fails("which is no count", function() list:ShowList("2|x") end)
        fails("no group 1", function() list:OnClickExpand(1) end))");
}

// A click reaches the list with the cell itself, and scripts may hand it any object: a name that is no entry
// of the list is refused before anything changes, the largest int among them.
TEST_F(ScrollListTest, AClickedObjectThatNamesNoEntryIsRefused) {
    // The list goes by the object's name alone, so a loose object called "9" counts as the tenth
    // entry. A name has to be a whole number from 0 to 9: "3x" is refused despite its leading
    // digit, and 99999999999 is more than an int holds. No refused click opens the panel or calls
    // the click function.
    Run(R"(
        tipsList(10)
        for _, name in ipairs({"10", "99", "-1", "x", "", "3x", "2147483647", "99999999999"}) do
            fails('OnClickCell: "' .. name .. '" names no entry of the list, which has 10',
                  function() list:OnClickCell(Host.SceneObject(name)) end)
        end
        eq({tips.activeSelf, clicks}, {false, {}})
        list:OnClickCell(Host.SceneObject("9"))
        eq({tips.activeSelf, clicks}, {true, {"9 10"}})
        Host.EngineObject.DestroyImmediate(list.sceneObject))");
    // Cells here are named group-index, split at the first dash, and the message quotes the part
    // that failed with the count it was held against. "5-0" fails on group 5 of 2, "0-3" on index
    // 3 of the 3 in group 0, and "0-0-0" leaves "0-0" as its index. OnClickExpand takes a header
    // object by its name from 0, so "2" is out of range, while a plain number counts from 1.
    Run(R"(
        makeList("ExpandCircularScrollView", true, 1, 200, 700)
        image("Button", content, {0, 0, 100, 50})
        clicks, onClick = named()
        list:Init(onFill, onClick)
        list:ShowList("3|2")
        local bad = {{"5-0", "5", 2}, {"0-3", "3", 3}, {"1-2", "2", 2}, {"x", "x", 2}, {"-", "", 2},
                     {"0-", "", 3}, {"0-0-0", "0-0", 3}, {"99999999999-1", "99999999999", 2},
                     {"0-2147483647", "2147483647", 3}, {"2147483647-0", "2147483647", 2}}
        for _, case in ipairs(bad) do
            fails('OnClickCell: "' .. case[2] .. '" names no entry of the list, which has ' .. case[3],
                  function() list:OnClickCell(Host.SceneObject(case[1])) end)
        end
        for _, name in ipairs({"abc", "2", "-1", "2147483647"}) do
            fails('OnClickExpand: "' .. name .. '" names no entry of the list, which has 2',
                  function() list:OnClickExpand(Host.SceneObject(name)) end)
        end
        eq(clicks, {})
        list:OnClickCell(Host.SceneObject("1-1"))
        eq(#clicks, 1))");
}

// A game's long lists work; a count beyond what a list holds is refused before anything is allocated, and
// the list shown before stays as it was.
TEST_F(ScrollListTest, ACountBeyondTheBoundIsRefusedAndTheListStays) {
    // A hundred thousand entries still cost three fills, the lines in view. After the refused
    // count the old m_MaxCount, cells and fill record are compared, so the check has to come
    // before the list touches any of them.
    Run(R"(
        makeList("UICircularScrollView", true, 1, 100, 250)
        list:Init(onFill)
        list:ShowList(100000)
        eq(list.m_MaxCount, 100000)
        eq(filled, {"0 1", "1 2", "2 3"})
        local before = cells()
        fails("ShowList: a list holds at most 1048576 entries, not 2147483647",
              function() list:ShowList(2^31 - 1) end)
        eq(list.m_MaxCount, 100000)
        eq(cells(), before)
        eq(#filled, 3))");
    // The bound applies to the groups together: two counts of 2000000000 add up to more than a
    // 32-bit int holds, so the sum must not wrap round to something small. "1048576|0" is refused
    // as well, though its counts add up to just the number in the message.
    Run(R"(
        makeList("ExpandCircularScrollView", true, 1, 100, 300)
        image("Button", content, {0, 0, 100, 50})
        list:Init(onFill)
        fails("at most 1048576 entries", function() list:ShowList("2000000000|2000000000") end)
        fails("at most 1048576 entries", function() list:ShowList("1048576|0") end)
        list:ShowList("3|2"))");
}

// Scripts may change m_Row after a display. What lays out lines then refuses it before it changes anything,
// whether a script calls it or a tap reaches it; the error of a tap is logged and the game goes on.
TEST_F(ScrollListTest, ARowCountChangedAfterADisplayIsRefusedByEveryLayout) {
    // With one cell a line, "3|2" gives a content height of 670, the number that shows below
    // whether a refused click changed the layout.
    Run(R"(
        makeList("ExpandCircularScrollView", true, 1, 200, 700)
        local header = image("Button", content, {0, 0, 100, 50})
        header.transform.pivot, header.transform.anchorMin, header.transform.anchorMax = V2(0, 1), V2(0, 1), V2(0, 1)
        list.m_IsExpand = true
        list:Init(onFill)
        list:ShowList("3|2"))");
    for (const char* rows : {"0", "-1"}) {
        SCOPED_TRACE(rows);
        // The group is named once by its number and once by its header object, and both ways must
        // refuse before the group's state flips. If the state changed first, the group would count
        // as closed while its cells still stood there.
        Run(std::string("list.m_Row = ") + rows + R"(
            fails("m_Row must be 1 or more, not )" +
            rows + R"(", function() list:OnClickExpand(1) end)
            fails("m_Row must be 1 or more", function() list:OnClickExpand(cell("0")) end)
            eq({list:IsGroupOpen(1), list.contentSize.y}, {true, 670}))");
        Click({150, 100 + 700 - 30});  // the first header
        // Exactly one message is expected in each round, which works because taking the log also
        // empties it.
        EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("m_Row must be 1 or more")));
        Run("eq({list:IsGroupOpen(1), list.contentSize.y}, {true, 670})");
    }
    // With a valid m_Row the first click closes the group, which proves that it was still open
    // after the refusals.
    Run(R"(
        list.m_Row = 1
        list:OnClickExpand(1)
        eq(list:IsGroupOpen(1), false)
        Host.EngineObject.DestroyImmediate(list.sceneObject))");

    // The same rule for the tips list, where a click would also open the panel and call the click
    // function. Neither may happen, so the record of clicks has to stay empty.
    Run(R"(
        tipsList(9)
        list.m_Row = 0
        fails("m_Row must be 1 or more, not 0", function() list:OnClickCell(cell("3")) end))");
    Click({100 + 50, 100 + 700 - 110 - 50});  // cell 4
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("m_Row must be 1 or more")));
    // After m_Row is back at 3 the same cell opens the panel and reports one click, the first in
    // the record.
    Run(R"(
        eq({tips.activeSelf, list.m_IsExpand, clicks}, {false, false, {}})
        list.m_Row = 3
        list:OnClickCell(cell("3"))
        eq({tips.activeSelf, clicks}, {true, {"3 4"}}))");
}

// The entries whose cells are on show, from 0, with each cell's place checked against `at(index)`; every
// other cell must be in the pool.
constexpr std::string_view kShownCells = R"(
    function shown(at)
        local active, inactive = {}, 0
        for i = 0, content.transform.childCount - 1 do
            local cell = content.transform:GetChild(i)
            if cell.sceneObject.activeSelf then
                local index = tonumber(cell.name)
                active[#active + 1] = index
                local x, y = at(index)
                eq({index, cell.anchoredPosition.x, cell.anchoredPosition.y}, {index, x, y})
            else
                inactive = inactive + 1
            end
        end
        table.sort(active)
        eq(list.pooledCount, inactive)
        return active
    end
    function down(index) return 0, -110 * index end)";

// The function gets numbers from 1, so the failing entry 3 is the cell named 2. That cell stays on
// show although its fill failed, and entries after it have none. shown() also checks that each
// active cell stands at its entry's place and that the pool holds exactly the inactive ones, so a
// cell that was neither placed nor pooled would be found.
TEST_F(ScrollListTest, AFillFunctionThatFailsLeavesEveryCellWithItsEntry) {
    Run(std::string(kShownCells) + R"(
        makeList("UICircularScrollView", true, 1, 100, 500)
        local failing = function(cell, index) if index == 3 then error("no data for 3") end end
        list:Init(failing)
        fails("no data for 3", function() list:ShowList(10) end)
        eq(shown(down), {0, 1, 2})
        list:Init(onFill)
        list:ShowList(10)
        eq(shown(down), {0, 1, 2, 3, 4})
        -- Shown again, the kept cells after the failing entry go back to the pool.
        list:Init(failing)
        fails("no data for 3", function() list:ShowList(10) end)
        eq(shown(down), {0, 1, 2})
        list:Init(onFill))");
    // The drag by two lines starts from the state that the failure left. Entries 2 to 6 must be on
    // show at offset 220, as if nothing had gone wrong before.
    DragBy({150, 300}, {0, 220});
    Run(R"(
        eq(shown(down), {2, 3, 4, 5, 6})
        list:ShowList(10)
        eq(shown(down), {2, 3, 4, 5, 6}))");
}

// Closing a group moves the ones after it up before any fill runs, so a failing one leaves no header or cell
// behind at its old place.
TEST_F(ScrollListTest, AGroupFillThatFailsLeavesTheLaterGroupsInTheirNewPlaces) {
    // Closing the first group takes away three lines of 110, so what follows rises by 330: the
    // second header from -400 to -70 and its last cell from -570 to -240. The error reaches the
    // caller of OnClickExpand, but the group is closed and its cells are gone all the same.
    Run(R"(
        makeList("ExpandCircularScrollView", true, 1, 200, 700)
        local header = image("Button", content, {0, 0, 100, 50})
        header.transform.pivot, header.transform.anchorMin, header.transform.anchorMax = V2(0, 1), V2(0, 1), V2(0, 1)
        list.m_IsExpand = true
        local failing = false
        list:Init(function(header, cell, group, index)
            if failing and group == 1 then error("no data for group 1") end
        end)
        list:ShowList("3|2")
        eq({cells()["1"], cells()["1-1"]}, {{0, -400}, {0, -570}})
        failing = true
        fails("no data for group 1", function() list:OnClickExpand(1) end)
        local shown = cells()
        eq({shown["0"], shown["0-0"], shown["1"], shown["1-0"], shown["1-1"]}, {{0, -10}, nil, {0, -70}, {0, -130}, {0, -240}}))");
}

// Whatever the spacing, the cells on show are those of the entries that the per-entry test finds in view,
// also when positions run backwards, stand still, or keep those of an earlier spacing.
TEST_F(ScrollListTest, TheCellsInViewAreThoseThatEachEntrysTestFinds) {
    // The expected entries come from a plain loop over positions: one is out when it lies more
    // than a cell before the view's start or more than the view's 500 past it, and touching an
    // edge counts as in. Each display adds five entries at the current spacing, and earlier ones
    // keep their places. A spacing of -100 puts five entries on one spot, all in view; -150 places
    // them at 0, -50, -100 and on, so the first three are in. Huge finite spacings pass, while NaN
    // and infinity are refused before a cell is placed.
    Run(std::string(kShownCells) + R"(
        local function check(vertical, spacings)
            makeList("UICircularScrollView", vertical, 1, vertical and 100 or 500, vertical and 500 or 100)
            list:Init(onFill)
            local positions, count = {}, 0
            for _, spacing in ipairs(spacings) do
                list.m_Spacing = spacing
                list:ShowList(count + 5)
                for i = count, count + 4 do positions[i] = (100 + spacing) * i end
                count = count + 5
            end
            local expected = {}
            for i = 0, count - 1 do
                local along = positions[i]
                local out = vertical and (-along > 100 or -along < -500) or (along < -100 or along > 500)
                if not out then expected[#expected + 1] = i end
            end
            local at = function(index)
                if vertical then return 0, -positions[index] end
                return positions[index], 0
            end
            eq({vertical, spacings, shown(at)}, {vertical, spacings, expected})
            Host.EngineObject.DestroyImmediate(list.sceneObject)
        end
        for _, vertical in ipairs({true, false}) do
            for _, spacing in ipairs({10, 0, -50, -100, -150, -210, -1000, 1e30, -1e30}) do check(vertical, {spacing}) end
            check(vertical, {10, -300})
            check(vertical, {-300, 10})
        end

        makeList("UICircularScrollView", true, 1, 100, 500)
        list:Init(onFill)
        for _, spacing in ipairs({0/0, math.huge, -math.huge}) do
            list.m_Spacing = spacing
            fails("m_Spacing must be a finite number", function() list:ShowList(3) end)
        end
        eq(shown(down), {})

        makeList("ExpandCircularScrollView", true, 1, 200, 700)
        image("Button", content, {0, 0, 100, 50})
        list:Init(onFill)
        list:ShowList("2")
        list.m_Spacing = 0/0
        fails("m_Spacing must be a finite number", function() list:ShowList("2") end)
        fails("m_Spacing must be a finite number", function() list:OnClickExpand(1) end)
        eq(list:IsGroupOpen(1), false))");
}

// A fill function runs in the middle of a display and may change the list under it. When the inner
// ShowList(2) returns, the outer display of five must give way and not fill or show entries that
// no longer exist. The flag again stops the function from calling itself without end. In the
// second part five cells exist when the inner call leaves two entries, so three must be in the
// pool.
TEST_F(ScrollListTest, AFillFunctionMayShowTheListAgainOrDestroyIt) {
    Run(R"(
        makeList("UICircularScrollView", true, 1, 100, 500)
        local again = true
        list:Init(function(cell, index)
            if index == 2 and again then again = false; list:ShowList(2) end
        end)
        list:ShowList(5)
        eq(list.m_MaxCount, 2)
        list:Init(function(cell, index) if index == 1 then Host.EngineObject.DestroyImmediate(list.sceneObject) end end)
        list:ShowList(4))");
    // The list was destroyed inside its own fill, and these frames run with its object gone.
    Frames(2);

    // Shown again with every cell kept: the cells of the entries that the inner display dropped are pooled,
    // not left on show.
    Run(R"(
        makeList("UICircularScrollView", true, 1, 100, 500)
        list:Init(onFill)
        list:ShowList(5)
        local again = true
        list:Init(function(cell, index)
            if index == 2 and again then again = false; list:ShowList(2) end
        end)
        list:ShowList(5)
        local names = {}
        for name in pairs(cells()) do names[#names + 1] = name end
        table.sort(names)
        eq(names, {"0", "1"})
        eq(list.pooledCount, 3))");
}

}  // namespace
}  // namespace corvane
