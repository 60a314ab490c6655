/*
 * Renders a frame: RenderFrame walks the cameras, and RenderSingleCamera culls, gathers passes
 * from the features, and runs them around the opaque and transparent draws. The passes draw
 * through a RenderContext, which remembers the bound target and the camera's matrices and owns the
 * temporary textures. Cameras can render others from inside their own events, so per-camera state
 * is moved aside and put back, and shared lists are taken out of the global state while in use.
 * User callbacks can destroy objects, so references are held and life is tested again after them.
 */
#include "engine/graphics/render_pipeline.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/error.h"
#include "base/files.h"
#include "base/global.h"
#include "base/json.h"
#include "base/log.h"
#include "base/scope_exit.h"
#include "engine/assets/assets.h"
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/light.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/volume.h"
#include "engine/scene/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/screen.h"

namespace corvane {
namespace {

// One submesh waiting to be sorted and drawn. A `pass` of -2 marks a draw that swaps in the
// camera's replacement shader.
struct QueuedDraw {
    DrawItem item;
    const Material* material;
    int pass;
    int queue;
    int sortingLayer;
    int sortingOrder;
    float distance;
    size_t order;  // Its place in the list, so that equal draws keep it.
};

// What the pipeline keeps between frames. Constructing it hooks RenderFrame into the frame loop,
// so the first call of State() is what makes rendering happen.
struct PipelineState {
    PipelineState()
        : frame(FrameLoop::On(FrameLoop::Phase::Rendering).Connect([] { RenderPipeline::RenderFrame(); })) {
        // The package's settings may name the renderer data that gives the features.
        if (const Json* path = Application::Setting("rendererData"); path && path->IsString()) {
            LogFailure([&] {
                rendererData = static_cast<RendererData*>(
                    Assets::Resolve(path->AsString(), TypeOf<RendererData>()).get());
            });
        }
    }

    Ref<RendererData> rendererData;
    Signal<RenderContext&, const std::vector<Camera*>&> beginContext, endContext;
    Signal<RenderContext&, Camera&> beginCamera, endCamera;
    bool started = false;
    // Set once no device could be made; later frames then return at once instead of trying again.
    bool unavailable = false;
    RenderContext context;
    /// The context of the camera being rendered, or null.
    RenderContext* current = nullptr;
    // How many cameras are being rendered inside one another, checked against a limit in
    // RenderSingleCamera.
    int nesting = 0;
    // Made by the first blit that names no material, then reused.
    Ref<Material> copyMaterial;
    /// Lists that each frame fills anew, kept so that a frame allocates nothing once they have grown.
    /// A frame takes them out while it runs, so a nested one makes its own.
    std::vector<Camera*> cameras;
    // References that keep cameras valid in memory while callbacks run, even if one destroys them.
    std::vector<Ref<Camera>> heldCameras;
    std::vector<QueuedDraw> draws;
    std::vector<DrawItem> items;
    std::vector<Ref<Renderer>> heldRenderers;
    // Declared last, so it is initialised after the members that a frame uses and destroyed before
    // them.
    Connection frame;
};

PipelineState& State() {
    return Global<PipelineState>();
}

/// The six planes of a view-projection, each (normal, distance) with the inside positive.
struct Frustum {
    Vector4 planes[6];

    // A point is inside when -w <= x, y, z <= w after projection, and each plane is one of those
    // six tests written as a sum or difference of matrix rows. A point with clip x = 2 and w = 1
    // gives 1 - 2 = -1 on the second plane and is outside. The planes are not normalised, which is
    // enough while only the sign is used.
    explicit Frustum(const Matrix4x4& m) {
        // The matrix is indexed by column first, so a row has to be gathered across the four
        // columns.
        const auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }

