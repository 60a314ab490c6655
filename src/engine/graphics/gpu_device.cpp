/*
 * Draws through OpenGL ES 3 and feeds window input to the engine. The device takes the context of
 * the game window if `OpenGameWindow` ran before it was first asked for, and otherwise makes one
 * without a window through EGL. Meshes, images and targets carry their own GL ids and a version,
 * and the Prepare methods upload or rebuild them just before use when that version is out of date.
 * `BindTarget` comes before clearing and drawing; copying, reading and presenting forget the
 * target, so it has to be bound again. `Present` scales the screen image into the window, and
 * `PumpWindowEvents` turns SDL events into input events.
 */
#include "engine/graphics/gpu_device.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/error.h"
#include "base/global.h"
#include "base/log.h"
#include "base/math.h"
#include "engine/graphics/gpu_objects.h"
#include "engine/scene/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "os/window_messages.h"
#include "os/window_system.h"

namespace corvane {

// Callers here treat 0 as "no native handle" and then do without the desktop layer.
uint64_t NativeWindowOf(SDL_Window* window);

namespace {

// Owns the SDL window, its GL context and the finger table. The device borrows the context, so it
// has to be done with GL before this is destroyed.
struct GameWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    /// The fingers on the screen, by their pointer number: a finger takes the lowest free one.
    std::vector<SDL_FingerID> fingers;
    // Connected as soon as the object exists, so opening a window is enough to have its events
    // pumped in the frame loop.
    Connection events = FrameLoop::On(FrameLoop::Phase::WindowEvents).Connect([] { PumpWindowEvents(); });

