/*
 * Binds the interface classes, their enums and their events to an Api object under public names,
 * and registers a loader for font files. DeclareUiApi is the entry point and passes the same Api
 * to four helpers, which chain calls that each pair a name with a C++ member. Where a class and
 * its base are both declared here, the base comes first, as with Graphic before Image, RawImage
 * and Text. Plain data is bound as a field, while a value that needs code to run on reading or
 * writing is bound as a property. Lambdas adapt members whose C++ form does not suit the binding.
 */
#include "engine/api.h"

#include "engine/assets/assets.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/declare_event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace corvane {
namespace {

// The event data classes come first, then the event system and raycasters, then the trigger types
// that connect an event kind to a callback. Dotted names such as "PointerEventData.InputButton"
// stand for nested types, even where the C++ type is not nested, as with EventTriggerEntry.
void DeclareEvents(Api& api) {
    // Each name is paired with its enumerator rather than with a number, so renumbering the C++
    // enum needs no change here. A new enumerator does need its own entry, since the list is
    // written out by hand.
    api.Enum<PointerEventData::InputButton>("PointerEventData.InputButton",
                                            {{"Left", PointerEventData::InputButton::Left},
                                             {"Right", PointerEventData::InputButton::Right},
                                             {"Middle", PointerEventData::InputButton::Middle}});
    api.Enum<MoveDirection>("MoveDirection", {{"Left", MoveDirection::Left},
                                              {"Up", MoveDirection::Up},
                                              {"Right", MoveDirection::Right},
                                              {"Down", MoveDirection::Down},
                                              {"None", MoveDirection::None}});
    // Use, used and selectedObject are declared once here and reach PointerEventData and
    // AxisEventData through the base class that both name. selectedObject is given a getter alone,
    // so no assignment is declared for it.
    api.Class<BaseEventData>("BaseEventData")
        .Method<&BaseEventData::Use>("Use")
        .Field<&BaseEventData::used>("used")
        .Property<&BaseEventData::selectedObject>("selectedObject")
        .Property("currentInputModule", [](BaseEventData& data) -> EventSystem* {
            // The reference can still hold a pointer that Alive refuses, so the check turns that
            // case into null instead of passing on a dead object. What comes back is the event
            // system itself, as there is no separate module object behind this property.
            return Alive(data.eventSystem.get()) ? data.eventSystem.get() : nullptr;
        });
    // Built through a factory rather than a constructor, because the event system needs a fallback
    // before the object is made. The fields are the raw pointer state, whereas hitObject and the
    // two cameras are worked out by getters and have no setter here.
    api.Class<PointerEventData, BaseEventData>("PointerEventData")
        .Factory([](EventSystem* system) {
            // A null system is replaced by the current one, looked up when the call is made and
            // not when the class is declared. Data built before the current system changes is
            // therefore not moved to the new one by this code.
            return New<PointerEventData>(system ? system : EventSystem::current());
        })
        .Field<&PointerEventData::pointerEnter>("pointerEnter")
        .Field<&PointerEventData::pointerPress>("pointerPress")
        .Field<&PointerEventData::rawPointerPress>("rawPointerPress")
        .Field<&PointerEventData::pointerDrag>("pointerDrag")
        .Field<&PointerEventData::eligibleForClick>("eligibleForClick")
        .Field<&PointerEventData::pointerId>("pointerId")
        .Field<&PointerEventData::position>("position")
        .Field<&PointerEventData::delta>("delta")
        .Field<&PointerEventData::pressPosition>("pressPosition")
        .Field<&PointerEventData::clickTime>("clickTime")
        .Field<&PointerEventData::clickCount>("clickCount")
        .Field<&PointerEventData::scrollDelta>("scrollDelta")
        .Field<&PointerEventData::useDragThreshold>("useDragThreshold")
        .Field<&PointerEventData::dragging>("dragging")
        .Field<&PointerEventData::button>("button")
        .Property<&PointerEventData::hitObject>("hitObject")
        .Property<&PointerEventData::enterEventCamera>("enterEventCamera")
        .Property<&PointerEventData::pressEventCamera>("pressEventCamera")
        .Method<&PointerEventData::IsPointerMoving>("IsPointerMoving")
        .Method<&PointerEventData::IsScrolling>("IsScrolling");
    api.Class<AxisEventData, BaseEventData>("AxisEventData")
        .Field<&AxisEventData::moveVector>("moveVector")
        .Field<&AxisEventData::moveDir>("moveDir");

    // currentSelectedGameObject has only a getter, so changing the selection goes through
    // SetSelectedGameObject. IsPointerOverGameObject may be called without an argument, in which
    // case it receives -1. The three fields at the end are settings bound directly, with no code
    // run when they change.
    api.Class<EventSystem, SceneComponent>("EventSystem")
        .StaticProperty<EventSystem::current>("current")
        .Property<&EventSystem::currentSelectedGameObject>("currentSelectedGameObject")
        .Property<&EventSystem::alreadySelecting>("alreadySelecting")
        .Method<&EventSystem::SetSelectedGameObject>("SetSelectedGameObject")
        .Method<&EventSystem::IsPointerOverGameObject>("IsPointerOverGameObject", Default(-1))
        .Field<&EventSystem::firstSelectedGameObject>("firstSelectedGameObject")
        .Field<&EventSystem::sendNavigationEvents>("sendNavigationEvents")
        .Field<&EventSystem::pixelDragThreshold>("pixelDragThreshold");
    // eventCamera is bound on the base alone; GraphicRaycaster gets it by naming BaseRaycaster as
    // its base and adds just its own setting. Neither is given a constructor or factory here.
    api.Class<BaseRaycaster, SceneComponent>("BaseRaycaster")
        .Property<&BaseRaycaster::eventCamera>("eventCamera");
    api.Class<GraphicRaycaster, BaseRaycaster>("GraphicRaycaster")
        .Field<&GraphicRaycaster::ignoreReversedGraphics>("ignoreReversedGraphics");

    api.Enum<EventTriggerType>("EventTriggerType",
                               {{"PointerEnter", EventTriggerType::PointerEnter},
                                {"PointerExit", EventTriggerType::PointerExit},
                                {"PointerDown", EventTriggerType::PointerDown},
                                {"PointerUp", EventTriggerType::PointerUp},
                                {"PointerClick", EventTriggerType::PointerClick},
                                {"Drag", EventTriggerType::Drag},
                                {"Drop", EventTriggerType::Drop},
                                {"Scroll", EventTriggerType::Scroll},
                                {"UpdateSelected", EventTriggerType::UpdateSelected},
                                {"Select", EventTriggerType::Select},
                                {"Deselect", EventTriggerType::Deselect},
                                {"Move", EventTriggerType::Move},
                                {"InitializePotentialDrag", EventTriggerType::InitializePotentialDrag},
                                {"BeginDrag", EventTriggerType::BeginDrag},
                                {"EndDrag", EventTriggerType::EndDrag},
                                {"Submit", EventTriggerType::Submit},
                                {"Cancel", EventTriggerType::Cancel}});
    // The event type is declared ahead of the entry and the trigger that follow. An entry has a
    // constructor without arguments, so one can be made empty and then given its eventID and
    // callback. EventTrigger is a scene component and gets no constructor here, only its list of
    // triggers and AddListener.
    DeclareUiEvent<TriggerEvent>(api, "EventTrigger.TriggerEvent");
    api.Class<EventTriggerEntry>("EventTrigger.Entry")
        .Constructor<>()
        .Field<&EventTriggerEntry::eventID>("eventID")
        .Field<&EventTriggerEntry::callback>("callback");
    api.Class<EventTrigger, SceneComponent>("EventTrigger")
        .Field<&EventTrigger::triggers>("triggers")
        .Method<&EventTrigger::AddListener>("AddListener");
}

// Covers the canvas, its scaler and the conversions between screen points and rectangles. The
// canvas mixes properties, whose accessors may look at other canvases, with fields that hold just
// its own settings.
void DeclareCanvases(Api& api) {
    api.Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                        {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                        {"WorldSpace", RenderMode::WorldSpace}});
    // On a nested canvas renderMode and scaleFactor read the root's value, while their setters
    // write the nested canvas's own. Setting scaleFactor to 2 under a root whose factor is 1
    // therefore still reads back as 1. sortingLayerName has no kCloned mark and needs none,
    // because it is only another view of the number in sortingLayerID, which has one.
    api.Class<Canvas, SceneComponent>("Canvas")
        .Property<&Canvas::renderMode, &Canvas::SetRenderMode>("renderMode", kCloned)
        .Property<&Canvas::sortingLayerID, &Canvas::SetSortingLayerID>("sortingLayerID", kCloned)
        .Property<&Canvas::sortingLayerName, &Canvas::SetSortingLayerName>("sortingLayerName")
        .Property<&Canvas::sortingOrder, &Canvas::SetSortingOrder>("sortingOrder", kCloned)
        .Property<&Canvas::scaleFactor, &Canvas::SetScaleFactor>("scaleFactor", kCloned)
        .Property<&Canvas::isRootCanvas>("isRootCanvas")
        .Property<&Canvas::rootCanvas>("rootCanvas")
        .Field<&Canvas::worldCamera>("worldCamera")
        .Field<&Canvas::planeDistance>("planeDistance")
        .Field<&Canvas::overrideSorting>("overrideSorting")
        .Field<&Canvas::pixelPerfect>("pixelPerfect")
        .Field<&Canvas::referencePixelsPerUnit>("referencePixelsPerUnit");
    api.Enum<CanvasScaler::ScaleMode>(
        "CanvasScaler.ScaleMode", {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                   {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                                   {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}});
    api.Enum<CanvasScaler::ScreenMatchMode>(
        "CanvasScaler.ScreenMatchMode",
        {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
         {"Expand", CanvasScaler::ScreenMatchMode::Expand},
         {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
    // Plain fields are enough here because ScaleFor reads them anew each time it is asked, so a
    // change shows at the canvas's next layout. scaleFactor counts in the two constant modes only;
    // referenceResolution, screenMatchMode and matchWidthOrHeight count only in
    // ScaleWithScreenSize.
    api.Class<CanvasScaler, SceneComponent>("CanvasScaler")
        .Field<&CanvasScaler::uiScaleMode>("uiScaleMode")
        .Field<&CanvasScaler::scaleFactor>("scaleFactor")
        .Field<&CanvasScaler::referenceResolution>("referenceResolution")
        .Field<&CanvasScaler::screenMatchMode>("screenMatchMode")
        .Field<&CanvasScaler::matchWidthOrHeight>("matchWidthOrHeight")
        .Field<&CanvasScaler::referencePixelsPerUnit>("referencePixelsPerUnit");

    // These are static functions with no object behind them. The two conversions that can fail go
    // through lambdas that reshape their optional result, while the other two are bound as they
    // are.
    api.StaticClass("RectTransformUtility")
        .Static("ScreenPointToLocalPointInRectangle",
                [](const RectTransform& rect, Vector2 point, Camera* camera) {
                    const auto local =
                        RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, point, camera);
                    // The optional becomes a pair of a success flag and a point, so a caller must
                    // look at the flag first. The point alone cannot tell a miss from a hit, since
                    // a miss yields Vector2() and a hit exactly on the rectangle's local origin
                    // can yield the same value.
                    return std::pair(local.has_value(), local.value_or(Vector2()));
                })
        .Static("ScreenPointToWorldPointInRectangle",
                [](const RectTransform& rect, Vector2 point, Camera* camera) {
                    const auto world =
                        RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, point, camera);
                    // The same pairing as for the local point, with Vector3() as the filler when
                    // there is no result. It must not be taken for a real place in the world while
                    // the flag is false.
                    return std::pair(world.has_value(), world.value_or(Vector3()));
                })
        .Static<RectTransformUtility::RectangleContainsScreenPoint>("RectangleContainsScreenPoint")
        .Static<RectTransformUtility::WorldToScreenPoint>("WorldToScreenPoint");
}

// Graphic is declared before Image, RawImage and Text, which inherit its colour, material, dirty
// marking and raycast bindings, so those are not repeated below. On the properties, kCloned marks
// what a copy takes over; a new property with state of its own needs the mark if copies are to
// keep it.
void DeclareGraphics(Api& api) {
    api.Class<CanvasRenderer, SceneComponent>("CanvasRenderer")
        .Method<&CanvasRenderer::GetColor>("GetColor")
        .Method<&CanvasRenderer::SetColor>("SetColor")
        .Method<&CanvasRenderer::GetAlpha>("GetAlpha")
        .Method<&CanvasRenderer::SetAlpha>("SetAlpha")
        .Property<&CanvasRenderer::absoluteDepth>("absoluteDepth")
        .Field<&CanvasRenderer::cull>("cull");

    // depth is read-only because Canvas::CollectGraphics assigns it, as the graphic's index in
    // drawing order. colour and material go through setters, whereas raycastTarget is a bare
    // field. vertexCount is the size of the current mesh, narrowed from an unsigned size to int.
    api.Class<Graphic, SceneComponent>("Graphic")
        .Property<&Graphic::color, &Graphic::SetColor>("color", kCloned)
        .Property<&Graphic::material, &Graphic::SetMaterial>("material", kCloned)
        .Property<&Graphic::mainTexture>("mainTexture")
        .Property<&Graphic::rectTransform>("rectTransform")
        .Property<&Graphic::canvas>("canvas")
        .Property<&Graphic::depth>("depth")
        .Field<&Graphic::raycastTarget>("raycastTarget")
        .Method<&Graphic::SetVerticesDirty>("SetVerticesDirty")
        .Method<&Graphic::SetAllDirty>("SetAllDirty")
        .Method<&Graphic::SetNativeSize>("SetNativeSize")
        .Method<&Graphic::Raycast>("Raycast")
        .Property("vertexCount", [](Graphic& graphic) { return static_cast<int>(graphic.mesh().size()); });

    api.Enum<Image::Type>("Image.Type", {{"Simple", Image::Type::Simple},
                                         {"Sliced", Image::Type::Sliced},
                                         {"Tiled", Image::Type::Tiled},
                                         {"Filled", Image::Type::Filled}});
    // sprite is marked kCloned and overrideSprite is not, so the two are treated differently when
    // an image is copied. pixelsPerUnit has a getter only.
    api.Class<Image, Graphic>("Image")
        .Property<&Image::sprite, &Image::SetSprite>("sprite", kCloned)
        .Property<&Image::overrideSprite, &Image::SetOverrideSprite>("overrideSprite")
        .Property<&Image::type, &Image::SetType>("type", kCloned)
        .Property<&Image::preserveAspect, &Image::SetPreserveAspect>("preserveAspect", kCloned)
        .Property<&Image::pixelsPerUnit>("pixelsPerUnit");
    api.Class<RawImage, Graphic>("RawImage")
        .Property<&RawImage::texture, &RawImage::SetTexture>("texture", kCloned)
        .Property<&RawImage::uvRect, &RawImage::SetUvRect>("uvRect", kCloned);
    api.Class<RectMask2D, SceneComponent>("RectMask2D")
        .Method<&RectMask2D::IsRaycastLocationValid>("IsRaycastLocationValid");

    api.Enum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal},
                                      {"Bold", FontStyle::Bold},
                                      {"Italic", FontStyle::Italic},
                                      {"BoldAndItalic", FontStyle::BoldAndItalic}});
    api.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                        {"UpperCenter", TextAnchor::UpperCenter},
                                        {"UpperRight", TextAnchor::UpperRight},
                                        {"MiddleLeft", TextAnchor::MiddleLeft},
                                        {"MiddleCenter", TextAnchor::MiddleCenter},
                                        {"MiddleRight", TextAnchor::MiddleRight},
                                        {"LowerLeft", TextAnchor::LowerLeft},
                                        {"LowerCenter", TextAnchor::LowerCenter},
                                        {"LowerRight", TextAnchor::LowerRight}});
    api.Enum<HorizontalWrapMode>("HorizontalWrapMode", {{"Wrap", HorizontalWrapMode::Wrap},
                                                        {"Overflow", HorizontalWrapMode::Overflow}});
    api.Enum<VerticalWrapMode>("VerticalWrapMode", {{"Truncate", VerticalWrapMode::Truncate},
                                                    {"Overflow", VerticalWrapMode::Overflow}});
    // A font can come from the system by CreateDynamicFontFromOSFont or from raw bytes by
    // FromBytes. Bytes have no path, so the fixed text "the bytes" fills the argument in which the
    // asset loader passes the file's path. defaultFont belongs to the class and not to one font,
    // and can be replaced through its setter.
    api.Class<Font, EngineObject>("Font")
        .Static<Font::CreateDynamicFontFromOSFont>("CreateDynamicFontFromOSFont")
        .Static("FromBytes", [](const std::string& bytes) { return Font::FromBytes(bytes, "the bytes"); })
        .StaticProperty<Font::defaultFont, Font::SetDefaultFont>("defaultFont")
        .Field<&Font::fontSize>("fontSize")
        .Property<&Font::familyName>("familyName")
        // The font file, which is what a copy is the same font by.
        .Property(
            "data",
            [](const Font& font) -> std::optional<std::string> {
                // data() gives a pointer that may be null, so a font without stored bytes reads as
                // an empty optional rather than as an empty string. The bytes are copied out,
                // which leaves the font's own storage out of the caller's reach.
                if (const std::string* bytes = font.data()) return *bytes;
                return std::nullopt;
            },
            [](Font& font, const std::optional<std::string>& bytes) {
                // An empty optional leaves the font untouched, so copying from a font that has no
                // bytes does nothing here instead of loading nothing over it. The second argument
                // names the font as the source of the bytes.
                if (bytes) font.Load(*bytes, "the font data of " + font.name());
            },
            kHidden, kCloned);
    // font and fontOverride write through the same SetFont, but only fontOverride carries kCloned.
    // Marking font as well would hand a copy the font currently in use as its own choice, and it
    // would stop following the default. preferredWidth and preferredHeight are results and have no
    // setters.
    api.Class<Text, Graphic>("Text")
        .Property<&Text::text, &Text::SetText>("text", kCloned)
        .Property<&Text::font, &Text::SetFont>("font")
        // What a copy keeps, so that it follows the default font as the original does.
        .Property<&Text::fontOverride, &Text::SetFont>("fontOverride", kHidden, kCloned)
        .Property<&Text::fontSize, &Text::SetFontSize>("fontSize", kCloned)
        .Property<&Text::fontStyle, &Text::SetFontStyle>("fontStyle", kCloned)
        .Property<&Text::alignment, &Text::SetAlignment>("alignment", kCloned)
        .Property<&Text::supportRichText, &Text::SetSupportRichText>("supportRichText", kCloned)
        .Property<&Text::horizontalOverflow, &Text::SetHorizontalOverflow>("horizontalOverflow", kCloned)
        .Property<&Text::verticalOverflow, &Text::SetVerticalOverflow>("verticalOverflow", kCloned)
        .Property<&Text::lineSpacing, &Text::SetLineSpacing>("lineSpacing", kCloned)
        .Property<&Text::preferredWidth>("preferredWidth")
        .Property<&Text::preferredHeight>("preferredHeight");
}

