// Which tweens and sequences animate a given target, so that killing or completing by target costs
// what that target has rather than everything that runs (a battle keeps about a thousand endless
// tweens going and kills by target several times a frame).
//
// Each target's tweens and sequences form a doubly-linked list in the order they were made (the
// order callbacks run in when they are killed together); the list ends sit in an open-addressing
// table keyed by the target pointer. Storage follows the slot capacity given to Reserve: adding,
// retargeting and removing never allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/tween/tween_slots.h"

namespace Engine::TweenDetail {

class TargetIndex {
  public:
    // A tween's slot index, or a sequence's with kSequenceBit set.
    using Node = std::uint32_t;
    static constexpr Node kSequenceBit = 0x8000'0000u;
    static Node TweenNode(std::uint32_t slot) { return slot; }
    static Node SequenceNode(std::uint32_t slot) { return slot | kSequenceBit; }
    static bool IsSequence(Node n) { return (n & kSequenceBit) != 0; }
    static std::uint32_t SlotOf(Node n) { return n & ~kSequenceBit; }

    TargetIndex() = default;
    TargetIndex(const TargetIndex&) = delete;
    TargetIndex& operator=(const TargetIndex&) = delete;

    // Room for this many tween and sequence slots (never shrinks).
    void Reserve(std::size_t tweens, std::size_t sequences);

    // A freshly made tween or sequence, listed under key (not listed when key is null).
    void Add(Node n, const void* key);
    // Lists n under another key (none when null), keeping its place in the order of making.
    void Retarget(Node n, const void* key);
    // Takes n off its target's list; nothing when it is on none.
    void Remove(Node n);

    // Calls fn(node) for each node listed under key that was made before the walk began, in the
    // order they were made. fn may add, retarget and remove anything, its own node included, and
    // walk again: a node taken off ahead of the walk is not visited, one moved onto key ahead of
    // it is.
    template <class Fn>
    void ForEach(const void* key, Fn&& fn);

  private:
    struct Entry {
        const void* key = nullptr;  // null: on no list
        std::uint64_t made = 0;
        Node prev = kNone, next = kNone;
    };
    struct Bucket {
        const void* key = nullptr;  // null: empty
        Node head = kNone, tail = kNone;
    };
    // A walk in progress. Walks nest when a callback kills by target again, so they form a stack
    // threaded through the walkers' own frames.
    struct Cursor {
        const void* key;
        std::uint64_t visited;  // `made` of the last node handed out, 0 before the first
        Node next;
        Cursor* outer;
    };

    Entry& At(Node n) { return IsSequence(n) ? sequences_[SlotOf(n)] : tweens_[n]; }
    std::size_t Home(const void* key) const;
    std::size_t Find(const void* key) const;  // table_.size() when absent
    std::size_t FindOrAdd(const void* key);
    void EraseBucket(std::size_t i);
    void Rehash(std::size_t buckets);
    void Link(Node n, const void* key);

    std::vector<Entry> tweens_, sequences_;
    std::vector<Bucket> table_;
    int shift_ = 64;
    std::uint64_t made_ = 0;
    Cursor* cursors_ = nullptr;
};

template <class Fn>
void TargetIndex::ForEach(const void* key, Fn&& fn) {
    const std::size_t b = Find(key);
    if (b == table_.size()) return;
    Cursor cursor{key, 0, table_[b].head, cursors_};
    struct Pop {
        TargetIndex& index;
        Cursor& cursor;
        ~Pop() { index.cursors_ = cursor.outer; }
    } pop{*this, cursor};
    cursors_ = &cursor;
    const std::uint64_t last = made_;
    while (cursor.next != kNone) {
        const Node n = cursor.next;
        const Entry& e = At(n);
        if (e.made > last) break;  // made by a callback during this walk, and so are all after it
        cursor.next = e.next;
        cursor.visited = e.made;
        fn(n);
    }
}

}  // namespace Engine::TweenDetail
