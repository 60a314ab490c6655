#pragma once

#include "base/math.h"
#include "engine/scene/scene_component.h"

namespace corvane {

class Camera;
class RenderTexture;

/// Renders the camera on its object into a texture that the raw image of `plane` shows; with `adapter`, a
/// perspective camera's plane is sized to fill its view.
class UIShow3D : public SceneComponent {
public:
    Ref<SceneObject> plane;
    bool adapter = true;

    void Start() override;
    void OnDestroy() override;

private:
    Ref<RenderTexture> shadowRT;
};

/// Fits the camera on its object, and a backdrop, to a screen of another aspect than the 1280x720 design.
class CameraAutoFix : public SceneComponent {
public:
    /// Half the view's extents at a distance.
    struct CamereArea {
        float height = 0;
        float width = 0;
        std::string ToString() const;
    };

    CamereArea GetCameraAreaWithDistance(float distance) const;
    /// The position moved to depth `aimZ` so that it keeps its place in the view.
    Vector3 ConvertWordPositionToCameraPosition(Vector3 position, float aimZ) const;

    Ref<Transform> background;

    void Start() override { FixScreen(); }

private:
    void FixScreen();
    void OrthographicFix(float aspect);
    void PerspectiveFix(float aspect);

    float designOrthographicSize = 0;
    float designHeight = 720;
    float designWidth = 1280;
    float designAspect = 1.7777778f;
    Ref<Camera> _camera;
};

}  // namespace corvane
