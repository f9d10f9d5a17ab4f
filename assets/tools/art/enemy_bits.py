"""Pieces the enemy looks share: shading, eyes, limbs and the weapons they carry."""
from common import OUT, circle, ellipse, rect, poly, path, line, group, radial, mix
from figure import rotated_box


def body_grad(gid, c):
    return radial(gid, [(0, mix(c, "#ffffff", 0.5)), (0.45, c), (0.85, c), (1, mix(c, "#000000", 0.16))],
                  0.36, 0.3, 0.85)


def eye(cx, cy, r, iris="#2b2140", look=0.32):
    return [circle(cx, cy, r, "#ffffff", OUT, 2.5),
            circle(cx + r * look, cy + r * 0.08, r * 0.55, iris, None, 0),
            circle(cx + r * look + r * 0.2, cy - r * 0.18, r * 0.18, "#ffffff", None, 0)]


def brow(x1, y1, x2, y2, w=4):
    return line(x1, y1, x2, y2, OUT, w)


def limb(x1, y1, x2, y2, col, w=9):
    """A rounded limb with the outline drawn as a wider stroke underneath."""
    return [line(x1, y1, x2, y2, OUT, w + 5), line(x1, y1, x2, y2, col, w)]


def leg_part(fig, name, x, col, z, role, width=11, hip=24, foot=9, parent=None):
    dark = mix(col, "#000000", 0.25)
    body = [rect(x - width / 2, -hip - 3, width, hip - 1, col, rx=width / 2.2),
            ellipse(x + 3, -4.5, foot, 5.5, dark)]
    box = (x - width / 2 - 4, -hip - 6, width + foot + 12, hip + 9)
    return fig.part(name, box, (x, -hip + 1), body, z, parent, role=role)


def thin_leg_part(fig, name, x, col, z, role, hip=22, toe="#f39a2b", parent=None):
    body = limb(x, -hip, x + 1, -3, toe, 4) + [
        path(f"M{x - 5},-1 L{x + 1},-4 L{x + 9},-1", "none", OUT, 7),
        path(f"M{x - 5},-1 L{x + 1},-4 L{x + 9},-1", "none", toe, 3)]
    return fig.part(name, (x - 9, -hip - 6, 22, hip + 9), (x, -hip), body, z, parent, role=role)


def arm_part(fig, name, shoulder, fist, col, z, role, parent="body", w=9, fist_r=6.5):
    (sx, sy), (fx, fy) = shoulder, fist
    body = limb(sx, sy, fx, fy, col, w) + [circle(fx, fy, fist_r, mix(col, "#ffffff", 0.12))]
    pad = fist_r + 6
    box = (min(sx, fx) - pad, min(sy, fy) - pad, abs(fx - sx) + 2 * pad, abs(fy - sy) + 2 * pad)
    return fig.part(name, box, shoulder, body, z, parent, role=role)


WOOD, WOOD_D, STEEL, STEEL_D = "#b97a3e", "#7d4d22", "#d5dce6", "#8893a6"

# each weapon: drawing with the grip at the origin pointing up, and its local extent
WEAPONS = {
    "club": ([poly([(-3, 9), (3, 9), (8, -30), (0, -40), (-8, -30)], WOOD),
              circle(-3, -28, 1.8, WOOD_D, None, 0), circle(3, -20, 1.8, WOOD_D, None, 0),
              circle(-1, -34, 1.8, WOOD_D, None, 0)], (-10, -42, 10, 11)),
    "axe": ([rect(-2.5, -38, 5, 48, WOOD, rx=2),
             path("M1,-40 Q22,-44 22,-24 Q12,-20 1,-22 Z", STEEL),
             path("M14,-38 Q20,-34 19,-26", "none", "#ffffff", 2)], (-5, -46, 24, 12)),
    "sword": ([poly([(-3.5, -6), (3.5, -6), (3.5, -40), (0, -47), (-3.5, -40)], STEEL),
               line(0, -9, 0, -40, "#ffffff", 1.5), rect(-10, -9, 20, 5, "#8a5cc7", rx=2),
               rect(-2.5, -5, 5, 12, WOOD_D, rx=2), circle(0, 8, 3.2, "#8a5cc7")], (-12, -49, 12, 13)),
    "knife": ([poly([(-3.5, -5), (3.5, -5), (3.5, -22), (0, -29), (-3.5, -20)], STEEL),
               rect(-8, -8, 16, 4.5, "#4a4f5c", rx=2), rect(-2.5, -4, 5, 10, "#3a2a20", rx=2)],
              (-10, -31, 10, 9)),
    "fork": ([rect(-2, -42, 4, 54, WOOD_D, rx=2),
              path("M-8,-52 L-8,-42 Q0,-36 8,-42 L8,-52 M0,-56 L0,-40", "none", OUT, 6.5),
              path("M-8,-52 L-8,-42 Q0,-36 8,-42 L8,-52 M0,-56 L0,-40", "none", STEEL_D, 3)],
             (-12, -59, 12, 13)),
    "hammer": ([rect(-3, -36, 6, 48, WOOD, rx=2.5), rect(-15, -52, 30, 18, "#9aa3b3", rx=4),
                rect(-15, -52, 5, 18, STEEL_D, None, 0, op=0.8), rect(10, -52, 5, 18, STEEL_D, None, 0, op=0.8),
                rect(-15, -52, 30, 18, "none", rx=4)], (-17, -54, 17, 14)),
    "wrench": ([rect(-3, -30, 6, 40, "#f28c28", rx=3),
                path("M-10,-34 Q-10,-46 0,-46 Q10,-46 10,-34 Q8,-27 3,-27 L3,-38 L-3,-38 L-3,-27 Q-8,-27 -10,-34 Z",
                     STEEL)], (-12, -48, 12, 12)),
    "bone": ([rect(-3, -30, 6, 34, "#f3ecd9", rx=3), circle(-3.5, -31, 4.5, "#f3ecd9"),
              circle(3.5, -31, 4.5, "#f3ecd9"), circle(-3.5, 5, 4.5, "#f3ecd9"),
              circle(3.5, 5, 4.5, "#f3ecd9"), rect(-2, -30, 4, 34, "#f3ecd9", None, 0)], (-10, -38, 10, 12)),
}


def weapon_part(fig, kind, grip, z, parent, rot=22):
    body, local = WEAPONS[kind]
    box = rotated_box(local, rot, grip[0], grip[1])
    return fig.part("weapon", box, grip, group(body, grip[0], grip[1], rot), z, parent, role="weapon")