    bool Intersects(const Bounds& box) const {
        for (const Vector4& plane : planes) {
            const Vector3 normal(plane);
            // The furthest the box extends along the plane's normal. With normal (1,0,0), distance
            // 5 and an x extent of 2, a centre at x = -6 gives -6 + 5 + 2 = 1 and stays, while x =
            // -8 gives -1 and is culled. A box just off a corner of the frustum may pass, which
            // costs a draw but loses nothing visible.
            const float reach = glm::dot(box.extents, glm::abs(normal));
            if (glm::dot(normal, box.center) + plane.w + reach < 0) return false;
        }
        return true;
    }
};

/// The first pass of the material's shader whose light mode is one of the tags; -1 when none is.
int PassFor(const Material& material, const std::vector<std::string>& tags) {
    const Shader* shader = material.shader();
    if (!shader) return -1;
    // The order of the tags outranks the order of the passes. With tags {"Always", "Forward"}, a
    // shader whose pass 0 is Forward and pass 1 is Always gives 1.
    for (const std::string& tag : tags) {
        for (int pass = 0; pass < shader->passCount(); ++pass) {
            if (shader->passes()[pass].Tag("LightMode") == tag) return pass;
        }
    }
    return -1;
}

}  // namespace

const std::vector<std::string> DrawingSettings::kCameraTags{"", "Always", "Forward"};

// --- ScriptableRenderer -------------------------------------------------------------------------------

void ScriptableRenderer::EnqueuePass(RenderPass* pass) {
    // Null is dropped here, so the sort and the loops over the passes can use each entry without a
    // test.
    if (pass) passes_.emplace_back(pass);
}

// --- RenderContext ------------------------------------------------------------------------------------

void RenderContext::ExecuteCommandBuffer(CommandBuffer& buffer) {
    // A command may record into the same buffer; walk by index over what was there.
    const size_t count = buffer.size();
    // With three commands, one that records a fourth leaves it unrun in this call. The second test
    // covers a command that shortens the buffer.
    for (size_t i = 0; i < count && i < buffer.size(); ++i) {
        // A copy, because recording into the buffer may move its storage while the command is
        // still running.
        const CommandBuffer::Command command = buffer.commands()[i];
        command(*this);
    }
}

RenderTexture* RenderContext::Resolve(const RenderTargetIdentifier& target) {
    switch (target.kind) {
        case RenderTargetIdentifier::Kind::CameraTarget:
        // Colour and depth belong to the same render texture, so both kinds give the camera's
        // target, or the screen when the context has none.
        case RenderTargetIdentifier::Kind::CameraDepth:
            return colorTarget_ ? colorTarget_ : &GpuDevice::Get().screen();
        case RenderTargetIdentifier::Kind::Temporary:
            // This context's own temporaries hide a global texture with the same id. The cast
            // turns a global that is not a render texture into null.
            for (const auto& [id, texture] : temporaries_) {
                if (id == target.id) return texture;
            }
            return dynamic_cast<RenderTexture*>(GlobalShaderState().properties.GetTexture(target.id));
        case RenderTargetIdentifier::Kind::Texture: return Alive(target.texture) ? target.texture : nullptr;
        case RenderTargetIdentifier::Kind::None: return nullptr;
    }
    return nullptr;
}

RenderTexture* RenderContext::ResolveForReading(const RenderTargetIdentifier& target) {
    RenderTexture* texture = Resolve(target);
    const bool camera = target.kind == RenderTargetIdentifier::Kind::CameraTarget ||
                        target.kind == RenderTargetIdentifier::Kind::CameraDepth;
    if (!texture || !camera) return texture;
    const Rect whole{0, 0, float(texture->width()), float(texture->height())};
    // An empty viewport means that none was set, so the whole texture counts as the camera's part
    // and no copy is made.
    const Rect area = viewport_.width > 0 && viewport_.height > 0 ? viewport_ : whole;
    if (area == whole) return texture;
    // A sampler reads a whole texture: give it one that holds only the camera's part.
    RenderTexture* copy =
        RenderTexture::GetTemporary(int(area.width), int(area.height), 0, texture->format());
    copy->sRGB = texture->sRGB;
    // The caller does not own the copy; ReleaseAllTemporaries gives it back once the camera is
    // done.
    cameraCopies_.push_back(copy);
    GpuDevice::Get().CopyArea(texture, area, copy, {0, 0, area.width, area.height});
    // Binds the recorded target again, so that draws after the copy land where they would have
    // without it.
    if (boundTarget_) GpuDevice::Get().BindTarget(boundTarget_, boundViewport_);
    return copy;
}

// Records the target and then binds it. The camera flag is kept beside the texture because one
// texture can be bound in two ways: as the camera's target, limited to its viewport, or as a plain
// texture, covered whole. DrawWith and BlitInto read these fields later.
void RenderContext::Bind(RenderTexture* texture, bool camera) {
    boundTarget_ = texture;
    boundToCamera_ = camera;
    boundViewport_ = camera ? viewport_ : Rect{0, 0, float(texture->width()), float(texture->height())};
    GpuDevice::Get().BindTarget(texture, boundViewport_);
}

void RenderContext::SetTarget(const RenderTargetIdentifier& target) {
    const bool camera = target.kind == RenderTargetIdentifier::Kind::CameraTarget ||
                        target.kind == RenderTargetIdentifier::Kind::CameraDepth;
    RenderTexture* texture = Resolve(target);
    // A target that cannot be resolved leaves the previous one bound.
    if (!texture) return;
    Bind(texture, camera);
}

void RenderContext::ClearTarget(bool depth, bool color, Color background, float depthValue) {
    GpuDevice::Get().Clear(depth, color, background, depthValue);
}

void RenderContext::AllocateTemporary(int id, const RenderTextureDescriptor& descriptor, FilterMode filter) {
    // An id names one texture at a time. Without this, a second allocation would add an entry
    // behind the old one, and lookups would keep finding the old one.
    ReleaseTemporary(id);
    RenderTexture* texture =
        RenderTexture::GetTemporary(std::max(descriptor.width, 1), std::max(descriptor.height, 1),
                                    descriptor.depthBufferBits, descriptor.colorFormat, filter);
    texture->sRGB = descriptor.sRGB;
    temporaries_.emplace_back(id, texture);
}

void RenderContext::ReleaseTemporary(int id) {
    for (auto it = temporaries_.begin(); it != temporaries_.end(); ++it) {
        if (it->first == id) {
            RenderTexture::ReleaseTemporary(it->second);
            temporaries_.erase(it);
            // Returns at once, because the erase has invalidated the iterator.
            return;
        }
    }
}

void RenderContext::ReleaseAllTemporaries() {
    for (const auto& [id, texture] : temporaries_) RenderTexture::ReleaseTemporary(texture);
    temporaries_.clear();
    for (RenderTexture* copy : cameraCopies_) RenderTexture::ReleaseTemporary(copy);
    cameraCopies_.clear();
}

void RenderContext::DrawWith(const Mesh& mesh, int submesh, const Material& material, int pass,
                             const Matrix4x4& matrix) {
    // A context that has bound nothing yet draws to the camera's target.
    if (!boundTarget_) SetTarget(RenderTargetIdentifier::CameraTarget());
    DrawConstants constants;
    constants.objectToWorld = matrix;
    constants.view = view_;
    constants.projection = projection_;
    // A context made for a blit outside a camera has no camera, and the position then keeps its
    // default.
    if (camera_) constants.cameraPosition = camera_->transform().position();
    constants.lightDirection = lightDirection_;
    constants.lightColor = lightColor_;
    const float w = boundTarget_->width(), h = boundTarget_->height();
    // For an 800 by 600 target this is (800, 600, 1.00125, about 1.00167). The size is the
    // target's, while the viewport below may be a smaller part of it.
    constants.screenParams = {w, h, 1 + 1 / w, 1 + 1 / h};
    constants.viewport = {boundViewport_.x, boundViewport_.y, boundViewport_.width, boundViewport_.height};
    GpuDevice::Get().DrawMesh(mesh, submesh, material, pass, constants, Camera::invertCulling());
}

// Draws without a mesh, so only the object matrix, target size and viewport are filled in; view,
// projection and light keep their defaults. A negative pass means the first.
void RenderContext::DrawFullScreen(const Material& material, int pass, int vertexCount,
                                   const Matrix4x4& matrix) {
    if (!boundTarget_) SetTarget(RenderTargetIdentifier::CameraTarget());
    DrawConstants constants;
    constants.objectToWorld = matrix;
    const float w = boundTarget_->width(), h = boundTarget_->height();
    constants.screenParams = {w, h, 1 + 1 / w, 1 + 1 / h};
    constants.viewport = {boundViewport_.x, boundViewport_.y, boundViewport_.width, boundViewport_.height};
    GpuDevice::Get().DrawProcedural(material, pass < 0 ? 0 : pass, vertexCount, constants);
}

void RenderContext::Blit(RenderTexture* source, RenderTexture* destination, Material* material, int pass) {
    // A texture given directly is covered whole, even if it is also the camera's target; only the
    // overload with identifiers honours the camera's viewport.
    BlitInto(source, destination, false, material, pass);
}

void RenderContext::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                         Material* material, int pass) {
    const bool camera = destination.kind == RenderTargetIdentifier::Kind::CameraTarget ||
                        destination.kind == RenderTargetIdentifier::Kind::CameraDepth;
    BlitInto(ResolveForReading(source), Resolve(destination), camera, material, pass);
}

