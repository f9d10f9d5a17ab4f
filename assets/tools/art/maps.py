"""Battle backgrounds for the maps "Forest" and "Swamp", with their wave-strip icons and the
pictures the home screen shows.

A background covers the whole portrait view, 5.625 x 10 world units (1080 x 1920 at 192 px a
unit), with the fort's clearing at the centre. Scenery keeps to the edges so the enemies stay
readable on their way in; the pattern is seeded, so a rebuild draws the same map.
"""
import math
import random

from common import OUT, circle, ellipse, rect, poly, path, line, group, linear, radial, mix, shine, star_points

W, H = 1080, 1920
CX, CY = 540, 960


def edge_points(rnd, n, margin=150, keep_out=None):
    pts = []
    while len(pts) < n:
        x, y = rnd.uniform(-40, W + 40), rnd.uniform(-40, H + 40)
        near_edge = x < margin or x > W - margin or y < 90 or y > H - 90
        if keep_out and not near_edge and keep_out(x, y):
            continue
        outside_clearing = ((x - CX) / 500) ** 2 + ((y - CY) / 510) ** 2 > 1
        if near_edge or (outside_clearing and rnd.random() < 0.08):
            pts.append((x, y))
    return pts


def clear_of_action(x, y):
    return abs(x - CX) < 470 and True


def tree(x, y, r, rnd):
    dark, mid, hi = "#2f7d3a", "#43a047", "#7bd05a"
    out = [circle(x + r * 0.25, y + r * 0.3, r, "#1d4f26", None, 0, 0.35), circle(x, y, r, dark, OUT, 4)]
    for a in range(0, 360, 72):
        a2 = math.radians(a + rnd.uniform(0, 40))
        out.append(circle(x + math.cos(a2) * r * 0.45, y + math.sin(a2) * r * 0.45, r * 0.5, mid, None, 0))
    out.append(circle(x - r * 0.28, y - r * 0.3, r * 0.42, hi, None, 0, 0.9))
    return out


def flower(x, y, col):
    return [circle(x + dx, y + dy, 5, col, None, 0) for dx, dy in ((0, -6), (6, 0), (0, 6), (-6, 0))] + \
        [circle(x, y, 4, "#ffd23f", None, 0)]


def tuft(x, y, col):
    return [path(f"M{x - 8},{y} L{x - 3},{y - 14} L{x},{y} L{x + 4},{y - 16} L{x + 8},{y}", "none", col, 3)]


def rock(x, y, s, col="#9a9a9a"):
    return [ellipse(x + 3, y + 4, s * 1.2, s * 0.7, "#000000", None, 0, 0.18),
            path(f"M{x - s},{y + s * 0.4} Q{x - s * 1.1},{y - s * 0.6} {x - s * 0.2},{y - s * 0.7} "
                 f"Q{x + s},{y - s * 0.8} {x + s * 1.1},{y + s * 0.2} Q{x + s * 0.4},{y + s * 0.8} {x - s},{y + s * 0.4} Z",
                 col, OUT, 3),
            ellipse(x - s * 0.3, y - s * 0.3, s * 0.4, s * 0.2, "#ffffff", None, 0, 0.35)]


def forest_body():
    rnd = random.Random(11)
    out = [rect(0, 0, W, H, "url(#grass)", None, 0)]
    for _ in range(26):  # lighter mown patches give the grass some life
        out.append(ellipse(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(60, 160), rnd.uniform(40, 90),
                           "#8fdc66", None, 0, 0.35))
    road = "#d8b878"
    for d in (f"M{CX},-20 C{CX - 90},400 {CX + 120},600 {CX},900", f"M{CX},{H + 20} C{CX + 90},1500 {CX - 120},1300 {CX},1000",
              f"M-20,700 C200,760 300,900 {CX},960", f"M{W + 20},1240 C880,1180 760,1040 {CX},960"):
        out.append(path(d, "none", "#b99556", 112))
        out.append(path(d, "none", road, 96))
    out.append(ellipse(CX, CY, 460, 470, "#b99556", None, 0))
    out.append(ellipse(CX, CY, 446, 456, "url(#clearing)", None, 0))
    for _ in range(40):
        x, y = CX + rnd.uniform(-380, 380), CY + rnd.uniform(-400, 400)
        out.append(circle(x, y, rnd.uniform(3, 7), "#b99556", None, 0, 0.6))
    for x, y in edge_points(rnd, 40):
        out += tuft(x, y, "#3f9a3a")
    for x, y in edge_points(rnd, 34, 200):
        out += flower(x, y, rnd.choice(["#ffffff", "#ff8cc6", "#7fb6ff"]))
    for x, y in edge_points(rnd, 7, 130):
        out += rock(x, y, rnd.uniform(14, 26))
    trees = []
    for x, y in edge_points(rnd, 30, 95):
        trees.append((y, x, rnd.uniform(58, 96)))
    for y, x, r in sorted(trees):
        out += tree(x, y, r, rnd)
    return out, [linear("grass", [(0, "#7fd35c"), (0.5, "#6cc24a"), (1, "#7fd35c")]),
                 radial("clearing", [(0, "#ecd39a"), (0.8, "#e2c382"), (1, "#d5b16c")])]


