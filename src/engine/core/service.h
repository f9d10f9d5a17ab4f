// Per-runtime services: one instance of a type per runtime, created on first use, destroyed with
// the runtime in reverse order of creation. This is where the game's "statics" live (singleton
// instances, static events), so a fresh runtime is a fresh game.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Runtime;

template <class T>
struct ServiceKey {
    static constexpr char tag = 0;
};

class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ~ServiceRegistry() { Clear(); }
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    template <class T>
    T* TryGet() const {
        const void* key = &ServiceKey<T>::tag;
        for (auto& e : entries_)
            if (e.key == key) return static_cast<T*>(e.ptr);
        return nullptr;
    }
    template <class T>
    T& GetOrCreate(Runtime& rt) {
        if (T* t = TryGet<T>()) return *t;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Runtime&>) made = std::make_unique<T>(rt);
        else made = std::make_unique<T>();
        T* raw = made.get();
        entries_.push_back({&ServiceKey<T>::tag, raw, Holder{std::move(made)}});
        return *raw;
    }
    void Clear() {
        while (!entries_.empty()) {
            // Pop first so a service's destructor that looks itself up finds nothing.
            Entry e = std::move(entries_.back());
            entries_.pop_back();
        }
    }

private:
    struct Holder {
        std::shared_ptr<void> owner;  // type-erased deleter
        template <class T>
        explicit Holder(std::unique_ptr<T> p) : owner(std::move(p)) {}
    };
    struct Entry {
        const void* key;
        void* ptr;
        Holder holder;
    };
    std::vector<Entry> entries_;
};

}  // namespace Engine