    ~GameWindow() {
        // SDL waits for the server to confirm that the window is gone, which never comes for a window that
        // the launcher took with it when it ended. The process then leaves the rest to the system.
        const uint64_t handle = window ? NativeWindowOf(window) : 0;
        if (handle && !os::ClientRect(handle)) return;
        // The context goes before the window it was made for.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // Pairs with the `SDL_InitSubSystem` in `OpenGameWindow`.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Looks the window up without creating one. A null answer sends the device to its headless context
// and makes `Present` and the event pump return at once.
GameWindow* ExistingWindow() {
    return ExistingGlobal<GameWindow>();
}

// Stands in when a mesh's material has no usable program. It needs nothing but positions and two
// matrices, draws plain magenta, and culls nothing so that the mesh shows from both sides.
constexpr const char* kErrorShader = R"(#shader Hidden/Error
#pass Error Cull=Off
#vertex
layout(location = 0) in vec3 in_position;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

/// One interleaved vertex: position, normal, uv, colour.
struct Vertex {
    // The fields start at bytes 0, 12, 24 and 32, and a vertex takes 48. `PrepareMesh` copies raw
    // bytes into them, so a changed field needs its copy size and its attribute changed too.
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Uniforms filled from the draw constants or, for `Time`, from the clock. A uniform with one of
// these names is not looked up among the material's properties.
enum class Builtin {
    None,
    ObjectToWorld,
    WorldToObject,
    MatrixV,
    MatrixP,
    MatrixVP,
    MatrixInvVP,
    CameraPosition,
    ScreenParams,
    ViewportRect,
    Time,
    LightDirection,
    LightColor,
};

// What `Reflect` learned about one active uniform. It is worked out once after linking, so that a
// draw needs no string comparisons.
struct UniformSlot {
    GLint location = -1;
    GLenum type = 0;
    // The id of the name without an array suffix, used to look the value up in the material, the
    // globals and the shader's defaults.
    int property = -1;
    Builtin builtin = Builtin::None;
    int unit = -1;         ///< For samplers.
    int texelSizeOf = -1;  ///< For "X_TexelSize": the property id of X.
    // Set for names ending in "_ST", whose fallback is a scale of 1 and an offset of 0 where other
    // vectors fall back to zero.
    bool isTilingOffset = false;
};

struct ProgramInfo {
    std::vector<UniformSlot> uniforms;
};

// An unknown name gives `None`, which makes the uniform an ordinary property. The table is built
// on the first call and shared by later ones.
Builtin BuiltinOf(const std::string& name) {
    static const std::unordered_map<std::string, Builtin> kNames{
        {"_ObjectToWorld", Builtin::ObjectToWorld},
        {"_WorldToObject", Builtin::WorldToObject},
        {"_MatrixV", Builtin::MatrixV},
        {"_MatrixP", Builtin::MatrixP},
        {"_MatrixVP", Builtin::MatrixVP},
        {"_MatrixInvVP", Builtin::MatrixInvVP},
        {"_WorldSpaceCameraPos", Builtin::CameraPosition},
        {"_ScreenParams", Builtin::ScreenParams},
        {"_ViewportRect", Builtin::ViewportRect},
        {"_Time", Builtin::Time},
        {"_MainLightDirection", Builtin::LightDirection},
        {"_MainLightColor", Builtin::LightColor},
    };
    const auto found = kNames.find(name);
    return found == kNames.end() ? Builtin::None : found->second;
}

// The three GL enums describe the storage and its upload; the flags decide how a target is
// cleared, copied, blended and read back.
struct TargetFormat {
    GLenum internal, format, type;
    bool depthOnly = false;
    bool integer = false;
    bool floating = false;
};

TargetFormat FormatOf(const RenderTexture& target) {
    switch (target.format()) {
        case RenderTextureFormat::Depth:
        case RenderTextureFormat::Shadowmap:
            // More than 16 bits asked for gives 24, so a depth of 24 takes the first form and 16
            // or 0 the second. The stored texture is the depth itself here, with no colour beside
            // it.
            return target.depth() > 16
                       ? TargetFormat{GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, true}
                       : TargetFormat{GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, true};
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::DefaultHDR: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, false, false, true};
        case RenderTextureFormat::ARGBFloat: return {GL_RGBA32F, GL_RGBA, GL_FLOAT, false, false, true};
        case RenderTextureFormat::RFloat: return {GL_R32F, GL_RED, GL_FLOAT, false, false, true};
        case RenderTextureFormat::RHalf: return {GL_R16F, GL_RED, GL_HALF_FLOAT, false, false, true};
        case RenderTextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case RenderTextureFormat::RInt: return {GL_R32I, GL_RED_INTEGER, GL_INT, false, true};
        case RenderTextureFormat::RGB111110Float:
            return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, false, false, true};
        // The remaining formats become 8 bits a channel; the sRGB flag has an effect on this path
        // alone.
        default:
            return target.sRGB ? TargetFormat{GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE}
                               : TargetFormat{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

GLenum BlendFactor(BlendMode mode) {
    switch (mode) {
        case BlendMode::Zero: return GL_ZERO;
        case BlendMode::One: return GL_ONE;
        case BlendMode::DstColor: return GL_DST_COLOR;
        case BlendMode::SrcColor: return GL_SRC_COLOR;
        case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
        case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendMode::DstAlpha: return GL_DST_ALPHA;
        case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the enumeration.
    return GL_ONE;
}

GLenum DepthFunction(CompareFunction function) {
    // GL numbers its comparisons in a row from `GL_NEVER` to `GL_ALWAYS`, and this relies on the
    // engine's enumeration following the same order from 1. So 1 gives `GL_NEVER` and 4 gives
    // `GL_LEQUAL`.
    return GL_NEVER + (static_cast<int>(function) - 1);
}

// The GL side of the device. Its methods need the context from the constructor to be current. They
// write GL ids into meshes and textures passed as const, which treat those handles as a cache and
// not as part of their value.
class GlDevice final : public GpuDevice {
public:
    GlDevice() {
        // The choice is made once: a window opened after the device exists does not become its
        // output context.
        if (GameWindow* window = ExistingWindow()) {
            SDL_GL_MakeCurrent(window->window, window->context);
        } else {
            StartHeadless();
        }
        // Raised after a context is current, since `StartHeadless` may throw, and lowered again by
        // the destructor.
        GpuGarbageBin().deviceAlive = true;
        // Rows are packed without padding. An RGB row of 5 texels is 15 bytes, and with GL's
        // default alignment of 4 it would be taken for 16, which shears the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Stays without attributes, so that procedural draws read no buffer left over from a mesh.
        glGenVertexArrays(1, &emptyLayout_);
        ++created_;
        // Parsed now but compiled on the first failed draw, through the same `ProgramFor` as other
        // shaders.
        errorShader_ = Shader::Parse(kErrorShader, "the error shader");
        errorMaterial_ = Material::WithShader(errorShader_);
        // Bound for a sampler that has no texture in the material or the globals.
        white_ = New<Texture2D>();
        // Lets shader code ask for a compile without knowing the device. The device is looked up
        // at the time of the call, and without one the answer is true because there is nothing to
        // compile with.
        compileShaderNow = [](const Shader& shader) {
            GlDevice* device = static_cast<GlDevice*>(GpuDevice::Existing());
            if (!device) return true;
            // The `&=` below does not stop at a failure, so the remaining passes are compiled and
            // their errors logged as well. Only the variant without keywords is tried.
            bool all = true;
            for (int pass = 0; pass < shader.passCount(); ++pass)
                all &= device->ProgramFor(shader, pass, 0) != 0;
            return all;
        };
    }

    ~GlDevice() override {
        // Unhooked first, so that no shader asks for a compile while the device is going away.
        compileShaderNow = nullptr;
        // The bin may already be gone at shutdown, and must not be created again just to lower a
        // flag.
        if (GpuGarbage* bin = ExistingGlobal<GpuGarbage>()) bin->deviceAlive = false;
        // The context goes with its objects. The display stays open for the next game of the process:
        // the driver keeps state of its own that it would not give back anyway.
        if (display_ != EGL_NO_DISPLAY) {
            // EGL puts off destroying a context that is still current, so it is released first.
            // With a game window `display_` stays unset, and the context is left to `GameWindow`.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
    }

    // Deletes the GL objects that were queued when their owners let go of them. Deletion waits for
    // this call because GL needs a current context, which an owner cannot count on.
    void CollectGarbage() override {
        auto& pending = GpuGarbageBin().pending;
        for (const auto& [kind, id] : pending) {
            switch (kind) {
                case GpuKind::Texture: glDeleteTextures(1, &id); break;
                case GpuKind::Buffer: glDeleteBuffers(1, &id); break;
                case GpuKind::VertexArray: glDeleteVertexArrays(1, &id); break;
                case GpuKind::Framebuffer: glDeleteFramebuffers(1, &id); break;
                case GpuKind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
                case GpuKind::Program:
                    glDeleteProgram(id);
                    // GL may hand the same id to a later program. `Reflect` appends to the entry,
                    // so a stale one would leave the old uniforms in front of the new.
                    programs_.erase(id);
                    break;
            }
        }
        pending.clear();
    }

    void BindTarget(RenderTexture* target, const Rect& viewport) override {
        // A null target means the screen image, which is a texture of its own and not the window.
        RenderTexture& bound = target ? *target : screen();
        // Must come before the bind below: it may make a new framebuffer, and it ends by binding
        // the previous target again.
        PrepareTarget(bound);
        glBindFramebuffer(GL_FRAMEBUFFER, bound.framebuffer.id);
        glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.width), GLsizei(viewport.height));
        // Clears keep to the viewport too, so that a camera of part of the screen leaves the rest alone.
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.width), GLsizei(viewport.height));
        // Remembered for `Clear`, which needs the format, and for `PrepareTarget`, which restores
        // this binding after building another target in the middle of a draw.
        target_ = &bound;
        targetIsInteger_ = FormatOf(bound).integer;
    }

    // Clears the bound target within the scissor rectangle that `BindTarget` set. With no target,
    // or with one that holds depth only, the colour request is dropped.
    void Clear(bool depth, bool color, Color background, float depthValue) override {
        GLbitfield mask = 0;
        if (color && target_ && !FormatOf(*target_).depthOnly) {
            // `glClear` is undefined for integer buffers, so these get their own call. The
            // components are cut to whole numbers: 2.9 becomes 2.
            if (targetIsInteger_) {
                const GLint value[4] = {GLint(background.r), GLint(background.g), GLint(background.b),
                                        GLint(background.a)};
                glClearBufferiv(GL_COLOR, 0, value);
            } else {
                // GL clears obey the write masks, and the last draw may have turned colour writes
                // off. Without this the clear would do nothing.
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glClearColor(background.r, background.g, background.b, background.a);
                mask |= GL_COLOR_BUFFER_BIT;
            }
        }
        if (depth) {
            // Depth clears obey the depth mask in the same way, and a pass without `zWrite` leaves
            // it off.
            glDepthMask(GL_TRUE);
            glClearDepthf(depthValue);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (mask) glClear(mask);
    }

    // Returns false when the error shader had to be used; the mesh is drawn in either case. The
    // program is chosen by pass and by the keywords on in the material or globally.
    bool DrawMesh(const Mesh& mesh, int submesh, const Material& material, int pass,
                  const DrawConstants& constants, bool invertCulling) override {
        const Shader* shader = material.shader();
        GLuint program = shader && pass >= 0 && pass < shader->passCount()
                             ? ProgramFor(*shader, pass, KeywordMask(*shader, material))
                             : 0;
        const Material* used = &material;
        bool ok = program != 0;
        // All four change together: the state below is read from `shader->passes()[pass]` and the
        // uniforms from `used`, so a leftover pass number could index past the error shader's
        // single pass.
        if (!ok) {
            program = ProgramFor(*errorShader_, 0, 0);
            used = errorMaterial_;
            pass = 0;
            shader = errorShader_;
        }
        PrepareMesh(mesh);
        glUseProgram(program);
        ApplyState(shader->passes()[pass].state, invertCulling);
        ApplyUniforms(program, *used, constants);
        size_t offset = 0;
        // The submeshes share one index buffer, one after another. If submesh 0 has 6 indices,
        // submesh 1 starts at index 6, which is byte 24 at 4 bytes an index.
        for (int i = 0; i < submesh; ++i) offset += mesh.GetTriangles(i).size();
        const size_t count = mesh.GetTriangles(submesh).size();
        glBindVertexArray(mesh.gpuLayout.id);
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(offset * 4));
        // Left unbound so that a later index buffer binding cannot change this mesh's layout.
        glBindVertexArray(0);
        return ok;
    }

    bool DrawProcedural(const Material& material, int pass, int vertexCount,
                        const DrawConstants& constants) override {
        const Shader* shader = material.shader();
        GLuint program = shader && pass >= 0 && pass < shader->passCount()
                             ? ProgramFor(*shader, pass, KeywordMask(*shader, material))
                             : 0;
        // Unlike `DrawMesh` this draws nothing when the program is missing: the error shader reads
        // positions from a buffer, and there is none here.
        if (!program) return false;
        glUseProgram(program);
        ApplyState(shader->passes()[pass].state, false);
        ApplyUniforms(program, material, constants);
        // The shader gets no attributes, just the vertex number, from 0 to `vertexCount` - 1.
        glBindVertexArray(emptyLayout_);
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);
        glBindVertexArray(0);
        return true;
    }

    // Copies between two targets, scaling when the areas differ in size; null on either side means
    // the screen. Afterwards no target is bound.
    void CopyArea(RenderTexture* source, const Rect& area, RenderTexture* destination,
                  const Rect& into) override {
        RenderTexture& from = source ? *source : screen();
        RenderTexture& to = destination ? *destination : screen();
        // Both are prepared before the framebuffers are bound, because preparing changes the
        // binding.
        PrepareTarget(from);
        PrepareTarget(to);
        // The scissor would clip the copy to the last camera's viewport. `BindTarget` turns it on
        // again.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer.id);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer.id);
        const bool depthOnly = FormatOf(from).depthOnly;
        // At equal sizes the nearest texel is the exact one, so nothing gets blurred. Depth has to
        // use nearest as well, since GL refuses to filter it.
        const bool sameSize = area.width == into.width && area.height == into.height;
        // GL takes corners and not sizes: an area at x 10 with width 20 goes in as 10 and 30.
        glBlitFramebuffer(GLint(area.x), GLint(area.y), GLint(area.x + area.width),
                          GLint(area.y + area.height), GLint(into.x), GLint(into.y),
                          GLint(into.x + into.width), GLint(into.y + into.height),
                          depthOnly ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT,
                          depthOnly || sameSize ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Forgotten along with the binding, so that `PrepareTarget` does not bring back a target
        // that is no longer meant.
        target_ = nullptr;
    }

    // Returns the texels row by row from the bottom, as GL does. An area that reaches outside
    // throws, an empty one gives an empty list, and a depth-only source gives colours that were
    // not read from it. Afterwards no target is remembered.
    std::vector<Color> ReadPixels(RenderTexture* source, const Rect& area) override {
        RenderTexture& from = source ? *source : screen();
        PrepareTarget(from);
        glBindFramebuffer(GL_FRAMEBUFFER, from.framebuffer.id);
        target_ = nullptr;
        const TargetFormat format = FormatOf(from);
        // Saturating keeps huge floats within the range of int, where a plain cast would be
        // undefined. The sums below are done in 64 bits for the same reason: 2147483647 + 1 does
        // not fit an int.
        const int x = SaturatingCast(area.x), y = SaturatingCast(area.y);
        const int w = SaturatingCast(area.width), h = SaturatingCast(area.height);
        // Callers clip; a part outside the source would only read undefined texels, so it is refused
        // before anything is allocated.
        if (x < 0 || y < 0 || int64_t(x) + w > from.width() || int64_t(y) + h > from.height())
            throw Error(fmt::format("cannot read {}x{} texels at ({}, {}) from a {}x{} target", w, h, x, y,
                                    from.width(), from.height()));
        // A negative width or height passes the check above and counts as 0 here.
        std::vector<Color> colors(size_t(std::max(w, 0)) * std::max(h, 0));
        if (colors.empty() || format.depthOnly) return colors;
        // GL reads integer buffers only through the integer formats; they come back as their plain
        // numbers, so a stored 7 is 7.0 and not a fraction.
        if (format.integer) {
            std::vector<GLint> texels(colors.size() * 4);
            glReadPixels(x, y, w, h, GL_RGBA_INTEGER, GL_INT, texels.data());
            for (size_t i = 0; i < colors.size(); ++i) {
                colors[i] = {float(texels[i * 4]), float(texels[i * 4 + 1]), float(texels[i * 4 + 2]),
                             float(texels[i * 4 + 3])};
            }
        } else if (format.floating) {
            // Read straight into the list, which relies on `Color` being four floats in the order
            // r, g, b, a. Values above 1 survive.
            glReadPixels(x, y, w, h, GL_RGBA, GL_FLOAT, colors.data());
        } else {
            std::vector<uint8_t> texels(colors.size() * 4);
            glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
            for (size_t i = 0; i < colors.size(); ++i) {
                // Bytes become 0 to 1: 255 gives 1 and 51 gives 0.2.
                colors[i] = {texels[i * 4] / 255.0f, texels[i * 4 + 1] / 255.0f, texels[i * 4 + 2] / 255.0f,
                             texels[i * 4 + 3] / 255.0f};
            }
        }
        return colors;
    }

    // Made on first use and brought to the current screen size at each call. A changed size shows
    // in the storage version, so callers run `PrepareTarget` before they touch its GL ids.
    RenderTexture& screen() override {
        if (!screen_) {
            screen_ = New<RenderTexture>(Screen::width(), Screen::height(), 24, RenderTextureFormat::Default);
            screen_->SetName("Screen");
        }
        screen_->SetSize(Screen::width(), Screen::height());
        return *screen_;
    }

    void Present() override {
        GameWindow* window = ExistingWindow();
        if (!window) return;
        RenderTexture& image = screen();
        PrepareTarget(image);
        int width = 0, height = 0;
        // The size in pixels, which on dense displays is larger than the window's own size. The
        // copy below stretches the screen image to fill it.
        SDL_GL_GetDrawableSize(window->window, &width, &height);
        // Otherwise the viewport of the last camera would crop what reaches the window.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, image.framebuffer.id);
        // Framebuffer 0 is the window itself.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, image.width(), image.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        target_ = nullptr;
        SDL_GL_SwapWindow(window->window);
    }

    // Compiles ahead of the first draw. The result lands in the shader's cache under the same key
    // that a draw with this material and these global keywords will use.
    bool CompileVariant(const Material& material, int pass) override {
        const Shader* shader = material.shader();
        return shader && pass >= 0 && pass < shader->passCount() &&
               ProgramFor(*shader, pass, KeywordMask(*shader, material)) != 0;
    }

    // Counts creations; deleting objects does not lower it.
    size_t objectsCreated() const override { return created_; }
    size_t programsCompiled() const override { return compiled_; }

    // Finds or builds the program for a pass and a set of keyword bits. The cache lives in the
    // shader, and a failure is cached as 0, so it is logged once and not on each draw. The caller
    // has checked that `pass` is in range.
    GLuint ProgramFor(const Shader& shader, int pass, unsigned keywords) {
        const auto key = std::make_pair(pass, keywords);
        if (const auto found = shader.programs.find(key); found != shader.programs.end())
            return found->second;
        GLuint program = 0;
        std::string message;
        // One failed variant condemns the whole pass: other keyword sets that are not in the cache
        // yet get 0 without a try. Variants compiled before the failure stay usable.
        if (!shader.failedPasses.empty() && shader.failedPasses[pass]) {
            // Known bad: not tried again.
        } else {
            program = Compile(shader, pass, keywords, message);
            if (!program) {
                Log::Error(fmt::format("{}: pass \"{}\" does not compile: {}", shader.file(),
                                       shader.passes()[pass].name, message));
                // The list is sized at the first failure, which is why the test above asks for an
                // empty one before indexing.
                if (shader.failedPasses.size() < size_t(shader.passCount())) {
                    shader.failedPasses.resize(shader.passCount(), false);
                }
                shader.failedPasses[pass] = true;
            }
        }
        shader.programs[key] = program;
        return program;
    }

private:
    // Opens a GL context with no window system, for runs without a game window. Failures throw
    // `GraphicsUnavailable`, which `GpuDevice::Get` remembers.
    void StartHeadless() {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            throw GraphicsUnavailable("no GL driver: EGL cannot open a display without a window");
        // The surfaceless platform needs no display server. Drawing goes to framebuffer objects,
        // so no surface is ever made.
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
            display_ = EGL_NO_DISPLAY;
            throw GraphicsUnavailable("no GL driver: EGL found no surfaceless display");
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        // No config is chosen, since a config describes surfaces and this context has none.
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT ||
            !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            // A constructor that throws does not run its destructor, so the display is closed
            // here.
            eglTerminate(display_);
            display_ = EGL_NO_DISPLAY;
            throw GraphicsUnavailable("no GL driver: EGL cannot make an OpenGL ES 3 context");
        }
    }

    // Bit i stands for the i-th keyword the shader declares. With A, B and C declared, A on in the
    // material and C on globally, the mask is 1 + 4 = 5. Keywords the shader does not declare
    // leave it alone, so they cause no extra variants. The bits of an unsigned limit a shader to
    // 32 keywords.
    unsigned KeywordMask(const Shader& shader, const Material& material) const {
        const KeywordSet& globals = GlobalShaderState().keywords;
        unsigned mask = 0;
        const auto& space = shader.keywordSpace();
        for (size_t i = 0; i < space.size(); ++i) {
            if (material.keywords.IsEnabled(space[i]) || globals.IsEnabled(space[i])) mask |= 1u << i;
        }
        return mask;
    }

    // Returns 0 and fills `message` when the stage does not compile; the failed GL object is
    // deleted here, so the caller has nothing to free.
    GLuint CompileStage(GLenum stage, const std::string& source, std::string& message) {
        const GLuint id = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(id, 1, &text, nullptr);
        glCompileShader(id);
        GLint ok = 0;
        glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            // Longer logs are cut to fit, with the closing zero included.
            char log[2048] = {};
            glGetShaderInfoLog(id, sizeof log, nullptr, log);
            message = fmt::format("{} stage: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
            while (!message.empty() && (message.back() == '\n' || message.back() == '\0')) message.pop_back();
            glDeleteShader(id);
            return 0;
        }
        return id;
    }

    // Builds one variant: shared prelude, keyword defines, then each stage's source. On failure it
    // returns 0 with the reason in `message` and leaves no GL objects behind.
    GLuint Compile(const Shader& shader, int pass, unsigned keywords, std::string& message) {
        // The version line has to be the very first of the source. The precisions are spelled out
        // because fragment shaders in ES have no default for floats.
        std::string prelude =
            "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
            "precision highp isampler2D;\n";
        const auto& space = shader.keywordSpace();
        for (size_t i = 0; i < space.size(); ++i) {
            // The reverse of `KeywordMask`: a mask of 5 defines the first and third keyword.
            if (keywords & (1u << i)) prelude += "#define " + space[i] + " 1\n";
        }
        const ShaderPass& source = shader.passes()[pass];
        const GLuint vertex =
            CompileStage(GL_VERTEX_SHADER, prelude + "#define VERTEX 1\n" + source.vertex, message);
        if (!vertex) return 0;
        const GLuint fragment =
            CompileStage(GL_FRAGMENT_SHADER, prelude + "#define FRAGMENT 1\n" + source.fragment, message);
        if (!fragment) {
            glDeleteShader(vertex);
            return 0;
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Fixed before linking, when they take effect. `PrepareMesh` uses the same numbers, so one
        // vertex layout per mesh serves every program.
        glBindAttribLocation(program, 0, "in_position");
        glBindAttribLocation(program, 1, "in_normal");
        glBindAttribLocation(program, 2, "in_uv");
        glBindAttribLocation(program, 3, "in_color");
        glLinkProgram(program);
        // Still attached, so GL only marks them; they go when the program does.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            message = fmt::format("link: {}", log);
            glDeleteProgram(program);
            return 0;
        }
        ++compiled_;
        ++created_;
        Reflect(program);
        return program;
    }

    // Lists the program's uniforms and gives each sampler a texture unit of its own. It runs once,
    // right after linking.
    void Reflect(GLuint program) {
        ProgramInfo& info = programs_[program];
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        // `glUniform1i` below writes into the program in use, so this one has to be current.
        glUseProgram(program);
        int unit = 0;
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, i, sizeof name, nullptr, &size, &type, name);
            std::string text = name;
            // GL reports an array as "name[0]"; the property is looked up by "name", while the
            // location is asked for by the full form.
            if (const auto bracket = text.find('['); bracket != std::string::npos) text.resize(bracket);
            UniformSlot slot;
            slot.location = glGetUniformLocation(program, name);
            slot.type = type;
            slot.builtin = BuiltinOf(text);
            slot.property = PropertyToID(text);
            // The suffix is 10 characters long, so "_MainTex_TexelSize" yields the id of
            // "_MainTex".
            if (text.ends_with("_TexelSize"))
                slot.texelSizeOf = PropertyToID(text.substr(0, text.size() - 10));
            slot.isTilingOffset = text.ends_with("_ST");
            if (type == GL_SAMPLER_2D || type == GL_INT_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW) {
                slot.unit = unit++;
                // The unit number is kept in the program, so a draw only has to bind textures to
                // units 0, 1 and so on.
                glUniform1i(slot.location, slot.unit);
            }
            info.uniforms.push_back(slot);
        }
    }

