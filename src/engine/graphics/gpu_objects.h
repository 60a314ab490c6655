#pragma once

#include <vector>

#include "engine/graphics/texture.h"

namespace corvane {

enum class GpuKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

/// GPU objects whose owners have gone. Assets may die anywhere; the device frees these with its context
/// current, before it next draws.
struct GpuGarbage {
    std::vector<std::pair<GpuKind, unsigned>> pending;
    /// Whether a device exists; without one there is nothing to free.
    bool deviceAlive = false;
};

GpuGarbage& GpuGarbageBin();

/// Hands the object to the device and clears the handle.
void ReleaseGpu(GpuKind kind, GpuHandle& handle);

}  // namespace corvane
