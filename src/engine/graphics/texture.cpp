/*
 * Keeps texels in memory for reading, writing, decoding and encoding, and tracks when the GPU side
 * has fallen behind. Texture2D stores tightly packed rows from the bottom, and TexelSize ties the
 * format to the length of the buffer, so format, size and data have to change together. Calls that
 * replace the whole content move the version on themselves, while SetPixel and SetPixels wait for
 * Apply. RenderTexture holds no texels and instead bumps a storage version when its GPU objects
 * must be remade.
 */
#include "engine/graphics/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "base/error.h"
#include "engine/graphics/gpu_objects.h"

namespace corvane {
namespace {

// Maps any coordinate to a texel from 0 to size - 1; size must be at least 1, which CheckSize
// ensures. With size 4 and Mirror, 5 lies in copy 1 at place 1 and shows texel 4 - 1 - 1 = 2.
int Wrap(int coordinate, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(coordinate, 0, size - 1);
    // The remainder takes the sign of the coordinate, so size is added: -1 % 4 is -1, which
    // becomes 3.
    const int repeated = ((coordinate % size) + size) % size;
    // Every other copy is mirrored, counting from the one that starts at zero: -1 shows texel 0.
    const int64_t copy = (int64_t(coordinate) - repeated) / size;
    // Odd negative copies leave a remainder of -1, so the test is against 0 and not for 1.
    if (mode == TextureWrapMode::Mirror && copy % 2 != 0) return size - 1 - repeated;
    return repeated;
}

/// Brings a texel coordinate to where it wraps to the same texel and still fits an int: into one period
/// of the wrap mode, or to just outside the edges when clamped.
float Reduce(double coordinate, int size, TextureWrapMode mode) {
    // One step beyond either edge is enough, since Wrap clamps -1 and size back to the edge
    // texels.
    if (mode == TextureWrapMode::Clamp) return float(std::clamp(coordinate, -1.0, double(size)));
    // Mirror repeats only after a forward and a reversed copy: with 4 texels, 9.5 reduces to 1.5
    // and -0.5 to 7.5.
    const double period = mode == TextureWrapMode::Mirror ? 2.0 * size : size;
    const double reduced = std::fmod(coordinate, period);
    return float(reduced < 0 ? reduced + period : reduced);
}

// The cast cuts off the fraction, so the added half rounds to the nearest: 0.5 gives 127.5 + 0.5 =
// 128.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(Clamp01(value) * 255.0f + 0.5f);
}

// Runs before any member or buffer changes in its callers, so a refused size leaves an existing
// texture as it was.
void CheckSize(int width, int height) {
    constexpr int kMaxSide = 16384;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw Error(fmt::format("a texture of {} x {} texels: each side must be from 1 to {}", width, height,
                                kMaxSide));
    }
}

}  // namespace

// Frees only the texture object. RenderTexture overrides this because it has two more handles.
void Texture::ReleaseResources() {
    ReleaseGpu(GpuKind::Texture, gpu);
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    // TexelSize reads format_, which the initialiser list has already set. It comes first in the
    // product so that the multiplication is done in size_t.
    data_.assign(TexelSize() * width * height, 0);
    // A texture of one texel starts white even when that size is asked for explicitly;
    // Reinitialize to 1 x 1 leaves it zeroed.
    if (width == 1 && height == 1) SetPixel(0, 0, kWhite);
}

// Bytes for each texel in data_. Half formats are kept as full floats, so RHalf takes 4 and
// RGBAHalf 16. Rows have no padding: 2 x 2 texels of RGB24 take 12 bytes.
size_t Texture2D::TexelSize() const {
    switch (format_) {
        case TextureFormat::Alpha8:
        case TextureFormat::R8: return 1;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32:
        case TextureFormat::RHalf: return 4;
        case TextureFormat::RGBAHalf:
        case TextureFormat::RGBAFloat: return 16;
    }
    return 4;
}

// Members change only after decoding and the size check have succeeded, which is what keeps the
// old image on failure. The mipmap setting is left alone.
bool Texture2D::LoadImage(const std::string& bytes) {
    int width = 0, height = 0, channels = 0;
    // Image files start at the top row while data_ starts at the bottom one. The setting is per
    // thread, so it is made before each decode.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for RGBA whatever the file holds, so channels is not needed afterwards. The
    // buffer belongs to stb and must be freed on each path once it is not null.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    // The same limit as in CheckSize, but reported by returning false instead of throwing.
    if (width > 16384 || height > 16384) {
        stbi_image_free(pixels);
        return false;
    }
    format_ = TextureFormat::RGBA32;
    width_ = width;
    height_ = height;
    data_.assign(pixels, pixels + size_t(width) * height * 4);
    stbi_image_free(pixels);
    Touch();
    return true;
}

