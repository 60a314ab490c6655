#include "base/ref.h"

#include <vector>

namespace corvane {

// Scripts can link objects into chains of any length. Past a modest depth the links are put aside and
// freed by the outermost call, so that freeing a chain cannot overflow the stack.
void RefCounted::Delete() const {
    constexpr int kMaxDepth = 100;
    static int depth = 0;
    static std::vector<const RefCounted*> postponed;

    if (depth == kMaxDepth) return postponed.push_back(this);
    ++depth;
    delete this;
    while (depth == 1 && !postponed.empty()) {
        const RefCounted* next = postponed.back();
        postponed.pop_back();
        delete next;
    }
    --depth;
}

}  // namespace corvane
