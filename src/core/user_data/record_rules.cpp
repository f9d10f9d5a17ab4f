/*
 * Brings a player record into a state the game can use, changing it in place and collecting
 * findings as it goes. CheckRecord runs the steps in a fixed order: list lengths are capped, then
 * the board and bench lists are cut to matching lengths and filtered, then level and wave indices,
 * money and turret level are put into range. The board and bench steps share one set of known
 * turret names and tally their dropped entries by reason. AnyDamage then tells real repairs from
 * states the record merely steps on from.
 */
#include "core/user_data/record_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/user_data/user_data_fields.h"

namespace Ostmere {

namespace {

using Findings = std::vector<RecordFinding>;

// Findings count as damage unless the caller says otherwise; only the two won-level cases in
// CheckLevelFlow pass false.
void Add(Findings& out, std::string_view field, std::string text, bool damage = true) {
    out.push_back({std::string(field), std::move(text), damage});
}

// Entries of one list dropped for one reason: how many, and the first as an example.
struct Dropped {
    explicit Dropped(std::string why) : reason(std::move(why)) {}

    std::string reason;
    std::size_t count = 0;
    std::string first;

    // The post-increment tests the old count, so the first example is stored and later ones only
    // raise the number.
    void Note(std::string example) {
        if (count++ == 0) first = std::move(example);
    }
    // A reason that never occurred adds nothing, so callers can report all their tallies without
    // testing them.
    void Report(Findings& out, std::string_view field) const {
        if (count == 0) return;
        Add(out, field,
            fmt::format("{} {} dropped, {} (the first: {})", count,
                        count == 1 ? "entry" : "entries", reason, first));
    }
};

// An empty catalog makes Knows accept every name. Without that case, rules with no turret kinds
// would drop the whole board and bench.
class Kinds {
  public:
    explicit Kinds(const std::vector<std::string>& kinds) : known_(kinds.begin(), kinds.end()) {}
    bool Knows(const std::string& name) const { return known_.empty() || known_.contains(name); }

