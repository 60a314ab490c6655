#pragma once

#include <functional>
#include <vector>

#include "base/log.h"
#include "base/ref.h"

namespace corvane {

/// Keeps a listener connected to a `Signal` for as long as it lives. It may outlive the signal.
class [[nodiscard]] Connection {
public:
    struct Link : RefCounted {
        bool connected = true;
    };

    Connection() = default;
    explicit Connection(Ref<Link> link) : link_(std::move(link)) {}
    Connection(Connection&&) = default;
    Connection& operator=(Connection&& other) noexcept {
        Disconnect();
        link_ = std::move(other.link_);
        return *this;
    }
    ~Connection() { Disconnect(); }

    bool connected() const { return link_; }
    void Disconnect() {
        if (link_) link_->connected = false;
        link_ = nullptr;
    }

private:
    Ref<Link> link_;
};

/// An event with native listeners, called in the order in which they were connected.
template <class... Args>
class Signal {
public:
    Connection Connect(std::function<void(Args...)> listener) {
        if (emitting_ == 0) std::erase_if(slots_, [](const Ref<Slot>& slot) { return !slot->connected; });
        slots_.push_back(New<Slot>(std::move(listener)));
        return Connection(slots_.back());
    }

    /// Listeners may connect and disconnect meanwhile; new ones wait for the next time. A listener's
    /// failure is logged and the rest still run.
    void Emit(Args... args) {
        ++emitting_;
        for (size_t i = 0, count = slots_.size(); i < count; ++i) {
            const Slot& slot = *slots_[i];
            if (slot.connected) LogFailure([&] { slot.listener(args...); });
        }
        --emitting_;
    }

private:
    struct Slot : Connection::Link {
        explicit Slot(std::function<void(Args...)> function) : listener(std::move(function)) {}
        std::function<void(Args...)> listener;
    };

    std::vector<Ref<Slot>> slots_;
    int emitting_ = 0;
};

}  // namespace corvane
