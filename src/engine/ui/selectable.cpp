/*
 * Tracks whether a control is hovered, pressed or selected and shows the resulting state on its
 * graphic. Handlers change one flag and then call ShowState, which derives the state afresh from
 * all of them. Selecting goes through the event system, and the selected flag changes only when
 * OnSelect or OnDeselect comes back or the control is disabled. Requests to select are skipped
 * while the system is already selecting. Directional moves search the shared list of enabled
 * controls.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"

#include "base/global.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace corvane {
namespace {

// Holds plain pointers without ownership; OnEnable adds a control and OnDisable must take it out
// again.
struct Selectables {
    std::vector<Selectable*> enabled;
};

// Scales alpha along with the colour and does not clamp: 0.7843 times 2 gives 1.5686.
Color Times(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

}  // namespace

const std::vector<Selectable*>& Selectable::allSelectablesArray() {
    return Global<Selectables>().enabled;
}

void Selectable::Awake() {
    // Only fills an empty slot, so a graphic assigned beforehand is kept.
    if (!targetGraphic) targetGraphic = sceneObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Global<Selectables>().enabled.push_back(this);
    ShowState();
}

void Selectable::OnDisable() {
    std::erase(Global<Selectables>().enabled, this);
    // Cleared so that the control does not come back highlighted, pressed or selected when it is
    // enabled again.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    ShowState();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) {
        EventSystem* system = EventSystem::current();
        // A control that can no longer be used gives up the selection, but only if it holds it.
        if (system && system->currentSelectedGameObject() == &sceneObject() && !system->alreadySelecting())
            system->SetSelectedGameObject(nullptr);
    }
    ShowState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

// The order of the tests sets the precedence: a selected control under the pointer shows as
// selected, and one that is not interactable shows as disabled even while pressed.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ShowState() {
    Graphic* graphic = Alive(targetGraphic) ? targetGraphic.get() : nullptr;
    if (!graphic) return;
    const SelectionState state = currentSelectionState();
    auto* image = dynamic_cast<Image*>(graphic);
    // A script may set either block to nil after set-up: then there is nothing to swap to or tint with.
    if (transition == Transition::SpriteSwap && image) {
        if (!spriteState) {
            image->SetOverrideSprite(nullptr);
            return;
        }
        // Stays null for the normal state and for a state without a sprite, which removes the
        // override.
        Sprite* swapped = nullptr;
        switch (state) {
            case SelectionState::Highlighted: swapped = spriteState->highlightedSprite; break;
            case SelectionState::Pressed: swapped = spriteState->pressedSprite; break;
            case SelectionState::Selected: swapped = spriteState->selectedSprite; break;
            case SelectionState::Disabled: swapped = spriteState->disabledSprite; break;
            case SelectionState::Normal: break;
        }
        image->SetOverrideSprite(swapped);
    } else if (transition == Transition::ColorTint && colors) {
        // Indexed by the state's number, so the order has to match SelectionState, from Normal at
        // 0 to Disabled at 4.
        const Color tints[] = {colors->normalColor, colors->highlightedColor, colors->pressedColor,
                               colors->selectedColor, colors->disabledColor};
        graphic->SetTint(Times(tints[static_cast<int>(state)], colors->colorMultiplier));
    }
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    if (system && !system->alreadySelecting()) system->SetSelectedGameObject(&sceneObject());
}

Selectable* Selectable::FindSelectable(Vector2 direction) const {
    const Vector3 from = transform().position();
    // The direction is turned with the control, so on a rotated control it follows the control's
    // own axes.
    const Vector3 way = transform().rotation() * Vector3(Normalized(direction), 0);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* other : allSelectablesArray()) {
        if (other == this || !other->IsInteractable()) continue;
        const Vector3 toward = other->transform().position() - from;
        const float along = glm::dot(way, toward);
        // Drops whatever lies behind, sideways or at the very same position, which also keeps the
        // division below from being by zero.
        if (along <= 0) continue;
        // This is the cosine of the angle divided by the distance, so near and straight ahead both
        // count. A control 100 ahead scores 0.01, and so does one at 50 ahead and 50 aside; on a
        // tie the one enabled first wins.
        const float score = along / glm::dot(toward, toward);
        if (score > bestScore) best = other, bestScore = score;
    }
    return best;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    EventSystem* system = EventSystem::current();
    if (IsInteractable() && system && !system->alreadySelecting())
        system->SetSelectedGameObject(&sceneObject(), &eventData);
    // Set even when the control is not interactable; currentSelectionState tests for that first.
    pointerDown_ = true;
    ShowState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    ShowState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ShowState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ShowState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    ShowState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    ShowState();
}

void Selectable::OnMove(AxisEventData& eventData) {
    if (Selectable* next = FindSelectable(eventData.moveVector); next && Alive(eventData.eventSystem.get())) {
        // Marked as used once a neighbour is found, even if the selection cannot change at this
        // moment.
        eventData.Use();
        if (!eventData.eventSystem->alreadySelecting())
            eventData.eventSystem->SetSelectedGameObject(&next->sceneObject(), &eventData);
    }
}

// Clicks and submits both pass through here, so neither raises the event on a control that is
// disabled or not interactable.
void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick_->Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace corvane
