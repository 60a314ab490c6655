#pragma once

#include <array>
#include <vector>

namespace corvane {

/// A list whose first `N` elements live inside it, so that the few boxes of a fish sit beside the fish in
/// memory. Walks go by index.
template <class T, size_t N>
class SmallList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t index) { return index < N ? inline_[index] : more_[index - N]; }
    const T& operator[](size_t index) const { return index < N ? inline_[index] : more_[index - N]; }

    void push_back(T value) {
        if (size_ < N) {
            inline_[size_] = std::move(value);
        } else {
            more_.push_back(std::move(value));
        }
        ++size_;
    }

    void clear() {
        for (size_t i = 0; i < std::min(size_, N); ++i) inline_[i] = T();
        more_.clear();
        size_ = 0;
    }

private:
    std::array<T, N> inline_{};
    std::vector<T> more_;
    size_t size_ = 0;
};

}  // namespace corvane
