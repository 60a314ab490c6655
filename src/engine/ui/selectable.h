#pragma once

#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace corvane {

class Graphic;
class Sprite;

/// The tints of a control in each of its states.
class ColorBlock : public Object {
public:
    Color normalColor = kWhite;
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

/// The sprites of a control in each state but the normal one, which is its image's own.
class SpriteState : public Object {
public:
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;
};

/// A control that the pointer and the keyboard can select, which shows its state on its target graphic.
class Selectable : public SceneComponent,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    /// The enabled controls, in the order in which they were enabled.
    static const std::vector<Selectable*>& allSelectablesArray();

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Also false when a parent disallows interaction.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    /// Makes it the event system's selection.
    void Select();
    /// The nearest enabled control in that direction, or null.
    Selectable* FindSelectable(Vector2 direction) const;

    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Ref<ColorBlock> colors = New<ColorBlock>();
    Ref<SpriteState> spriteState = New<SpriteState>();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void ShowState();

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;

private:
    bool interactable_ = true;
};

class ButtonClickedEvent : public UiEvent<> {};

/// A control that raises `onClick` when it is clicked or submitted.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    ButtonClickedEvent& onClick() const { return *onClick_; }
    void SetOnClick(ButtonClickedEvent* event) { onClick_ = event ? event : New<ButtonClickedEvent>().get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void ReleaseResources() override { onClick_ = New<ButtonClickedEvent>(); }

private:
    void Press();

    Ref<ButtonClickedEvent> onClick_ = New<ButtonClickedEvent>();
};

}  // namespace corvane
