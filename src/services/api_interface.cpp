/*
 * Registers interface components with the Api: two touch-pass types, GraphImage, HyperlinkText
 * with its info type and click event, and SortingLayerGroup. DeclareInterfaceHelpers is the entry,
 * and it runs the DeclareTouchPass template once per touch-pass type because both offer the same
 * members. A chained call such as Field takes the C++ member as a template argument, so a renamed
 * member fails to compile, while the string beside it is the registered name and can differ.
 */
#include "engine/graphics/camera.h"
#include "engine/ui/declare_event.h"
#include "engine/ui/image.h"
#include "services/api_topics.h"
#include "services/graph_image.h"
#include "services/hyperlink_text.h"
#include "services/sorting_layer_group.h"
#include "services/ui_touch_pass.h"

namespace corvane {
namespace {

// T must have a nested DragType with None, Horizontal, Vertical and Both, and the fields
// PassDragType and CurrentDragType.
template <class T>
void DeclareTouchPass(Api& api, const std::string& name) {
    using Drag = typename T::DragType;
    // The enum's name is built from the component's, so UITouchPass gives "UITouchPass.DragType"
    // and the two enums stay apart.
    api.Enum<Drag>((name + ".DragType").c_str(), {{"None", Drag::None},
                                                  {"Horizontal", Drag::Horizontal},
                                                  {"Vertical", Drag::Vertical},
                                                  {"Both", Drag::Both}});
    // The type that Class returns depends on T, so Field needs the template keyword before it to
    // parse.
    api.Class<T, SceneComponent>(name.c_str())
        .template Field<&T::PassDragType>("PassDragType")
        .template Field<&T::CurrentDragType>("CurrentDragType");
}

}  // namespace

void DeclareInterfaceHelpers(Api& api) {
    DeclareTouchPass<UITouchPass>(api, "UITouchPass");
    DeclareTouchPass<UITouchPassFilter>(api, "UITouchPassFilter");

    api.Class<GraphImage, SceneComponent>("GraphImage")
        .Field<&GraphImage::alpahThreshold>("alpahThreshold")
        .Method<&GraphImage::IsRaycastLocationValid>("IsRaycastLocationValid")
        .Field<&GraphImage::m_image>("m_image", kHidden)
        .Field<&GraphImage::m_texture>("m_texture", kHidden, kNotCloned);

    using Info = HyperlinkText::HyperlinkInfo;
    api.Class<Info>("HyperlinkText.HyperlinkInfo")
        .Field<&Info::startIndex>("startIndex")
        .Field<&Info::endIndex>("endIndex")
        .Field<&Info::name>("name")
        .Field<&Info::boxes>("boxes");
    DeclareUiEvent<HyperlinkText::HrefClickEvent>(api, "HyperlinkText.HrefClickEvent");
    // outputText is bound with a getter alone, unlike onHrefClick, which also names a setter;
    // m_HrefInfos is read through a lambda that calls hrefInfos().
    api.Class<HyperlinkText, Text>("HyperlinkText")
        .Property<&HyperlinkText::onHrefClick, &HyperlinkText::SetOnHrefClick>("onHrefClick")
        .Property<&HyperlinkText::outputText>("m_OutputText")
        .Property("m_HrefInfos", [](HyperlinkText& text) { return text.hrefInfos(); })
        .Method<&HyperlinkText::GetOutputText>("GetOutputText")
        .Method<&HyperlinkText::SetVerticesDirty>("SetVerticesDirty")
        .Method<&HyperlinkText::OnPointerClick>("OnPointerClick");

    api.Class<SortingLayerGroup, SceneComponent>("SortingLayerGroup")
        .Method<&SortingLayerGroup::RefreshSortingLayer>("RefreshSortingLayer")
        .Method<&SortingLayerGroup::SetSortingLayerID>("SetSortingLayerID")
        .Method<&SortingLayerGroup::SetSortingLayerName>("SetSortingLayerName");
}

}  // namespace corvane
