#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/command_buffer.h"

namespace corvane {

class Renderer;
class RenderContext;
class ScriptableRenderer;

/// Where in a camera's rendering a pass runs. Passes of one event run in the order they were enqueued.
enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingShadows = 50,
    AfterRenderingShadows = 100,
    BeforeRenderingPrePasses = 150,
    AfterRenderingPrePasses = 200,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingSkybox = 350,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};

inline RenderPassEvent operator+(RenderPassEvent event, int offset) {
    return static_cast<RenderPassEvent>(static_cast<int>(event) + offset);
}

/// How filtered draws are ordered; flags.
enum SortingCriteria {
    kSortNone = 0,
    kSortSortingLayer = 1,
    kSortRenderQueue = 2,
    kSortBackToFront = 4,
    kSortQuantizedFrontToBack = 8,
    kSortOptimizeStateChanges = 16,
    kSortCanvasOrder = 32,
    kSortCommonOpaque = kSortSortingLayer | kSortRenderQueue | kSortQuantizedFrontToBack |
                        kSortOptimizeStateChanges | kSortCanvasOrder,
    kSortCommonTransparent =
        kSortSortingLayer | kSortRenderQueue | kSortBackToFront | kSortOptimizeStateChanges,
};

enum class RenderQueueType { Opaque = 0, Transparent = 1 };

/// Which culled renderers a draw takes: a render queue range, layers and rendering layers.
struct FilteringSettings {
    static constexpr int kOpaqueMax = 2500;

    int renderQueueMin = 0;
    int renderQueueMax = 5000;
    int layerMask = -1;
    unsigned renderingLayerMask = ~0u;
    bool excludeMotionVectorObjects = false;

    static FilteringSettings Opaque(int layerMask = -1) { return {0, kOpaqueMax, layerMask}; }
    static FilteringSettings Transparent(int layerMask = -1) { return {kOpaqueMax + 1, 5000, layerMask}; }
};

/// How a filtered draw draws: which shader passes by their "LightMode" tags, in which order, and optionally
/// with one material in place of each renderer's. A pass without the tag has the tag "". Without tags it
/// draws nothing; `kCameraTags` are what the camera's own draws take.
struct DrawingSettings {
    static const std::vector<std::string> kCameraTags;

    std::vector<std::string> shaderTags;
    int sortingCriteria = kSortCommonOpaque;
    Material* overrideMaterial = nullptr;
    int overrideMaterialPassIndex = 0;
};

/// What a camera sees this frame.
struct CameraData {
    Camera* camera = nullptr;
    RenderTextureDescriptor cameraTargetDescriptor;
    bool postProcessEnabled = true;
    Matrix4x4 view{1};
    Matrix4x4 projection{1};
};

/// One visible renderer of a camera, with what sorting needs.
struct VisibleRenderer {
    Renderer* renderer = nullptr;
    float distance = 0;  ///< Along the camera's view.
};

struct RenderingData {
    CameraData cameraData;
    /// The camera's visible renderers, in the order found.
    const std::vector<VisibleRenderer>* visible = nullptr;
};

/// One step of a camera's rendering. Each camera that enqueues it calls, in order: `OnCameraSetup`,
/// `Configure`, `Execute` at its event, and `OnCameraCleanup` once the camera is done.
class RenderPass : public Object {
public:
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;

    virtual void OnCameraSetup(CommandBuffer& /*cmd*/, const RenderingData& /*data*/) {}
    virtual void Configure(CommandBuffer& /*cmd*/, const RenderTextureDescriptor& /*cameraTarget*/) {}
    virtual void Execute(RenderContext& context, const RenderingData& data) = 0;
    virtual void OnCameraCleanup(CommandBuffer& /*cmd*/) {}
};

/// A part of the pipeline that adds passes to cameras. Its settings come from the renderer data.
class RenderFeature : public Object {
public:
    std::string name;
    bool isActive = true;

    /// Once, before its first camera.
    virtual void Create() {}
    /// For every camera that the pipeline renders, every frame.
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) = 0;

    void SetActive(bool active) { isActive = active; }
    bool created = false;
};

/// The features of the pipeline, as the package's renderer data gives them.
class RendererData : public EngineObject {
public:
    std::vector<Ref<RenderFeature>> rendererFeatures;
};

/// The per-camera renderer that features enqueue passes with.
class ScriptableRenderer {
public:
    void EnqueuePass(RenderPass* pass);
    RenderTargetIdentifier cameraColorTarget() const { return RenderTargetIdentifier::CameraTarget(); }
    RenderTargetIdentifier cameraDepthTarget() const { return RenderTargetIdentifier::CameraDepth(); }
    const std::vector<Ref<RenderPass>>& passes() const { return passes_; }

private:
    friend class RenderPipeline;
    std::vector<Ref<RenderPass>> passes_;
};

