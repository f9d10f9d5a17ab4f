"""Interface pieces on the 1080 x 1920 reference canvas: panels, buttons, the bench slot, badges,
bars, toggles and the icon set. Stretchable pieces carry a `slice` (left, top, right, bottom
insets in pixels) so the engine can nine-slice them without bending the corners.
"""
from common import OUT, circle, ellipse, rect, poly, path, line, group, linear, radial, mix, shine, star_points, ngon

CREAM = "#fff6e5"


def button(w, h, col, r=None):
    r = r if r is not None else h * 0.32
    lip = mix(col, "#000000", 0.3)
    return [rect(6, 14, w - 12, h - 18, "#000000", None, 0, rx=r, op=0.22),
            rect(6, 10, w - 12, h - 18, lip, OUT, 6, rx=r),
            rect(6, 4, w - 12, h - 24, "url(#face)", OUT, 6, rx=r),
            rect(22, 14, w - 44, (h - 24) * 0.28, "#ffffff", None, 0, rx=(h - 24) * 0.14, op=0.35)], \
        linear("face", [(0, mix(col, "#ffffff", 0.25)), (1, col)])


def icon_gear():
    teeth = [group(rect(-11, -56, 22, 20, "#b9c2d3", OUT, 5, rx=4), 64, 64, a) for a in range(0, 360, 45)]
    return teeth + [circle(64, 64, 40, "#b9c2d3", OUT, 6), circle(64, 64, 16, "#5a6478", OUT, 5),
                    shine(50, 46, 14, 6, 0.5)]


def icon_shop():
    return [rect(22, 56, 84, 54, "#ffe3b0", OUT, 6, rx=6), rect(50, 76, 28, 34, "#8a5528", OUT, 5, rx=4)] + \
        [path(f"M{16 + i * 24},56 L{22 + i * 24},26 L{46 + i * 24},26 L{40 + i * 24},56 Q{28 + i * 24},66 {16 + i * 24},56 Z",
              "#e8473b" if i % 2 == 0 else "#ffffff", OUT, 5) for i in range(4)][:4]


def icon_book():
    return [path("M64,34 Q40,22 18,30 L18,102 Q40,94 64,106 Q88,94 110,102 L110,30 Q88,22 64,34 Z", "#4f8be8", OUT, 6),
            path("M64,40 Q44,30 26,36 L26,94 Q44,88 64,98 Z", "#ffffff", None, 0, 0.9),
            path("M64,40 Q84,30 102,36 L102,94 Q84,88 64,98 Z", "#f3f0ff", None, 0),
            line(64, 36, 64, 104, OUT, 5), line(36, 54, 54, 58, "#9aa7c8", 4), line(36, 68, 54, 72, "#9aa7c8", 4),
            line(74, 58, 92, 54, "#9aa7c8", 4)]


def speaker(off):
    out = [path("M20,50 L40,50 L66,28 L66,100 L40,78 L20,78 Z", "#ffffff", OUT, 6)]
    if off:
        out += [line(80, 46, 108, 82, "#e8473b", 10), line(108, 46, 80, 82, "#e8473b", 10)]
    else:
        out += [path("M78,46 Q90,64 78,82", "none", OUT, 11), path("M78,46 Q90,64 78,82", "none", "#ffffff", 5),
                path("M92,34 Q112,64 92,94", "none", OUT, 11), path("M92,34 Q112,64 92,94", "none", "#ffffff", 5)]
    return out


def icon_music(off=False):
    out = [path("M46,90 L46,30 L98,20 L98,80", "none", OUT, 14), path("M46,90 L46,30 L98,20 L98,80", "none", "#ffffff", 6),
           path("M46,30 L98,20 L98,34 L46,44 Z", "#ffffff", OUT, 5),
           ellipse(36, 92, 16, 12, "#ffffff", OUT, 6, rot=-20), ellipse(88, 82, 16, 12, "#ffffff", OUT, 6, rot=-20)]
    if off:
        out.append(line(22, 22, 106, 106, "#e8473b", 10))
    return out


