#!/usr/bin/env python3
"""Writes the balance numbers of data/towers.json, data/levels.json and data/army_bases.json.

    python3 scripts/balance_data.py          # rewrite the three files in place
    python3 scripts/balance_data.py --check  # exit 1 when the files differ from what it writes

The game's rules fix how things grow (enemy health x1.6 a wave, x1.79 for a boss, damage x1.2 and
x1.25, all saturating at the largest 32-bit number; prices x1.07 a purchase); what a designer
chooses is written here, so that a tuning run changes one number and rewrites every file alike.

How the curve is built (measured over 300 waves, the least in which a player who loses every
level a few times can finish level 20):
  * Enemy health reaches the 32-bit ceiling around wave 40 (a boss a few waves earlier). Until
    then the turrets must keep up with x1.6 a wave, so damage grows steeply with the turret level
    (x4, then x5) and reaches its cap by level 14; past it damage stops at half the ceiling (two
    shots a monster) and the attack rate carries on, so the late levels are won by fire rate.
  * Enemy blows grow x1.2 a wave (x1.25 a boss) and, from about wave 110 on, fell any base with
    one blow. The base's health grows nearly as fast as a blow over the few waves an upgrade
    lasts, so the middle levels are lost by many leaks, not by one, and the one-blow levels from
    12 on bring smaller armies than level 11 instead.
  * Money follows the price of the next turret, which grows 7 % a purchase, so its size is set by
    the number of purchases: the rewards are about two or three prices a wave in all, so that
    money stays within what the money counter shows in six characters (999.9Q) for 300 waves.
    Win rewards are small and a lost wave pays three and a half prices: the ad-doubled claims, the
    balloon and the free offers already carry a player who watches ads, and the consolation is
    what lets a player without ads buy the turret that wins the wave next time. More than that
    feeds the ad-doubled loss claim, and a player with ads then stops losing and outgrows the
    money counter.
  * Boss waves (5 and 10) bring bosses and, from level 4, half again an ordinary wave's army with
    assassins in it, so they are the waves most often lost, even by a player with ads, who meets
    them with skills in hand.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
INT_MAX = 2**31 - 1

# ---- turrets ----
TOWER_KINDS = 40
DAMAGE_START = 10
EARLY_GROWTH, EARLY_LEVELS = 4.0, 8  # a level up to level 8, which the first purchases reach
DAMAGE_GROWTH = 5.0          # a level after, until the cap
DAMAGE_CAP = INT_MAX // 2 + 1  # two shots fell a monster at the health ceiling
RATE_START, RATE_STEP = 1.0, 0.03  # shots a second: +0.03 a level while damage grows
RATE_GROWTH_PAST_CAP = 1.13  # a level once damage is capped
RANGE_START, RANGE_STEP = 3.1, 0.004
BULLETS = ["Cannon", "Rifle", "Rocket", "Plasma", "Gatling", "Crystal", "Plasma", "Crystal"]

# ---- levels ----
LEVELS = 20
WAVES = 10
BOSS_WAVES = (5, 10)
# Normal monsters in the first wave of each level; later waves bring up to 80 % more.
FIRST_WAVE_NORMALS = [4, 4, 3, 8, 7, 8, 7, 8, 8, 7, 6, 5, 5, 7, 7, 8, 8, 8, 8, 8]
SPAWN_SECONDS = 12.0         # a wave's normals arrive over at most this long
# A wave's kills pay about this many turret prices in all, by level: more in the first levels,
# where enemy health still grows x1.6 a wave, less later, where every purchase still raises the
# prices to come and the money counter has to hold them for 300 waves.
KILL_PRICES = [4.2] * 3 + [2.6] + [1.5] * 6 + [1.0] * 10
WIN_PRICES, WIN_STEP = 0.1, 0.01  # win reward factor of the first wave and per wave after
LOSE_PRICES = 3.5
BOSS_ESCORT = 1.5            # a boss wave's escort, against an ordinary army, from the level given
BOSS_ESCORT_FROM = 4         # (before it the bosses' own health, x1.79 a wave, is the wall); from then
                             # on ordinary waves bring fewer assassins and boss waves some
NORMAL_LOOKS = ["Chip", "Choon", "Wuppy", "Bobo", "Bob"]
TANKER_LOOKS = ["Trashey", "Ben", "Jim", "Piky"]
ASSASSIN_LOOKS = ["Pranker", "Neil", "Rambo", "Pewe"]
BOSS_LOOKS = ["Gru", "Holk"]

# ---- base levels ----
BASE_LEVELS = 35
BASE_HEALTH_START = 500
BASE_HEALTH_GROWTH = 1.8     # a level up to BASE_STEEP_LEVELS: a little short of the x2.07 that
BASE_STEEP_LEVELS = 26       # four waves add to a monster's blow, so each upgrade holds for a while
BASE_PRICE_START, BASE_PRICE_GROWTH = 200, 4
BASE_HEALTH_TOP = 2_000_000_000  # the most the game accepts for a base


def towers():
    out = []
    damage, rate = float(DAMAGE_START), RATE_START
    for lv in range(1, TOWER_KINDS + 1):
        capped = damage >= DAMAGE_CAP
        tier = (lv - 1) // 5
        out.append({
            "towerName": f"Tower_Lv{lv}",
            "level": lv,
            "visual": f"TowerModel_Lv{lv}",
            "avatar": f"Tower_Lv{lv}",
            "bullet": f"Bullet_{BULLETS[tier % len(BULLETS)]}",
            "damege": int(min(round(damage), DAMAGE_CAP)),
            "attackRange": round(RANGE_START + RANGE_STEP * (lv - 1), 3),
            "attackRate": round(rate, 3),
        })
        if capped:
            rate *= RATE_GROWTH_PAST_CAP
        else:
            rate += RATE_STEP
        damage *= EARLY_GROWTH if lv < EARLY_LEVELS else DAMAGE_GROWTH
    return {
        "about": "The turret catalog: one kind per level, from level 1 up. Merging two turrets of a "
                 "kind gives the kind one level up. Written by scripts/balance_data.py: damage doubles "
                 f"a level up to level {EARLY_LEVELS}, then grows {DAMAGE_GROWTH}-fold a level up to {DAMAGE_CAP} (four shots fell a monster at "
                 "the 32-bit health ceiling), then the attack rate grows "
                 f"{round((RATE_GROWTH_PAST_CAP - 1) * 100)} % a level.",
        "towers": out,
    }


def wave(level, w):
    boss = w in BOSS_WAVES
    normals = FIRST_WAVE_NORMALS[level - 1] * (1 + 0.8 * (w - 1) / (WAVES - 1))
    escorted = boss and level >= BOSS_ESCORT_FROM
    if escorted:
        normals *= BOSS_ESCORT
    normals = max(1, round(normals))
    k = level + w
    armies = []
    delay = round(min(1.38, SPAWN_SECONDS / normals), 3)
    armies.append(("Normal", NORMAL_LOOKS[k % len(NORMAL_LOOKS)], normals, 1.0, delay))
    if w >= 3:
        tankers = max(1, round(normals * 0.2))
        armies.append(("Tanker", TANKER_LOOKS[k % len(TANKER_LOOKS)], tankers, 4.0,
                       round(min(2.5, SPAWN_SECONDS / tankers), 3)))
    if w >= 4 and (not boss or escorted):
        assassins = max(2, round(normals * (0.22 if level < BOSS_ESCORT_FROM else 0.12)))
        armies.append(("Assassin", ASSASSIN_LOOKS[k % len(ASSASSIN_LOOKS)], assassins, 6.0,
                       round(min(1.2, SPAWN_SECONDS / assassins), 3)))
    if boss:
        bosses = 1 + (1 if w == 10 and level > 4 else 0) + (1 if level > 15 else 0)
        armies.append(("Boss", BOSS_LOOKS[(level + w // 10) % len(BOSS_LOOKS)], bosses, 8.0, 4.0))
    paid = sum(a[2] * (15 if a[0] == "Boss" else 1) for a in armies)
    return {
        "enemyArmies": [{"enemyType": t, "enemyVisualName": look, "amount": n,
                         "startDelay": start, "delayTime": d} for t, look, n, start, d in armies],
        "rewardWin": round(WIN_PRICES + WIN_STEP * (w - 1), 3),
        "rewardLose": LOSE_PRICES,
        "timeMiddleWave": round(3 + 0.7 * (w - 1) + 0.2 * (level - 1), 2),
        "constEarn": round(KILL_PRICES[level - 1] / paid, 4),
    }


def levels():
    return {
        "about": "Levels in order (level n is entry n-1), ten waves each; waves 5 and 10 bring "
                 "bosses. Times in seconds of game time; rewardWin and rewardLose are factors of "
                 "the turret price, constEarn the base of the kill reward (a wave's kills pay a few "
                 "prices in all). Written by scripts/balance_data.py.",
        "levels": [{"level": lv, "waves": [wave(lv, w) for w in range(1, WAVES + 1)]}
                   for lv in range(1, LEVELS + 1)],
    }


def bases():
    out = []
    steep_top = BASE_HEALTH_START * BASE_HEALTH_GROWTH ** (BASE_STEEP_LEVELS - 1)
    # The last levels close the gap to the top health in even steps, so every upgrade still adds.
    tail = (BASE_HEALTH_TOP / steep_top) ** (1 / (BASE_LEVELS - BASE_STEEP_LEVELS))
    for lv in range(1, BASE_LEVELS + 1):
        if lv <= BASE_STEEP_LEVELS:
            health = BASE_HEALTH_START * BASE_HEALTH_GROWTH ** (lv - 1)
        else:
            health = steep_top * tail ** (lv - BASE_STEEP_LEVELS)
        out.append({
            "armyBaseName": f"ArmyBase_Lv{lv}",
            "level": lv,
            "upgradePrice": 0 if lv == 1 else BASE_PRICE_START * BASE_PRICE_GROWTH ** (lv - 2),
            "avatar": f"base/Floor_Lv{min(lv, 3)}",
            "health": int(min(round(health), BASE_HEALTH_TOP)),
        })
    return {
        "about": "Base levels from 1 up; upgradePrice is the price of upgrading to that level. Health "
                 f"grows {round((BASE_HEALTH_GROWTH - 1) * 100)} % a level up to level {BASE_STEEP_LEVELS}, "
                 "nearly as fast as a monster's blow grows over the four waves an upgrade usually "
                 "lasts, and then in even steps to the largest health the game accepts at the top level; the price "
                 f"grows {BASE_PRICE_GROWTH}-fold a level, so an upgrade stays a real choice as the "
                 "money grows. Written by scripts/balance_data.py.",
        "bases": out,
    }


def write(name, doc, check):
    path = os.path.join(DATA, name)
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    if check:
        with open(path, encoding="utf-8") as f:
            return f.read() == text
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def main():
    check = "--check" in sys.argv[1:]
    same = all([write("towers.json", towers(), check), write("levels.json", levels(), check),
                write("army_bases.json", bases(), check)])
    if check and not same:
        print("balance_data: data/*.json differ from scripts/balance_data.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
