// A first-in first-out queue of pooled scene objects kept in one ring buffer, so that taking out,
// returning and ring use only move references once the pool is warm: the buffer grows (doubling)
// only when more objects are queued than ever before.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Ostmere {

class ObjectQueue {
  public:
    using Item = Engine::Ref<Engine::GameObject>;

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    std::size_t capacity() const { return slots_.size(); }

    void reserve(std::size_t n) {
        if (n > slots_.size()) Grow(n);
    }
    void push_back(Item item) {
        if (count_ == slots_.size()) Grow(slots_.empty() ? 64 : slots_.size() * 2);
        slots_[(head_ + count_) % slots_.size()] = std::move(item);
        ++count_;
    }
    // The caller checks empty() first.
    Item pop_front() {
        Item item = std::move(slots_[head_]);
        slots_[head_].Reset();
        head_ = (head_ + 1) % slots_.size();
        --count_;
        return item;
    }
    const Item& front() const { return slots_[head_]; }
    void clear() {
        for (auto& s : slots_)
            s.Reset();
        head_ = 0;
        count_ = 0;
    }

  private:
    void Grow(std::size_t capacity) {
        std::vector<Item> bigger(capacity);
        for (std::size_t i = 0; i < count_; ++i)
            bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<Item> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace Ostmere