def icon_vibration():
    return [rect(44, 20, 40, 88, "#ffffff", OUT, 6, rx=9), rect(52, 32, 24, 56, "#7fc8ff", None, 0, rx=3),
            circle(64, 97, 4, OUT, None, 0)] + \
        [path(p, "none", OUT, 6) for p in ("M30,44 L22,54 L30,64 L22,74 L30,84", "M98,44 L106,54 L98,64 L106,74 L98,84")]


def icon_coin():
    return [circle(64, 64, 48, "#f5b82e", OUT, 6), circle(64, 64, 34, "#ffd95a", "#d9961c", 4),
            rect(56, 42, 16, 44, "#f5b82e", None, 0, rx=6), shine(46, 44, 14, 7, 0.7)]


def icon_gem():
    return [poly([(18, 50), (40, 22), (88, 22), (110, 50), (64, 110)], "#3fd0f0", OUT, 6),
            poly([(40, 22), (88, 22), (78, 50), (50, 50)], "#aef3ff", None, 0), poly([(50, 50), (78, 50), (64, 108)], "#22a6d6", None, 0),
            line(18, 50, 110, 50, OUT, 4)]


def icon_bomb():
    return [circle(58, 72, 40, "#4a4f5c", OUT, 6), rect(66, 24, 22, 20, "#8a93a6", OUT, 5, rx=4, rot=40),
            path("M86,28 Q96,14 108,20", "none", OUT, 5), poly(star_points(108, 18, 13, 5, 6), "#ffd23f", OUT, 3),
            shine(44, 56, 12, 7, 0.45)]


def icon_freeze():
    out = []
    for a in range(0, 360, 60):
        out.append(group([line(0, 0, 0, -48, OUT, 14), line(0, -30, -14, -44, OUT, 11), line(0, -30, 14, -44, OUT, 11)], 64, 64, a))
    for a in range(0, 360, 60):
        out.append(group([line(0, 0, 0, -48, "#9fe6ff", 7), line(0, -30, -14, -44, "#9fe6ff", 5),
                          line(0, -30, 14, -44, "#9fe6ff", 5)], 64, 64, a))
    return out + [circle(64, 64, 10, "#ffffff", OUT, 4)]


def icon_boost():
    return [poly([(74, 10), (28, 72), (60, 72), (50, 118), (100, 52), (68, 52)], "#ffd23f", OUT, 6),
            poly([(70, 22), (40, 64), (58, 64)], "#fff6c8", None, 0, 0.8)]


def icon_boss():
    return [path("M26,40 Q10,20 14,6 Q30,18 40,30 Z", "#f4ead2", OUT, 5), path("M102,40 Q118,20 114,6 Q98,18 88,30 Z", "#f4ead2", OUT, 5),
            path("M22,60 Q22,22 64,22 Q106,22 106,60 Q106,84 90,92 L90,108 L38,108 L38,92 Q22,84 22,60 Z", "#e8473b", OUT, 6),
            poly([(36, 54), (58, 62), (56, 74), (38, 70)], "#ffd23f", OUT, 4), poly([(92, 54), (70, 62), (72, 74), (90, 70)], "#ffd23f", OUT, 4),
            poly([(64, 76), (58, 88), (70, 88)], OUT, None, 0)] + [line(x, 96, x, 108, OUT, 4) for x in (52, 64, 76)] + \
        [shine(44, 36, 14, 6, 0.35)]


def icon_next_map():
    return [path("M16,34 L46,22 L82,34 L112,22 L112,98 L82,110 L46,98 L16,110 Z", "#ffe3b0", OUT, 6),
            line(46, 22, 46, 98, "#d2b27a", 4), line(82, 34, 82, 110, "#d2b27a", 4),
            path("M30,86 Q50,70 62,80 Q74,90 90,66", "none", "#e8473b", 4),
            line(90, 66, 90, 26, OUT, 5), path("M90,26 L112,34 L90,44 Z", "#e8473b", OUT, 4)]


