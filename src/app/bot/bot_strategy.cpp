#include "app/bot/bot_strategy.h"

#include <cstdlib>
#include <optional>

#include <fmt/format.h>

namespace Ostmere::Bot {

namespace {

std::string Target(const Spot& s) {
    switch (s.kind) {
        case Spot::Kind::Board:
            return fmt::format("@{},{}", s.x, s.y);
        case Spot::Kind::Bench:
            return fmt::format("BenchSlot{}", s.slot);
        case Spot::Kind::Discard:
            return "SellBtn";
    }
    return {};
}

Spot BoardAt(const BoardSpot& b) {
    return {Spot::Kind::Board, b.x, b.y, 0};
}
Spot BenchAt(int slot) {
    return {Spot::Kind::Bench, 0, 0, slot};
}

BotAction Act(ActionKind kind, Spot from = {}, Spot to = {}) {
    return {kind, from, to, {}};
}
BotAction DragAction(Spot from, Spot to) {
    return Act(ActionKind::Drag, from, to);
}

// The pair to merge, strongest kind first: two board turrets merge in place, a bench turret goes
// onto its board twin, two bench turrets merge on the bench.
std::optional<BotAction> MergeMove(const BotView& v) {
    for (int level = v.maxTowerLevel - 1; level >= 1; --level) {
        std::vector<const BoardSpot*> onBoard;
        std::vector<int> onBench;
        for (auto& b : v.board)
            if (b.level == level) onBoard.push_back(&b);
        for (int i = 0; i < static_cast<int>(v.bench.size()); ++i)
            if (v.bench[i].level == level && !v.bench[i].boxed) onBench.push_back(i);
        if (onBoard.size() >= 2) return DragAction(BoardAt(*onBoard[1]), BoardAt(*onBoard[0]));
        if (onBoard.size() == 1 && !onBench.empty())
            return DragAction(BenchAt(onBench[0]), BoardAt(*onBoard[0]));
        if (onBench.size() >= 2) return DragAction(BenchAt(onBench[1]), BenchAt(onBench[0]));
    }
    return std::nullopt;
}

// The strongest unboxed bench turret, or -1.
int StrongestOnBench(const BotView& v) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(v.bench.size()); ++i) {
        const auto& s = v.bench[i];
        if (s.level > 0 && !s.boxed && (best < 0 || s.level > v.bench[best].level)) best = i;
    }
    return best;
}

// The weakest unboxed bench turret that is not of the buy level, or -1: a turret of the buy level
// stays, so the purchase that takes the freed slot has a twin to merge with.
int WeakestOnBench(const BotView& v) {
    bool keptOne = false;
    int worst = -1;
    for (int i = 0; i < static_cast<int>(v.bench.size()); ++i) {
        const auto& s = v.bench[i];
        if (s.level == v.buyLevel && !s.boxed && !keptOne) {
            keptOne = true;
            continue;
        }
        if (s.level > 0 && !s.boxed && (worst < 0 || s.level < v.bench[worst].level)) worst = i;
    }
    return worst;
}

// A skill when a boss walks or the base is down to half: the bomb first, then the freeze, then the
// frenzy. Without charges a skill is bought with an ad only when the base is about to fall.
std::optional<BotAction> SkillMove(const BotView& v) {
    if (!v.waveRunning) return std::nullopt;
    const bool danger = v.baseHealthShare < 0.5;
    if (!v.bossAlive && !danger) return std::nullopt;
    for (const auto& s : v.skills)
        if (s.ready && s.count > 0) return BotAction{ActionKind::Skill, {}, {}, s.button};
    if (v.adsOn && v.baseHealthShare < 0.3)
        for (const auto& s : v.skills)
            if (s.ready) return BotAction{ActionKind::Skill, {}, {}, s.button};
    return std::nullopt;
}

bool BenchHasRoom(const BotView& v) {
    for (auto& s : v.bench)
        if (s.level == 0) return true;
    return false;
}

}  // namespace

std::string BotAction::ScriptLine() const {
    switch (kind) {
        case ActionKind::Wait:
            return "frames 1";
        case ActionKind::Claim:
            return "click ClaimBtn";
        case ActionKind::ClaimDouble:
            return "click Claimx2Btn";
        case ActionKind::Skill:
            return "click " + button;
        case ActionKind::Quest:
            return "click QuestClaimBtn";
        case ActionKind::Upgrade:
            return "click UpgradeBtn";
        case ActionKind::Buy:
            return "click BuyBtn";
        case ActionKind::OpenBox:
            return "click " + Target(from);
        case ActionKind::Drag:
            return "drag " + Target(from) + " " + Target(to);
    }
    return "frames 1";
}

BotAction Decide(const BotView& v) {
    if (v.claimShown) return Act(v.doubleShown ? ActionKind::ClaimDouble : ActionKind::Claim);
    if (v.inputBlocked) return {};
    if (v.questClaimable) return Act(ActionKind::Quest);
    if (auto skill = SkillMove(v)) return *skill;

    for (int i = 0; i < static_cast<int>(v.bench.size()); ++i)
        if (v.bench[i].level > 0 && v.bench[i].boxed) return Act(ActionKind::OpenBox, BenchAt(i));

    // A merge trades two turrets for one a level up, about half again the fire power: worth it
    // once the turrets outnumber the cells, not while the grid still has room.
    int turrets = 0;
    for (auto& b : v.board)
        turrets += b.level > 0;
    for (auto& s : v.bench)
        turrets += s.level > 0 && !s.boxed;
    if (turrets > static_cast<int>(v.board.size()))
        if (auto merge = MergeMove(v)) return *merge;

    // Every cell filled, the cell nearest the base first (all of them reach the same enemies, but
    // a player fills from the middle out).
    const int strongest = StrongestOnBench(v);
    const BoardSpot* empty = nullptr;
    const BoardSpot* weakest = nullptr;
    for (auto& b : v.board) {
        if (b.level == 0) {
            if (!empty || std::abs(b.x) + std::abs(b.y) < std::abs(empty->x) + std::abs(empty->y))
                empty = &b;
        } else if (!weakest || b.level < weakest->level) {
            weakest = &b;
        }
    }
    if (strongest >= 0 && empty) return DragAction(BenchAt(strongest), BoardAt(*empty));
    // A stronger bench turret swaps with the weakest on the board.
    if (strongest >= 0 && !empty && weakest && v.bench[strongest].level > weakest->level)
        return DragAction(BenchAt(strongest), BoardAt(*weakest));

    // The base first when it costs no more than a third of the money: the turrets still get the
    // rest, and a stronger base is what keeps a boss wave from being lost.
    if (!empty && v.upgradePrice >= 0 && v.money >= 3 * v.upgradePrice && v.money >= v.upgradePrice)
        return Act(ActionKind::Upgrade);

    const bool affordable = v.money >= v.price;
    if (affordable && BenchHasRoom(v)) return Act(ActionKind::Buy);
    // A full bench of kinds that cannot merge: the weakest goes, so the next purchase has a slot.
    if (affordable && !BenchHasRoom(v)) {
        const int worst = WeakestOnBench(v);
        if (worst >= 0) return DragAction(BenchAt(worst), Spot{Spot::Kind::Discard, 0, 0, 0});
    }
    return {};
}

}  // namespace Ostmere::Bot