Ref<Texture2D> Texture2D::FromImage(const std::string& bytes, const std::string& what) {
    auto texture = New<Texture2D>();
    if (!texture->LoadImage(bytes)) {
        const char* reason = stbi_failure_reason();
        throw Error(fmt::format("{}: not an image ({})", what, reason ? reason : "unknown format"));
    }
    return texture;
}

// Wrapping comes first, so any coordinates give a valid index. Channels that the format lacks are
// filled in: Alpha8 reads as white with that alpha, R8 as red with alpha 1.
Color Texture2D::GetPixel(int x, int y) const {
    x = Wrap(x, width_, wrapMode);
    y = Wrap(y, height_, wrapMode);
    const size_t index = size_t(y) * width_ + x;
    const uint8_t* texel = data_.data() + index * TexelSize();
    switch (format_) {
        case TextureFormat::Alpha8: return {1, 1, 1, texel[0] / 255.0f};
        case TextureFormat::R8: return {texel[0] / 255.0f, 0, 0, 1};
        case TextureFormat::RGB24: return {texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f, 1};
        case TextureFormat::RGBA32:
            return {texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f, texel[3] / 255.0f};
        case TextureFormat::RHalf: {
            float r = 0;
            // The buffer is an array of bytes, so the float is copied out rather than read through
            // a cast pointer.
            std::memcpy(&r, texel, 4);
            return {r, 0, 0, 1};
        }
        case TextureFormat::RGBAHalf:
        case TextureFormat::RGBAFloat: {
            Color color;
            // Relies on Color being four floats in r, g, b, a order, 16 bytes in all; SetPixel
            // writes it the same way.
            std::memcpy(&color, texel, 16);
            return color;
        }
    }
    return {};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Infinite coordinates would become NaN in fmod when the texture repeats or mirrors.
    if (!std::isfinite(u) || !std::isfinite(v))
        throw Error(fmt::format("GetPixelBilinear takes finite coordinates, not ({}, {})", u, v));
    // Texel centres lie at half steps, so subtracting 0.5 puts texel n at n exactly. With width 4,
    // u = 0.5 gives 1.5, halfway between texels 1 and 2. Reducing in double comes before the
    // narrowing to int, as large UVs would not fit.
    const float x = Reduce(double(u) * width_ - 0.5, width_, wrapMode);
    const float y = Reduce(double(v) * height_ - 0.5, height_, wrapMode);
    // Adding 0.5 back undoes the shift: u = 0.3 with width 4 gives 0.7, then floor(1.2) = texel 1.
    // Trilinear takes the bilinear path below, since there are no mip levels in memory.
    if (filterMode == FilterMode::Point)
        return GetPixel(SaturatingCast(std::floor(x + 0.5f)), SaturatingCast(std::floor(y + 0.5f)));
    const int x0 = SaturatingCast(std::floor(x)), y0 = SaturatingCast(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // Blends along x in two neighbouring rows, then along y between them. x0 + 1 and y0 + 1 may
    // lie past the edge; GetPixel wraps them, so a repeating texture blends its last texel with
    // its first.
    const Vector4 a = glm::mix(GetPixel(x0, y0).ToVector(), GetPixel(x0 + 1, y0).ToVector(), fx);
    const Vector4 b = glm::mix(GetPixel(x0, y0 + 1).ToVector(), GetPixel(x0 + 1, y0 + 1).ToVector(), fx);
    return Color::FromVector(glm::mix(a, b, fy));
}

// Row by row from the bottom, the order that SetPixels takes.
std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> colors;
    colors.reserve(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) colors.push_back(GetPixel(x, y));
    }
    return colors;
}

