#pragma once

#include "engine/ui/graphic.h"

namespace corvane {

class Image;
class Texture2D;

/// Lets the image on its object be hit only where its picture is more opaque than `alpahThreshold`. When it
/// starts, it gives the image a copy of its sprite's own pixels, one image unit to a pixel, and tests that.
class GraphImage : public SceneComponent, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

    float alpahThreshold = 0.5f;
    Ref<Image> m_image;
    Ref<Texture2D> m_texture;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace corvane