    // Sets blending, depth, colour mask and culling for each draw, whether or not they changed, so
    // nothing carries over from the draw before.
    void ApplyState(const RenderState& state, bool invertCulling) {
        // Integer targets cannot be blended, whatever the pass asks for.
        if (state.blend && !targetIsInteger_) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(state.srcBlend), BlendFactor(state.dstBlend));
        } else {
            glDisable(GL_BLEND);
        }
        // Kept on even for passes that accept any depth, because GL writes no depth while the test
        // is off.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(DepthFunction(state.zTest));
        glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
        const GLboolean color = state.colorMask ? GL_TRUE : GL_FALSE;
        glColorMask(color, color, color, color);
        if (state.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Clockwise triangles face the viewer in this left-handed space; the view matrix mirrors z,
            // so on screen they wind the other way.
            glFrontFace(GL_CCW);
            const bool back = (state.cull == CullMode::Back) != invertCulling;
            glCullFace(back ? GL_FRONT : GL_BACK);
        }
    }

    // The material's texture wins over the global one. Texel sizes go through here too, so they
    // belong to the texture that is actually bound.
    Texture* TextureOf(int property, const Material& material) const {
        Texture* texture = material.properties.GetTexture(property);
        return texture ? texture : GlobalShaderState().properties.GetTexture(property);
    }

    // Fills the uniforms that `Reflect` listed. The program must already be in use. Values missing
    // everywhere get a neutral fallback, because GL would otherwise keep what the last draw with
    // this program left.
    void ApplyUniforms(GLuint program, const Material& material, const DrawConstants& constants) {
        const ShaderProperties& own = material.properties;
        const ShaderProperties& shaderDefaults = material.shader()->defaults();
        // What the material does not set, the globals may; what neither sets, the shader's defaults.
        const ShaderProperties& globalValues = GlobalShaderState().properties;
        const auto lookup = [&](int id) -> const ShaderProperties::Value* {
            const ShaderProperties::Value* value = own.Find(id);
            if (!value) value = globalValues.Find(id);
            return value ? value : shaderDefaults.Find(id);
        };
        // Picks the same set as `lookup`, in the same order, since the typed getters belong to the
        // set and not to the value. A change to one order needs the other changed too.
        const auto source = [&](int id) -> const ShaderProperties& {
            return own.Has(id) ? own : globalValues.Has(id) ? globalValues : shaderDefaults;
        };
        for (const UniformSlot& slot : programs_[program].uniforms) {
            if (slot.builtin != Builtin::None) {
                ApplyBuiltin(slot, constants);
                continue;
            }
            if (slot.unit >= 0) {
                Texture* texture = TextureOf(slot.property, material);
                glActiveTexture(GL_TEXTURE0 + slot.unit);
                // May upload an image or build a target on the way; `PrepareTarget` then restores
                // the framebuffer being drawn to.
                BindTexture(texture ? *texture : *white_);
                continue;
            }
            const ShaderProperties::Value* value = lookup(slot.property);
            switch (slot.type) {
                case GL_FLOAT: {
                    float f = 0;
                    if (value) f = source(slot.property).GetFloat(slot.property);
                    glUniform1f(slot.location, f);
                    break;
                }
                case GL_INT:
                // Booleans are set through the integer call, which GL allows.
                case GL_BOOL: {
                    int i = 0;
                    if (value) i = source(slot.property).GetInt(slot.property);
                    glUniform1i(slot.location, i);
                    break;
                }
                case GL_FLOAT_VEC2:
                case GL_FLOAT_VEC3:
                case GL_FLOAT_VEC4: {
                    // For tiling, x and y are the scale and z and w the offset, so the fallback
                    // leaves the uv as they are.
                    Vector4 v = slot.isTilingOffset ? Vector4(1, 1, 0, 0) : Vector4(0);
                    // A value set by hand wins over the derived one. A 256 x 128 texture gives
                    // (1/256, 1/128, 256, 128); with no texture the vector stays zero.
                    if (slot.texelSizeOf >= 0 && !value) {
                        if (Texture* texture = TextureOf(slot.texelSizeOf, material)) {
                            v = {1.0f / texture->width(), 1.0f / texture->height(), float(texture->width()),
                                 float(texture->height())};
                        }
                    } else if (value) {
                        v = source(slot.property).GetVector(slot.property);
                    }
                    if (slot.type == GL_FLOAT_VEC2) glUniform2f(slot.location, v.x, v.y);
                    if (slot.type == GL_FLOAT_VEC3) glUniform3f(slot.location, v.x, v.y, v.z);
                    if (slot.type == GL_FLOAT_VEC4) glUniform4f(slot.location, v.x, v.y, v.z, v.w);
                    break;
                }
                case GL_FLOAT_MAT4: {
                    // The identity, so that a matrix nobody set leaves positions in place.
                    Matrix4x4 m(1);
                    if (value) m = source(slot.property).GetMatrix(slot.property);
                    glUniformMatrix4fv(slot.location, 1, GL_FALSE, &m[0][0]);
                    break;
                }
                default: break;
            }
        }
        // Uploads bind to whichever unit is active, so it is put back to the first.
        glActiveTexture(GL_TEXTURE0);
    }

    // Values are computed as the uniform asks for them, so a shader that does not use an inverse
    // does not pay for one.
    void ApplyBuiltin(const UniformSlot& slot, const DrawConstants& c) {
        const auto matrix = [&](const Matrix4x4& m) {
            glUniformMatrix4fv(slot.location, 1, GL_FALSE, &m[0][0]);
        };
        switch (slot.builtin) {
            case Builtin::ObjectToWorld: matrix(c.objectToWorld); break;
            case Builtin::WorldToObject: matrix(Inverse(c.objectToWorld)); break;
            case Builtin::MatrixV: matrix(c.view); break;
            case Builtin::MatrixP: matrix(c.projection); break;
            // The view is applied first, then the projection.
            case Builtin::MatrixVP: matrix(c.projection * c.view); break;
            case Builtin::MatrixInvVP: matrix(Inverse(c.projection * c.view)); break;
            case Builtin::CameraPosition:
                glUniform3f(slot.location, c.cameraPosition.x, c.cameraPosition.y, c.cameraPosition.z);
                break;
            case Builtin::ScreenParams:
                glUniform4f(slot.location, c.screenParams.x, c.screenParams.y, c.screenParams.z,
                            c.screenParams.w);
                break;
            case Builtin::ViewportRect:
                glUniform4f(slot.location, c.viewport.x, c.viewport.y, c.viewport.z, c.viewport.w);
                break;
            case Builtin::Time: {
                const float t = Time::time();
                // At 10 seconds this gives (0.5, 10, 20, 30).
                glUniform4f(slot.location, t / 20, t, t * 2, t * 3);
                break;
            }
            case Builtin::LightDirection:
                // The w of 0 marks a direction, which a translation does not move.
                glUniform4f(slot.location, c.lightDirection.x, c.lightDirection.y, c.lightDirection.z, 0);
                break;
            case Builtin::LightColor:
                glUniform4f(slot.location, c.lightColor.x, c.lightColor.y, c.lightColor.z, c.lightColor.w);
                break;
            case Builtin::None: break;
        }
    }

    // Brings the texture up to date and binds it to the active unit, then sets filter and wrapping
    // if they changed.
    void BindTexture(Texture& texture) {
        if (auto* target = dynamic_cast<RenderTexture*>(&texture)) {
            PrepareTarget(*target);
        } else if (auto* image = dynamic_cast<Texture2D*>(&texture)) {
            PrepareImage(*image);
        }
        // Bound again even after a Prepare call, which returns early without binding when nothing
        // was out of date.
        glBindTexture(GL_TEXTURE_2D, texture.gpu.id);
        const bool integer =
            dynamic_cast<RenderTexture*>(&texture) && FormatOf(static_cast<RenderTexture&>(texture)).integer;
        const bool mips = dynamic_cast<Texture2D*>(&texture) && static_cast<Texture2D&>(texture).mipmap();
        // Integer textures cannot be filtered; with a linear filter GL counts them as incomplete
        // and samples nothing useful.
        const bool point = texture.filterMode == FilterMode::Point || integer;
        // Packs the three settings into one number to compare: filter 1, wrap 1 and not integer
        // give 8 + 2 + 0 = 10. The wrap mode must stay below 4 to keep out of the filter's digits.
        const int sampling = int(texture.filterMode) * 8 + int(texture.wrapMode) * 2 + integer;
        // The parameters belong to the texture object and last between draws. New storage sets
        // this to -1, which matches no packed value and forces them to be sent.
        if (texture.gpuSampling == sampling) return;
        texture.gpuSampling = sampling;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point
                            ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                            : (mips ? (texture.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                                   : GL_LINEAR_MIPMAP_NEAREST)
                                    : GL_LINEAR));
        const GLint wrap = texture.wrapMode == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                           : texture.wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                         : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    // Uploads the image when it has no texture yet or its version moved on. The GL texture is kept
    // across uploads, so its id and sampling stay valid.
    void PrepareImage(const Texture2D& image) {
        if (image.gpu.id && image.gpu.version == image.version()) return;
        if (!image.gpu.id) {
            glGenTextures(1, &image.gpu.id);
            image.gpuSampling = -1;
            ++created_;
        }
        glBindTexture(GL_TEXTURE_2D, image.gpu.id);
        GLenum internal = GL_RGBA8, format = GL_RGBA, type = GL_UNSIGNED_BYTE;
        switch (image.format()) {
            case TextureFormat::RGB24: internal = GL_RGB8, format = GL_RGB; break;
            case TextureFormat::Alpha8:
            case TextureFormat::R8: internal = GL_R8, format = GL_RED; break;
            // The pixel data is handed over as 32-bit floats for the half formats too; GL narrows
            // it to 16 bits as it stores it.
            case TextureFormat::RHalf: internal = GL_R16F, format = GL_RED, type = GL_FLOAT; break;
            case TextureFormat::RGBAHalf: internal = GL_RGBA16F, type = GL_FLOAT; break;
            case TextureFormat::RGBAFloat: internal = GL_RGBA32F, type = GL_FLOAT; break;
            case TextureFormat::RGBA32: break;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, internal, image.width(), image.height(), 0, format, type,
                     image.data().data());
        if (image.format() == TextureFormat::Alpha8) {
            // One channel is stored and read as alpha, with red, green and blue at 1, so a texel
            // of 0.3 samples as (1, 1, 1, 0.3).
            const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        }
        // The smaller levels are derived from the data just uploaded, so they have to be made
        // again after each upload.
        if (image.mipmap()) glGenerateMipmap(GL_TEXTURE_2D);
        image.gpu.version = image.version();
    }

    // Makes the texture and framebuffer of a target, or replaces them when its size or format
    // changed. The new contents are undefined until something clears or draws them.
    void PrepareTarget(const RenderTexture& target) {
        if (target.gpu.id && target.gpu.version == target.storageVersion()) return;
        if (target.gpu.id) {
            // Resized or reformatted: made anew.
            glDeleteTextures(1, &target.gpu.id);
            glDeleteFramebuffers(1, &target.framebuffer.id);
            if (target.depthBuffer.id) glDeleteRenderbuffers(1, &target.depthBuffer.id);
            // Clears the ids and versions together, so a target that no longer wants a depth
            // buffer does not keep a deleted id.
            target.gpu = target.framebuffer = target.depthBuffer = {};
        }
        const TargetFormat format = FormatOf(target);
        glGenTextures(1, &target.gpu.id);
        // The new texture has GL's default parameters, so the next `BindTexture` must send them
        // again.
        target.gpuSampling = -1;
        glBindTexture(GL_TEXTURE_2D, target.gpu.id);
        glTexImage2D(GL_TEXTURE_2D, 0, format.internal, target.width(), target.height(), 0, format.format,
                     format.type, nullptr);
        // GL's default filter expects mipmaps, and with only one level the texture would count as
        // incomplete. `BindTexture` sets the real filter later.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &target.framebuffer.id);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id);
        created_ += 2;
        if (format.depthOnly) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.gpu.id, 0);
            const GLenum none = GL_NONE;
            // Without a colour attachment GL must be told that nothing is drawn to or read from
            // one.
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.gpu.id, 0);
            if (target.depth() > 0) {
                // The depth of a colour target is a renderbuffer, which can be tested against but
                // not sampled.
                glGenRenderbuffers(1, &target.depthBuffer.id);
                ++created_;
                glBindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer.id);
                // A depth of 24 comes packed with 8 bits of stencil and needs the combined
                // attachment; 16 is depth alone.
                const bool stencil = target.depth() > 16;
                glRenderbufferStorage(GL_RENDERBUFFER, stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                                      target.width(), target.height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                          stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                          GL_RENDERBUFFER, target.depthBuffer.id);
            }
        }
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Logged and carried on. The version is recorded below all the same, so the message comes
        // once per storage and not on each use.
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error(fmt::format(
                "render texture \"{}\" of {} x {}: the driver cannot draw into its format ({:#x})",
                target.name(), target.width(), target.height(), status));
        }
        target.gpu.version = target.framebuffer.version = target.storageVersion();
        // A target can be built while another is being drawn to, when a shader samples it. The
        // draw that follows must still land in the bound one.
        if (target_) glBindFramebuffer(GL_FRAMEBUFFER, target_->framebuffer.id);
    }

    // Interleaves the mesh into one vertex buffer and one index buffer when its version moved on.
    // The GL ids are kept between uploads.
    void PrepareMesh(const Mesh& mesh) {
        if (mesh.gpuLayout.id && mesh.gpuLayout.version == mesh.version()) return;
        if (!mesh.gpuLayout.id) {
            glGenVertexArrays(1, &mesh.gpuLayout.id);
            glGenBuffers(1, &mesh.gpuVertices.id);
            glGenBuffers(1, &mesh.gpuIndices.id);
            created_ += 3;
        }
        std::vector<Vertex> vertices(mesh.vertexCount());
        const auto& positions = mesh.vertices();
        const auto& normals = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& colors = mesh.colors();
        for (size_t i = 0; i < vertices.size(); ++i) {
            Vertex& v = vertices[i];
            // Copies raw bytes, so positions must be three packed floats; the same goes for the
            // other fields and their sizes.
            std::memcpy(v.position, &positions[i], 12);
            // A mesh may lack normals, uv or colours. It then gets normals along -`kForward`, uv
            // of 0 and white; a list that is present needs an entry for each vertex.
            const Vector3 n = normals.empty() ? -kForward : normals[i];
            std::memcpy(v.normal, &n, 12);
            const Vector2 t = uv.empty() ? Vector2(0) : uv[i];
            std::memcpy(v.uv, &t, 8);
            const Color c = colors.empty() ? kWhite : colors[i];
            std::memcpy(v.color, &c, 16);
        }
        // The submeshes one after another, in the order that `DrawMesh` counts its offset by.
        const std::vector<int> indices = mesh.triangles();
        // Bound before the buffers, because the layout records the index buffer that is bound
        // while it is current.
        glBindVertexArray(mesh.gpuLayout.id);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVertices.id);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIndices.id);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 4, indices.data(), GL_STATIC_DRAW);
        const auto attribute = [](GLuint index, int size, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offset));
        };
        // The numbers match those bound in `Compile`.
        attribute(0, 3, offsetof(Vertex, position));
        attribute(1, 3, offsetof(Vertex, normal));
        attribute(2, 2, offsetof(Vertex, uv));
        attribute(3, 4, offsetof(Vertex, color));
        glBindVertexArray(0);
        // The one version checked above; it stands for the two buffers as well.
        mesh.gpuLayout.version = mesh.version();
    }

    // Set only for the headless context, which is how the destructor knows whether it has one to
    // destroy.
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint emptyLayout_ = 0;
    Ref<Shader> errorShader_;
    Ref<Material> errorMaterial_;
    Ref<Texture2D> white_;
    Ref<RenderTexture> screen_;
    // Held: a temporary target may leave the pool while it is still bound.
    Ref<RenderTexture> target_;
    // Kept from `BindTarget`, so that a draw does not work the format out again.
    bool targetIsInteger_ = false;
    // By GL program id; entries are added by `Reflect` and removed with the program in
    // `CollectGarbage`.
    std::unordered_map<GLuint, ProgramInfo> programs_;
    size_t created_ = 0;
    size_t compiled_ = 0;
};