// The value types and events come ahead of the controls, and Selectable ahead of Button, which
// builds on it.
void DeclareControls(Api& api) {
    // ColorBlock and SpriteState are plain groups of values with a constructor that takes no
    // arguments, so a script can build one, fill it in and assign it whole to a control.
    api.Class<ColorBlock>("ColorBlock")
        .Constructor<>()
        .Field<&ColorBlock::normalColor>("normalColor")
        .Field<&ColorBlock::highlightedColor>("highlightedColor")
        .Field<&ColorBlock::pressedColor>("pressedColor")
        .Field<&ColorBlock::selectedColor>("selectedColor")
        .Field<&ColorBlock::disabledColor>("disabledColor")
        .Field<&ColorBlock::colorMultiplier>("colorMultiplier")
        .Field<&ColorBlock::fadeDuration>("fadeDuration");
    api.Class<SpriteState>("SpriteState")
        .Constructor<>()
        .Field<&SpriteState::highlightedSprite>("highlightedSprite")
        .Field<&SpriteState::pressedSprite>("pressedSprite")
        .Field<&SpriteState::selectedSprite>("selectedSprite")
        .Field<&SpriteState::disabledSprite>("disabledSprite");
    api.Enum<Selectable::Transition>("Selectable.Transition",
                                     {{"None", Selectable::Transition::None},
                                      {"ColorTint", Selectable::Transition::ColorTint},
                                      {"SpriteSwap", Selectable::Transition::SpriteSwap},
                                      {"Animation", Selectable::Transition::Animation}});
    // interactable is the control's own switch and passes through SetInteractable, while
    // IsInteractable is a separate question asked by a method. The pointer handlers are bound as
    // ordinary methods, so a script can call them directly; Button inherits them and adds its
    // click and submit handlers.
    api.Class<Selectable, SceneComponent>("Selectable")
        .Property<&Selectable::interactable, &Selectable::SetInteractable>("interactable", kCloned)
        .Field<&Selectable::transition>("transition")
        .Field<&Selectable::targetGraphic>("targetGraphic")
        .Field<&Selectable::colors>("colors")
        .Field<&Selectable::spriteState>("spriteState")
        .Method<&Selectable::IsInteractable>("IsInteractable")
        .Method<&Selectable::Select>("Select")
        .Method<&Selectable::FindSelectable>("FindSelectable")
        .Method<&Selectable::OnPointerDown>("OnPointerDown")
        .Method<&Selectable::OnPointerUp>("OnPointerUp")
        .Method<&Selectable::OnPointerEnter>("OnPointerEnter")
        .Method<&Selectable::OnPointerExit>("OnPointerExit");
    DeclareUiEvent<ButtonClickedEvent>(api, "Button.ButtonClickedEvent");
    // onClick has a setter besides its getter, so the whole event object can be replaced and not
    // just listened to. It goes through SetOnClick rather than being a bare field.
    api.Class<Button, Selectable>("Button")
        .Property<&Button::onClick, &Button::SetOnClick>("onClick")
        .Method<&Button::OnPointerClick>("OnPointerClick")
        .Method<&Button::OnSubmit>("OnSubmit");

    api.Enum<ScrollView::MovementType>("ScrollView.MovementType",
                                       {{"Unrestricted", ScrollView::MovementType::Unrestricted},
                                        {"Elastic", ScrollView::MovementType::Elastic},
                                        {"Clamped", ScrollView::MovementType::Clamped}});
    DeclareUiEvent<ScrollRectEvent>(api, "ScrollView.ScrollRectEvent");
    // Pick<Vector2> selects the SetNormalizedPosition overload that takes a Vector2, because the
    // bare name of an overloaded method does not say which one is meant. The horizontal and
    // vertical positions have setters of their own for changing one axis. velocity is a plain
    // field, so it can be read or set between drags, and StopMovement is there as a method.
    api.Class<ScrollView, SceneComponent>("ScrollView")
        .Field<&ScrollView::content>("content")
        .Field<&ScrollView::viewport>("viewport")
        .Field<&ScrollView::horizontal>("horizontal")
        .Field<&ScrollView::vertical>("vertical")
        .Field<&ScrollView::movementType>("movementType")
        .Field<&ScrollView::elasticity>("elasticity")
        .Field<&ScrollView::inertia>("inertia")
        .Field<&ScrollView::decelerationRate>("decelerationRate")
        .Field<&ScrollView::scrollSensitivity>("scrollSensitivity")
        .Field<&ScrollView::velocity>("velocity")
        .Property<&ScrollView::normalizedPosition, Pick<Vector2>(&ScrollView::SetNormalizedPosition)>(
            "normalizedPosition")
        .Property<&ScrollView::horizontalNormalizedPosition, &ScrollView::SetHorizontalNormalizedPosition>(
            "horizontalNormalizedPosition")
        .Property<&ScrollView::verticalNormalizedPosition, &ScrollView::SetVerticalNormalizedPosition>(
            "verticalNormalizedPosition")
        .Property<&ScrollView::onValueChanged, &ScrollView::SetOnValueChanged>("onValueChanged")
        .Property<&ScrollView::viewRect>("viewRect")
        .Method<&ScrollView::StopMovement>("StopMovement")
        .Method<&ScrollView::OnBeginDrag>("OnBeginDrag")
        .Method<&ScrollView::OnDrag>("OnDrag")
        .Method<&ScrollView::OnEndDrag>("OnEndDrag")
        .Method<&ScrollView::OnScroll>("OnScroll");
}

}  // namespace

// Calling this registers the font loaders and then declares everything on the given Api. The
// loaders go to Assets and not to the Api, so they are shared by whatever loads files through
// Assets.
void DeclareUiApi(Api& api) {
    for (const char* extension : {".ttf", ".otf"}) {
        // Both extensions get the same loader. The lambda captures nothing and the extension is a
        // string literal, so neither depends on the loop once it has ended.
        Assets::AddKind(extension, [](const AssetFile& file) {
            // A font file yields a list with exactly one asset. The path goes along so that the
            // font's source can be named.
            return AssetList{Font::FromBytes(file.bytes, file.path)};
        });
    }
    DeclareEvents(api);
    DeclareCanvases(api);
    DeclareGraphics(api);
    DeclareControls(api);
}

}  // namespace corvane
