// A std::function look-alike whose callable lives inside the object: storing or calling it never
// touches the heap, which keeps event handlers, tween callbacks and routine predicates off the
// allocator on the frame's hot path. A callable too large for the buffer is a compile error, not a
// silent allocation.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

// Capacity is in bytes, and a callable of exactly that size still fits. Only the
// function-signature form below is defined.
template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

// The callable's type is forgotten after construction: buffer_ holds its bytes and ops_ points to
// the functions that know the type. A null ops_ means empty, whatever the buffer contains.
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}  // NOLINT: mirrors std::function

    // The first condition leaves InplaceFunction arguments to the copy and move constructors.
    // Without it, copying a non-const one would pick this template and try to nest it.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
        static_assert(sizeof(D) <= Capacity, "callable too large for InplaceFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
        static_assert(std::is_copy_constructible_v<D>, "callable must be copyable");
        ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
        ops_ = &OpsFor<D>::table;
    }

    InplaceFunction(const InplaceFunction& o) {
        if (o.ops_) {
            o.ops_->copy(buffer_, o.buffer_);
            ops_ = o.ops_;
        }
    }
    // The source is emptied, not just left moved-from, so its callable is destroyed here and the
    // source tests false afterwards.
    InplaceFunction(InplaceFunction&& o) noexcept {
        if (o.ops_) {
            o.ops_->move(buffer_, o.buffer_);
            ops_ = o.ops_;
            o.Reset();
        }
    }
    InplaceFunction& operator=(const InplaceFunction& o) {
        if (this != &o) {
            Reset();
            if (o.ops_) {
                // ops_ is set only after the copy succeeds, so a copy that throws leaves this
                // object empty instead of pointing at a callable that was never built.
                o.ops_->copy(buffer_, o.buffer_);
                ops_ = o.ops_;
            }
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o.ops_) {
                o.ops_->move(buffer_, o.buffer_);
                ops_ = o.ops_;
                o.Reset();
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    // A callable must be stored, as ops_ is followed without a check. The const_cast lets a const
    // object run a mutable lambda, whose state then changes.
    R operator()(Args... args) const {
        return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

    // Must run before the buffer is reused, or the old callable's destructor is skipped. On an
    // empty object it does nothing.
    void Reset() {
        if (ops_) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };
    template <class D>
    struct OpsFor {
        static R Invoke(void* p, Args&&... a) {
            return (*static_cast<D*>(p))(std::forward<Args>(a)...);
        }
        static void Copy(void* dst, const void* src) {
            ::new (dst) D(*static_cast<const D*>(src));
        }
        static void Move(void* dst, void* src) {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
        }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        // One table per callable type, shared by all objects holding that type, so each object
        // carries a single pointer.
        static constexpr Ops table{&Invoke, &Copy, &Move, &Destroy};
    };

    // Aligned for the strictest type the constructor's alignment check lets in.
    alignas(std::max_align_t) unsigned char buffer_[Capacity]{};
    const Ops* ops_ = nullptr;
};

}  // namespace Engine
