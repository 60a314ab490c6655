/*
 * Keeps one shared count of refreshes between frames, clamped when it is set: -1 becomes 0 and 9
 * becomes 4.
 */
#include "engine/graphics/quality_settings.h"

#include <algorithm>

#include "base/global.h"

namespace corvane {
namespace {

struct Quality {
    int vSyncCount = 0;
};

}  // namespace

int QualitySettings::vSyncCount() {
    return Global<Quality>().vSyncCount;
}

void QualitySettings::SetVSyncCount(int count) {
    Global<Quality>().vSyncCount = std::clamp(count, 0, 4);
}

}  // namespace corvane
