/*
 * Queues released GPU ids in one shared bin rather than deleting them on the spot.
 */
#include "engine/graphics/gpu_objects.h"

#include "base/global.h"

namespace corvane {

GpuGarbage& GpuGarbageBin() {
    return Global<GpuGarbage>();
}

void ReleaseGpu(GpuKind kind, GpuHandle& handle) {
    if (handle.id) {
        // Without a live device the id is dropped, not queued.
        if (GpuGarbage* bin = ExistingGlobal<GpuGarbage>(); bin && bin->deviceAlive) {
            bin->pending.emplace_back(kind, handle.id);
        }
    }
    handle = {};
}

}  // namespace corvane
