#include "engine/tween/target_index.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Engine::TweenDetail {

void TargetIndex::Reserve(std::size_t tweens, std::size_t sequences) {
    if (tweens > tweens_.size()) tweens_.resize(tweens);
    if (sequences > sequences_.size()) sequences_.resize(sequences);
    // Every listed node is one slot and has at most one key of its own, so the table stays at
    // most half full and probe runs stay short.
    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(16, 2 * (tweens + sequences)));
    if (buckets > table_.size()) Rehash(buckets);
}

void TargetIndex::Add(Node n, const void* key) {
    Remove(n);
    At(n).made = ++made_;
    if (key) Link(n, key);
}

void TargetIndex::Retarget(Node n, const void* key) {
    if (At(n).key == key) return;
    Remove(n);
    if (key) Link(n, key);
}

void TargetIndex::Remove(Node n) {
    Entry& e = At(n);
    if (!e.key) return;
    for (Cursor* c = cursors_; c; c = c->outer)
        if (c->next == n) c->next = e.next;
    const std::size_t b = Find(e.key);
    Bucket& bucket = table_[b];
    if (e.prev != kNone)
        At(e.prev).next = e.next;
    else
        bucket.head = e.next;
    if (e.next != kNone)
        At(e.next).prev = e.prev;
    else
        bucket.tail = e.prev;
    if (bucket.head == kNone) EraseBucket(b);
    e.key = nullptr;
    e.prev = e.next = kNone;
}

void TargetIndex::Link(Node n, const void* key) {
    Entry& e = At(n);
    Bucket& bucket = table_[FindOrAdd(key)];
    // Almost always the newest of its target, so the search from the tail ends at once; only a
    // sequence given its target after others were made goes further back.
    Node after = bucket.tail;
    while (after != kNone && At(after).made > e.made)
        after = At(after).prev;
    e.key = key;
    e.prev = after;
    e.next = after == kNone ? bucket.head : At(after).next;
    if (e.prev != kNone)
        At(e.prev).next = n;
    else
        bucket.head = n;
    if (e.next != kNone)
        At(e.next).prev = n;
    else
        bucket.tail = n;
    for (Cursor* c = cursors_; c; c = c->outer) {
        if (c->key != key || e.made <= c->visited) continue;
        if (c->next == kNone || e.made < At(c->next).made) c->next = n;
    }
}

std::size_t TargetIndex::Home(const void* key) const {
    // Fibonacci hashing: the multiply spreads the pointer's varying middle bits into the top ones.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t TargetIndex::Find(const void* key) const {
    if (table_.empty()) return 0;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (table_[i].key == key) return i;
        if (!table_[i].key) return table_.size();
    }
}

std::size_t TargetIndex::FindOrAdd(const void* key) {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (table_[i].key == key) return i;
        if (!table_[i].key) {
            table_[i].key = key;
            return i;
        }
    }
}

// Linear probing without tombstones: the buckets after the freed one move back into the gap when
// the gap lies on their probe path, so lookups never have to step over dead buckets.
void TargetIndex::EraseBucket(std::size_t i) {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t j = (i + 1) & mask; table_[j].key; j = (j + 1) & mask) {
        const std::size_t home = Home(table_[j].key);
        if (((j - home) & mask) >= ((j - i) & mask)) {
            table_[i] = table_[j];
            i = j;
        }
    }
    table_[i] = Bucket{};
}

void TargetIndex::Rehash(std::size_t buckets) {
    std::vector<Bucket> old = std::exchange(table_, std::vector<Bucket>(buckets));
    shift_ = 64 - std::countr_zero(buckets);
    for (const Bucket& b : old) {
        if (!b.key) continue;
        Bucket& moved = table_[FindOrAdd(b.key)];
        moved.head = b.head;
        moved.tail = b.tail;
    }
}

}  // namespace Engine::TweenDetail
