/*
 * Turns drawing calls into closures that a render context runs later, in the order they were
 * recorded. The recording methods append a lambda to `commands_`, so texture lookups, shader
 * globals and keywords take effect at execution and not at the call. Arguments are captured by
 * value; materials, meshes and renderers are held by reference and checked with `Alive` when the
 * command runs, since they may be destroyed in between. The pool at the end hands out buffers and
 * takes them back through explicit reference counts.
 */
#include "engine/graphics/command_buffer.h"

#include <algorithm>

#include "base/global.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/transform.h"

namespace corvane {
namespace {

struct BufferPool {
    std::vector<Ref<CommandBuffer>> free;
};

}  // namespace

void CommandBuffer::GetTemporaryRT(int id, const RenderTextureDescriptor& descriptor, FilterMode filter) {
    commands_.push_back([=](RenderContext& context) { context.AllocateTemporary(id, descriptor, filter); });
}

void CommandBuffer::GetTemporaryRT(int id, int width, int height, int depthBuffer, FilterMode filter,
                                   RenderTextureFormat format) {
    RenderTextureDescriptor descriptor;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.depthBufferBits = depthBuffer;
    descriptor.colorFormat = format;
    GetTemporaryRT(id, descriptor, filter);
}

void CommandBuffer::ReleaseTemporaryRT(int id) {
    commands_.push_back([=](RenderContext& context) { context.ReleaseTemporary(id); });
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target) {
    commands_.push_back([=](RenderContext& context) { context.SetTarget(target); });
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color background, float depth) {
    commands_.push_back(
        [=](RenderContext& context) { context.ClearTarget(clearDepth, clearColor, background, depth); });
}

void CommandBuffer::SetGlobalTexture(int id, RenderTargetIdentifier texture) {
    commands_.push_back([=](RenderContext& context) {
        // A temporary id has to be resolved while the list runs: the texture behind it is
        // allocated by an earlier command and does not exist yet at recording time.
        GlobalShaderState().properties.Set(id, Ref<Texture>(context.ResolveForReading(texture)));
    });
}

void CommandBuffer::SetGlobalFloat(int id, float value) {
    commands_.push_back([=](RenderContext&) { GlobalShaderState().properties.Set(id, value); });
}

void CommandBuffer::SetGlobalInt(int id, int value) {
    commands_.push_back([=](RenderContext&) { GlobalShaderState().properties.Set(id, value); });
}

void CommandBuffer::SetGlobalVector(int id, Vector4 value) {
    commands_.push_back([=](RenderContext&) { GlobalShaderState().properties.Set(id, value); });
}

void CommandBuffer::SetGlobalMatrix(int id, const Matrix4x4& value) {
    commands_.push_back([=](RenderContext&) { GlobalShaderState().properties.Set(id, value); });
}

void CommandBuffer::EnableShaderKeyword(const std::string& keyword) {
    commands_.push_back([=](RenderContext&) { Shader::EnableKeyword(keyword); });
}

void CommandBuffer::DisableShaderKeyword(const std::string& keyword) {
    commands_.push_back([=](RenderContext&) { Shader::DisableKeyword(keyword); });
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         Material* material, int pass) {
    Ref<Material> keep(material);
    commands_.push_back([=](RenderContext& context) {
        // The captured raw pointer is only compared with null. It tells a plain copy, recorded
        // without a material, from one whose material has died since, which is skipped.
        if (material && !Alive(keep.get())) return;
        context.Blit(source, destination, keep, pass);
    });
}

void CommandBuffer::DrawProcedural(const Matrix4x4& matrix, Material* material, int pass, int vertexCount) {
    Ref<Material> keep(material);
    commands_.push_back([=](RenderContext& context) {
        if (Alive(keep.get())) context.DrawFullScreen(*keep, pass, vertexCount, matrix);
    });
}

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int submesh, int pass) {
    Ref<Renderer> keepRenderer(renderer);
    Ref<Material> keepMaterial(material);
    commands_.push_back([=](RenderContext& context) {
        if (!Alive(keepRenderer.get()) || !Alive(keepMaterial.get())) return;
        const Mesh* mesh = keepRenderer->mesh();
        // The mesh is read at execution, so it may have been swapped or have fewer submeshes than
        // when the command was recorded.
        if (!mesh || submesh < 0 || submesh >= mesh->subMeshCount()) return;
        const Matrix4x4& matrix = keepRenderer->transform().localToWorldMatrix();
        const int passes = keepMaterial->passCount();
        // A negative pass runs them all: with 3 passes, -1 draws 0, 1 and 2, while 2 draws just 2.
        for (int p = pass < 0 ? 0 : pass; p < (pass < 0 ? passes : pass + 1); ++p) {
            context.DrawWith(*mesh, submesh, *keepMaterial, p, matrix);
        }
    });
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int submesh, int pass) {
    Ref<Mesh> keepMesh(mesh);
    Ref<Material> keepMaterial(material);
    commands_.push_back([=](RenderContext& context) {
        if (!Alive(keepMesh.get()) || !Alive(keepMaterial.get())) return;
        if (submesh < 0 || submesh >= keepMesh->subMeshCount()) return;
        context.DrawWith(*keepMesh, submesh, *keepMaterial, pass, matrix);
    });
}

void CommandBuffer::BeginSample(const std::string&) {}

void CommandBuffer::EndSample(const std::string&) {}

CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    auto& free = Global<BufferPool>().free;
    Ref<CommandBuffer> buffer;
    if (free.empty()) {
        buffer = New<CommandBuffer>();
    } else {
        buffer = std::move(free.back());
        free.pop_back();
    }
    // Set on both paths, because a reused buffer still carries the name of its last user.
    buffer->name = name;
    // The pool keeps no reference while it is out; the caller's `Release` brings it back.
    buffer->AddRef();
    return buffer;
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
    if (!buffer) return;
    // Clearing also drops the references the closures hold, so a buffer waiting in the pool keeps
    // no material or mesh alive.
    buffer->Clear();
    // The pool takes its reference before the caller's is given up; the other way round the count
    // could reach zero and destroy the buffer.
    Global<BufferPool>().free.emplace_back(buffer);
    buffer->Release();
}

}  // namespace corvane