// Every blit ends here. It picks a material, avoids reading the texture it writes, draws the
// passes and then restores the earlier target. Without a destination it does nothing.
void RenderContext::BlitInto(RenderTexture* source, RenderTexture* destination, bool camera,
                             Material* material, int pass) {
    if (!destination) return;
    PipelineState& state = State();
    if (!material) {
        if (!state.copyMaterial) state.copyMaterial = Material::WithShader(Shader::Find("Hidden/BlitCopy"));
        material = state.copyMaterial;
        // The caller's pass number belongs to a material that was not given, so the copy uses its
        // own first pass.
        pass = 0;
    }
    // Reading and writing one texture in a draw is undefined: go through a copy.
    RenderTexture* read = source;
    RenderTexture* copy = nullptr;
    if (source == destination) {
        copy = RenderTexture::GetTemporary(source->width(), source->height(), 0, source->format());
        GpuDevice::Get().Copy(source, copy);
        read = copy;
    }
    // This stays set on the material after the blit. Without a source, the material keeps the
    // texture it had.
    if (read) material->SetTexture("_MainTex", read);
    RenderTexture* previous = boundTarget_;
    const bool previousCamera = boundToCamera_;
    Bind(destination, camera);
    const int passes = material->passCount();
    // A negative pass runs them all: with three passes, -1 draws 0, 1 and 2, while 1 draws only 1.
    for (int p = pass < 0 ? 0 : pass; p < (pass < 0 ? passes : pass + 1); ++p) {
        DrawFullScreen(*material, p, 3, Matrix4x4(1));
    }
    if (copy) RenderTexture::ReleaseTemporary(copy);
    // What was the target stays the target, as in a command buffer's blit.
    if (previous && (previous != destination || previousCamera != camera)) Bind(previous, previousCamera);
}

