#pragma once
// Multicast events. Handlers may subscribe or unsubscribe during a raise:
// a handler added during a raise is first called on the next raise, one
// removed during a raise is not called afterwards, even in the same raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription subscribe(Handler handler) {
        const std::uint64_t id = ++lastId_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Subscription(id);
    }
    void unsubscribe(Subscription subscription) {
        for (auto& entry : handlers_)
            if (entry.id == subscription.id()) entry.handler.reset();
        if (raising_ == 0) compact();
    }
    void clear() {
        for (auto& entry : handlers_) entry.handler.reset();
        if (raising_ == 0) compact();
    }
    void raise(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copy the pointer: the vector may grow while the handler runs.
            std::shared_ptr<Handler> handler = handlers_[i].handler;
            if (handler) (*handler)(args...);
        }
        if (--raising_ == 0) compact();
    }
    void operator()(Args... args) { raise(args...); }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const auto& entry : handlers_) n += entry.handler != nullptr;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    void compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }
    std::vector<Entry> handlers_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
