"""The application icon: the walled fort with a turret on top, under a merge sparkle.

The desktop shows it from 16 to 256 pixels, so it keeps to a few big shapes with thick outlines;
it is not a game drawing and has no manifest entry. The build rasterises the PNG sizes from it.
"""
import os

from common import OUT, circle, rect, poly, path, group, linear, radial, star_points, shine

SIZE = 256
SKY, SKY_D = "#7fd3f7", "#3d9be0"
GRASS, GRASS_D = "#7ccf4f", "#3b7f27"
STONE, STONE_D, STONE_L = "#c9b79a", "#8c7a5f", "#efe3cc"
HULL, HULL_D, HULL_L = "#6cc24a", "#3b7f27", "#c2ee9c"
METAL, METAL_D = "#6f7485", "#454a5a"
GOLD, GOLD_D = "#ffd54a", "#e59a12"


def _fort():
    body = [rect(40, 132, 176, 92, "url(#stone)", OUT, 7, rx=14)]
    for x in range(40, 216, 44):  # battlements along the top of the wall
        body.append(rect(x + 4, 114, 28, 30, "url(#stone)", OUT, 7, rx=5))
    for x, y in ((70, 168), (118, 186), (166, 166), (92, 204), (150, 206)):
        body.append(rect(x, y, 26, 11, STONE_D, None, 0, rx=5, op=0.55))
    body.append(path("M110 224 v-26 a18 18 0 0 1 36 0 v26 z", "#5b3b2a", OUT, 6))
    return body


def _turret():
    body = [rect(118, 34, 26, 62, METAL, OUT, 7, rx=8, rot=35)]  # the barrel, up and to the right
    body.append(circle(128, 104, 44, METAL_D, OUT, 7))
    body.append(circle(128, 104, 33, "url(#hull)", OUT, 6))
    body.append(shine(116, 92, 14, 7, 0.5))
    body.append(circle(128, 104, 12, "#eef9e2", OUT, 4))
    return body


def _sparkle(cx, cy, r):
    return [poly(star_points(cx, cy, r, r * 0.38, 4, -90), GOLD, GOLD_D, 4),
            circle(cx + r * 0.9, cy + r * 0.8, r * 0.18, "#ffffff", None, 0)]


def build(art):
    defs = (linear("sky", [(0, SKY), (1, SKY_D)])
            + linear("grass", [(0, GRASS), (1, GRASS_D)])
            + linear("stone", [(0, STONE_L), (1, STONE)])
            + radial("hull", [(0, HULL_L), (0.55, HULL), (1, HULL_D)], 0.38, 0.35, 0.7))
    body = [rect(8, 8, 240, 240, "url(#sky)", OUT, 8, rx=56),
            path("M12 170 Q128 140 244 170 V192 a52 52 0 0 1 -52 52 H64 a52 52 0 0 1 -52 -52 z",
                 "url(#grass)", None, 0)]
    body += _fort() + _turret() + _sparkle(58, 62, 30) + _sparkle(206, 206, 16)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}"><defs>{defs}</defs>{group(body)}</svg>\n')
    full = os.path.join(art.root, "icon", "ostmere.svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
    return {}
