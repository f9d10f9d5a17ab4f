"""Turret kinds, one drawing per level, seen from above with the barrels along +x.

Tiers of five levels share a colour family and a barrel style; inside a tier each level has its
own housing shape (round, octagon, square, hexagon, star), its own number and weight of barrels,
a shade of the tier's colour that deepens with the level, and a row of rank studs behind the
housing, one to five, so every level reads as its own kind at a glance and its place in the tier
can be counted. The light disc at the centre is kept free for the level number the engine prints.
"""
from common import (OUT, circle, ellipse, rect, poly, path, group, linear, radial, ngon,
                    star_points, mix, shine, line)

# main, dark, light, accent
TIERS = [
    ("#6cc24a", "#3b7f27", "#c2ee9c", "#c98a3c"),  # 1-5 meadow green, bronze trim
    ("#3d8be0", "#22559b", "#a6d0f7", "#d8dde6"),  # 6-10 steel blue, silver trim
    ("#ec5b3c", "#a5301c", "#ffb39a", "#ffc93c"),  # 11-15 ember red, gold trim
    ("#9b5ad6", "#5f2f93", "#dcb8f7", "#ff7bd5"),  # 16-20 arcane purple, pink glow
    ("#f4bb2e", "#b27710", "#ffe7a0", "#e8473b"),  # 21-25 royal gold, ruby trim
    ("#2fd6d1", "#12878c", "#b4fbf6", "#ff5fd2"),  # 26-30 crystal cyan, magenta glow
    ("#e8e4f2", "#8a84a3", "#ffffff", "#34d1ff"),  # 31-35 white titan, ion blue
    ("#2b2d3a", "#101118", "#6d7090", "#ff9f1c"),  # 36-40 obsidian, molten orange
]
COUNTS = [1, 2, 3, 2, 3]
WIDTHS = [0, 0, -3, 5, 1]  # heavier twin barrels at the fourth level
SHADES = [0.45, 0.2, 0.0, -0.2, -0.38]  # towards light (+) or dark (-)
METAL, METAL_D, METAL_L = "#6f7485", "#454a5a", "#b9becb"


def housing_points(sub, r):
    if sub == 1:
        return ngon(0, 0, r, 8, 22.5)
    if sub == 3:
        return ngon(0, 0, r, 6, 0)
    if sub == 4:
        return star_points(0, 0, r * 1.08, r * 0.9, 10, 0)
    return None


def barrel_cannon(y, length, w, pal):
    main, dark, light, acc = pal
    return [rect(0, y - w / 2, length, w, METAL, rx=3),
            rect(2, y - w / 2 + 2, length - 6, w * 0.28, METAL_L, None, 0, rx=2, op=0.7),
            rect(length - 6, y - w / 2 - 2.5, 8, w + 5, acc, rx=2.5)]


def barrel_rifle(y, length, w, pal):
    main, dark, light, acc = pal
    return [rect(0, y - w / 2, length, w, METAL_D, rx=2),
            rect(10, y - w / 2 - 2, 14, w + 4, dark, rx=2),
            rect(length - 9, y - w / 2 - 2, 4, w + 4, acc, rx=1),
            rect(length - 3, y - w / 2 - 2, 4, w + 4, acc, rx=1),
            line(2, y - w / 2 + 2, length - 12, y - w / 2 + 2, METAL_L, 1.5, 0.8)]


def barrel_rocket(y, length, w, pal):
    main, dark, light, acc = pal
    h = w + 4
    tip = [(length - 4, y - h / 2 + 3), (length + 5, y), (length - 4, y + h / 2 - 3)]
    return [rect(-6, y - h / 2, length, h, dark, rx=5),
            rect(-2, y - h / 2 + 3, length - 12, h * 0.22, light, None, 0, rx=2, op=0.6),
            poly(tip, "#ffffff"),
            rect(length - 10, y - h / 2, 5, h, acc, rx=1.5)]


def barrel_plasma(y, length, w, pal):
    main, dark, light, acc = pal
    gap = w * 0.42
    rails = [rect(0, y + sy - 2.8, length - 4, 5.6, METAL_D, rx=2.8) for sy in (-gap, gap)]
    return [rect(0, y - gap, length * 0.55, 2 * gap, dark, rx=3)] + rails + [
        circle(length - 4, y, gap + 5, acc, None, 0, 0.35),
        circle(length - 4, y, gap * 0.8, "#ffffff", acc, 3)]


def barrel_gatling(y, length, w, pal):
    main, dark, light, acc = pal
    h = w + 6
    return [rect(0, y - h / 2, length, h, METAL, rx=4),
            line(4, y - h / 4, length - 2, y - h / 4, METAL_D, 2.5),
            line(4, y, length - 2, y, METAL_D, 2.5),
            line(4, y + h / 4, length - 2, y + h / 4, METAL_D, 2.5),
            rect(length * 0.45, y - h / 2 - 2, 7, h + 4, acc, rx=2),
            rect(length - 5, y - h / 2 - 2, 7, h + 4, dark, rx=2)]


def barrel_crystal(y, length, w, pal):
    main, dark, light, acc = pal
    h = w + 3
    body = [(0, y - h / 2 + 2), (length * 0.55, y - h / 2), (length + 4, y), (length * 0.55, y + h / 2),
            (0, y + h / 2 - 2)]
    return [poly(body, light),
            poly([(length * 0.55, y - h / 2), (length + 4, y), (length * 0.55, y)], "#ffffff", None, 0,
                 0.8),
            line(4, y, length - 2, y, acc, 2.5, 0.9),
            circle(length + 4, y, 4, "#ffffff", acc, 2)]