  private:
    std::unordered_set<std::string> known_;
};

void CapLists(UserData& d, Findings& out) {
    for (const UserDataField& f : kUserDataFields) {
        // The field table holds member pointers of several types, so the lambda is compiled once
        // for each and if constexpr picks out the lists. Fields of other types pass through
        // untouched.
        std::visit(
            [&](auto ptr) {
                using T = std::remove_cvref_t<decltype(d.*ptr)>;
                auto cap = [&](auto& list) {
                    if (list.size() <= kMaxRecordListLength) return;
                    // The text is built before the resize so that it still shows the original
                    // length. A list of exactly kMaxRecordListLength entries is left alone.
                    Add(out, f.name,
                        fmt::format("{} entries, more than the {} a save file can hold; the "
                                    "first {} were kept",
                                    list.size(), kMaxRecordListLength, kMaxRecordListLength));
                    list.resize(kMaxRecordListLength);
                };
                if constexpr (std::is_same_v<T, std::vector<std::string>> ||
                              std::is_same_v<T, std::vector<std::int32_t>>) {
                    cap(d.*ptr);
                } else if constexpr (std::is_same_v<T, std::optional<std::vector<std::string>>>) {
                    // An optional list that is absent stays absent.
                    if (d.*ptr) cap(*(d.*ptr));
                }
            },
            f.ptr);
    }
}

void CheckBoard(UserData& d, const RecordRules& rules, const Kinds& kinds, Findings& out) {
    // One turret is spread over three lists at the same index, so only indices present in all
    // three are usable. Lengths 5, 5 and 4 give n = 4, and the loop never reads past the shortest
    // list.
    std::size_t n = std::min({d.towerNames.size(), d.tower_XBoard.size(), d.tower_YBoard.size()});
    if (d.towerNames.size() != n || d.tower_XBoard.size() != n || d.tower_YBoard.size() != n) {
        Add(out, "towerNames",
            fmt::format("the grid lists towerNames, tower_XBoard and tower_YBoard had {}, {} and "
                        "{} entries; the first {} were kept",
                        d.towerNames.size(), d.tower_XBoard.size(), d.tower_YBoard.size(), n));
    }
    // A negative grid size counts as 0, which leaves a single cell at (0, 0).
    const int g = std::max(rules.gridSize, 0);
    const int side = 2 * g + 1;
    std::vector<bool> taken(static_cast<std::size_t>(side * side), false);
    Dropped unknown("naming no turret kind");
    Dropped offGrid(fmt::format("standing off the {0} x {0} grid", side));
    Dropped shared("standing on a cell that an earlier entry holds");
    std::vector<std::string> names;
    std::vector<std::int32_t> xs, ys;
    // An entry is counted under the first reason that applies and marks its cell only once it has
    // passed every check. A dropped entry therefore never blocks a later valid one from the same
    // cell.
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& name = d.towerNames[k];
        const std::int32_t x = d.tower_XBoard[k], y = d.tower_YBoard[k];
        auto example = [&] { return fmt::format("entry {}, \"{}\" at ({}, {})", k, name, x, y); };
        if (!kinds.Knows(name)) {
            unknown.Note(example());
            continue;
        }
        if (x < -g || x > g || y < -g || y > g) {
            offGrid.Note(example());
            continue;
        }
        // Adding g turns -g..g into 0..side - 1, which is why the range test has to come first.
        // With g = 1 and side = 3, (-1, 1) gives 0 * 3 + 2 = 2 and (1, 1) gives 2 * 3 + 2 = 8, the
        // last of the 9 cells.
        auto cell = static_cast<std::size_t>((x + g) * side + (y + g));
        if (taken[cell]) {
            shared.Note(example());
            continue;
        }
        taken[cell] = true;
        names.push_back(name);
        xs.push_back(x);
        ys.push_back(y);
    }
    for (const Dropped* dropped : {&unknown, &offGrid, &shared})
        dropped->Report(out, "towerNames");
    // The lists are replaced only after the loop, because name refers into d.towerNames. Replacing
    // all three together keeps them equal in length.
    d.towerNames = std::move(names);
    d.tower_XBoard = std::move(xs);
    d.tower_YBoard = std::move(ys);
}

// Works like CheckBoard with two lists and a slot number in place of a cell. With 8 slots, 0 to 7
// are accepted and 8 is dropped; the range test comes before the lookup in taken, which it keeps
// within bounds.
void CheckBench(UserData& d, const RecordRules& rules, const Kinds& kinds, Findings& out) {
    std::size_t n = std::min(d.towerUiNames.size(), d.towerUi_Indexs.size());
    if (d.towerUiNames.size() != n || d.towerUi_Indexs.size() != n) {
        Add(out, "towerUiNames",
            fmt::format("the bench lists towerUiNames and towerUi_Indexs had {} and {} entries; "
                        "the first {} were kept",
                        d.towerUiNames.size(), d.towerUi_Indexs.size(), n));
    }
    const int slots = std::max(rules.benchSlots, 0);
    std::vector<bool> taken(static_cast<std::size_t>(slots), false);
    Dropped unknown("naming no turret kind");
    Dropped noSlot(fmt::format("naming a slot outside the bench's slots 0 to {}", slots - 1));
    Dropped shared("naming a slot that an earlier entry holds");
    std::vector<std::string> names;
    std::vector<std::int32_t> indexes;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& name = d.towerUiNames[k];
        const std::int32_t slot = d.towerUi_Indexs[k];
        auto example = [&] { return fmt::format("entry {}, \"{}\" in slot {}", k, name, slot); };
        if (!kinds.Knows(name)) {
            unknown.Note(example());
        } else if (slot < 0 || slot >= slots) {
            noSlot.Note(example());
        } else if (taken[static_cast<std::size_t>(slot)]) {
            shared.Note(example());
        } else {
            taken[static_cast<std::size_t>(slot)] = true;
            names.push_back(name);
            indexes.push_back(slot);
        }
    }
    for (const Dropped* dropped : {&unknown, &noSlot, &shared})
        dropped->Report(out, "towerUiNames");
    d.towerUiNames = std::move(names);
    d.towerUi_Indexs = std::move(indexes);
}

// A level index outside 1 .. kMaxGameIndex is brought to the nearest end of that range.
void CheckGameIndex(std::int32_t& index, std::string_view field, Findings& out) {
    if (index >= 1 && index <= kMaxGameIndex) return;
    std::int32_t was = index;
    index = std::clamp(index, 1, kMaxGameIndex);
    Add(out, field,
        fmt::format("{} is outside the levels 1 to {}; it is {} now", was, kMaxGameIndex, index));
}