// Keeps the device, or the fact that there is no driver, for the rest of the game.
struct DeviceHolder {
    std::unique_ptr<GlDevice> device;
    bool failed = false;
};

}  // namespace

// Makes the device on first use. Once it failed for want of graphics, later calls throw at once
// and do not search for a driver again; other exceptions leave the next call free to retry.
GpuDevice& GpuDevice::Get() {
    DeviceHolder& holder = Global<DeviceHolder>();
    if (!holder.device) {
        if (holder.failed) throw GraphicsUnavailable("no GL driver");
        try {
            holder.device = std::make_unique<GlDevice>();
        } catch (const GraphicsUnavailable&) {
            holder.failed = true;
            throw;
        }
    }
    return *holder.device;
}

void GpuDevice::Copy(RenderTexture* source, RenderTexture* destination) {
    const auto whole = [this](RenderTexture* texture) {
        const RenderTexture& t = texture ? *texture : screen();
        return Rect{0, 0, float(t.width()), float(t.height())};
    };
    // Null stands for the screen on either side, and targets of different sizes are scaled.
    CopyArea(source, whole(source), destination, whole(destination));
}

GpuDevice* GpuDevice::Existing() {
    DeviceHolder* holder = ExistingGlobal<DeviceHolder>();
    // Null both when no device was asked for yet and when making it failed.
    return holder ? holder->device.get() : nullptr;
}