def icon_hand():
    return [group([path("M40,74 L40,22 Q40,10 52,10 Q64,10 64,22 L64,60 L64,52 Q64,42 75,42 Q86,42 86,54 L86,60 "
                        "Q86,50 97,50 Q108,50 108,62 L108,70 Q108,60 117,62 Q128,64 126,78 L122,118 Q118,146 92,150 L66,150 "
                        "Q44,150 32,128 L14,96 Q8,84 18,78 Q28,72 40,86 Z", "#ffe0c2", OUT, 7),
                   path("M64,60 L64,76 M86,60 L86,78 M108,70 L108,80", "none", OUT, 5),
                   rect(56, 146, 48, 26, "#4f8be8", OUT, 6, rx=6), shine(50, 24, 4, 10, 0.6, 0)], 10, 8)]


def icon_close():
    return [circle(64, 64, 50, "#e8473b", OUT, 6), line(44, 44, 84, 84, "#ffffff", 14), line(84, 44, 44, 84, "#ffffff", 14),
            shine(48, 38, 16, 7, 0.35)]


def icon_ad():
    return [rect(14, 28, 100, 72, "#ffffff", OUT, 6, rx=14), poly([(54, 46), (84, 64), (54, 82)], "#e8473b", OUT, 5)]


def icon_trash():
    return [rect(30, 40, 68, 74, "#ffffff", OUT, 6, rx=8), rect(20, 26, 88, 14, "#ffffff", OUT, 6, rx=5),
            rect(50, 14, 28, 14, "#ffffff", OUT, 6, rx=4)] + [line(x, 54, x, 100, OUT, 6) for x in (48, 64, 80)]


def icon_arrow_up():
    return [poly([(64, 10), (112, 62), (84, 62), (84, 116), (44, 116), (44, 62), (16, 62)], "#7bd05a", OUT, 6),
            poly([(64, 22), (96, 56), (64, 56)], "#c2ee9c", None, 0, 0.8)]


def icon_lock():
    return [path("M40,60 L40,42 Q40,18 64,18 Q88,18 88,42 L88,60", "none", OUT, 18),
            path("M40,60 L40,42 Q40,18 64,18 Q88,18 88,42 L88,60", "none", "#b9c2d3", 8),
            rect(24, 56, 80, 60, "#ffc93c", OUT, 6, rx=12), circle(64, 80, 8, OUT, None, 0), rect(60, 82, 8, 18, OUT, None, 0, rx=3)]


def icon_star():
    return [poly(star_points(64, 68, 54, 24, 5), "#ffd23f", OUT, 6), poly(star_points(64, 68, 30, 14, 5), "#fff3b0", None, 0, 0.7)]


def icon_home():
    return [poly([(64, 14), (116, 60), (100, 60), (100, 112), (28, 112), (28, 60), (12, 60)], "#ffffff", OUT, 6),
            rect(52, 74, 24, 38, "#e8473b", OUT, 5, rx=4)]


def icon_quest():
    return [rect(30, 20, 70, 92, "#ffe3b0", OUT, 6, rx=6), rect(20, 12, 88, 18, "#d2a86a", OUT, 6, rx=9),
            rect(20, 102, 88, 18, "#d2a86a", OUT, 6, rx=9)] + [line(42, y, 88, y, "#b08a55", 5) for y in (46, 62, 78)] + \
        [path("M40,86 L50,96 L68,76", "none", "#3fae3a", 7)]


def icon_check():
    return [circle(64, 64, 50, "#55c23a", OUT, 6), path("M38,66 L56,84 L92,46", "none", "#ffffff", 14)]


def icon_plus():
    return [circle(64, 64, 44, "#55c23a", OUT, 6), rect(56, 36, 16, 56, "#ffffff", None, 0, rx=5), rect(36, 56, 56, 16, "#ffffff", None, 0, rx=5)]


def icon_swords():
    blade = lambda rot: group([rect(-6, -52, 12, 62, "#e6ecf4", OUT, 5, rx=3), poly([(-6, -52), (0, -64), (6, -52)], "#e6ecf4", OUT, 5),
                               rect(-18, 8, 36, 9, "#ffc93c", OUT, 4, rx=4), rect(-4, 16, 8, 20, "#8a5528", OUT, 4, rx=3)], 64, 70, rot)
    return [blade(-40), blade(40)]


