"""The offers' and previews' pieces: the base-upgrade badge, the balloon that carries the bonus
pack, the turning light behind a reward, the speed-up badge and the stat pill of the previews.
"""
from common import OUT, circle, ellipse, rect, poly, path, line, group, linear, radial, mix, shine, star_points


def fort():
    """A small fort seen from the front: two towers, a wall with a gate and a flag."""
    body = [rect(20, 58, 88, 54, "#d9dde6", OUT, 6, rx=6),
            rect(12, 34, 30, 78, "#c3c9d6", OUT, 6, rx=5), rect(86, 34, 30, 78, "#c3c9d6", OUT, 6, rx=5)]
    for x in (12, 86):
        body += [rect(x - 2, 24, 10, 14, "#c3c9d6", OUT, 5, rx=2), rect(x + 10, 24, 10, 14, "#c3c9d6", OUT, 5, rx=2),
                 rect(x + 22, 24, 10, 14, "#c3c9d6", OUT, 5, rx=2)]
    body += [path("M50,112 L50,86 Q64,70 78,86 L78,112 Z", "#8a5528", OUT, 5),
             line(64, 58, 64, 18, OUT, 5), poly([(66, 18), (92, 26), (66, 34)], "#e8473b", OUT, 4),
             shine(30, 48, 8, 4, 0.5)]
    return body


def balloon():
    """A round balloon with a ribbon, holding a gift box by a string."""
    out = [path("M75,150 Q64,172 75,190", "none", OUT, 4),
           ellipse(75, 78, 62, 72, "url(#bl)", OUT, 6),
           poly([(66, 148), (84, 148), (75, 138)], "#e8473b", OUT, 5),
           shine(50, 44, 16, 26, 0.5, rot=-20),
           ellipse(98, 104, 10, 16, "#ffffff", None, 0, 0.15, rot=20)]
    gift = [rect(48, 186, 54, 44, "#55c23a", OUT, 5, rx=6), rect(42, 176, 66, 16, "#7bd05a", OUT, 5, rx=4),
            rect(69, 176, 12, 54, "#ffd23f", OUT, 4),
            path("M75,176 Q58,156 52,168 Q52,178 75,176 Q92,156 98,168 Q98,178 75,176 Z", "#ffd23f", OUT, 4)]
    return out + gift, linear("bl", [(0, "#ff8a7a"), (1, "#e8473b")])


def light_rays(size):
    c = size / 2
    rays = [group(poly([(0, 0), (-c * 0.16, -c), (c * 0.16, -c)], "#fff3b0", None, 0, 0.55), c, c, a)
            for a in range(0, 360, 30)]
    return [circle(c, c, c * 0.98, "url(#lg)", None, 0)] + rays, radial("lg", [(0, "#fff6c8", 0.95), (1, "#ffd23f", 0)])


def icon_fast():
    """A crate with a fast-forward mark: the box's fast timer."""
    crate = [rect(10, 56, 80, 62, "#c98a4b", OUT, 6, rx=8), rect(4, 42, 92, 22, "#e8b77c", OUT, 6, rx=6),
             rect(42, 42, 16, 76, "#e8473b", OUT, 5)]
    ff = [poly([(x, 8), (x + 26, 28), (x, 48)], "#ffd23f", OUT, 5) for x in (68, 92)]
    return crate + ff


def stat_pill(w, h):
    return [rect(3, 5, w - 6, h - 6, "#000000", None, 0, rx=h / 2 - 3, op=0.15),
            rect(3, 3, w - 6, h - 8, "#f1e6d2", OUT, 4, rx=h / 2 - 4)]


def build(art):
    art.ui("ui/IconBase", "ui/IconBase.svg", 128, 128, fort())
    body, defs = balloon()
    art.ui("ui/Balloon", "ui/Balloon.svg", 150, 236, body, defs)
    body, defs = light_rays(512)
    art.ui("ui/LightRays", "ui/LightRays.svg", 512, 512, body, defs)
    art.ui("ui/IconFast", "ui/IconFast.svg", 128, 128, icon_fast())
    art.ui("ui/StatPill", "ui/StatPill.svg", 300, 80, stat_pill(300, 80), slice=[40, 30, 40, 30])
    return {}