// Filters the renderers that culling left, queues their submeshes with a material and pass, sorts
// the queue and draws it. RenderSingleCamera calls it once for opaque and once for transparent
// queues, and passes may call it with settings of their own.
void RenderContext::DrawRenderers(const RenderingData& data, const DrawingSettings& drawing,
                                  const FilteringSettings& filter) {
    if (!data.visible || !camera_) return;
    const std::vector<std::string>& tags = drawing.shaderTags;
    if (tags.empty()) return;
    Shader* replacement = camera_->replacementShader();
    const std::string& replacementTag = camera_->replacementTag();

    // Taken out of the state while they are in use, as the frame's lists are.
    PipelineState& state = State();
    // A nested call finds empty lists in the state and grows its own, so it cannot overwrite the
    // ones in use here.
    std::vector<QueuedDraw> draws = std::exchange(state.draws, {});
    std::vector<DrawItem> items = std::exchange(state.items, {});
    draws.clear();
    for (const VisibleRenderer& visible : *data.visible) {
        Renderer* renderer = visible.renderer;
        // Tested again after culling, since a pass or event may have destroyed or disabled the
        // renderer in the meantime.
        if (!Alive(renderer) || !renderer->isActiveAndEnabled()) continue;
        if (!renderer->sceneObject().IsOnLayers(filter.layerMask)) continue;
        if (!(renderer->renderingLayerMask & filter.renderingLayerMask)) continue;
        items.clear();
        renderer->CollectDraws(items);
        for (const DrawItem& item : items) {
            const Material* material = renderer->sharedMaterials[item.material];
            if (!Alive(material)) continue;
            const int queue = material->renderQueue();
            if (queue < filter.renderQueueMin || queue > filter.renderQueueMax) continue;
            // The renderer's own material must have a matching pass even when an override will
            // draw it, so the tags still choose which objects take part. The queue used for
            // filtering and sorting is also that of the own material.
            int pass = PassFor(*material, tags);
            if (pass < 0) continue;
            // An override comes before the camera's replacement shader when both are present.
            if (Alive(drawing.overrideMaterial)) {
                material = drawing.overrideMaterial;
                pass = drawing.overrideMaterialPassIndex;
            } else if (Alive(replacement)) {
                if (!replacementTag.empty()) {
                    const auto& own = material->shader()->tags();
                    const auto mine = own.find(replacementTag);
                    const auto theirs = replacement->tags().find(replacementTag);
                    // With a replacement tag, an object is drawn only if both shaders carry that
                    // tag with the same value: a "RenderType" of "Opaque" on both matches, while
                    // "Opaque" against "Transparent", or a missing tag, skips the object.
                    if (mine == own.end() || theirs == replacement->tags().end() ||
                        mine->second != theirs->second)
                        continue;
                }
                pass = -2;  // Drawn below with the replacement shader.
            }
            draws.push_back({item, material, pass, queue, renderer->sortingLayerID, renderer->sortingOrder,
                             visible.distance, draws.size()});
        }
    }

    const int criteria = drawing.sortingCriteria;
    // A stable order without the buffer that a stable sort takes.
    std::sort(draws.begin(), draws.end(), [criteria](const QueuedDraw& a, const QueuedDraw& b) {
        if (criteria & kSortSortingLayer) {
            if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        }
        if ((criteria & kSortRenderQueue) && a.queue != b.queue) return a.queue < b.queue;
        if ((criteria & kSortBackToFront) && a.distance != b.distance) return a.distance > b.distance;
        if ((criteria & kSortQuantizedFrontToBack) && a.distance != b.distance)
            return a.distance < b.distance;
        if ((criteria & kSortOptimizeStateChanges) && a.material != b.material)
            return a.material < b.material;
        return a.order < b.order;
    });

    for (const QueuedDraw& draw : draws) {
        if (draw.pass == -2) {
            // A copy for this draw alone: the replacement shader reads the object's own values,
            // and the shared material keeps its shader.
            Material swapped(*draw.material);
            swapped.SetShader(replacement);
            DrawWith(*draw.item.mesh, draw.item.submesh, swapped, 0, draw.item.localToWorld);
        } else {
            DrawWith(*draw.item.mesh, draw.item.submesh, *draw.material, draw.pass, draw.item.localToWorld);
        }
    }
    // Given back with their capacity, for the next call to fill without allocating.
    state.draws = std::move(draws);
    state.items = std::move(items);
}

