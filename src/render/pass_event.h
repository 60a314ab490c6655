#pragma once

#include <algorithm>
#include <climits>

#include "engine/graphics/render_pipeline.h"

namespace corvane {

/// `event` moved by an offset from the settings, which come from data and may hold any integer: the sum
/// saturates at the first and last events that the pipeline runs.
inline RenderPassEvent OffsetEvent(RenderPassEvent event, int offset) {
    const long long sum = static_cast<long long>(static_cast<int>(event)) + offset;
    return static_cast<RenderPassEvent>(std::clamp<long long>(sum, INT_MIN, INT_MAX - 1));
}

}  // namespace corvane
