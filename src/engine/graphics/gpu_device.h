#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace corvane {

/// Thrown when there is no GL ES 3 driver to start.
class GraphicsUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Values that a draw gives its shader besides the material's and the globals: the matrices and camera.
struct DrawConstants {
    Matrix4x4 objectToWorld{1};
    Matrix4x4 view{1};
    Matrix4x4 projection{1};
    Vector3 cameraPosition{};
    Vector4 screenParams{1, 1, 1, 1};    ///< Target width, height, 1 + 1/width, 1 + 1/height.
    Vector4 viewport{0, 0, 1, 1};        ///< The area drawn into, in target pixels: x, y, width, height.
    Vector4 lightDirection{0, 1, 0, 0};  ///< Towards the main directional light.
    Vector4 lightColor{0, 0, 0, 1};      ///< Its colour times its intensity; black without one.
};

/// The GL ES 3 context and what lives in it. Started by the first draw: headless through surfaceless EGL,
/// or in the window when one is open. Main thread only.
class GpuDevice {
public:
    /// Starts it on first use; throws `GraphicsUnavailable` when no driver can.
    static GpuDevice& Get();
    static GpuDevice* Existing();

    virtual ~GpuDevice() = default;

    /// Frees what owners have let go.
    virtual void CollectGarbage() = 0;

    /// Makes `target` (null: the screen image) the target of the following draws, in `viewport` pixels.
    virtual void BindTarget(RenderTexture* target, const Rect& viewport) = 0;
    virtual void Clear(bool depth, bool color, Color background, float depthValue = 1) = 0;

    /// Draws a submesh with a pass of a material. Returns false when the pass could not be compiled; then
    /// it has drawn in the error colour.
    virtual bool DrawMesh(const Mesh& mesh, int submesh, const Material& material, int pass,
                          const DrawConstants& constants, bool invertCulling) = 0;
    /// Draws `vertexCount` vertices without buffers; the shader makes them from gl_VertexID.
    virtual bool DrawProcedural(const Material& material, int pass, int vertexCount,
                                const DrawConstants& constants) = 0;
    /// Copies one target to another, scaled, without a shader.
    void Copy(RenderTexture* source, RenderTexture* destination);
    /// Copies an area of one target (null: the screen) to an area of another, scaled, without a shader.
    virtual void CopyArea(RenderTexture* source, const Rect& from, RenderTexture* destination,
                          const Rect& to) = 0;

    /// The texels of a target (null: the screen), rows from the bottom.
    virtual std::vector<Color> ReadPixels(RenderTexture* source, const Rect& area) = 0;

    /// The image that the screen shows, at the screen's size.
    virtual RenderTexture& screen() = 0;
    /// Shows the screen image in the window, if there is one.
    virtual void Present() = 0;

    /// Compiles the variant of a pass that the material's keywords and the global ones select; false when
    /// it does not compile.
    virtual bool CompileVariant(const Material& material, int pass) = 0;

    /// How many GL objects and shader programs it has created so far.
    virtual size_t objectsCreated() const = 0;
    virtual size_t programsCompiled() const = 0;
};

/// Opens the game's window: the device then draws there, and shows its screen image in it. Throws when no
/// window can be opened.
void OpenGameWindow(const std::string& title, int width, int height);
/// Feeds the window's events to `Input`, and asks to quit when it is closed. Does nothing without a window.
void PumpWindowEvents();

}  // namespace corvane