// --- RenderPipeline -----------------------------------------------------------------------------------

RendererData* RenderPipeline::rendererData() {
    return State().rendererData;
}

void RenderPipeline::SetRendererData(RendererData* data) {
    State().rendererData = data;
}

Signal<RenderContext&, const std::vector<Camera*>&>& RenderPipeline::beginContextRendering() {
    return State().beginContext;
}

Signal<RenderContext&, const std::vector<Camera*>&>& RenderPipeline::endContextRendering() {
    return State().endContext;
}

Signal<RenderContext&, Camera&>& RenderPipeline::beginCameraRendering() {
    return State().beginCamera;
}

Signal<RenderContext&, Camera&>& RenderPipeline::endCameraRendering() {
    return State().endCamera;
}

void RenderPipeline::Attach() {
    // Creating the state is the whole effect, because its constructor connects to the frame loop.
    State();
}

bool RenderPipeline::started() {
    // Asks without creating the state, so the question does not itself attach the pipeline.
    const PipelineState* state = ExistingGlobal<PipelineState>();
    return state && state->started;
}

// Renders one camera from its begin event to its end event. It sets the context aside, fills it
// for this camera, culls, collects and sorts the passes, clears, draws, applies image effects,
// cleans up and restores the outer camera's context. Both RenderFrame and Camera::Render use it,
// so it may run inside itself.
void RenderPipeline::RenderSingleCamera(RenderContext& context, Camera& cameraObject) {
    PipelineState& state = State();
    // A camera whose rendering renders cameras that render it again would never end.
    constexpr int kMaxNesting = 8;
    // Eight levels may be open at once, and the ninth throws. The test comes before the increment,
    // so the refused call leaves the count alone.
    if (state.nesting >= kMaxNesting)
        throw Error("cameras render each other more than 8 deep: " + cameraObject.sceneObject().name());
    ++state.nesting;
    // Lowers the count on the early return and on an exception as well as at the end.
    const ScopeExit leave([&] { --state.nesting; });
    const Ref<Camera> camera(&cameraObject);
    GpuDevice& device = GpuDevice::Get();

    // A camera may render another inside its own events: keep this one's state apart.
    RenderContext saved = std::move(context);
    context = RenderContext();
    context.camera_ = camera;
    Camera::SetCurrent(camera);

    // While this is set, Camera::Render and Graphics::Blit called from events and passes work in
    // this context instead of one of their own.
    RenderContext* outer = std::exchange(state.current, &context);
    state.beginCamera.Emit(context, *camera);
    // A handler of the begin event may destroy the camera. Nothing has been drawn yet, so it is
    // enough to put the outer state back and leave.
    if (!Alive(camera.get())) {
        state.current = outer;
        context = std::move(saved);
        Camera::SetCurrent(context.camera_);
        return;
    }

    RenderingData data;
    CameraData& cameraData = data.cameraData;
    cameraData.camera = camera;
    // Read after the begin event, so a handler's changes to the camera apply to this very render.
    cameraData.view = camera->worldToCameraMatrix();
    cameraData.projection = camera->projectionMatrix();
    // Post-processing works on colours; a camera that writes integers or depth into its target keeps them.
    const RenderTexture* target = Alive(camera->targetTexture.get()) ? camera->targetTexture.get() : nullptr;
    const bool colourTarget = !target || (target->format() != RenderTextureFormat::RInt &&
                                          target->format() != RenderTextureFormat::Depth &&
                                          target->format() != RenderTextureFormat::Shadowmap);
    cameraData.postProcessEnabled = camera->allowPostProcessing && colourTarget;
    context.view_ = cameraData.view;
    context.projection_ = cameraData.projection;
    if (const Light* light = Light::mainDirectional()) {
        // Forward is the way the light shines; negated, it points from a surface to the light. The
        // 0 in w marks a direction, not a position.
        context.lightDirection_ = Vector4(-light->transform().forward(), 0);
        // Intensity scales the colour: (1, 0.5, 0.25) at intensity 2 becomes (2, 1, 0.5). Without
        // a directional light both fields keep the context's defaults.
        context.lightColor_ = light->color.ToVector() * light->intensity;
    }
    context.colorTarget_ =
        Alive(camera->targetTexture.get()) ? camera->targetTexture.get() : &device.screen();
    context.viewport_ = camera->pixelRect();
    RenderTextureDescriptor& descriptor = cameraData.cameraTargetDescriptor;
    // The descriptor has the size of the camera's rect, not of the whole target, so that passes
    // can size temporaries by it. Fractions are cut off: 399.5 gives 399.
    descriptor.width = int(context.viewport_.width);
    descriptor.height = int(context.viewport_.height);
    descriptor.colorFormat = context.colorTarget_->format();
    descriptor.depthBufferBits = context.colorTarget_->depth();
    descriptor.sRGB = context.colorTarget_->sRGB;

    VolumeManager::stack().Update(camera->transform().position());

    // Culling.
    std::vector<VisibleRenderer> visible;
    const Frustum frustum(cameraData.projection * cameraData.view);
    const Vector3 eye = camera->transform().position(), forward = camera->transform().forward();
    for (Renderer* renderer : Renderer::all()) {
        if (!renderer->isActiveAndEnabled() || !renderer->sceneObject().IsOnLayers(camera->cullingMask))
            continue;
        const Bounds box = renderer->bounds();
        if (!renderer->mesh() || !frustum.Intersects(box)) continue;
        // Set by any camera that sees the renderer; RenderFrame reads and clears it after the last
        // camera.
        renderer->seenThisFrame = true;
        // The distance is measured along the view direction, not in a straight line: from the
        // origin looking along z, a centre at (3, 0, 4) gets 4, not 5. The sorts in DrawRenderers
        // use it.
        visible.push_back({renderer, glm::dot(box.center - eye, forward)});
    }
    // Points at a local list, so the data must not be kept beyond this call.
    data.visible = &visible;

    ScriptableRenderer renderer;
    if (RendererData* features = state.rendererData) {
        // A copy, so that a feature may change the renderer data's list while it is being walked.
        const std::vector<Ref<RenderFeature>> list = features->rendererFeatures;
        for (const auto& feature : list) {
            if (!feature || !feature->isActive) continue;
            LogFailure([&] {
                if (!feature->created) {
                    // Set before the call, so a Create that throws is not repeated for the next
                    // camera.
                    feature->created = true;
                    feature->Create();
                }
                feature->AddRenderPasses(renderer, data);
            });
        }
    }
    std::vector<Ref<RenderPass>> passes = renderer.passes();
    // Stable, so passes with the same event run in the order in which they were enqueued.
    std::stable_sort(passes.begin(), passes.end(), [](const Ref<RenderPass>& a, const Ref<RenderPass>& b) {
        return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });

    // Bound before the clear, which acts on whatever target is current. A depth-only clear keeps
    // the colours already there, so a camera can draw on top of an earlier one.
    context.SetTarget(RenderTargetIdentifier::CameraTarget());
    switch (camera->clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: device.Clear(true, true, camera->backgroundColor); break;
        case CameraClearFlags::Depth: device.Clear(true, false, {}); break;
        case CameraClearFlags::Nothing: break;
    }

    // The setup commands of all the passes are recorded first and run together, so the targets a
    // pass allocates exist before the first pass executes.
    CommandBuffer setup("CameraSetup");
    for (const auto& pass : passes) {
        pass->OnCameraSetup(setup, data);
        pass->Configure(setup, descriptor);
    }
    context.ExecuteCommandBuffer(setup);

    // Runs passes up to, but not including, the event `before`. The index is shared by the three
    // calls, so each pass runs once: one at AfterRenderingOpaques is left by the first call and
    // taken by the second, after the opaque draws.
    const auto runPasses = [&](size_t& next, int before) {
        for (; next < passes.size() && static_cast<int>(passes[next]->renderPassEvent) < before; ++next) {
            RenderPass& pass = *passes[next];
            LogFailure([&] { pass.Execute(context, data); });
            // A pass may have bound a target of its own; the next pass or draw starts from the
            // camera's again.
            context.SetTarget(RenderTargetIdentifier::CameraTarget());
        }
    };
    size_t next = 0;
    runPasses(next, static_cast<int>(RenderPassEvent::AfterRenderingOpaques));
    static const DrawingSettings opaque{DrawingSettings::kCameraTags, kSortCommonOpaque};
    context.DrawRenderers(data, opaque, FilteringSettings::Opaque(camera->cullingMask));
    runPasses(next, static_cast<int>(RenderPassEvent::AfterRenderingTransparents));
    static const DrawingSettings transparent{DrawingSettings::kCameraTags, kSortCommonTransparent};
    context.DrawRenderers(data, transparent, FilteringSettings::Transparent(camera->cullingMask));
    // The bound lies beyond the events, so this takes the passes that remain.
    runPasses(next, INT32_MAX);

    // Runs after the last pass, so effects see the finished image, and before the cleanup releases
    // the temporaries.
    if (Alive(camera.get())) RunImageEffects(context, *camera);

    CommandBuffer cleanup("CameraCleanup");
    for (const auto& pass : passes) pass->OnCameraCleanup(cleanup);
    context.ExecuteCommandBuffer(cleanup);
    // Catches temporaries that no pass released, along with the copies made for reading.
    context.ReleaseAllTemporaries();

    // Sent while the context still belongs to this camera, so handlers can draw into its target.
    if (Alive(camera.get())) state.endCamera.Emit(context, *camera);

    state.current = outer;
    context = std::move(saved);
    Camera::SetCurrent(context.camera_);
    // This camera left its own target bound on the device, so the outer camera's has to be bound
    // again before it goes on drawing.
    if (context.boundTarget_) device.BindTarget(context.boundTarget_, context.boundViewport_);
}

