#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/scene/engine_object.h"

namespace corvane {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

/// How a `Texture2D` keeps its texels.
enum class TextureFormat {
    Alpha8 = 1,
    RGB24 = 3,
    RGBA32 = 4,
    R8 = 63,
    RHalf = 15,
    RGBAHalf = 17,
    RGBAFloat = 20
};

/// The formats of render targets. `Default` is 8 bits a channel, `DefaultHDR` half floats.
enum class RenderTextureFormat {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    Default = 7,
    DefaultHDR = 9,
    ARGBFloat = 11,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    RInt = 19,
    RGB111110Float = 22,
};

/// A texture's size in texels.
struct TextureSize {
    int width = 1;
    int height = 1;
};

/// What the GPU holds of an asset. Made when something first draws with it; freed with the asset.
struct GpuHandle {
    unsigned id = 0;
    unsigned version = 0;  ///< The asset's `version` that it was last brought up to.
};

/// An image that shaders sample. The GPU copy is brought up to date whenever `version` moves on.
class Texture : public EngineObject {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 texelSize() const { return {1.0f / width_, 1.0f / height_}; }
    TextureSize size() const { return {width_, height_}; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    unsigned version() const { return version_; }
    mutable GpuHandle gpu;
    /// The filter and wrap that the GPU copy was last given; -1 for none yet.
    mutable int gpuSampling = -1;

protected:
    void Touch() { ++version_; }
    void ReleaseResources() override;

    int width_ = 1;
    int height_ = 1;

private:
    unsigned version_ = 1;
};

/// A texture whose texels live in memory, so that scripts can read and write them; `Apply` uploads.
class Texture2D : public Texture {
public:
    /// A white texel.
    Texture2D() : Texture2D(1, 1) {}
    /// Clear black, whatever the format.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    /// Decodes PNG (or JPEG, TGA, BMP) bytes; its size and texels become the image's, in RGBA32. Returns
    /// false, keeping what it had, when the bytes are no image.
    bool LoadImage(const std::string& bytes);
    /// The texture of an image file's bytes, or an error that names `what`.
    static Ref<Texture2D> FromImage(const std::string& bytes, const std::string& what);

    TextureFormat format() const { return format_; }
    /// Changes how the texels are kept; they are cleared.
    void SetFormat(TextureFormat format);
    bool mipmap() const { return mipChain_; }
    void SetMipmap(bool mipChain);

    /// Out-of-range coordinates clamp or repeat as `wrapMode` says.
    Color GetPixel(int x, int y) const;
    /// UV coordinates, filtered as `filterMode` says.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    /// Outside the texture it does nothing.
    void SetPixel(int x, int y, Color color);
    /// Row by row from the bottom; needs one colour for each texel.
    void SetPixels(const std::vector<Color>& colors);
    void Apply() { Touch(); }
    /// Changes the size and clears.
    void Reinitialize(int width, int height);

    /// The texels as the GPU takes them: bytes for 8-bit formats, floats for half and float ones.
    const std::vector<uint8_t>& data() const { return data_; }
    /// Replaces every texel with bytes laid out as `data` gives them; the size must match.
    void SetData(std::string_view bytes);
    /// Rows from the bottom, RGBA32.
    std::string EncodeToPNG() const;

private:
    size_t TexelSize() const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = false;
    std::vector<uint8_t> data_;
};

/// A render target, with a colour and an optional depth buffer. Its contents live only on the GPU.
class RenderTexture : public Texture {
public:
    RenderTexture() : RenderTexture(256, 256, 0) {}
    /// `depth` is the depth buffer's bits: 0, 16 or 24 (24 includes stencil).
    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    RenderTextureFormat format() const { return format_; }
    int depth() const { return depth_; }
    bool sRGB = false;
    bool useMipMap = false;
    int antiAliasing = 1;

    /// Resizes; what it held is lost.
    void SetSize(int width, int height);
    void SetFormat(RenderTextureFormat format);
    void SetDepth(int depth);
    /// Frees the GPU copy; the next use makes it again.
    void Release();
    bool IsCreated() const { return gpu.id != 0; }

    /// One from the pool, or a new one. Free it with `ReleaseTemporary`; what is left over is freed once
    /// it has lain unused for a few frames.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       FilterMode filter = FilterMode::Bilinear);
    static void ReleaseTemporary(RenderTexture* texture);

    /// The target that `Graphics` draws into when it is given none; null is the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    /// GPU objects behind it (framebuffer, depth buffer), managed by the device.
    mutable GpuHandle framebuffer;
    mutable GpuHandle depthBuffer;
    /// Bumped each time the GPU storage must be remade.
    unsigned storageVersion() const { return storageVersion_; }

protected:
    void ReleaseResources() override;

private:
    RenderTextureFormat format_ = RenderTextureFormat::Default;
    int depth_ = 0;
    unsigned storageVersion_ = 1;
};

/// Whether the format holds colour with more than 8 bits a channel.
bool IsFloatFormat(RenderTextureFormat format);

}  // namespace corvane