// The level indices are put in range first because the wave steps below build on them. Adding 1 to
// an index of at most kMaxGameIndex still fits 32 bits, and std::min then holds the result at the
// cap.
void CheckLevelFlow(UserData& d, Findings& out) {
    CheckGameIndex(d.gameIndex, "gameIndex", out);
    CheckGameIndex(d.maxGameIndex, "maxGameIndex", out);

    // Saved while the card of the level's tenth won wave was open: the spawner has nothing left
    // to start in that level, so the record takes the step the claim would have taken.
    if (d.waveIndex == kWavesPerLevel) {
        const std::int32_t level = d.gameIndex;
        d.waveIndex = 0;
        d.gameIndex = std::min(level + 1, kMaxGameIndex);
        // The furthest progress follows only when the step passes it. With gameIndex and
        // maxGameIndex both 7, both become 8 and maxWaveIndex returns to 0; with maxGameIndex at
        // 9, the furthest progress stays as it was.
        if (d.gameIndex > d.maxGameIndex) {
            d.maxGameIndex = d.gameIndex;
            d.maxWaveIndex = 0;
        }
        Add(out, "waveIndex",
            fmt::format("10: level {} was won and saved before its reward was claimed; the game "
                        "goes on with level {} at its first wave",
                        level, d.gameIndex),
            false);
    } else if (d.waveIndex < 0 || d.waveIndex > kWavesPerLevel) {
        // Never grant waves the player has not won: play the level again from its start.
        Add(out, "waveIndex",
            fmt::format("{} is outside a level's waves 0 to {}; level {} starts again at its "
                        "first wave",
                        d.waveIndex, kWavesPerLevel - 1, d.gameIndex));
        d.waveIndex = 0;
    }

    // When the step above has already raised maxGameIndex, maxWaveIndex is 0 by now, so the same
    // won level is not stepped over twice.
    if (d.maxWaveIndex == kWavesPerLevel) {
        const std::int32_t level = d.maxGameIndex;
        d.maxGameIndex = std::min(level + 1, kMaxGameIndex);
        d.maxWaveIndex = 0;
        Add(out, "maxWaveIndex",
            fmt::format("10: the furthest level, {}, was won; the furthest progress is now the "
                        "first wave of level {}",
                        level, d.maxGameIndex),
            false);
    } else if (d.maxWaveIndex < 0 || d.maxWaveIndex > kWavesPerLevel) {
        Add(out, "maxWaveIndex",
            fmt::format("{} is outside a level's waves 0 to {}; the furthest progress is now the "
                        "first wave of level {}",
                        d.maxWaveIndex, kWavesPerLevel - 1, d.maxGameIndex));
        d.maxWaveIndex = 0;
    }
}

}  // namespace

std::vector<RecordFinding> CheckRecord(UserData& data, const RecordRules& rules) {
    Findings out;
    const Kinds kinds(rules.towerKinds);
    // Capping comes first so that the later steps pair up lists that are already within the limit.
    CapLists(data, out);
    CheckBoard(data, rules, kinds, out);
    CheckBench(data, rules, kinds, out);
    if (data.wasBoughts.empty()) {
        Add(out, "wasBoughts",
            fmt::format("empty; it starts again from wasBought ({})", data.wasBought));
        // Leaves the list with at least one element, taken from the single wasBought value.
        data.wasBoughts.push_back(data.wasBought);
    }
    CheckLevelFlow(data, out);
    // Catches NaN and both infinities; finite amounts, negative ones included, are not changed
    // here.
    if (!std::isfinite(data.playerMoney)) {
        const double fresh = UserData{}.playerMoney;
        Add(out, "playerMoney",
            fmt::format("{} is not an amount of money; it is {} now, a fresh record's money",
                        data.playerMoney, fresh));
        data.playerMoney = fresh;
    }
    const auto topLevel = static_cast<std::int32_t>(rules.towerKinds.size());
    // The highest valid turret level is the number of kinds, so with 12 kinds a level of 15
    // becomes 12. The topLevel > 0 test skips the check without a catalog and also keeps
    // std::clamp from getting an upper bound below its lower one.
    if (topLevel > 0 && (data.highestLevel < 1 || data.highestLevel > topLevel)) {
        std::int32_t was = data.highestLevel;
        data.highestLevel = std::clamp(data.highestLevel, 1, topLevel);
        Add(out, "highestLevel",
            fmt::format("{} is outside the turret levels 1 to {}; it is {} now", was, topLevel,
                        data.highestLevel));
    }
    return out;
}

// False for an empty list, and also when the findings are only won levels that were stepped over.
bool AnyDamage(const std::vector<RecordFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const RecordFinding& f) { return f.damage; });
}

}  // namespace Ostmere
