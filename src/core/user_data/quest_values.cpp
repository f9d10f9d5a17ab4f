/*
 * Keeps key and value pairs in a vector in the order they were added and looks them up by scanning
 * from the front. Adding goes through Find first, which keeps keys unique; FromEntries does the
 * same job in bulk with a hash set.
 */
#include "core/user_data/quest_values.h"

#include <algorithm>
#include <unordered_set>

namespace Ostmere {

QuestValues::QuestValues(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    for (const Entry& e : entries)
        Add(e.first, e.second);
}

QuestValues QuestValues::FromEntries(std::vector<Entry> entries) {
    // First decide which entries stay, while every key is still where the set points, then close
    // the gaps.
    std::vector<bool> keep(entries.size(), false);
    {
        std::unordered_set<std::string_view> seen;
        seen.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            keep[i] = seen.insert(entries[i].first).second;
    }
    std::size_t kept = 0;
    // Kept entries slide forward over dropped ones. For keys a, b, a, c the third is dropped, c
    // moves from index 3 to 2, and kept ends at 3.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (keep[i]) {
            // The test avoids moving an entry onto itself.
            if (kept != i) entries[kept] = std::move(entries[i]);
            ++kept;
        }
    entries.resize(kept);
    QuestValues out;
    out.entries_ = std::move(entries);
    return out;
}

double& QuestValues::operator[](std::string_view key) {
    if (double* v = Find(key)) return *v;
    // The returned reference points into the vector, so a later addition or removal can invalidate
    // it.
    entries_.emplace_back(std::string(key), 0.0);
    return entries_.back().second;
}

bool QuestValues::Add(std::string_view key, double value) {
    if (Find(key)) return false;
    entries_.emplace_back(std::string(key), value);
    return true;
}

const double* QuestValues::Find(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

double* QuestValues::Find(std::string_view key) {
    return const_cast<double*>(std::as_const(*this).Find(key));
}

bool QuestValues::Remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

}  // namespace Ostmere