// Opens the window with an ES 3 context, which is current when this returns. It has to run before
// the first `GpuDevice::Get`, or the device goes headless. Each failure throws
// `GraphicsUnavailable` with SDL's reason.
void OpenGameWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw GraphicsUnavailable(fmt::format("no window: {}", SDL_GetError()));
    }
    GameWindow& window = Global<GameWindow>();
    // SDL reads these while it creates the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                     height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window.window) throw GraphicsUnavailable(fmt::format("no window: {}", SDL_GetError()));
    window.context = SDL_GL_CreateContext(window.window);
    if (!window.context) throw GraphicsUnavailable(fmt::format("no GL driver: {}", SDL_GetError()));
    // Presenting waits for the display's refresh.
    SDL_GL_SetSwapInterval(1);

    // The desktop layer gets the window; a request to close that nothing else answers ends the game.
    if (const uint64_t handle = NativeWindowOf(window.window)) {
        os::SetGameWindow(handle, [](os::WindowHandle, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
            if (message == os::kCloseMessage) Application::Quit(0);
            return 0;
        });
    }
}

/// The pointer number of a finger, from 0; one that lifts gives its number up after this event.
int FingerNumber(SDL_FingerID id, bool lifted) {
    // A slot's index is the pointer number, and -1 marks a free slot. Fingers A and B get 0 and 1;
    // when A lifts, C takes 0 while B stays 1.
    std::vector<SDL_FingerID>& fingers = Global<GameWindow>().fingers;
    auto found = std::ranges::find(fingers, id);
    if (found == fingers.end()) {
        found = std::ranges::find(fingers, SDL_FingerID(-1));
        if (found == fingers.end()) found = fingers.insert(fingers.end(), id);
        *found = id;
    }
    const int number = static_cast<int>(found - fingers.begin());
    // Marked free and not erased, since erasing would shift the numbers of the fingers still down.
    // The number was read before, so the lifting event still carries it.
    if (lifted) *found = SDL_FingerID(-1);
    return number;
}

