#!/usr/bin/python3
"""Reads the bot runs that scripts/balance-report made and writes summary.md, the plot data and
the gnuplot scripts that draw them. Standard library only."""
import json
import math
import os
import sys

MODES = (("ads", "house ads filling"), ("noads", "no ads at all"))
MARKS = (50, 100, 150, 200, 300)
LAST_LEVEL = 20
SUFFIXES = ((1e27, "Q"), (1e24, "Y"), (1e21, "Z"), (1e18, "E"), (1e15, "P"), (1e12, "T"),
            (1e9, "G"), (1e6, "M"), (1e3, "K"))


def short(money):
    """The money counter's short form, one decimal: what the player reads."""
    for div, suffix in SUFFIXES:
        if money >= div:
            return f"{money / div:.1f}".rstrip("0").rstrip(".") + suffix
    return f"{money:.0f}"


def load(path):
    waves, summary = [], None
    if not os.path.exists(path):
        return waves, summary
    with open(path) as f:
        for line in f:
            try:
                j = json.loads(line)
            except ValueError:
                continue
            if j.get("summary"):
                summary = j
            elif "level" in j:
                waves.append(j)
    return waves, summary


def longest_loss_run(waves):
    run = best = 0
    for w in waves:
        run = 0 if w["result"] == "won" else run + 1
        best = max(best, run)
    return best


def loss_runs(waves):
    runs, run = [], 0
    for w in waves:
        if w["result"] == "won":
            if run:
                runs.append(run)
            run = 0
        else:
            run += 1
    return runs + [run] if run else runs


def last_level_done(waves):
    """The wave (counted from 1) that won the last wave of the last level, or None."""
    for i, w in enumerate(waves, 1):
        if w["level"] == LAST_LEVEL and w["wave"] == 10 and w["result"] == "won":
            return i
    return None


def per_level(waves):
    table = {}
    for w in waves:
        won, lost = table.get(w["level"], (0, 0))
        table[w["level"]] = (won + (w["result"] == "won"), lost + (w["result"] != "won"))
    return table