STYLES = [  # (drawer, barrel length, barrel width, spacing between barrels)
    (barrel_cannon, 44, 15, 16),
    (barrel_rifle, 47, 10, 12),
    (barrel_rocket, 41, 12, 16),
    (barrel_plasma, 41, 17, 19),
    (barrel_gatling, 45, 12, 16),
    (barrel_crystal, 42, 12, 15),
    (barrel_plasma, 44, 15, 18),
    (barrel_crystal, 45, 13, 15),
]


def draw_tower(level):
    tier, sub = (level - 1) // 5 % len(TIERS), (level - 1) % 5
    main, dark, light, acc = TIERS[tier]
    shade = SHADES[sub]
    main = mix(main, light, shade) if shade > 0 else mix(main, dark, -shade)
    pal = (main, dark, light, acc)
    r = 18.5 + tier * 1.1 + sub * 0.6
    drawer, length, bw, gap = STYLES[tier]
    length += sub * 0.6
    n = COUNTS[sub]
    bw += WIDTHS[sub]
    ys = [(i - (n - 1) / 2) * gap for i in range(n)]
    defs = [radial("hull", [(0, light), (0.55, main), (1, dark)], 0.38, 0.35, 0.7),
            radial("ring", [(0.7, mix(dark, METAL, 0.45)), (1, mix(dark, METAL_D, 0.5))])]
    body = []
    if tier >= 3:  # higher tiers hum with energy
        defs.append(radial("glow", [(0.3, acc, 0.7), (1, acc, 0)]))
        body.append(circle(0, 0, 50, "url(#glow)", None, 0))
    body.append(circle(1, 3, r + 7, "#000000", None, 0, 0.22))
    body.append(circle(0, 0, r + 5.5, "url(#ring)", OUT, 3))
    for a in range(0, 360, 45 if sub >= 2 else 90):
        body.append(circle(*_polar(r + 2.8, a + 22.5), 1.5, METAL_L, None, 0))
    if sub >= 3:  # rear fins
        for s in (-1, 1):
            body.append(poly([(-r * 0.4, s * r * 0.75), (-r - 10, s * (r * 0.95 + 4)),
                              (-r - 4, s * r * 0.3)], dark))
    # rank studs on the rear rim: one to five, the level's place inside its tier
    for k in range(sub + 1):
        a = 180 + (k - sub / 2) * 24
        body.append(circle(*_polar(r + 6.5, a), 3.4, acc, OUT, 1.6))
    for y in ys:
        body.extend(drawer(y, length, bw, pal))
    pts = housing_points(sub, r)
    if pts:
        body.append(poly(pts, "url(#hull)"))
    elif sub == 2:
        body.append(rect(-r, -r, 2 * r, 2 * r, "url(#hull)", rx=r * 0.42))
    else:
        body.append(circle(0, 0, r, "url(#hull)"))
    body.append(shine(-r * 0.35, -r * 0.45, r * 0.42, r * 0.2, 0.4))
    # trims grow with the level inside the tier
    if sub >= 2:
        for a in (45, 135, 225, 315):
            body.append(circle(*_polar(r * 0.8, a), 2.2, acc, OUT, 1.5))
    if sub == 4 or tier >= 4:
        body.append(circle(0, 0, 15.2, "none", acc, 2.6))
    if tier == 5:
        for a in (0, 120, 240):
            body.append(poly(_diamond(*_polar(r * 0.8, a + 60), 3.6), "#ffffff", acc, 1.5))
    body.append(circle(0, 0, 12, mix(light, "#ffffff", 0.55), OUT, 2.5))
    fire = [[round((length + 3) / 100, 3), round(-y / 100, 3)] for y in ys]
    return defs, body, fire


def _polar(r, deg):
    import math
    a = math.radians(deg)
    return r * math.cos(a), r * math.sin(a)


def _diamond(cx, cy, s):
    return [(cx, cy - s), (cx + s * 0.7, cy), (cx, cy + s), (cx - s * 0.7, cy)]


def crate(art):
    """The box a turret arrives in on the bench: a wooden crate with a star seal."""
    w = 160
    wood, wood_d, wood_l = "#c98a4b", "#8a5528", "#e8b77c"
    body = [rect(8, 14, w - 16, w - 18, "#000000", None, 0, rx=18, op=0.2),
            rect(6, 6, w - 12, w - 14, wood, OUT, 6, rx=16)]
    for y in (44, 80, 116):
        body.append(line(14, y, w - 14, y, wood_d, 3, 0.55))
    body += [rect(6, 6, w - 12, 24, wood_l, OUT, 6, rx=12),
             path(f"M22,30 L{w - 22},{w - 30} M{w - 22},30 L22,{w - 30}", "none", wood_d, 10),
             rect(w / 2 - 13, 6, 26, w - 14, "#e8473b", OUT, 5),
             circle(w / 2, w / 2 + 4, 26, "#ffd23f", OUT, 5),
             poly(star_points(w / 2, w / 2 + 4, 17, 7.5, 5), "#fff6c8", OUT, 2.5)]
    art.ui("TowerBox", "towers/TowerBox.svg", w, w, body, pivot=(0.5, 0.5))


def build(art, count=len(TIERS) * 5):
    for lv in range(1, count + 1):
        defs, body, fire = draw_tower(lv)
        tier = (lv - 1) // 5
        art.world(f"Tower_Lv{lv}", f"towers/Tower_Lv{lv}.svg", (-50, -50, 100, 100), body,
                  "".join(defs), pivot=(0.5, 0.5), firePoints=fire, levelSpot=[0, 0, 0.12],
                  tier=tier + 1, projectile=f"fx/Bullet_{PROJECTILES[tier]}")
    crate(art)


PROJECTILES = ["Cannon", "Rifle", "Rocket", "Plasma", "Gatling", "Crystal", "Plasma", "Crystal"]
