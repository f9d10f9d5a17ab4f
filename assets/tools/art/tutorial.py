"""The lessons' overlay pieces: the glowing ring that pops up round the buy button before the
darkness closes in on it, and the overlay's own hand, a pointing hand with motion strokes that says
"drag" beside the bench pair.
"""
from common import rect, path, group
from ui import icon_hand

RING = "#ffd23f"


def spot_ring(w, h):
    pad, rx = 12, 46
    return [rect(pad, pad, w - 2 * pad, h - 2 * pad, "none", RING, 22, rx=rx, op=0.25),
            rect(pad, pad, w - 2 * pad, h - 2 * pad, "none", RING, 9, rx=rx),
            rect(pad + 9, pad + 9, w - 2 * pad - 18, h - 2 * pad - 18, "none", "#fff6c8", 3, rx=rx - 9, op=0.8)]


def drag_hint():
    strokes = [path("M6,40 Q2,60 8,82", "none", "#ffffff", 7, op=0.9),
               path("M20,30 Q14,58 22,92", "none", "#ffffff", 6, op=0.6)]
    return strokes + [group(icon_hand(), 4, 0)]


def build(art):
    art.ui("tutorial/SpotRing", "ui/tutorial/SpotRing.svg", 420, 210, spot_ring(420, 210))
    art.ui("tutorial/DragHint", "ui/tutorial/DragHint.svg", 150, 190, drag_hint(), pivot=(62 / 150, 1 - 16 / 190))
    return {}
