// Multicast events. Handlers run in the order they were added; Add returns a token that removes
// exactly that handler. Adding or removing while the event is being raised is safe: a handler added
// during a raise first runs on the next raise, and a removed handler is never called again, not even
// later in the raise that removed it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/inplace_function.h"

namespace Engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = InplaceFunction<void(Args...), 48>;

    Event() { handlers_.reserve(4); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler h) {
        EventToken token = ++lastToken_;
        handlers_.push_back({token, std::move(h)});
        return token;
    }
    // Returns whether a handler with that token was still registered.
    bool Remove(EventToken token) {
        for (auto& e : handlers_) {
            if (e.token == token && e.fn) {
                e.fn.Reset();
                e.token = 0;
                if (raising_ == 0) Compact();
                else dirty_ = true;
                return true;
            }
        }
        return false;
    }
    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Index access: the vector may grow while a handler runs.
            if (handlers_[i].fn) {
                Handler local = handlers_[i].fn;  // the handler may remove itself while running
                local(args...);
            }
        }
        if (--raising_ == 0 && dirty_) Compact();
    }
    void Clear() {
        for (auto& e : handlers_) e.fn.Reset();
        if (raising_ == 0) handlers_.clear();
        else dirty_ = true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : handlers_) n += e.fn ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        EventToken token;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
        dirty_ = false;
    }
    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine
