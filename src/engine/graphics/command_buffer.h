#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace corvane {

class Renderer;
class RenderContext;

/// What a render target is to a command: the camera's colour or depth target, a temporary texture by
/// property id, or a render texture.
struct RenderTargetIdentifier {
    enum class Kind { CameraTarget, CameraDepth, Temporary, Texture, None };

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(int propertyId) : kind(Kind::Temporary), id(propertyId) {}
    RenderTargetIdentifier(RenderTexture* texture) : kind(Kind::Texture), texture(texture) {}
    static RenderTargetIdentifier CameraTarget() { return Make(Kind::CameraTarget); }
    static RenderTargetIdentifier CameraDepth() { return Make(Kind::CameraDepth); }

    Kind kind = Kind::None;
    int id = -1;
    RenderTexture* texture = nullptr;

    bool operator==(const RenderTargetIdentifier& other) const {
        return kind == other.kind && id == other.id && texture == other.texture;
    }

private:
    static RenderTargetIdentifier Make(Kind kind) {
        RenderTargetIdentifier target;
        target.kind = kind;
        return target;
    }
};

/// A temporary texture's name, made once from a shader property name.
struct RenderTargetHandle {
    int id = -1;
    void Init(const std::string& name) { id = PropertyToID(name); }
    RenderTargetIdentifier Identifier() const { return id; }
};

/// The shape of a render target to allocate.
struct RenderTextureDescriptor {
    int width = 1;
    int height = 1;
    RenderTextureFormat colorFormat = RenderTextureFormat::Default;
    int depthBufferBits = 0;
    int msaaSamples = 1;
    bool useMipMap = false;
    bool sRGB = false;
};

/// A list of rendering commands, recorded now and carried out when a render context executes it. Take
/// them from `CommandBufferPool` and give them back.
class CommandBuffer : public Object {
public:
    using Command = std::function<void(RenderContext&)>;

    CommandBuffer() = default;
    explicit CommandBuffer(std::string name) : name(std::move(name)) {}

    std::string name;

    void Clear() { commands_.clear(); }
    size_t size() const { return commands_.size(); }
    const std::vector<Command>& commands() const { return commands_; }

    /// Allocates a temporary texture under that id for the current camera, until released or until the
    /// camera is done. The size is at least 1 on each side.
    void GetTemporaryRT(int id, const RenderTextureDescriptor& descriptor,
                        FilterMode filter = FilterMode::Point);
    void GetTemporaryRT(int id, int width, int height, int depthBuffer = 0,
                        FilterMode filter = FilterMode::Point,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void ReleaseTemporaryRT(int id);
    void SetRenderTarget(RenderTargetIdentifier target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color background, float depth = 1);
    void SetGlobalTexture(int id, RenderTargetIdentifier texture);
    void SetGlobalTexture(const std::string& name, RenderTargetIdentifier texture) {
        SetGlobalTexture(PropertyToID(name), texture);
    }
    void SetGlobalFloat(int id, float value);
    void SetGlobalInt(int id, int value);
    void SetGlobalVector(int id, Vector4 value);
    void SetGlobalVector(const std::string& name, Vector4 value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    void SetGlobalMatrix(int id, const Matrix4x4& value);
    void EnableShaderKeyword(const std::string& keyword);
    void DisableShaderKeyword(const std::string& keyword);
    /// Copies `source` into `destination`, through a material's pass when given one (-1: every pass, in
    /// order). The source is bound as "_MainTex" of the material.
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, Material* material = nullptr,
              int pass = -1);
    /// Draws vertices without buffers; the shader makes them from gl_VertexID. The matrix is the object's.
    void DrawProcedural(const Matrix4x4& matrix, Material* material, int pass, int vertexCount);
    /// Draws one submesh of a renderer with a material pass (-1: every pass).
    void DrawRenderer(Renderer* renderer, Material* material, int submesh = 0, int pass = -1);
    void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int submesh = 0, int pass = 0);
    /// Marks a profiling scope for tools; drawing is the same without.
    void BeginSample(const std::string& name);
    void EndSample(const std::string& name);
    /// A command of its own, for what the list above lacks.
    void Add(Command command) { commands_.push_back(std::move(command)); }

private:
    std::vector<Command> commands_;
};

/// Command buffers for reuse, so that a frame allocates none once warm.
class CommandBufferPool {
public:
    static CommandBuffer* Get(const std::string& name = "");
    /// Clears it and takes it back.
    static void Release(CommandBuffer* buffer);
};

}  // namespace corvane