// Empties SDL's queue and passes on what the engine knows: closing, pointer, wheel, keys and
// focus.
void PumpWindowEvents() {
    if (!ExistingWindow()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // SDL counts y from the top, the engine from the bottom. In a window 600 high, 0 becomes
        // 599 and 599 becomes 0.
        const auto pointer = [](float x, float y) { return Vector2(x, Screen::height() - 1 - y); };
        switch (event.type) {
            case SDL_QUIT:
                // With a native window the request goes through the desktop layer, where another
                // handler may answer it first; otherwise the game ends directly.
                if (os::GameWindow()) {
                    os::DispatchWindowMessage(os::GameWindow(), os::kCloseMessage);
                } else {
                    Application::Quit(0);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // The mouse that SDL makes up from a finger would count that touch twice.
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                InputEvent input{event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                                   : InputEvent::Kind::PointerUp};
                input.position = pointer(event.button.x, event.button.y);
                // Right is 1, middle is 2 and left is 0.
                input.button = event.button.button == SDL_BUTTON_RIGHT    ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : 0;
                Input::Push(input);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                InputEvent input{InputEvent::Kind::PointerMove};
                input.position = pointer(event.motion.x, event.motion.y);
                Input::Push(input);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The wheel turns where the mouse is.
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                InputEvent input{InputEvent::Kind::Scroll};
                input.position = pointer(x, y);
                input.scroll = {float(event.wheel.x), float(event.wheel.y)};
                // A flipped wheel reports both axes reversed, and this turns them back.
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) input.scroll *= -1.0f;
                Input::Push(input);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                InputEvent input{event.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                                 : event.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                              : InputEvent::Kind::PointerMove};
                // Fingers are placed in 0 to 1 across the window.
                input.position =
                    pointer(event.tfinger.x * Screen::width(), event.tfinger.y * Screen::height());
                // The slot is freed while handling the lift, yet the event keeps the number its
                // touch began with.
                input.pointer = FingerNumber(event.tfinger.fingerId, event.type == SDL_FINGERUP);
                Input::Push(input);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEvent input{event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown
                                                           : InputEvent::Kind::KeyUp};
                std::string key = SDL_GetKeyName(event.key.keysym.sym);
                // Key names reach the input in lower case, so "Left Shift" becomes "left shift".
                // The cast matters because names may hold bytes above 127, and `tolower` is
                // undefined for negative values.
                for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
                input.key = key;
                Input::Push(input);
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Gaining focus sends true and losing it false; other window events are
                    // ignored.
                    SceneManager::Broadcast(&SceneComponent::OnApplicationFocus,
                                            event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                }
                break;
            default: break;
        }
    }
}

}  // namespace corvane
