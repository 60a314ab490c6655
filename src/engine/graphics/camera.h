#pragma once

#include <optional>
#include <vector>

#include "base/math.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_component.h"

namespace corvane {

class Shader;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
/// Preview and reflection cameras are left out of some per-camera work.
enum class CameraType { Game = 1, SceneView = 2, Preview = 4, VR = 8, Reflection = 16 };

/// A view of the scene, drawn into its `targetTexture` or, without one, onto the screen. Cameras render in
/// order of `depth`, lowest first.
///
/// Its view looks along the transform's forward axis. `worldToCameraMatrix` is the usual GL view matrix
/// (forward is -z in camera space), and `projectionMatrix` the GL projection; both follow the transform
/// and the settings until a script sets them, and `Reset…` returns them to that.
class Camera : public SceneComponent {
public:
    Camera();
    ~Camera() override;

    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    /// The enabled cameras of active objects, in order of `depth`.
    static std::vector<Camera*> allCameras();
    /// As `allCameras`, into a list that the caller keeps, so that a frame allocates nothing.
    static void AllCamerasInto(std::vector<Camera*>& cameras);
    static int allCamerasCount();
    /// The camera being rendered, or null. The pipeline sets it.
    static Camera* current();
    static void SetCurrent(Camera* camera);

    float fieldOfView = 60;  ///< Vertical, in degrees.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  ///< Half the view's height, in world units.
    float depth = 0;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    /// The part of the target it draws into, from (0, 0) to (1, 1).
    Rect rect{0, 0, 1, 1};
    Ref<RenderTexture> targetTexture;
    CameraType cameraType = CameraType::Game;
    /// Whether the pipeline's post-processing runs for it.
    bool allowPostProcessing = true;
    /// Whether back faces are culled instead of front ones, for mirrored views.
    static bool invertCulling();
    static void SetInvertCulling(bool inverted);

    /// Width over height; from the viewport unless set.
    float aspect() const;
    /// Refuses a value that is not finite.
    void SetAspect(float aspect);
    void ResetAspect() { aspect_.reset(); }
    std::optional<float> aspectOverride() const { return aspect_; }
    void SetAspectOverride(std::optional<float> aspect);

    /// The target's size times `rect`.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;

    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& matrix);
    void ResetWorldToCameraMatrix() { view_.reset(); }
    Matrix4x4 cameraToWorldMatrix() const { return Inverse(worldToCameraMatrix()); }
    Matrix4x4 projectionMatrix() const;
    /// Refuses a matrix that holds a value that is not finite; so does `SetWorldToCameraMatrix`.
    void SetProjectionMatrix(const Matrix4x4& matrix);
    void ResetProjectionMatrix() { projection_.reset(); }
    Matrix4x4 nonJitteredProjectionMatrix() const { return projectionMatrix(); }
    /// Projection times view.
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    /// The projection with its near plane replaced by `clipPlane`, given in camera space (a, b, c, d).
    Matrix4x4 CalculateObliqueMatrix(Vector4 clipPlane) const;

    // Screen points are pixels from the lower left of the target, with z the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;

    /// Draws everything with this shader, or with it only those whose shaders carry `tag` (any value)
    /// with the same value; an empty tag draws all.
    void SetReplacementShader(Shader* shader, const std::string& tag);
    void ResetReplacementShader();
    Shader* replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    /// Renders it now, through the pipeline, outside the frame's own camera loop.
    void Render();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<float> aspect_;
    std::optional<Matrix4x4> view_;
    std::optional<Matrix4x4> projection_;
    Ref<Shader> replacementShader_;
    std::string replacementTag_;
};

/// A component that changes a camera's finished image: the engine hands it what the camera drew
/// (`source`) and where the result goes (`destination`, null for the screen).
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

}  // namespace corvane
