// QuestValues: quest progress values by key, kept in the order in which each key was first added.
// The save file holds them as a .NET Dictionary of String to Double, whose entries are listed in
// the order they were added; a sorted map would rewrite every save in a different order than the
// game that wrote it. Few keys live here (one per kind of quest message), so a list searched
// from the front is all the lookup needs.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ostmere {

class QuestValues {
  public:
    using Entry = std::pair<std::string, double>;
    using const_iterator = std::vector<Entry>::const_iterator;

    QuestValues() = default;
    // In the order given; a key given twice keeps its first place and its first value.
    QuestValues(std::initializer_list<Entry> entries);

    // A whole list at once, in its order; a repeated key keeps its first place and value. Linear
    // in the list's length, for lists read from files, which may be long.
    static QuestValues FromEntries(std::vector<Entry> entries);

    // The value of `key`, added at the end with 0 when the key is new.
    double& operator[](std::string_view key);
    // Adds `key` at the end; false (and nothing changed) when the key is already there.
    bool Add(std::string_view key, double value);
    const double* Find(std::string_view key) const;
    double* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Removes `key`; the others keep their order. False when it was not there.
    bool Remove(std::string_view key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Equal when the same keys hold the same values in the same order.
    bool operator==(const QuestValues&) const = default;

  private:
    std::vector<Entry> entries_;
};

}  // namespace Ostmere