def curve_rows(runs, seeds):
    rows = ["| seed | waves | won | lost | first loss (level.wave) | top turret at "
            + "/".join(str(m) for m in MARKS) + " | base level | longest loss run | mean loss run "
            f"| levels 3-{LAST_LEVEL} lost | level reached | level {LAST_LEVEL} done at wave "
            "| highest money |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for seed in seeds:
        waves = runs.get(seed, [])
        if not waves:
            rows.append(f"| {seed} | no run | | | | | | | | | | | |")
            continue
        lost = [w for w in waves if w["result"] != "won"]
        first = f"{lost[0]['level']}.{lost[0]['wave']}" if lost else "none"
        tops = "/".join(str(waves[m - 1]["highestTurretLevel"]) if len(waves) >= m else "-"
                        for m in MARKS)
        table = per_level(waves)
        hard = sum(1 for lv in range(3, LAST_LEVEL + 1) if table.get(lv, (0, 0))[1] > 0)
        money = max(w["money"] for w in waves)
        runs_lost = loss_runs(waves)
        mean_run = f"{sum(runs_lost) / len(runs_lost):.1f}" if runs_lost else "0"
        done = last_level_done(waves)
        rows.append(f"| {seed} | {len(waves)} | {len(waves) - len(lost)} | {len(lost)} | {first} "
                    f"| {tops} | {waves[-1].get('baseLevel', 1)} | {longest_loss_run(waves)} "
                    f"| {mean_run} | {hard} of {LAST_LEVEL - 2} | {max(w['level'] for w in waves)} "
                    f"| {done if done else 'not done'} | {short(money)} |")
    return rows


def level_rows(runs, seeds):
    levels = sorted({w["level"] for waves in runs.values() for w in waves})
    rows = ["| level | " + " | ".join(f"seed {s} won/lost" for s in seeds) + " |",
            "|---|" + "---|" * len(seeds)]
    for lv in levels:
        cells = []
        for seed in seeds:
            won, lost = per_level(runs.get(seed, [])).get(lv, (0, 0))
            cells.append(f"{won}/{lost}" if won or lost else "")
        rows.append(f"| {lv} | " + " | ".join(cells) + " |")
    return rows


def write_data(out, mode, seed, waves):
    path = os.path.join(out, "plots", f"{mode}-{seed}.dat")
    with open(path, "w") as f:
        f.write("# wave level won firePower enemyHealth money price upgradePrice baseLevel "
                "topTurret\n")
        for i, w in enumerate(waves, 1):
            up = w.get("upgradePrice")
            f.write(f"{i} {w['level']} {1 if w['result'] == 'won' else 0} "
                    f"{max(w.get('firePower', 0), 1e-9)} {max(w.get('enemyHealth', 0), 1e-9)} "
                    f"{max(w['money'], 1e-9)} {max(w.get('price', 0), 1e-9)} "
                    f"{up if up is not None else 'NaN'} {w.get('baseLevel', 1)} "
                    f"{w['highestTurretLevel']}\n")
    lpath = os.path.join(out, "plots", f"{mode}-{seed}-levels.dat")
    with open(lpath, "w") as f:
        f.write("# level won lost\n")
        for lv, (won, lost) in sorted(per_level(waves).items()):
            f.write(f"{lv} {won} {lost}\n")


def plot_scripts(out, seeds):
    plots = os.path.join(out, "plots")
    head = "set terminal pngcairo size 1100,{h} font 'DejaVu Sans,10'\nset output '{png}'\n"
    lines = lambda fmt: ", ".join(fmt.format(s=s, i=i + 1) for i, s in enumerate(seeds))

    with open(os.path.join(plots, "levels.gp"), "w") as f:
        f.write(head.format(h=700, png="levels.png"))
        f.write("set multiplot layout 2,1\nset key outside right\nset xlabel 'level'\n"
                "set ylabel 'waves lost'\nset xtics 1\nset grid ytics\n"
                "set style data linespoints\n")
        for mode, label in MODES:
            f.write(f"set title 'Waves lost per level ({label}; every level has 10 waves to win)'\n")
            f.write("plot " + lines(f"'plots/{mode}-{{s}}-levels.dat' using 1:3 title 'seed {{s}}' "
                                    "lw 2") + "\n")
        f.write("unset multiplot\n")

    with open(os.path.join(plots, "power.gp"), "w") as f:
        f.write(head.format(h=600, png="power.png"))
        f.write("set logscale y\nset format y '10^{%T}'\nset key outside right\n"
                "set xlabel 'wave (overall)'\nset grid\n"
                "set title 'Fire power of the board (damage per second) against the health of a "
                "wave (all its enemies), with ads'\n")
        f.write("plot " + lines("'plots/ads-{s}.dat' using 1:4 with lines lc {i} lw 2 "
                                "title 'fire power, seed {s}'") + ", " +
                lines("'plots/ads-{s}.dat' using 1:5 with lines lc {i} dt 2 "
                      "title 'enemy health, seed {s}'") + "\n")

    with open(os.path.join(plots, "money.gp"), "w") as f:
        f.write(head.format(h=700, png="money.png"))
        f.write("set multiplot layout 2,1\nset logscale y\nset format y '10^{%T}'\n"
                "set key outside right\nset xlabel 'wave (overall)'\nset grid\n")
        for mode, label in MODES:
            f.write(f"set title 'Money (solid), turret price (dashed), base upgrade (dotted); "
                    f"{label}. The counter shows six characters up to 999.9Q'\n")
            f.write("plot 1e30 with lines lc rgb 'red' title '999.9Q', " +
                    lines(f"'plots/{mode}-{{s}}.dat' using 1:6 with lines lc {{i}} lw 2 "
                          "title 'money, seed {s}'") + ", " +
                    lines(f"'plots/{mode}-{{s}}.dat' using 1:7 with lines lc {{i}} dt 2 notitle") +
                    ", " +
                    lines(f"'plots/{mode}-{{s}}.dat' using 1:8 with lines lc {{i}} dt 3 notitle") +
                    "\n")
        f.write("unset multiplot\n")

    with open(os.path.join(plots, "progress.gp"), "w") as f:
        f.write(head.format(h=700, png="progress.png"))
        f.write("set multiplot layout 2,1\nset key outside right\nset xlabel 'wave (overall)'\n"
                "set grid\n")
        f.write("set title 'Base level'\nplot " +
                lines("'plots/ads-{s}.dat' using 1:9 with steps lc {i} lw 2 "
                      "title 'seed {s}, ads'") + ", " +
                lines("'plots/noads-{s}.dat' using 1:9 with steps lc {i} dt 2 "
                      "title 'seed {s}, no ads'") + "\n")
        f.write("set title 'Highest turret level'\nplot " +
                lines("'plots/ads-{s}.dat' using 1:10 with steps lc {i} lw 2 "
                      "title 'seed {s}, ads'") + ", " +
                lines("'plots/noads-{s}.dat' using 1:10 with steps lc {i} dt 2 "
                      "title 'seed {s}, no ads'") + "\n")
        f.write("unset multiplot\n")


def main():
    out, seeds = sys.argv[1], sys.argv[2:]
    os.makedirs(os.path.join(out, "plots"), exist_ok=True)
    md = ["# Balance report", "",
          "The bot over seeds " + ", ".join(seeds) + ", once with the house-ad network filling "
          "and once with no ads at all. Plots: levels.png (waves lost per level), power.png "
          "(fire power against enemy health), money.png (money and prices), progress.png (base "
          "and top turret level).", ""]
    for mode, label in MODES:
        runs = {}
        for seed in seeds:
            waves, _ = load(os.path.join(out, "runs", f"{mode}-{seed}.jsonl"))
            runs[seed] = waves
            write_data(out, mode, seed, waves)
        md += [f"## {label.capitalize()}", ""] + curve_rows(runs, seeds) + [""]
        md += ["Waves won/lost per level:", ""] + level_rows(runs, seeds) + [""]
    with open(os.path.join(out, "summary.md"), "w") as f:
        f.write("\n".join(md) + "\n")
    plot_scripts(out, seeds)


if __name__ == "__main__":
    main()