// Does not wrap as GetPixel does, and does not move the version, so the GPU copy stays behind
// until Apply. The 8-bit formats clamp to 0 to 1, the float ones keep values outside it, and
// channels that the format lacks are dropped.
void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* texel = data_.data() + (size_t(y) * width_ + x) * TexelSize();
    switch (format_) {
        case TextureFormat::Alpha8: texel[0] = ToByte(color.a); break;
        case TextureFormat::R8: texel[0] = ToByte(color.r); break;
        case TextureFormat::RGB24:
            texel[0] = ToByte(color.r), texel[1] = ToByte(color.g), texel[2] = ToByte(color.b);
            break;
        case TextureFormat::RGBA32:
            texel[0] = ToByte(color.r), texel[1] = ToByte(color.g), texel[2] = ToByte(color.b);
            texel[3] = ToByte(color.a);
            break;
        case TextureFormat::RHalf: std::memcpy(texel, &color.r, 4); break;
        case TextureFormat::RGBAHalf:
        case TextureFormat::RGBAFloat: std::memcpy(texel, &color, 16); break;
    }
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    // Checked before the first write, so a wrong count leaves the texels untouched.
    if (colors.size() != size_t(width_) * height_) {
        throw Error(fmt::format("SetPixels needs {} colours for {} x {} texels, not {}",
                                size_t(width_) * height_, width_, height_, colors.size()));
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[size_t(y) * width_ + x]);
    }
}

void Texture2D::SetFormat(TextureFormat format) {
    // Setting the format it already has keeps the texels.
    if (format == format_) return;
    format_ = format;
    // Must follow the change of format_, which TexelSize reads.
    data_.assign(TexelSize() * width_ * height_, 0);
    // The GPU copy is made anew, with its own layout and sampling.
    Texture::ReleaseResources();
    Touch();
}

// Unlike a change of format this keeps the texels; only the GPU copy is dropped and has to be made
// again.
void Texture2D::SetMipmap(bool mipChain) {
    if (mipChain == mipChain_) return;
    mipChain_ = mipChain;
    Texture::ReleaseResources();
    Touch();
}

// Needs no Apply afterwards. Half formats expect 32-bit floats here: 2 x 2 texels of RGBAHalf take
// 64 bytes.
void Texture2D::SetData(std::string_view bytes) {
    if (bytes.size() != data_.size()) {
        throw Error(
            fmt::format("{} x {} texels take {} bytes, not {}", width_, height_, data_.size(), bytes.size()));
    }
    data_.assign(bytes.begin(), bytes.end());
    Touch();
}

// The format and mipmap setting stay as they were.
void Texture2D::Reinitialize(int width, int height) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    data_.assign(TexelSize() * width * height, 0);
    Touch();
}

std::string Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(width_) * height_ * 4);
    // PNG rows run from the top, so the last row goes first; LoadImage flips them back. Values of
    // float formats are clamped to 0 to 1 on the way.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const Color c = GetPixel(x, y);
            rgba.insert(rgba.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
        }
    }
    std::string png;
    // The callback appends, so the result is whole however many pieces stb hands over. The last
    // argument is the length of a row in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &png, width_, height_, 4, rgba.data(), width_ * 4);
    return png;
}

// Only records what is wanted and creates no GPU objects. Wrapping is Clamp here, not the Repeat
// that other textures start with.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : format_(format), depth_(depth) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    filterMode = FilterMode::Bilinear;
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::SetSize(int width, int height) {
    CheckSize(width, height);
    // Asking for the current size does not bump the storage version, so the contents are kept.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++storageVersion_;
}

void RenderTexture::SetFormat(RenderTextureFormat format) {
    // The comma keeps both steps under the condition, so setting the same format again does not
    // force new storage.
    if (format != format_) format_ = format, ++storageVersion_;
}

void RenderTexture::SetDepth(int depth) {
    if (depth != depth_) depth_ = depth, ++storageVersion_;
}

// Frees the handles at once; the bump marks the storage as needing to be remade.
void RenderTexture::Release() {
    ReleaseResources();
    ++storageVersion_;
}

void RenderTexture::ReleaseResources() {
    ReleaseGpu(GpuKind::Texture, gpu);
    ReleaseGpu(GpuKind::Framebuffer, framebuffer);
    ReleaseGpu(GpuKind::Renderbuffer, depthBuffer);
}

// RInt, Depth and Shadowmap count as false, along with the 8-bit formats.
bool IsFloatFormat(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::DefaultHDR:
        case RenderTextureFormat::ARGBFloat:
        case RenderTextureFormat::RFloat:
        case RenderTextureFormat::RHalf:
        case RenderTextureFormat::RGB111110Float: return true;
        default: return false;
    }
}

}  // namespace corvane
