"""House ads: the posters of the maker's other games shown by the local ad network, the bottom
banner and the medium rectangle. Titles and buttons are interface texts drawn over them, so the
art carries no lettering.
"""
from common import OUT, circle, ellipse, rect, poly, path, group, linear, radial, mix, shine, star_points


def frame(w, h, sky_top, sky_bottom, gid="sky"):
    return [rect(4, 4, w - 8, h - 8, f"url(#{gid})", OUT, 8, rx=48)], \
        linear(gid, [(0, sky_top), (1, sky_bottom)])


def tree(x, y, s, leaf="#55c23a"):
    return group([rect(-8, 0, 16, 50, "#8a5528", OUT, 4, rx=5),
                  circle(0, -20, 46, leaf, OUT, 5), circle(-26, 4, 30, mix(leaf, "#000000", 0.1), OUT, 5),
                  circle(26, 2, 32, mix(leaf, "#ffffff", 0.1), OUT, 5), shine(-14, -40, 16, 7, 0.4)], x, y, sx=s)


def fruit(x, y, r, col):
    return group([circle(0, 0, r, col, OUT, 4), path(f"M0,{-r} Q6,{-r - 14} 14,{-r - 16}", "none", "#3f8a2a", 5),
                  shine(-r * 0.35, -r * 0.4, r * 0.3, r * 0.16, 0.5)], x, y)


def poster_orchard():
    w, h = 960, 1100
    body, defs = frame(w, h, "#8fd8ff", "#d8f5ff")
    body += [circle(780, 190, 90, "#ffe066", None, 0), circle(780, 190, 64, "#fff3a8", None, 0, 0.8),
             path(f"M4,700 Q240,600 480,660 Q720,720 956,620 L956,1052 Q956,1096 912,1096 L48,1096 Q4,1096 4,1052 Z",
                  "#7bd05a", OUT, 6),
             path(f"M4,860 Q300,780 600,850 Q800,900 956,830 L956,1052 Q956,1096 912,1096 L48,1096 Q4,1096 4,1052 Z",
                  "#55c23a", OUT, 6)]
    body += [tree(190, 640, 1.5), tree(760, 610, 1.3, "#6cd04a"), tree(480, 700, 1.8, "#4cb03a")]
    body += [fruit(x, y, 22, c) for x, y, c in ((150, 600, "#ff5a4a"), (230, 640, "#ffa22e"), (440, 640, "#ff5a4a"),
                                                  (520, 690, "#ffd23f"), (480, 600, "#ff5a4a"), (740, 580, "#ffa22e"),
                                                  (800, 620, "#ff5a4a"))]
    basket = [path("M330,900 L630,900 L600,1010 L360,1010 Z", "#d2a86a", OUT, 6), rect(316, 880, 328, 34, "#b08a55", OUT, 6, rx=14)]
    body += basket + [fruit(x, 872, 30, c) for x, c in ((390, "#ff5a4a"), (450, "#ffd23f"), (510, "#ffa22e"), (570, "#ff5a4a"))]
    return body, defs


def island(x, y, s, top="#7bd05a"):
    return group([path("M-120,0 Q0,40 120,0 L60,110 L0,160 L-50,110 Z", "#b07a4a", OUT, 6),
                  rect(-130, -24, 260, 40, top, OUT, 6, rx=20), shine(-70, -14, 40, 7, 0.4)], x, y, sx=s)


def poster_sky_tiles():
    w, h = 960, 1100
    body, defs = frame(w, h, "#5b8cff", "#c4d7ff")
    body += [ellipse(210, 230, 130, 46, "#ffffff", None, 0, 0.85), ellipse(300, 210, 90, 40, "#ffffff", None, 0, 0.85),
             ellipse(720, 330, 150, 50, "#ffffff", None, 0, 0.8), ellipse(640, 310, 90, 38, "#ffffff", None, 0, 0.8)]
    body += [island(250, 520, 1.1), island(700, 640, 1.0, "#9be070"), island(420, 860, 1.4)]
    cols = ["#ff5a4a", "#ffd23f", "#3d8be0", "#55c23a", "#9b5ad6", "#ffa22e"]
    tiles = []
    for i in range(3):
        for j in range(3):
            c = cols[(i * 3 + j) % len(cols)]
            tiles.append(rect(320 + i * 110, 620 + j * 110 - 300, 96, 96, c, OUT, 6, rx=18))
            tiles.append(rect(334 + i * 110, 632 + j * 110 - 300, 68, 18, "#ffffff", None, 0, rx=9, op=0.4))
    body += tiles
    body += [poly(star_points(160, 800, 40, 18, 5), "#ffd23f", OUT, 5), poly(star_points(820, 480, 34, 15, 5), "#ffd23f", OUT, 5)]
    return body, defs


