"""A figure made of separately drawn parts, as the enemy animations need them.

Parts are drawn in the figure's own space: 100 units per world unit, x to the right, y down,
the feet on y = 0. Each part names the box it is cut out with and its pivot in that space; the
writer turns that into the part file's viewBox, the normalised pivot and the offset of the pivot
in the assembled figure (world units, y up), so the engine can rebuild the rest pose exactly.
"""
import math
import re

from common import ellipse

UNITS = 100


class Part:
    def __init__(self, name, box, pivot, body, z, parent, defs):
        self.name, self.box, self.pivot, self.body, self.z = name, box, pivot, body, z
        self.parent, self.defs = parent, defs


class Figure:
    def __init__(self, look, variant, kind):
        self.look, self.variant, self.kind = look, variant, kind
        self.parts = []
        self.roles = {}

    def part(self, name, box, pivot, body, z, parent=None, defs="", role=None):
        self.parts.append(Part(name, box, pivot, body, z, parent, defs))
        if role:
            self.role(role, name)
        return name

    def node(self, name, pivot, z, parent=None, role=None):
        """A pivot without a drawing (the holder the bend attack turns)."""
        return self.part(name, None, pivot, None, z, parent, "", role)

    def role(self, role, name):
        if role.endswith("s"):  # leftLegs, rightLegs: lists of nodes
            self.roles.setdefault(role, []).append(name)
        else:
            self.roles[role] = name

    def shadow(self, rx, cx=0, z=0):
        body = ellipse(cx, 0, rx, rx * 0.28, "#1d1830", None, 0, 0.3)
        return self.part("shadow", (cx - rx - 2, -rx * 0.3 - 2, 2 * rx + 4, rx * 0.6 + 4),
                         (cx, 0), body, z, role="shadow")

    def write(self, art):
        out = []
        top = 0
        for p in self.parts:
            px, py = p.pivot
            entry = {"name": p.name, "pivot": None, "offset": [round(px / UNITS, 3), round(-py / UNITS, 3)],
                     "z": p.z, "parent": p.parent}
            if p.box:
                x0, y0, w, h = p.box
                top = min(top, y0)
                key = f"enemy/{self.look}/{p.name}"
                rel = f"enemies/{self.look}/{p.name}.svg"
                pivot = ((px - x0) / w, (y0 + h - py) / h)
                art.world(key, rel, p.box, p.body, p.defs, pivot=pivot)
                entry.update({"key": key, "file": rel, "size": [round(w / UNITS, 3), round(h / UNITS, 3)],
                              "pivot": [round(pivot[0], 4), round(pivot[1], 4)]})
            else:
                entry.pop("pivot")
            if p.parent:
                pp = next(q for q in self.parts if q.name == p.parent).pivot
                entry["local"] = [round((px - pp[0]) / UNITS, 3), round(-(py - pp[1]) / UNITS, 3)]
            out.append(entry)
        self._avatar(art)
        return {"variant": self.variant, "enemyType": self.kind, "parts": out, "roles": self.roles,
                "height": round(-top / UNITS, 3), "healthBarAt": [0, round(-top / UNITS + 0.12, 3)],
                "avatar": f"enemy/{self.look}/avatar"}

    def _avatar(self, art):
        """The whole figure in its rest pose, for the monster book and the previews."""
        drawn = [p for p in self.parts if p.box and p.name != "shadow"]
        x0 = min(p.box[0] for p in drawn)
        y0 = min(p.box[1] for p in drawn)
        x1 = max(p.box[0] + p.box[2] for p in drawn)
        y1 = max(p.box[1] + p.box[3] for p in drawn)
        side = max(x1 - x0, y1 - y0) + 8
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        body, defs = [], []
        for p in sorted(self.parts, key=lambda q: q.z):
            if not p.box:
                continue
            b, d = p.body if isinstance(p.body, str) else "".join(p.body), p.defs
            b = re.sub(r'url\(#(\w+)\)', lambda m: f"url(#{p.name}_{m.group(1)})", b)
            d = re.sub(r'id="(\w+)"', lambda m: f'id="{p.name}_{m.group(1)}"', d)
            body.append(b)
            defs.append(d)
        art.write(f"enemy/{self.look}/avatar", f"enemies/{self.look}/avatar.svg",
                  (cx - side / 2, cy - side / 2, side, side), (240, 240), body, "".join(defs), "ui",
                  (240, 240), (0.5, 0.5))


def rotated_box(local, rot, tx, ty, pad=4):
    """Box of a local rectangle (x0, y0, x1, y1) turned by rot degrees and moved to (tx, ty)."""
    a = math.radians(rot)
    xs, ys = [], []
    for x in (local[0], local[2]):
        for y in (local[1], local[3]):
            xs.append(tx + x * math.cos(a) - y * math.sin(a))
            ys.append(ty + x * math.sin(a) + y * math.cos(a))
    return (min(xs) - pad, min(ys) - pad, max(xs) - min(xs) + 2 * pad, max(ys) - min(ys) + 2 * pad)
