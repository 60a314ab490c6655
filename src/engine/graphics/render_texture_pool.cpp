/*
 * Lends out render textures for short use from one shared pool, so that a repeated request can
 * reuse a texture. GetTemporary marks an entry as in use, ReleaseTemporary hands it back and
 * stamps the frame, and a trim in the frame loop's rendering phase destroys those left idle. The
 * pool also holds the active texture, apart from its entries.
 */
#include <vector>

#include "base/global.h"
#include "engine/graphics/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/time.h"

namespace corvane {
namespace {

/// Temporary targets, reused by size, depth, format and filter. One unused for a few frames is freed.
struct RenderTexturePool {
    struct Entry {
        Ref<RenderTexture> texture;
        bool inUse = false;
        int64_t lastUsed = 0;
    };

    RenderTexturePool() : trim(FrameLoop::On(FrameLoop::Phase::Rendering).Connect([this] { Trim(); })) {}

    void Trim() {
        constexpr int kIdleFrames = 4;
        const int64_t now = Time::frameCount();
        std::erase_if(entries, [&](Entry& entry) {
            // An entry released in frame 10 survives frame 13 and goes in frame 14, since 14 - 10
            // is no longer below 4. One in use stays, however old its stamp.
            if (entry.inUse || now - entry.lastUsed < kIdleFrames) return false;
            entry.texture->DestroyImmediate();
            return true;
        });
    }

    std::vector<Entry> entries;
    /// Held, as a script may drop its own handle to the texture that it made active.
    Ref<RenderTexture> active;
    Connection trim;
};

}  // namespace

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                           FilterMode filter) {
    RenderTexturePool& pool = Global<RenderTexturePool>();
    for (auto& entry : pool.entries) {
        RenderTexture& texture = *entry.texture;
        if (!entry.inUse && texture.width() == width && texture.height() == height &&
            texture.depth() == depth && texture.format() == format) {
            // Filter and wrap mode are overwritten rather than matched. The texels are not cleared
            // here, so a caller must not count on blank contents.
            entry.inUse = true;
            texture.filterMode = filter;
            texture.wrapMode = TextureWrapMode::Clamp;
            return &texture;
        }
    }
    auto texture = New<RenderTexture>(width, height, depth, format);
    texture->SetName("TempBuffer");
    texture->filterMode = filter;
    texture->wrapMode = TextureWrapMode::Clamp;
    pool.entries.push_back({texture, true, Time::frameCount()});
    return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    RenderTexturePool* pool = ExistingGlobal<RenderTexturePool>();
    if (!pool || !texture) return;
    for (auto& entry : pool->entries) {
        if (entry.texture == texture) {
            entry.inUse = false;
            entry.lastUsed = Time::frameCount();
        }
    }
}

RenderTexture* RenderTexture::active() {
    RenderTexturePool* pool = ExistingGlobal<RenderTexturePool>();
    // Holding the reference does not keep the texture from being destroyed, so a destroyed one
    // reads as null.
    return pool && Alive(pool->active.get()) ? pool->active.get() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* texture) {
    Global<RenderTexturePool>().active = texture;
}

}  // namespace corvane