/// Carries out command buffers and filtered draws for the camera being rendered.
class RenderContext {
public:
    /// Runs the buffer's commands now; the buffer keeps them.
    void ExecuteCommandBuffer(CommandBuffer& buffer);
    /// Draws the current camera's visible renderers that pass the filter, each with its first shader pass
    /// that carries one of the tags, in the order that the settings ask.
    void DrawRenderers(const RenderingData& data, const DrawingSettings& drawing,
                       const FilteringSettings& filter);
    void Submit() {}

    // For commands.
    Camera* camera() const { return camera_; }
    /// The texture of a target. The camera's target is the whole of it, of which the camera may draw
    /// into a part.
    RenderTexture* Resolve(const RenderTargetIdentifier& target);
    /// What a draw that samples a target reads: for the camera's target, only the camera's pixel rect, as
    /// a copy taken now when the camera draws into part of it. The copy lives until the camera is done.
    RenderTexture* ResolveForReading(const RenderTargetIdentifier& target);
    /// Draws into the camera's target keep to its pixel rect; into anything else, to the whole texture.
    void SetTarget(const RenderTargetIdentifier& target);
    void ClearTarget(bool depth, bool color, Color background, float depthValue);
    void AllocateTemporary(int id, const RenderTextureDescriptor& descriptor, FilterMode filter);
    void ReleaseTemporary(int id);
    void ReleaseAllTemporaries();
    void DrawWith(const Mesh& mesh, int submesh, const Material& material, int pass, const Matrix4x4& matrix);
    void DrawFullScreen(const Material& material, int pass, int vertexCount, const Matrix4x4& matrix);
    /// Blits with the built-in copy when no material is given.
    void Blit(RenderTexture* source, RenderTexture* destination, Material* material, int pass);
    /// The same between targets: the camera's target is read and written in its pixel rect only.
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
              Material* material, int pass);

private:
    friend class RenderPipeline;

    Camera* camera_ = nullptr;
    RenderTexture* colorTarget_ = nullptr;  ///< Null is the screen image.
    RenderTexture* boundTarget_ = nullptr;
    bool boundToCamera_ = true;
    Rect viewport_;
    Rect boundViewport_;
    Matrix4x4 view_{1}, projection_{1};
    Vector4 lightDirection_{0, 1, 0, 0}, lightColor_{0, 0, 0, 1};
    std::vector<std::pair<int, RenderTexture*>> temporaries_;
    std::vector<RenderTexture*> cameraCopies_;

    void Bind(RenderTexture* texture, bool camera);
    void BlitInto(RenderTexture* source, RenderTexture* destination, bool camera, Material* material,
                  int pass);
};

/// The frame's rendering: every enabled camera in order of depth, through the features of the renderer
/// data. Started by the first frame with a camera; the device starts with it.
class RenderPipeline {
public:
    static RendererData* rendererData();
    static void SetRendererData(RendererData* data);

    /// Raised around the whole frame's rendering, and around each camera's, with the cameras' list or the
    /// camera. A listener may disable or destroy cameras.
    static Signal<RenderContext&, const std::vector<Camera*>&>& beginContextRendering();
    static Signal<RenderContext&, const std::vector<Camera*>&>& endContextRendering();
    static Signal<RenderContext&, Camera&>& beginCameraRendering();
    static Signal<RenderContext&, Camera&>& endCameraRendering();

    /// Renders one camera inside the current context, as the frame's loop does, events included.
    static void RenderSingleCamera(RenderContext& context, Camera& camera);
    /// Renders the frame now. The frame loop calls it in its rendering phase.
    static void RenderFrame();

    /// The screen image, at the screen's size; its texels can be read back.
    static RenderTexture& screen();
    /// Reads a target back (null: the screen), rows from the bottom.
    static std::vector<Color> ReadPixels(RenderTexture* source, const Rect& area);
    /// Writes the last frame's screen image to a PNG file.
    static void SaveScreenshot(const std::string& path);

    /// Joins the frame loop, if it has not yet; cameras call it when they are enabled.
    static void Attach();

    /// Whether the frame's rendering has started the device.
    static bool started();
};

/// Draws from texture to texture outside command buffers, as image effects do: inside the camera being
/// rendered, or on its own outside rendering.
class Graphics {
public:
    /// Through a material's pass (-1: every pass), with the source bound as "_MainTex"; without a material
    /// a plain copy. A null destination is the screen image.
    static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr,
                     int pass = -1);
};

/// The component side of the classic image-effect hook: a camera's `ImageEffect` components get its image
/// in order, after the pipeline's passes.
void RunImageEffects(RenderContext& context, Camera& camera);

}  // namespace corvane
