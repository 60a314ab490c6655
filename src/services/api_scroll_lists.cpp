/*
 * Registers the recycling lists with the Api: the direction enum, the base list
 * UICircularScrollView, three lists built on it, and a small utility class. The base comes first
 * and the others name it as their second template argument, so they declare just what they add or
 * overload. Callers are expected to go through Init and then ShowList, since ShowList throws on a
 * list that has not been set up.
 */
#include "engine/graphics/sprite.h"
#include "engine/ui/event_data.h"
#include "script/api.h"
#include "services/api_topics.h"
#include "services/expand_circular_scroll_view.h"
#include "services/expand_tips_circular_scroll_view.h"
#include "services/flip_page_circular_scroll_view.h"

namespace corvane {

void DeclareScrollLists(Api& api) {
    using List = UICircularScrollView;
    using Fill = List::Fill;
    // The enum is registered under the CircularScrollView prefix, though in C++ it is not nested
    // in a class of that name.
    api.Enum<e_Direction>("CircularScrollView.e_Direction",
                          {{"Horizontal", e_Direction::Horizontal}, {"Vertical", e_Direction::Vertical}});
    // Init, ShowList and OnClickExpand are overloaded, so Pick names the parameter types of the
    // one meant. maxCount, pooledCount and contentSize are bound with getters alone because the
    // list works them out itself, whereas fields such as m_Row and m_Spacing can change at any
    // time and are therefore checked again on each ShowList.
    api.Class<List, SceneComponent>("CircularScrollView.UICircularScrollView")
        .Field<&List::m_PointingFirstArrow>("m_PointingFirstArrow")
        .Field<&List::m_PointingEndArrow>("m_PointingEndArrow")
        .Field<&List::m_Direction>("m_Direction")
        .Field<&List::m_Row>("m_Row")
        .Field<&List::m_Spacing>("m_Spacing")
        .Field<&List::m_CellGameObject>("m_CellGameObject")
        .Property<&List::maxCount>("m_MaxCount")
        .Property<&List::pooledCount>("pooledCount")
        .Property<&List::contentSize>("contentSize")
        .Method<Pick<Fill>(&List::Init)>("Init")
        .Method<Pick<Fill, Fill>(&List::Init)>("Init")
        .Method<Pick<Fill, Fill, List::ButtonClick>(&List::Init)>("Init")
        .Method<&List::UpdateList>("UpdateList")
        .Method<&List::UpdateCell>("UpdateCell")
        .Method<Pick<int>(&List::ShowList)>("ShowList")
        .Method<Pick<const std::string&>(&List::ShowList)>("ShowList")
        .Method<&List::UpdateSize>("UpdateSize")
        .Method<&List::DisposeAll>("DisposeAll")
        .Method<&List::OnClickCell>("OnClickCell")
        .Method<Pick<int>(&List::OnClickExpand)>("OnClickExpand")
        .Method<&List::SetToPageIndex>("SetToPageIndex")
        .Method<&List::OnBeginDrag>("OnBeginDrag")
        .Method<&List::OnDrag>("OnDrag")
        .Method<&List::OnEndDrag>("OnEndDrag");

    using Expand = ExpandCircularScrollView;
    using GroupFill = Expand::GroupFill;
    // Init is declared again because its fill callbacks have the type GroupFill here instead of
    // Fill. OnClickExpand gains a form that takes the scene object and lists the int form again
    // beside it.
    api.Class<Expand, List>("CircularScrollView.ExpandCircularScrollView")
        .Field<&Expand::m_ExpandButton>("m_ExpandButton")
        .Field<&Expand::m_BackgroundMargin>("m_BackgroundMargin")
        .Field<&Expand::m_IsExpand>("m_IsExpand")
        .Method<Pick<GroupFill>(&Expand::Init)>("Init")
        .Method<Pick<GroupFill, GroupFill>(&Expand::Init)>("Init")
        .Method<Pick<GroupFill, GroupFill, List::ButtonClick>(&Expand::Init)>("Init")
        .Method<Pick<SceneObject*>(&Expand::OnClickExpand)>("OnClickExpand")
        .Method<Pick<int>(&Expand::OnClickExpand)>("OnClickExpand")
        .Method<&Expand::IsGroupOpen>("IsGroupOpen")
        .Property<&Expand::groupCount>("groupCount");

    using Tips = ExpandTipsCircularScrollView;
    // m_IsExpand is a property with a getter here, while the expanding list above exposes a plain
    // field of the same name.
    api.Class<Tips, List>("CircularScrollView.ExpandTipsCircularScrollView")
        .Field<&Tips::m_ExpandTips>("m_ExpandTips")
        .Field<&Tips::m_Arrow>("m_Arrow")
        .Field<&Tips::m_TipsSpacing>("m_TipsSpacing")
        .Property<&Tips::isExpand>("m_IsExpand");

    using Flip = FlipPageCircularScrollView;
    // m_ListPageValue is read through a lambda that calls pageValues(), and m_NowIndex and
    // m_TargetPos have getters alone, so paging state is for reading; the icon and speed settings
    // are fields.
    api.Class<Flip, List>("CircularScrollView.FlipPageCircularScrollView")
        .Field<&Flip::m_OnePageCount>("m_OnePageCount")
        .Field<&Flip::m_SlideSpeed>("m_SlideSpeed")
        .Field<&Flip::m_IsMaxRange>("m_IsMaxRange")
        .Field<&Flip::m_IsOpenNavIcon>("m_IsOpenNavIcon")
        .Field<&Flip::m_IconSize>("m_IconSize")
        .Field<&Flip::m_IconSpacing>("m_IconSpacing")
        .Field<&Flip::m_SelectIcon>("m_SelectIcon")
        .Field<&Flip::m_NormalIcon>("m_NormalIcon")
        .Field<&Flip::m_ObjNavigation>("m_ObjNavigation")
        .Property("m_ListPageValue", [](Flip& list) { return list.pageValues(); })
        .Property<&Flip::nowIndex>("m_NowIndex")
        .Property<&Flip::targetPos>("m_TargetPos")
        .Method<&Flip::SetPageCallback>("SetPageCallback");

    // Bound to the helper that ignores a null or destroyed object, so callers need not test for
    // one first.
    api.StaticClass("CircularScrollView.UIUtils").Static<UIUtils::SetActive>("SetActive");
}

}  // namespace corvane