// Draws one frame: it gets the device, clears the screen, renders the cameras between the context
// events, reports visibility changes and presents.
void RenderPipeline::RenderFrame() {
    PipelineState& state = State();
    if (state.unavailable) return;
    std::vector<Camera*> cameras = std::move(state.cameras);
    std::vector<Ref<Camera>> held = std::move(state.heldCameras);
    std::vector<Ref<Renderer>> renderers = std::move(state.heldRenderers);
    // Returns the lists on each way out, early returns included. Clearing the held ones first
    // drops their references, so destroyed objects are not kept until the next frame.
    const ScopeExit keep([&] {
        held.clear();
        renderers.clear();
        state.cameras = std::move(cameras);
        state.heldCameras = std::move(held);
        state.heldRenderers = std::move(renderers);
    });
    Camera::AllCamerasInto(cameras);
    // A program that has never had a camera needs no device. Once one has started, a frame without
    // cameras still goes on, so the screen turns black instead of keeping the last image.
    if (cameras.empty() && !state.started) return;
    GpuDevice* device = nullptr;
    try {
        device = &GpuDevice::Get();
    } catch (const GraphicsUnavailable& error) {
        // Remembered, so the error is logged and the quit requested once, not on each frame.
        state.unavailable = true;
        Log::Error(error.what());
        Application::Quit(1);
        return;
    }
    state.started = true;
    // The device exists here and nothing has been drawn yet, which is the moment to free what dead
    // assets left behind.
    device->CollectGarbage();

    RenderContext& context = state.context;
    context = RenderContext();
    device->BindTarget(&device->screen(), {0, 0, float(Screen::width()), float(Screen::height())});
    // Black shows wherever no camera draws, for example beside a camera whose rect covers only
    // part of the screen.
    device->Clear(true, true, kBlack);

    state.beginContext.Emit(context, cameras);
    held.assign(cameras.begin(), cameras.end());
    for (const Ref<Camera>& camera : held) {
        // Checked just before each camera's turn, as rendering an earlier one may have destroyed
        // or disabled it.
        if (Alive(camera.get()) && camera->isActiveAndEnabled()) RenderSingleCamera(context, *camera);
    }
    state.endContext.Emit(context, cameras);
    Camera::SetCurrent(nullptr);

    // Visibility events may destroy renderers: walk a held copy.
    renderers.assign(Renderer::all().begin(), Renderer::all().end());
    for (const Ref<Renderer>& renderer : renderers) {
        if (!Alive(renderer.get())) continue;
        const bool seen = renderer->seenThisFrame;
        // Cleared before the call, so the flag starts the next frame unset whatever the visibility
        // events do.
        renderer->seenThisFrame = false;
        renderer->UpdateVisibility(seen);
    }
    device->Present();
}

