// Per-runtime services: one instance of a type per runtime, created on first use, destroyed with
// the runtime in reverse order of creation. This is where the game's "statics" live (singleton
// instances, static events), so a fresh runtime is a fresh game.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Runtime;

// Each service type's place in a registry's table: handed out once per type, on the type's first
// lookup, and fixed from then on (the same in every runtime), so a lookup is one indexed load
// instead of a search of everything the runtime made so far.
inline std::size_t NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
template <class T>
std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}

class ServiceRegistry {
  public:
    ServiceRegistry() = default;
    ~ServiceRegistry() { Clear(); }
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    template <class T>
    T* TryGet() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
    }
    template <class T>
    T& GetOrCreate(Runtime& rt) {
        if (T* t = TryGet<T>()) return *t;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Runtime&>)
            made = std::make_unique<T>(rt);
        else
            made = std::make_unique<T>();
        T* raw = made.get();
        // After construction: a constructor that looks up other services may have grown the table.
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
        slots_[slot] = raw;
        entries_.push_back({slot, Holder{std::move(made)}});
        return *raw;
    }
    void Clear() {
        while (!entries_.empty()) {
            // Unlisted first so a service's destructor that looks itself up finds nothing.
            Entry e = std::move(entries_.back());
            entries_.pop_back();
            slots_[e.slot] = nullptr;
        }
    }

  private:
    struct Holder {
        std::shared_ptr<void> owner;  // type-erased deleter
        template <class T>
        explicit Holder(std::unique_ptr<T> p) : owner(std::move(p)) {}
    };
    struct Entry {
        std::size_t slot;
        Holder holder;
    };
    std::vector<void*> slots_;    // by ServiceSlot<T>(); null where this runtime has none
    std::vector<Entry> entries_;  // in order of creation, destroyed in reverse
};

}  // namespace Engine