ICONS = {
    "Settings": icon_gear, "Shop": icon_shop, "Book": icon_book, "Sound": lambda: speaker(False),
    "SoundOff": lambda: speaker(True), "Music": icon_music, "MusicOff": lambda: icon_music(True),
    "Vibration": icon_vibration, "Coin": icon_coin, "Gem": icon_gem, "Bomb": icon_bomb, "Freeze": icon_freeze,
    "Boost": icon_boost, "Boss": icon_boss, "NextMap": icon_next_map, "Close": icon_close, "Ad": icon_ad,
    "Trash": icon_trash, "ArrowUp": icon_arrow_up, "Lock": icon_lock, "Star": icon_star, "Home": icon_home,
    "Quest": icon_quest, "Check": icon_check, "Plus": icon_plus, "Swords": icon_swords,
}


def build(art):
    for name, make in ICONS.items():
        art.ui(f"ui/Icon{name}", f"ui/Icon{name}.svg", 128, 128, make())
    art.ui("ui/HandPointer", "ui/HandPointer.svg", 150, 190, icon_hand(), pivot=(62 / 150, 1 - 16 / 190))
    for name, col, w, h in (("BtnGreen", "#55c23a", 360, 150), ("BtnRed", "#e8473b", 360, 150), ("BtnBlue", "#3d8be0", 360, 150),
                            ("BtnYellow", "#f5b82e", 360, 150), ("BtnGrey", "#9aa1ad", 360, 150)):
        body, defs = button(w, h, col)
        art.ui(f"ui/{name}", f"ui/{name}.svg", w, h, body, defs, slice=[54, 40, 54, 50])
    body, defs = button(200, 200, "#e8473b", 44)
    art.ui("ui/SellBtn", "ui/SellBtn.svg", 200, 200, body + [group(icon_trash(), 36, 28, sx=1.0)], defs)
    body, defs = button(220, 220, "#9b5ad6", 48)
    crate = [rect(58, 70, 104, 88, "#c98a4b", OUT, 6, rx=10), rect(50, 52, 120, 30, "#e8b77c", OUT, 6, rx=8),
             rect(98, 52, 24, 106, "#e8473b", OUT, 5), path("M110,52 Q84,20 76,40 Q74,52 110,52 Q136,20 144,40 Q146,52 110,52 Z", "#e8473b", OUT, 5)]
    art.ui("ui/BoxBtn", "ui/BoxBtn.svg", 220, 220, body + crate, defs)
    body, defs = button(140, 140, "#3d8be0", 70)
    art.ui("ui/BtnRound", "ui/BtnRound.svg", 140, 140, body, defs)
    art.ui("ui/Panel", "ui/Panel.svg", 900, 1000,
           [rect(8, 20, 884, 972, "#000000", None, 0, rx=64, op=0.25), rect(8, 8, 884, 972, "#7a5a9e", OUT, 8, rx=64),
            rect(30, 30, 840, 928, CREAM, OUT, 5, rx=46), rect(52, 50, 796, 30, "#ffffff", None, 0, rx=15, op=0.6)],
           slice=[90, 90, 90, 90])
    art.ui("ui/Card", "ui/Card.svg", 300, 380,
           [rect(6, 12, 288, 362, "#000000", None, 0, rx=32, op=0.15), rect(6, 6, 288, 362, "#ffffff", OUT, 6, rx=32),
            rect(20, 20, 260, 200, "#eaf2ff", None, 0, rx=22)], slice=[44, 44, 44, 44])
    # The panels' ribbon; the end cards wear it in gold for a victory and in slate for a defeat.
    for name, tail, fold, top, bottom in (("PanelHeader", "#b5302a", "#7a1f1a", "#ff7a5c", "#e8473b"),
                                          ("RibbonWin", "#d9822b", "#8f4a12", "#ffd45c", "#f59a2e"),
                                          ("RibbonLose", "#4b5a78", "#2b3348", "#8fa3c8", "#5f7196")):
        art.ui(f"ui/{name}", f"ui/{name}.svg", 760, 160,
               [poly([(10, 60), (90, 60), (90, 140), (10, 140), (44, 100)], tail),
                poly([(750, 60), (670, 60), (670, 140), (750, 140), (716, 100)], tail),
                poly([(90, 124), (130, 150), (130, 124)], fold), poly([(670, 124), (630, 150), (630, 124)], fold),
                rect(70, 16, 620, 110, "url(#rb)", OUT, 7, rx=22), rect(96, 28, 568, 20, "#ffffff", None, 0, rx=10, op=0.3)],
               linear("rb", [(0, top), (1, bottom)]), slice=[130, 40, 130, 40])
    art.ui("ui/BenchSlot", "ui/BenchSlot.svg", 170, 170,
           [rect(6, 6, 158, 158, "#2b2140", None, 0, rx=30, op=0.35), rect(6, 6, 158, 158, "none", "#ffffff", 4, rx=30, op=0.5),
            rect(14, 14, 142, 20, "#000000", None, 0, rx=10, op=0.18)])
    art.ui("ui/LevelBadge", "ui/LevelBadge.svg", 72, 72,
           [circle(36, 36, 31, "#ffc93c", OUT, 5), circle(36, 36, 23, "#3d5fb8", None, 0), shine(26, 22, 9, 4, 0.4)])
    art.ui("ui/BarFrame", "ui/BarFrame.svg", 520, 60,
           [rect(4, 4, 512, 52, "#2b2140", OUT, 4, rx=26), rect(10, 10, 500, 40, "#4a3f5e", None, 0, rx=20)], slice=[30, 28, 30, 28])
    for name, col in (("BarFill", "#6cd04a"), ("BarFillRed", "#ef4b3c"), ("BarFillOrange", "#ffa22e"), ("BarFillBlue", "#4fb3ff")):
        art.ui(f"ui/{name}", f"ui/{name}.svg", 500, 40,
               [rect(0, 0, 500, 40, "url(#f)", None, 0, rx=20), rect(12, 6, 476, 10, "#ffffff", None, 0, rx=5, op=0.4)],
               linear("f", [(0, mix(col, "#ffffff", 0.25)), (1, mix(col, "#000000", 0.12))]), slice=[22, 20, 22, 20])
    for name, col in (("ToggleTrackOn", "#55c23a"), ("ToggleTrackOff", "#9aa1ad")):
        art.ui(f"ui/{name}", f"ui/{name}.svg", 170, 84, [rect(4, 4, 162, 76, col, OUT, 6, rx=38),
                                                         rect(18, 14, 134, 14, "#ffffff", None, 0, rx=7, op=0.3)])
    art.ui("ui/ToggleKnob", "ui/ToggleKnob.svg", 76, 76, [circle(38, 41, 32, "#000000", None, 0, 0.2),
                                                          circle(38, 37, 32, "#ffffff", OUT, 5), circle(38, 37, 20, "#eef0f5", None, 0)])
    art.ui("ui/Banner", "ui/Banner.svg", 1000, 140, [rect(0, 10, 1000, 120, "#2b2140", None, 0, rx=30, op=0.78),
                                                     rect(12, 20, 976, 8, "#ffffff", None, 0, rx=4, op=0.15)], slice=[40, 40, 40, 40])
    art.ui("ui/Tray", "ui/Tray.svg", 1080, 540,
           [rect(-20, 0, 1120, 580, "#5b3f7a", OUT, 8, rx=60), rect(-20, 14, 1120, 30, "#ffffff", None, 0, rx=15, op=0.18),
            rect(24, 8, 1032, 311, "#2b2140", None, 0, rx=40, op=0.35)], slice=[70, 70, 70, 10])
    art.ui("ui/MoneyBar", "ui/MoneyBar.svg", 340, 96, [rect(40, 14, 294, 68, "#2b2140", None, 0, rx=34, op=0.9)] +
           [group(icon_coin(), 0, 0, sx=0.75)], slice=[100, 40, 40, 40])
    art.ui("ui/WaveMarker", "ui/WaveMarker.svg", 56, 56, [circle(28, 28, 23, "#ffffff", OUT, 5), circle(28, 28, 12, "#ffa22e", None, 0)])
    art.ui("ui/WaveMarkerBoss", "ui/WaveMarkerBoss.svg", 72, 72, [circle(36, 36, 31, "#ffffff", OUT, 5)] +
           [group(icon_boss(), 8, 8, sx=0.44)])
    art.ui("ui/Glow", "ui/Glow.svg", 256, 256, [circle(128, 128, 126, "url(#g)", None, 0)] +
           [group(poly([(0, 0), (-14, -126), (14, -126)], "#fff6c8", None, 0, 0.35), 128, 128, a) for a in range(0, 360, 30)],
           radial("g", [(0, "#fff6c8", 0.9), (1, "#ffd23f", 0)]))
    build_collection(art)
    return {}


