#pragma once

#include <vector>

#include "engine/ui/event_data.h"

namespace corvane {

class Canvas;

/// Finds what lies under a pointer, for the event system. The enabled ones take part.
class BaseRaycaster : public SceneComponent {
public:
    static const std::vector<BaseRaycaster*>& all();

    /// Appends its hits, in no particular order.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    /// Raycasters of higher priority come first, whatever their hits' depths.
    virtual int sortOrderPriority() const = 0;
    virtual int renderOrderPriority() const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

/// Hits the graphics of the canvas on its object that are raycast targets.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    /// Graphics seen from behind are not hit.
    bool ignoreReversedGraphics = true;

private:
    Canvas* canvas() const;
};

}  // namespace corvane