def reeds(x, y, rnd):
    out = []
    for i in range(4):
        dx, h = rnd.uniform(-14, 14), rnd.uniform(40, 70)
        out.append(line(x + dx, y, x + dx * 1.4, y - h, "#3f6b33", 4))
        if i % 2 == 0:
            out.append(rect(x + dx * 1.4 - 4, y - h - 8, 8, 20, "#7a4a26", OUT, 2, rx=4))
    return out


def pool(x, y, rx, ry, rnd):
    out = [ellipse(x, y, rx + 10, ry + 8, "#4a6a3a", None, 0),
           ellipse(x, y, rx, ry, "url(#water)", OUT, 3),
           ellipse(x - rx * 0.3, y - ry * 0.3, rx * 0.35, ry * 0.12, "#ffffff", None, 0, 0.3)]
    for _ in range(max(1, int(rx // 50))):
        px, py, r = x + rnd.uniform(-rx * 0.5, rx * 0.5), y + rnd.uniform(-ry * 0.4, ry * 0.4), rnd.uniform(16, 26)
        a = rnd.uniform(0, 360)
        out.append(group(path(f"M0,0 L{r},-6 A{r},{r} 0 1 1 {r},6 Z", "#5cb04a", OUT, 2.5), px, py, a))
        if rnd.random() < 0.4:
            out.append(circle(px + 4, py - 4, 6, "#ff8cc6", OUT, 2))
    return out


def stump(x, y, s):
    return [ellipse(x + 6, y + 8, s * 1.2, s * 0.6, "#000000", None, 0, 0.2),
            circle(x, y, s, "#6b4a2e", OUT, 4), circle(x, y, s * 0.7, "#a47a4e", None, 0),
            circle(x, y, s * 0.4, "none", "#6b4a2e", 3), circle(x, y, s * 0.12, "#6b4a2e", None, 0)]


def mushroom(x, y, col):
    return [rect(x - 3, y - 2, 6, 10, "#f3ecd9", OUT, 2, rx=2), ellipse(x, y - 2, 10, 7, col, OUT, 2.5),
            circle(x - 3, y - 4, 1.8, "#ffffff", None, 0)]


def swamp_body():
    rnd = random.Random(23)
    out = [rect(0, 0, W, H, "url(#moss)", None, 0)]
    for _ in range(30):
        out.append(ellipse(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(60, 170), rnd.uniform(40, 90),
                           rnd.choice(["#3f6b44", "#6f9a58"]), None, 0, 0.35))
    for x, y, rx, ry in ((110, 260, 170, 110), (990, 520, 150, 120), (80, 1280, 150, 170), (1000, 1560, 170, 120),
                         (300, 1800, 200, 90), (820, 120, 200, 90)):
        out += pool(x, y, rx, ry, rnd)
    mud = "#7a6a48"
    for d in (f"M{CX},-20 C{CX + 100},400 {CX - 120},600 {CX},900", f"M{CX},{H + 20} C{CX - 90},1500 {CX + 120},1300 {CX},1000"):
        out.append(path(d, "none", "#5a4e36", 112))
        out.append(path(d, "none", mud, 96))
    out.append(ellipse(CX, CY, 460, 470, "#5a4e36", None, 0))
    out.append(ellipse(CX, CY, 446, 456, "url(#mud)", None, 0))
    for i in range(9):  # the boardwalk ring the fort stands on
        a = math.radians(i * 40 + 10)
        out.append(group(rect(-34, -12, 68, 24, "#a47a4e", OUT, 3, rx=4), CX + math.cos(a) * 395,
                         CY + math.sin(a) * 405, i * 40 + 100))
    for _ in range(30):
        x, y = CX + rnd.uniform(-380, 380), CY + rnd.uniform(-400, 400)
        out.append(ellipse(x, y, rnd.uniform(8, 18), rnd.uniform(4, 8), "#5a4e36", None, 0, 0.5))
    for x, y in edge_points(rnd, 16, 130):
        out += reeds(x, y, rnd)
    for x, y in edge_points(rnd, 14, 180):
        out += mushroom(x, y, rnd.choice(["#c46be8", "#ff6b5c", "#6be8d9"]))
    for x, y in edge_points(rnd, 6, 120):
        out += stump(x, y, rnd.uniform(26, 40))
    for x, y in edge_points(rnd, 6, 130):
        out += rock(x, y, rnd.uniform(14, 24), "#7d8a78")
    for _ in range(8):  # low mist
        out.append(ellipse(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(140, 260), rnd.uniform(40, 70),
                           "#e8fff0", None, 0, 0.08))
    return out, [linear("moss", [(0, "#5f8f52"), (0.5, "#557f4a"), (1, "#5f8f52")]),
                 linear("water", [(0, "#4fb3a8"), (1, "#2f7f86")]),
                 radial("mud", [(0, "#9a8a62"), (0.8, "#8a7a54"), (1, "#7a6a48")])]


def mini_fort():
    """The fort as the home screen shows it, larger than life on its map."""
    out = [rect(CX - 230, CY - 230, 460, 460, "#000000", None, 0, rx=30, op=0.2),
           rect(CX - 220, CY - 240, 440, 440, "#bdb6a8", OUT, 8, rx=24),
           rect(CX - 170, CY - 190, 340, 340, "#e6c98f", OUT, 6, rx=12)]
    for i in range(7):
        out.append(rect(CX - 190 + i * 56, CY - 252, 36, 22, "#e2ddd2", OUT, 5, rx=5))
    for x in (-220, 220):
        for y in (-240, 200):
            out.append(circle(CX + x, CY + y, 52, "#bdb6a8", OUT, 7))
            out.append(circle(CX + x, CY + y, 30, "#8a8276", OUT, 5))
    for x, y, col in ((-95, -95, "#6cc24a"), (95, -95, "#3d8be0"), (0, 70, "#ec5b3c")):
        out += [circle(CX + x + 4, CY + y + 8, 52, "#000000", None, 0, 0.2), circle(CX + x, CY + y, 50, "#6f7485", OUT, 6),
                rect(CX + x, CY + y - 14, 72, 28, "#6f7485", OUT, 6, rx=6), circle(CX + x, CY + y, 36, col, OUT, 6),
                circle(CX + x, CY + y, 18, "#f4f0e6", OUT, 4)]
    return out


def icon_forest(s):
    return [circle(s / 2, s / 2, s / 2 - 6, "#6cc24a", OUT, 6), circle(s / 2, s / 2 + 30, 40, "#e2c382", None, 0, 0.9),
            rect(s / 2 - 7, s / 2 + 8, 14, 34, "#7d4d22", OUT, 4, rx=4),
            poly([(s / 2, 24), (s / 2 + 40, s / 2 + 14), (s / 2 - 40, s / 2 + 14)], "#2f7d3a", OUT, 5),
            poly([(s / 2, 40), (s / 2 + 28, s / 2 - 8), (s / 2 - 28, s / 2 - 8)], "#43a047", OUT, 4),
            shine(s / 2 - 30, s / 2 - 34, 18, 9, 0.35)]


def icon_swamp(s):
    c = s / 2
    return [circle(c, c, c - 6, "#557f4a", OUT, 6), ellipse(c, c + 18, 52, 30, "#3f9a96", OUT, 4),
            group(path("M0,0 L16,-4 A16,16 0 1 1 16,4 Z", "#5cb04a", OUT, 3), c + 2, c + 24, 200),
            line(c - 30, c + 20, c - 36, c - 40, "#3f6b33", 5), rect(c - 42, c - 48, 12, 26, "#7a4a26", OUT, 3, rx=6),
            line(c - 14, c + 14, c - 12, c - 30, "#3f6b33", 5), rect(c - 18, c - 40, 12, 24, "#7a4a26", OUT, 3, rx=6),
            shine(c - 30, c - 36, 16, 8, 0.3)]


def build(art):
    import common
    common.PRECISION[0] = 0
    maps = {}
    for name, make, icon in (("Forest", forest_body, icon_forest), ("Swamp", swamp_body, icon_swamp)):
        body, defs = make()
        defs = "".join(defs)
        art.world(f"map/{name}", f"maps/{name}.svg", (0, 0, W, H), body, defs, units=192)
        art.write(f"map/{name}/home", f"maps/{name}_home.svg", (CX - 540, CY - 347, 1080, 694), (640, 412),
                  body + mini_fort(), defs, "ui", (640, 412))
        art.ui(f"map/{name}/icon", f"maps/{name}_icon.svg", 160, 160, icon(160))
        maps[name] = {"backGround": f"map/{name}", "iconMap": f"map/{name}/icon",
                      "homeSceneIcon": f"map/{name}/home", "mapName": name}
    common.PRECISION[0] = 2
    return {"maps": maps}