RenderTexture& RenderPipeline::screen() {
    return GpuDevice::Get().screen();
}

std::vector<Color> RenderPipeline::ReadPixels(RenderTexture* source, const Rect& area) {
    return GpuDevice::Get().ReadPixels(source, area);
}

void RenderPipeline::SaveScreenshot(const std::string& path) {
    GpuDevice& device = GpuDevice::Get();
    RenderTexture& image = device.screen();
    const std::vector<Color> texels =
        device.ReadPixels(&image, {0, 0, float(image.width()), float(image.height())});
    auto copy = New<Texture2D>(image.width(), image.height());
    copy->SetPixels(texels);
    // The screen shows no transparency, whatever the shaders left in alpha.
    for (int y = 0; y < copy->height(); ++y) {
        for (int x = 0; x < copy->width(); ++x) {
            Color c = copy->GetPixel(x, y);
            c.a = 1;
            copy->SetPixel(x, y, c);
        }
    }
    // A screenshot that cannot be written whole leaves the file that was there.
    try {
        // Encoding happens inside the try as well, so a failure there is also reported with the
        // path.
        WriteFileAtomically(path, copy->EncodeToPNG());
    } catch (const std::exception& error) {
        throw Error(fmt::format("cannot write the screenshot to {}: {}", path, error.what()));
    }
}