def build_collection(art):
    """The shop and book cards, the chapter card of the level selector, the consent tick box and
    the "new" dot of the HUD buttons."""
    art.ui("ui/ShopCard", "ui/ShopCard.svg", 300, 420,
           [rect(6, 14, 288, 400, "#000000", None, 0, rx=30, op=0.18), rect(6, 6, 288, 400, "#ffffff", OUT, 6, rx=30),
            rect(20, 20, 260, 190, "url(#stage)", None, 0, rx=20), ellipse(150, 190, 90, 16, "#000000", None, 0, 0.12),
            rect(20, 222, 260, 84, "#f1ecfa", None, 0, rx=14)],
           linear("stage", [(0, "#bfe3ff"), (1, "#e9f6ff")]), slice=[44, 44, 44, 44])
    art.ui("ui/BookCard", "ui/BookCard.svg", 300, 360,
           [rect(6, 14, 288, 340, "#000000", None, 0, rx=30, op=0.18), rect(6, 6, 288, 340, "#ffffff", OUT, 6, rx=30),
            rect(20, 20, 260, 220, "url(#meadow)", None, 0, rx=20), ellipse(150, 214, 80, 14, "#000000", None, 0, 0.14)],
           linear("meadow", [(0, "#d9f2c4"), (1, "#a6dd80")]), slice=[44, 44, 44, 44])
    art.ui("ui/ChapterCard", "ui/ChapterCard.svg", 640, 900,
           [rect(8, 22, 624, 870, "#000000", None, 0, rx=56, op=0.25), rect(8, 8, 624, 870, "#7a5a9e", OUT, 8, rx=56),
            rect(28, 28, 584, 830, CREAM, OUT, 5, rx=40), rect(52, 140, 536, 560, "#2b2140", None, 0, rx=28, op=0.85)],
           slice=[80, 150, 80, 210])
    art.ui("ui/LockCover", "ui/LockCover.svg", 300, 300, [rect(0, 0, 300, 300, "#2b2140", None, 0, rx=30, op=0.86)],
           slice=[40, 40, 40, 40])
    art.ui("ui/GreyCover", "ui/GreyCover.svg", 300, 300, [rect(0, 0, 300, 300, "#6b7080", None, 0, rx=30, op=0.55)],
           slice=[40, 40, 40, 40])
    art.ui("ui/TickBox", "ui/TickBox.svg", 96, 96, [rect(6, 10, 84, 82, "#000000", None, 0, rx=18, op=0.2),
                                                    rect(6, 6, 84, 82, "#ffffff", OUT, 6, rx=18)])
    art.ui("ui/Tick", "ui/Tick.svg", 96, 96, [path("M22,50 L42,70 L78,26", "none", OUT, 18),
                                              path("M22,50 L42,70 L78,26", "none", "#55c23a", 9)])
    art.ui("ui/Ping", "ui/Ping.svg", 48, 48, [circle(24, 24, 19, "#e8473b", OUT, 5), shine(18, 16, 6, 3, 0.5)])
