#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvane {

/// A map from text to `T` that keeps its keys in the order in which they were first entered.
/// Look-up and insertion take constant time, erasing linear time.
template <class T>
class OrderedMap {
public:
    using Entry = std::pair<std::string, T>;

    T* Find(const std::string& key) {
        const auto found = positions_.find(key);
        return found == positions_.end() ? nullptr : &entries_[found->second].second;
    }
    const T* Find(const std::string& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const std::string& key) const { return positions_.contains(key); }

    T& operator[](const std::string& key) {
        const auto [position, added] = positions_.try_emplace(key, entries_.size());
        if (added) entries_.emplace_back(key, T());
        return entries_[position->second].second;
    }

    bool Erase(const std::string& key) {
        const auto found = positions_.find(key);
        if (found == positions_.end()) return false;
        const size_t position = found->second;
        positions_.erase(found);
        entries_.erase(entries_.begin() + position);
        for (size_t i = position; i < entries_.size(); ++i) positions_[entries_[i].first] = i;
        return true;
    }

    void Clear() {
        positions_.clear();
        entries_.clear();
    }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(entries_.size());
        for (const Entry& entry : entries_) keys.push_back(entry.first);
        return keys;
    }

    const Entry& At(size_t position) const { return entries_[position]; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> positions_;
};

}  // namespace corvane