void Camera::Render() {
    PipelineState& state = State();
    // Inside another camera's rendering, this nests in that camera's context, which is set aside
    // and restored; outside, a fresh context serves for this one call.
    if (state.current) {
        RenderPipeline::RenderSingleCamera(*state.current, *this);
    } else {
        RenderContext context;
        RenderPipeline::RenderSingleCamera(context, *this);
    }
}

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material, int pass) {
    // Null asks for a plain copy, but a destroyed material must not turn into one, so nothing is
    // drawn.
    if (material && !Alive(material)) return;
    PipelineState& state = State();
    // A missing or destroyed destination means the screen, whereas a missing source leaves the
    // material's texture as it is.
    RenderTexture* target = Alive(destination) ? destination : &GpuDevice::Get().screen();
    RenderTexture* from = Alive(source) ? source : nullptr;
    if (state.current) {
        state.current->Blit(from, target, material, pass);
    } else {
        RenderContext context;
        context.Blit(from, target, material, pass);
    }
}

// Applies the camera object's enabled image effects in component order, as a chain of temporaries
// that starts with a copy of what the camera drew.
void RunImageEffects(RenderContext& context, Camera& camera) {
    // Gathered before any effect runs, because an effect may change the object's components.
    std::vector<ImageEffect*> effects;
    for (const auto& component : camera.sceneObject().components()) {
        if (auto* effect = dynamic_cast<ImageEffect*>(component.get());
            effect && component->isActiveAndEnabled()) {
            effects.push_back(effect);
        }
    }
    if (effects.empty()) return;
    // Each effect reads the image so far and writes the next; the last writes the camera's target. The
    // effects see the camera's pixel rect alone, as whole images; a camera on part of its target gets
    // the result copied back into that part.
    GpuDevice& device = GpuDevice::Get();
    RenderTexture* target = context.Resolve(RenderTargetIdentifier::CameraTarget());
    const Rect area = camera.pixelRect();
    const Rect image{0, 0, area.width, area.height};
    // True for a rect of {640, 0, 640, 720} on a 1280 by 720 target, false when the rect covers it
    // all.
    const bool part = area != Rect{0, 0, float(target->width()), float(target->height())};
    const auto temporary = [&] {
        return RenderTexture::GetTemporary(int(area.width), int(area.height), 24, target->format());
    };
    RenderTexture* source = temporary();
    // The first effect needs a copy, since reading the target while writing to it is undefined.
    device.CopyArea(target, area, source, image);
    std::vector<Ref<SceneComponent>> held;
    // Same indices as `effects`, so each can be tested for life just before its turn.
    for (ImageEffect* effect : effects) held.emplace_back(dynamic_cast<SceneComponent*>(effect));
    RenderTexture* result = source;
    for (size_t i = 0; i < effects.size(); ++i) {
        if (!Alive(held[i].get())) continue;
        const bool last = i + 1 == effects.size();
        // With three effects on a whole target, the first reads copy A and writes B, the second
        // reads B and writes C, and the third reads C and writes the target. On part of a target
        // the third writes one more temporary, which is copied into the rect below.
        RenderTexture* destination = last && !part ? target : temporary();
        RenderTexture::SetActive(destination);
        LogFailure([&] { effects[i]->OnRenderImage(source, destination); });
        if (last) {
            result = destination;
        } else {
            // The input has been used up, so it can go back before the next temporary is taken,
            // which keeps few alive at once.
            RenderTexture::ReleaseTemporary(source);
            source = destination;
        }
    }
    if (result != target) {
        // The last effect had gone, or the camera draws into part of its target.
        device.CopyArea(result, image, target, area);
        if (result != source) RenderTexture::ReleaseTemporary(result);
    }
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::SetActive(nullptr);
    // The effects may have bound other targets, so the cleanup commands and the end event get the
    // camera's back.
    context.SetTarget(RenderTargetIdentifier::CameraTarget());
}

}  // namespace corvane
