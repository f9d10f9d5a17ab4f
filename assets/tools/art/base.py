"""The army base seen from above: courtyard floors for rising levels, four wall segments whole
and broken, corner towers, the cell tile, the frenzy flame and the victory flag.

The base sits at the world origin; its 3 x 3 turret grid (one unit a cell) covers the courtyard
and the walls run round it from 1.55 to 2.0 units out, so the whole fort is 4 x 4 units.
"""
import random

from common import OUT, circle, ellipse, rect, poly, path, line, group, linear, radial, mix, ngon, shine

STONE, STONE_D, STONE_L = "#bdb6a8", "#8a8276", "#e2ddd2"
T = 45  # wall thickness in drawing units (100 a world unit)


def wall_strip(length, broken, seed):
    """A horizontal wall, outer edge on top (y = -T/2), centred on the origin."""
    rnd = random.Random(seed)
    x0 = -length / 2
    base = mix(STONE, "#5a4a40", 0.25) if broken else STONE
    walk = mix(STONE_L, "#6a5a50", 0.25) if broken else STONE_L
    out = [rect(x0, -T / 2, length, T, base, OUT, 4, rx=6),
           rect(x0 + 6, -T / 2 + 16, length - 12, T - 24, walk, None, 0, rx=4)]
    for i in range(int(length // 40)):  # joints of the walkway stones
        x = x0 + 20 + i * 40 + (10 if i % 2 else 0)
        out.append(line(x, -T / 2 + 17, x, T / 2 - 9, STONE_D, 2, 0.5))
    n = int(length // 30)
    step = length / n
    gaps = set(rnd.sample(range(n), max(2, n // 3))) if broken else set()
    for i in range(n):  # merlons along the outer edge
        if i in gaps:
            continue
        x = x0 + i * step + step * 0.18
        out.append(rect(x, -T / 2 - 3, step * 0.64, 15, mix(base, "#ffffff", 0.15), OUT, 3, rx=3))
    if broken:
        for _ in range(int(length // 60)):
            x = x0 + rnd.uniform(20, length - 20)
            out.append(path(f"M{x},{-T / 2 + 12} l{rnd.uniform(-8, 8)},10 l{rnd.uniform(-10, 10)},8 "
                            f"l{rnd.uniform(-6, 6)},9", "none", "#3b302c", 3))
        for i in gaps:
            x = x0 + (i + 0.5) * step
            out.append(ellipse(x, -4, 14, 9, "#2b2140", None, 0, 0.35))
            for _ in range(3):
                out.append(poly(ngon(x + rnd.uniform(-14, 14), rnd.uniform(-T / 2, T / 2 - 6),
                                     rnd.uniform(4, 7), 5, rnd.uniform(0, 70)), STONE_D, OUT, 2))
    else:
        out.append(rect(x0 + 8, -T / 2 + 3, length - 16, 5, "#ffffff", None, 0, rx=2, op=0.25))
    return out


WALLS = [  # key, length, rotation, centre in drawing units (y down)
    ("Top", 400, 0, (0, -177.5)),
    ("Bottom", 400, 180, (0, 177.5)),
    ("Right", 310, 90, (177.5, 0)),
    ("Left", 310, -90, (-177.5, 0)),
]


def walls(art):
    placed = []
    for i, (name, length, rot, (cx, cy)) in enumerate(WALLS):
        horizontal = rot in (0, 180)
        w, h = (length + 8, T + 14) if horizontal else (T + 14, length + 8)
        box = (-w / 2, -h / 2, w, h)
        for broken in (False, True):
            key = f"base/Wall{name}{'Broken' if broken else ''}"
            art.world(key, f"base/Wall{name}{'Broken' if broken else ''}.svg", box,
                      group(wall_strip(length, broken, 7 + i), 0, 0, rot), offset=[cx / 100, -cy / 100])
        placed.append({"wall": name, "index": i, "key": f"base/Wall{name}", "broken": f"base/Wall{name}Broken",
                       "offset": [cx / 100, -cy / 100]})
    return placed


FLOORS = [
    # ground, courtyard, courtyard line, trim
    ("#c9a46a", "#e6c98f", "#b98f55", "#8a6236"),   # Lv1: packed earth and planks
    ("#9c968c", "#c9c3b8", "#a39c90", "#6f685e"),   # Lv2: cut stone
    ("#8f9db8", "#e8e4f2", "#c4bddb", "#e0a526"),   # Lv3: marble with gold inlay
]


def floor(level):
    ground, court, seam, trim = FLOORS[level - 1]
    out = [rect(-200, -200, 400, 400, ground, OUT, 4, rx=18),
           rect(-158, -158, 316, 316, court, OUT, 3, rx=10)]
    if level == 1:
        for y in range(-150, 158, 26):
            out.append(line(-156, y, 156, y, seam, 2.5, 0.8))
        for i, y in enumerate(range(-150, 150, 26)):
            for x in range(-130 + (i % 2) * 40, 156, 80):
                out.append(line(x, y + 2, x, y + 24, seam, 2, 0.7))
    elif level == 2:
        for x in range(-158, 159, 52):
            out.append(line(x, -156, x, 156, seam, 3, 0.8))
        for y in range(-158, 159, 52):
            out.append(line(-156, y, 156, y, seam, 3, 0.8))
    else:
        for x in (-50, 50):
            out.append(line(x, -156, x, 156, seam, 3))
            out.append(line(-156, x, 156, x, seam, 3))
        out.append(rect(-150, -150, 300, 300, "none", trim, 5, rx=8))
        out.append(poly([(0, -40), (40, 0), (0, 40), (-40, 0)], "none", trim, 5))
    out.append(rect(-158, -158, 316, 316, "none", trim, 6 if level == 3 else 4, rx=10))
    return out


def corner(level):
    if level == 1:  # a wooden watch platform
        out = [rect(-34, -34, 68, 68, "#a8713c", OUT, 4, rx=6)]
        for x in (-17, 0, 17):
            out.append(line(x, -30, x, 30, "#7d4d22", 2.5))
        out += [rect(-34, -34, 68, 68, "none", "#6b3f1c", 6, rx=6)] + \
            [circle(x, y, 5, "#7d4d22") for x in (-26, 26) for y in (-26, 26)]
    elif level == 2:  # a round stone tower with crenels
        out = [circle(0, 0, 38, STONE, OUT, 4)] + \
            [group(rect(-6, -40, 12, 12, STONE_L, OUT, 2.5, rx=2), 0, 0, a) for a in range(0, 360, 45)] + \
            [circle(0, 0, 24, STONE_D, OUT, 3), circle(0, 0, 16, "#6a6258", None, 0), shine(-12, -14, 12, 6, 0.3)]
    else:  # a tower with a blue roof and a gold finial, seen from above
        out = [circle(0, 0, 40, STONE, OUT, 4)]
        for i in range(8):
            a0 = i * 45
            col = "#3d6fd6" if i % 2 else "#5b8ef0"
            out.append(group(poly([(0, 0), (34, -14), (34, 14)], col, OUT, 2), 0, 0, a0))
        out += [circle(0, 0, 9, "#ffd23f", OUT, 3), shine(-14, -14, 12, 6, 0.35)]
    return out


def tile():
    return [rect(-46, -46, 92, 92, "#ffffff", None, 0, rx=12, op=0.22),
            rect(-46, -46, 92, 92, "none", "#ffffff", 3, rx=12, op=0.55),
            rect(-40, 34, 80, 6, "#000000", None, 0, rx=3, op=0.12)]


def flame():
    return [path("M0,0 Q-40,-6 -36,-50 Q-30,-80 -10,-104 Q-12,-76 2,-64 Q6,-96 22,-118 Q24,-86 36,-64 "
                 "Q46,-40 36,-16 Q28,0 0,0 Z", "#ff5a2a"),
            path("M0,-4 Q-24,-8 -22,-40 Q-18,-58 -6,-72 Q-4,-52 8,-44 Q12,-70 22,-84 Q28,-58 26,-38 "
                 "Q26,-10 0,-4 Z", "#ffb12e", None, 0),
            path("M2,-6 Q-12,-8 -10,-28 Q-6,-42 4,-50 Q6,-36 12,-32 Q18,-22 14,-12 Q10,-6 2,-6 Z",
                 "#fff3b0", None, 0)]


def flag():
    return [ellipse(0, 0, 10, 4, "#000000", None, 0, 0.25),
            rect(-3, -88, 6, 90, "#7d4d22", OUT, 3, rx=3),
            path("M3,-84 Q24,-92 40,-82 Q52,-76 44,-68 Q30,-60 46,-50 Q26,-44 3,-52 Z", "#e8473b"),
            path("M3,-84 Q24,-92 40,-82 Q30,-78 3,-76 Z", "#ff8a6e", None, 0, 0.8),
            circle(20, -68, 6, "#ffd23f", OUT, 2), circle(0, -90, 5, "#ffd23f", OUT, 2.5)]


def build(art):
    for lv in (1, 2, 3):
        art.world(f"base/Floor_Lv{lv}", f"base/Floor_Lv{lv}.svg", (-204, -204, 408, 408), floor(lv))
        art.world(f"base/Corner_Lv{lv}", f"base/Corner_Lv{lv}.svg", (-46, -46, 92, 92), corner(lv))
    placed = walls(art)
    art.world("base/Tile", "base/Tile.svg", (-50, -50, 100, 100), tile())
    art.world("base/Flame", "base/Flame.svg", (-44, -124, 88, 128), flame(), pivot=(0.5, 4 / 128))
    art.world("base/Flag", "base/Flag.svg", (-14, -98, 70, 104), flag(), pivot=(14 / 70, 6 / 104))
    c = 1.78
    return {"base": {
        "about": "The fort at the world origin, 4 x 4 world units. Draw the floor of the base level, "
                 "the cell tiles, the walls (index order of the shaking walls: top, bottom, right, "
                 "left) and the corner towers at the corners, in that order.",
        "levels": {str(lv): {"floor": f"base/Floor_Lv{min(lv, 3)}", "corner": f"base/Corner_Lv{min(lv, 3)}"}
                   for lv in (1, 2, 3)},
        "levelsAbove3": "use the level 3 look",
        "walls": placed,
        "corners": [[c, c], [-c, c], [c, -c], [-c, -c]],
        "boxSize": [4.0, 4.0],
        "flags": [[-1.25, 2.05], [1.25, 2.05]],
        "flames": [[-1.78, 1.78], [1.78, 1.78], [-1.78, -1.78], [1.78, -1.78]],
    }}