def boat(x, y, s, hull, sail):
    return group([path("M-110,0 L110,0 L80,56 L-80,56 Z", hull, OUT, 6), rect(-6, -150, 12, 150, "#8a5528", OUT, 4, rx=4),
                  poly([(6, -144), (92, -20), (6, -20)], sail, OUT, 5), poly([(-6, -120), (-70, -20), (-6, -20)], "#ffffff", OUT, 5)],
                 x, y, sx=s)


def poster_harbor():
    w, h = 960, 1100
    body, defs = frame(w, h, "#ffb36b", "#ffe1b5")
    body += [circle(480, 520, 150, "#ffd23f", None, 0, 0.9), circle(480, 520, 110, "#fff0a0", None, 0, 0.7)]
    body += [path("M4,560 L956,560 L956,1052 Q956,1096 912,1096 L48,1096 Q4,1096 4,1052 Z", "url(#sea)", OUT, 6)]
    defs += linear("sea", [(0, "#3aa9e0"), (1, "#1f6fb0")])
    body += [path(f"M{x},{y} q30,-16 60,0 q30,16 60,0", "none", "#ffffff", 6, 0.6) for x, y in
             ((80, 640), (300, 720), (620, 660), (760, 800), (160, 900), (520, 960))]
    body += [boat(260, 700, 1.2, "#e8473b", "#ffd23f"), boat(700, 820, 1.0, "#3d8be0", "#55c23a"),
             boat(420, 960, 0.8, "#9b5ad6", "#ffa22e")]
    body += [rect(40, 420, 180, 140, "#c98a4b", OUT, 6, rx=10), poly([(30, 430), (130, 350), (230, 430)], "#e8473b", OUT, 6),
             rect(100, 480, 50, 80, "#8a5528", OUT, 5, rx=6)]
    return body, defs


def banner():
    w, h = 900, 64
    body = [rect(3, 3, w - 6, h - 6, "url(#b)", OUT, 4, rx=16), rect(14, 8, w - 28, 9, "#ffffff", None, 0, rx=4, op=0.3)]
    body += [rect(26, 9, 46, 46, "#3d8be0", OUT, 4, rx=10), rect(35, 18, 12, 12, "#ffd23f", None, 0, rx=3),
             rect(51, 18, 12, 12, "#ff5a4a", None, 0, rx=3), rect(35, 34, 12, 12, "#55c23a", None, 0, rx=3),
             rect(51, 34, 12, 12, "#ffffff", None, 0, rx=3)]
    body += [rect(716, 11, 160, 42, "#55c23a", OUT, 4, rx=19), rect(726, 15, 140, 10, "#ffffff", None, 0, rx=5, op=0.35)]
    return body, linear("b", [(0, "#5b8cff"), (1, "#8fb0ff")], 0, 0, 1, 0)


def mrec():
    w, h = 600, 500
    body, defs = frame(w, h, "#ffb36b", "#ffe1b5", "m")
    body += [path("M4,300 L596,300 L596,460 Q596,496 560,496 L40,496 Q4,496 4,460 Z", "#3aa9e0", OUT, 6),
             circle(300, 250, 90, "#ffd23f", None, 0, 0.9)]
    body += [boat(180, 330, 0.9, "#e8473b", "#ffd23f"), boat(430, 380, 0.7, "#3d8be0", "#55c23a")]
    body += [rect(180, 420, 240, 56, "#55c23a", OUT, 5, rx=24)]
    return body, defs


def build(art):
    for key, make in (("PosterOrchard", poster_orchard), ("PosterSkyTiles", poster_sky_tiles),
                      ("PosterHarbor", poster_harbor)):
        body, defs = make()
        art.ui(f"ads/{key}", f"ads/{key}.svg", 960, 1100, body, defs)
    body, defs = banner()
    art.ui("ads/Banner", "ads/Banner.svg", 900, 64, body, defs)
    body, defs = mrec()
    art.ui("ads/Mrec", "ads/Mrec.svg", 600, 500, body, defs)
    return {}
