"""Shared drawing helpers: SVG element builders, the palette and the manifest.

Every drawing is written with the small subset of SVG that the engine's rasteriser understands
(shapes, paths, groups with transforms, flat colours, opacity and gradients in <defs>), so the
helpers below emit nothing else.
"""
import json
import os

OUT = "#2b2140"  # the one outline colour of the whole game
PX_PER_UNIT = 192  # world art is rasterised at this many pixels per world unit


PRECISION = [2]  # decimals written for coordinates; big scenes drop to whole units


def _num(v):
    if isinstance(v, float):
        s = f"{v:.{PRECISION[0]}f}".rstrip("0").rstrip(".") if PRECISION[0] else str(round(v))
        return "0" if s == "-0" else s
    return str(v)


def _attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        parts.append(f'{k.rstrip("_").replace("_", "-")}="{_num(v)}"')
    return " ".join(parts)


def style(fill, stroke, sw, op=None, join="round", cap="round"):
    return dict(fill=fill, stroke=stroke if sw else None, stroke_width=sw if sw else None,
                stroke_linejoin=join if sw else None, stroke_linecap=cap if sw else None,
                opacity=op)


def circle(cx, cy, r, fill, stroke=OUT, sw=3, op=None):
    return f"<circle {_attrs(cx=cx, cy=cy, r=r, **style(fill, stroke, sw, op))}/>"


def ellipse(cx, cy, rx, ry, fill, stroke=OUT, sw=3, op=None, rot=None):
    tr = f"rotate({_num(rot)} {_num(cx)} {_num(cy)})" if rot else None
    return f"<ellipse {_attrs(cx=cx, cy=cy, rx=rx, ry=ry, transform=tr, **style(fill, stroke, sw, op))}/>"


def rect(x, y, w, h, fill, stroke=OUT, sw=3, rx=0, op=None, rot=None):
    tr = f"rotate({_num(rot)} {_num(x + w / 2)} {_num(y + h / 2)})" if rot else None
    return f"<rect {_attrs(x=x, y=y, width=w, height=h, rx=rx or None, transform=tr, **style(fill, stroke, sw, op))}/>"


def poly(points, fill, stroke=OUT, sw=3, op=None):
    pts = " ".join(f"{_num(float(x))},{_num(float(y))}" for x, y in points)
    return f"<polygon {_attrs(points=pts, **style(fill, stroke, sw, op))}/>"


def polyline(points, stroke=OUT, sw=3, op=None):
    pts = " ".join(f"{_num(float(x))},{_num(float(y))}" for x, y in points)
    return f"<polyline {_attrs(points=pts, **style('none', stroke, sw, op))}/>"


def path(d, fill, stroke=OUT, sw=3, op=None):
    return f"<path {_attrs(d=d, **style(fill, stroke, sw, op))}/>"


def line(x1, y1, x2, y2, stroke=OUT, sw=3, op=None):
    return f"<line {_attrs(x1=x1, y1=y1, x2=x2, y2=y2, **style('none', stroke, sw, op))}/>"


def group(children, tx=0, ty=0, rot=0, sx=1, sy=None, op=None):
    tr = []
    if tx or ty:
        tr.append(f"translate({_num(float(tx))} {_num(float(ty))})")
    if rot:
        tr.append(f"rotate({_num(float(rot))})")
    if sx != 1 or (sy is not None and sy != 1):
        tr.append(f"scale({_num(float(sx))} {_num(float(sy if sy is not None else sx))})")
    body = "".join(children) if isinstance(children, (list, tuple)) else children
    return f"<g {_attrs(transform=' '.join(tr) or None, opacity=op)}>{body}</g>"


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(_stop(o, c, a) for o, c, a in _norm(stops))
    return (f'<linearGradient id="{gid}" x1="{_pc(x1)}" y1="{_pc(y1)}" x2="{_pc(x2)}" y2="{_pc(y2)}">'
            f'{s}</linearGradient>')


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(_stop(o, c, a) for o, c, a in _norm(stops))
    # the rasteriser reads bare fractions as user units, so bounding-box positions go as percentages
    return f'<radialGradient id="{gid}" cx="{_pc(cx)}" cy="{_pc(cy)}" r="{_pc(r)}">{s}</radialGradient>'


def _pc(v):
    return f"{round(v * 100, 1):g}%"


def _norm(stops):
    return [(s[0], s[1], s[2] if len(s) > 2 else 1) for s in stops]


def _stop(o, c, a):
    extra = f' stop-opacity="{_num(float(a))}"' if a != 1 else ""
    return f'<stop offset="{_num(float(o))}" stop-color="{c}"{extra}/>'


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ngon(cx, cy, r, n, rot=0):
    import math
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
             cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def shine(cx, cy, rx, ry, op=0.45, rot=-25):
    """The soft white highlight every rounded form gets at its upper left."""
    return ellipse(cx, cy, rx, ry, "#ffffff", None, 0, op, rot)


class Art:
    """Collects drawings, writes them under the assets folder and builds the manifest."""

    def __init__(self, root):
        self.root = root
        self.entries = []

    def write(self, key, rel, viewbox, size_px, body, defs="", space="world", size=None,
              pivot=(0.5, 0.5), **extra):
        vx, vy, vw, vh = viewbox
        w, h = size_px
        d = f"<defs>{defs}</defs>" if defs else ""
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w)}" height="{round(h)}" '
                f'viewBox="{_num(float(vx))} {_num(float(vy))} {_num(float(vw))} {_num(float(vh))}">'
                f'{d}{"".join(body) if isinstance(body, (list, tuple)) else body}</svg>\n')
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
        entry = {"key": key, "file": rel, "space": space,
                 "size": [round(v, 4) for v in (size if size else (w, h))],
                 "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
        entry.update(extra)
        self.entries.append(entry)
        return entry

    def world(self, key, rel, viewbox, body, defs="", pivot=(0.5, 0.5), units=100, **extra):
        """World art: viewBox in `units` per world unit, shown at PX_PER_UNIT pixels per unit."""
        vw, vh = viewbox[2], viewbox[3]
        size = (vw / units, vh / units)
        return self.write(key, rel, viewbox, (size[0] * PX_PER_UNIT, size[1] * PX_PER_UNIT), body,
                          defs, "world", size, pivot, **extra)

    def ui(self, key, rel, w, h, body, defs="", pivot=(0.5, 0.5), **extra):
        """Interface art: the viewBox is the shown size in reference-canvas pixels."""
        return self.write(key, rel, (0, 0, w, h), (w, h), body, defs, "ui", (w, h), pivot, **extra)

    def save_manifest(self, extra_sections):
        doc = {
            "about": "Every drawing of the game. space 'world': size in world units (rasterise at "
                     f"{PX_PER_UNIT} px per unit); space 'ui': size in pixels of the 1080 x 1920 "
                     "reference canvas. pivot: fractions of the size from the bottom-left corner, y up.",
            "pxPerWorldUnit": PX_PER_UNIT,
            "referenceCanvas": [1080, 1920],
            "sprites": sorted(self.entries, key=lambda e: e["key"]),
        }
        doc.update(extra_sections)
        with open(os.path.join(self.root, "manifest.json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
