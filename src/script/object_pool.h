#pragma once

#include <unordered_map>
#include <vector>

#include "script/object.h"

namespace corvane {

/// The host objects that script values keep alive, each in a numbered slot.
///
/// An object has two slots for a while when it is pushed again after the collector has found its old value
/// dead but before it has finalized it.
class ObjectPool {
public:
    /// The object's newest slot, or -1.
    int Find(const Object& object) const;
    int Add(Object& object);
    void Remove(int slot);
    void Clear();

    /// Looks at the next `limit` slots, going round, and gives those whose objects have been destroyed.
    std::vector<int> NextDestroyed(int limit);

    int count() const { return slots_.size() - free_.size(); }
    int mappedCount() const { return newest_.size(); }

private:
    std::vector<Ref<Object>> slots_;
    std::vector<int> free_;
    std::unordered_map<const Object*, int> newest_;
    size_t cursor_ = 0;
};

}  // namespace corvane
