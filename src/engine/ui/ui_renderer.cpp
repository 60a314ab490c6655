/*
 * Gathers the quads of the enabled canvases into batched meshes and issues their draws from hooks
 * on the render pipeline and the frame loop. `DrawForCamera` and `DrawOverlays` pick canvases
 * through `CanvasesFor` and hand each to `DrawCanvas`, together with a lambda that submits one
 * batch. `DrawWithoutCameras` prepares the screen itself and then reuses `DrawOverlays`. The
 * vertex scratch and the counter `drawing` are shared, so canvases must draw one at a time; camera
 * canvases raise the counter first, and `DrawOverlays` publishes and resets it.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>

#include "base/global.h"
#include "engine/graphics/gpu_device.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace corvane {
namespace {

// Unmasked graphics all get this same bound, so their clips compare equal and do not split a
// batch.
constexpr float kUnclipped = 1e9f;

// A run of neighbouring quads for one draw. Only its start is stored: it ends where the next batch
// begins, or at the last vertex.
struct Batch {
    Material* material = nullptr;
    Texture* texture = nullptr;
    Vector4 clip{};
    size_t first = 0;  // Vertices.
};

/// What the canvases draw with, kept from frame to frame so that a warm frame makes no GPU objects.
struct UiRendering {
    // The callbacks capture `this`, so the object must stay at its address while they are
    // connected.
    UiRendering() {
        endContext = RenderPipeline::endContextRendering().Connect(
            [this](RenderContext&, const std::vector<Camera*>&) { DrawOverlays(); });
        endCamera = RenderPipeline::endCameraRendering().Connect(
            [this](RenderContext& context, Camera& camera) { DrawForCamera(context, camera); });
        frame = FrameLoop::On(FrameLoop::Phase::Rendering).Connect([this] { DrawWithoutCameras(); });
    }

    /// Until a camera starts the pipeline, the canvases over the screen still need a picture of their own.
    void DrawWithoutCameras();

    void DrawOverlays();
    void DrawForCamera(RenderContext& context, Camera& camera);
    /// The canvases that sort on their own, in drawing order, for one camera (null: over the screen).
    std::vector<Ref<Canvas>> CanvasesFor(Camera* camera) const;
    template <class Draw>
    void DrawCanvas(Canvas& canvas, Draw&& draw);
    Material& MaterialFor(size_t index, const Batch& batch);

    Ref<Shader> shader;
    Ref<Material> defaultMaterial;
    // Meshes and materials are indexed by draw within the frame, so a later draw never overwrites
    // what an earlier one was given.
    std::vector<Ref<Mesh>> meshes;
    std::vector<Ref<Material>> materials;
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<Batch> batches;
    int drawCalls = 0;
    int drawing = 0;  // Draws so far this frame.
    // Set after the device fails to open, so that the error is logged once and not tried again
    // every frame.
    bool unavailable = false;
    Connection endContext, endCamera, frame;
};

// The nearest active mask above the graphic supplies the clip, as minimum and maximum corners in
// the canvas's space: a rectangle at (10, 20) of size 100 by 50 gives {10, 20, 110, 70}. The walk
// starts at the parent and stops at the canvas, so masks on either end do not count.
Vector4 ClipFor(const Graphic& graphic, const Canvas& canvas) {
    for (const Transform* up = graphic.transform().parent(); up; up = up->parent()) {
        if (&up->sceneObject() == &canvas.sceneObject()) break;
        const auto* mask = up->sceneObject().GetComponent<RectMask2D>();
        if (mask && mask->isActiveAndEnabled()) {
            const Rect clip = mask->ClipRectIn(canvas.transform());
            return {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
        }
    }
    return {-kUnclipped, -kUnclipped, kUnclipped, kUnclipped};
}

std::vector<Ref<Canvas>> UiRendering::CanvasesFor(Camera* camera) const {
    std::vector<Ref<Canvas>> chosen;
    for (Canvas* canvas : Canvas::all()) {
        if (!canvas->isActiveAndEnabled() || (!canvas->isRootCanvas() && !canvas->overrideSorting)) continue;
        const bool overlay = canvas->eventCamera() == nullptr;
        if (camera ? canvas->eventCamera() == camera : overlay) chosen.push_back(canvas);
    }
    // Stable: canvases of equal sorting keep the order in which they were enabled.
    std::ranges::stable_sort(chosen, [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        // The order only decides within one layer: layer 0 with order 50 still draws before layer
        // 1 with order 0.
        if (a->sortingCanvas().sortingLayerID() != b->sortingCanvas().sortingLayerID())
            return a->sortingCanvas().sortingLayerID() < b->sortingCanvas().sortingLayerID();
        return a->sortingCanvas().sortingOrder() < b->sortingCanvas().sortingOrder();
    });
    return chosen;
}

// Works on the slot's own material, so the texture and clip set here do not leak into the material
// that graphics share. Both are set after the copy, which could otherwise overwrite them.
Material& UiRendering::MaterialFor(size_t index, const Batch& batch) {
    if (!shader) shader = Shader::Find("UI/Default");
    while (materials.size() <= index) materials.push_back(New<Material>(shader));
    Material& material = *materials[index];
    if (batch.material) material.CopyPropertiesFromMaterial(*batch.material);
    // The slot may have served a batch with another shader before, so a batch without a material
    // takes the default again.
    if (!batch.material || !material.shader()) material.SetShader(shader);
    if (!material.HasProperty("_Color")) material.SetColor("_Color", kWhite);
    material.SetMainTexture(batch.texture);
    material.SetVector("_ClipRect", batch.clip);
    return material;
}

template <class Draw>
void UiRendering::DrawCanvas(Canvas& canvas, Draw&& draw) {
    // Layout has to run before the transforms and quads below are read, or they would be those
    // from before the change.
    canvas.rootCanvas().UpdateLayout();
    // Vertices are brought into the canvas's space, the one the clip uses, so graphics with
    // different transforms can share a mesh. The draw then applies the canvas's own matrix once.
    const Matrix4x4 toCanvas = canvas.transform().worldToLocalMatrix();
    positions.clear();
    uvs.clear();
    colors.clear();
    batches.clear();
    for (Graphic* graphic : canvas.CollectGraphics()) {
        const CanvasRenderer* renderer = graphic->sceneObject().GetComponent<CanvasRenderer>();
        if (renderer && renderer->cull) continue;
        const std::vector<UIVertex>& quads = graphic->mesh();
        if (quads.empty()) continue;
        const Batch key{graphic->material(), graphic->mainTexture(), ClipFor(*graphic, canvas),
                        positions.size()};
        // Only the last batch is compared, since joining an earlier one would change what covers
        // what. Four one-quad graphics with textures A, A, B, A make three batches, starting at
        // vertices 0, 8 and 12.
        if (batches.empty() || batches.back().material != key.material ||
            batches.back().texture != key.texture || batches.back().clip != key.clip) {
            batches.push_back(key);
        }
        const Matrix4x4 matrix = toCanvas * graphic->transform().localToWorldMatrix();
        Color tint = graphic->tint();
        if (renderer) {
            const Color own = renderer->GetColor();
            tint = {tint.r * own.r, tint.g * own.g, tint.b * own.b, tint.a * own.a};
        }
        for (const UIVertex& vertex : quads) {
            positions.push_back(MultiplyPoint(matrix, vertex.position));
            uvs.push_back(vertex.uv);
            colors.push_back({vertex.color.r * tint.r, vertex.color.g * tint.g, vertex.color.b * tint.b,
                              vertex.color.a * tint.a});
        }
    }
    for (size_t i = 0; i < batches.size(); ++i) {
        const size_t first = batches[i].first;
        const size_t last = i + 1 < batches.size() ? batches[i + 1].first : positions.size();
        const size_t slot = static_cast<size_t>(drawing++);
        while (meshes.size() <= slot) meshes.push_back(New<Mesh>());
        Mesh& mesh = *meshes[slot];
        mesh.SetVertices({positions.begin() + first, positions.begin() + last});
        mesh.SetUV({uvs.begin() + first, uvs.begin() + last});
        mesh.SetColors({colors.begin() + first, colors.begin() + last});
        std::vector<int> triangles;
        // Four vertices make two triangles, hence six indices. They count from the start of this
        // mesh, not of the canvas: the second quad gets 4, 5, 6, 6, 7, 4.
        triangles.reserve((last - first) / 4 * 6);
        for (int quad = 0; quad < static_cast<int>(last - first); quad += 4) {
            for (const int corner : {0, 1, 2, 2, 3, 0}) triangles.push_back(quad + corner);
        }
        mesh.SetTriangles(std::move(triangles));
        draw(mesh, MaterialFor(slot, batches[i]), canvas.transform().localToWorldMatrix());
    }
}

void UiRendering::DrawOverlays() {
    GpuDevice* device = GpuDevice::Existing();
    if (!device) return;
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    DrawConstants constants;
    // One world unit is one pixel, with the origin at the lower left; the deep range keeps
    // elements with a z offset in view.
    constants.projection = glm::ortho(0.0f, width, 0.0f, height, -10000.0f, 10000.0f);
    constants.screenParams = {width, height, 1 + 1 / width, 1 + 1 / height};
    for (const Ref<Canvas>& canvas : CanvasesFor(nullptr)) {
        // The list was taken before the first draw, so each canvas is tested again at its turn.
        if (!Alive(canvas.get())) continue;
        device->BindTarget(&device->screen(), {0, 0, width, height});
        DrawCanvas(*canvas, [&](const Mesh& mesh, const Material& material, const Matrix4x4& matrix) {
            constants.objectToWorld = matrix;
            device->DrawMesh(mesh, 0, material, 0, constants, false);
        });
    }
    // The overlays come last in a frame: the count is complete.
    drawCalls = std::exchange(drawing, 0);
}

void UiRendering::DrawWithoutCameras() {
    // Once the pipeline has started, its end-of-context hook draws the overlays, and drawing here
    // too would repeat them. Testing for canvases first also avoids opening a device with nothing
    // to show.
    if (unavailable || RenderPipeline::started() || !Camera::allCameras().empty() ||
        CanvasesFor(nullptr).empty())
        return;
    GpuDevice* device = nullptr;
    try {
        device = &GpuDevice::Get();
    } catch (const GraphicsUnavailable& error) {
        unavailable = true;
        Log::Error(error.what());
        return;
    }
    device->CollectGarbage();
    device->BindTarget(&device->screen(), {0, 0, float(Screen::width()), float(Screen::height())});
    device->Clear(true, true, kBlack);
    DrawOverlays();
    device->Present();
}

void UiRendering::DrawForCamera(RenderContext& context, Camera& camera) {
    const std::vector<Ref<Canvas>> canvases = CanvasesFor(&camera);
    if (canvases.empty()) return;
    context.SetTarget(RenderTargetIdentifier::CameraTarget());
    for (const Ref<Canvas>& canvas : canvases) {
        if (!Alive(canvas.get())) continue;
        DrawCanvas(*canvas, [&](const Mesh& mesh, const Material& material, const Matrix4x4& matrix) {
            context.DrawWith(mesh, 0, material, 0, matrix);
        });
    }
}

}  // namespace

void UiRenderer::Attach() {
    Global<UiRendering>();
}

int UiRenderer::drawCalls() {
    // Reading the count must not join the rendering, so before `Attach` the answer is simply 0.
    const UiRendering* rendering = ExistingGlobal<UiRendering>();
    return rendering ? rendering->drawCalls : 0;
}

}  // namespace corvane
