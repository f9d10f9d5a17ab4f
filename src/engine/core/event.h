// Multicast events. Handlers run in the order they were added. Adding or removing while the event
// is being raised is safe: a handler added during a raise first runs on the next raise, and a
// removed handler is never called again, not even later in the raise that removed it. A handler
// may even destroy the event: the raise then ends without calling the others.
//
// Subscribers hold the Connection that Connect returns: it removes exactly that handler when it is
// destroyed or reassigned, so a listener that goes away can never be called again, and it is safe
// to outlive the event. Add/Remove with a token remain for code that keeps handlers by hand.
//
// OwnedEvent is the form for events one class raises and others follow: everybody may connect,
// only the owners named in its type may raise.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/inplace_function.h"

namespace Engine {

using EventToken = std::uint64_t;

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual bool Remove(EventToken token) = 0;
};
}  // namespace detail

// One handler's subscription; disconnects itself when destroyed.
class [[nodiscard]] Connection {
  public:
    Connection() = default;
    Connection(Connection&& other) noexcept
        : core_(std::move(other.core_)), token_(std::exchange(other.token_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            core_ = std::move(other.core_);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Removes the handler (if the event still exists); later calls do nothing.
    void Disconnect() {
        if (auto core = core_.lock()) core->Remove(token_);
        core_.reset();
        token_ = 0;
    }
    // Whether the handler is still registered with a living event.
    bool Connected() const { return token_ != 0 && !core_.expired(); }

  private:
    template <class...>
    friend class Event;
    Connection(std::weak_ptr<detail::EventCore> core, EventToken token)
        : core_(std::move(core)), token_(token) {}
    std::weak_ptr<detail::EventCore> core_;
    EventToken token_ = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = InplaceFunction<void(Args...), 48>;

    Event() : core_(std::make_shared<Core>()) {}
    ~Event() { Clear(); }  // a raise still running calls nobody more
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Connect(Handler h) { return Connection(core_, Add(std::move(h))); }

    EventToken Add(Handler h) {
        EventToken token = ++core_->lastToken;
        core_->handlers.push_back({token, std::move(h)});
        return token;
    }
    // Returns whether a handler with that token was still registered.
    bool Remove(EventToken token) { return core_->Remove(token); }
    void Raise(Args... args) {
        // Held for the raise: a handler may destroy the event's owner, and the event with it.
        const std::shared_ptr<Core> keep = core_;
        Core& c = *keep;
        ++c.raising;
        const std::size_t count = c.handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Index access: the vector may grow while a handler runs.
            if (c.handlers[i].fn) {
                Handler local = c.handlers[i].fn;  // the handler may remove itself while running
                local(args...);
            }
        }
        if (--c.raising == 0 && c.dirty) c.Compact();
    }
    void Clear() {
        Core& c = *core_;
        for (auto& e : c.handlers)
            e.fn.Reset();
        if (c.raising == 0)
            c.handlers.clear();
        else
            c.dirty = true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : core_->handlers)
            n += e.fn ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        EventToken token;
        Handler fn;
    };
    struct Core final : detail::EventCore {
        Core() { handlers.reserve(4); }
        bool Remove(EventToken token) override {
            if (token == 0) return false;
            for (auto& e : handlers) {
                if (e.token == token && e.fn) {
                    e.fn.Reset();
                    e.token = 0;
                    if (raising == 0)
                        Compact();
                    else
                        dirty = true;
                    return true;
                }
            }
            return false;
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& e) { return !e.fn; });
            dirty = false;
        }
        std::vector<Entry> handlers;
        EventToken lastToken = 0;
        int raising = 0;
        bool dirty = false;
    };
    std::shared_ptr<Core> core_;
};

// An event that only its owners raise; everybody else may only connect. Up to three owners (the
// classes that raise it); the unused places stay void.
template <class Signature, class Owner, class Owner2 = void, class Owner3 = void>
class OwnedEvent;

template <class... Args, class Owner, class Owner2, class Owner3>
class OwnedEvent<void(Args...), Owner, Owner2, Owner3> {
  public:
    using Handler = typename Event<Args...>::Handler;

    OwnedEvent() = default;
    OwnedEvent(const OwnedEvent&) = delete;
    OwnedEvent& operator=(const OwnedEvent&) = delete;

    [[nodiscard]] Connection Connect(Handler h) { return event_.Connect(std::move(h)); }
    std::size_t Count() const { return event_.Count(); }

  private:
    friend Owner;
    friend Owner2;  // a friend that is not a class (void) is ignored
    friend Owner3;
    // Tests stand in for an owner through this; it is defined only under tests/.
    friend struct EventTestAccess;
    void Raise(Args... args) { event_.Raise(std::forward<Args>(args)...); }
    Event<Args...> event_;
};

}  // namespace Engine
