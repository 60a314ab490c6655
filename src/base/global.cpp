/*
 * Keeps a stack of release callbacks and runs them last in, first out.
 */
#include "base/global.h"

#include <vector>

namespace corvane {
namespace {

std::vector<void (*)()> releases;

}  // namespace

void detail::OnReleaseGlobals(void (*release)()) {
    releases.push_back(release);
}

void ReleaseGlobals() {
    while (!releases.empty()) {
        const auto release = releases.back();
        // Popped before the call, since a release may register another global.
        releases.pop_back();
        release();
    }
}

}  // namespace corvane
