// Ref<T>: a reference to a scene object or component that knows when its target is gone. A
// destroyed object tests as absent from the end of the frame in which it was destroyed, the way the
// game's code expects a destroyed object to compare equal to nothing.
#pragma once

#include <memory>

namespace Engine {

// Shared between an object and every Ref to it; outlives the object.
struct LifeState {
    bool alive = true;
};
using LifeToken = std::shared_ptr<LifeState>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* ptr, LifeToken life) : ptr_(ptr), life_(std::move(life)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Raw()), life_(o.Life()) {}  // NOLINT

    // The target, or nullptr once it is gone.
    T* Get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    T* Raw() const { return ptr_; }
    const LifeToken& Life() const { return life_; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    LifeToken life_;
};

}  // namespace Engine
