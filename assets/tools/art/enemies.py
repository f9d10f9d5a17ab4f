"""The fifteen enemy looks, each cut into the parts its animation variant moves.

Figures face right and are seen from the side; the near limbs are drawn in front of the body
and the far ones behind it, a shade darker. looks.json tells the engine how to put them together.
"""
import json
import os

from common import OUT, circle, ellipse, rect, poly, path, line, group, mix, shine, star_points
from enemy_bits import (body_grad, eye, brow, leg_part, thin_leg_part, arm_part, weapon_part, limb)
from figure import Figure

HIP = -22


def dark(c, t=0.22):
    return mix(c, "#000000", t)


def light(c, t=0.35):
    return mix(c, "#ffffff", t)


def humanoid(look, kind, skin, body, weapon, shoulders, fists, legs=None, leg_w=11, wheels=None,
             variant="EnemyAnimTypeLeg", shadow=26, arm_col=None, arm_w=9, far_arm=True):
    """Two legs (or wheels), two arms, the weapon in the near hand."""
    f = Figure(look, variant, kind)
    f.shadow(shadow)
    legs = legs or skin
    if wheels:
        for name, x, col, z in (("rightLeg", -10, dark(wheels, 0.3), 1), ("leftLeg", 10, wheels, 6)):
            f.part(name, (x - 13, -23, 26, 26), (x, -10), wheel(x, col), z, role=name)
    else:
        leg_part(f, "rightLeg", -6, dark(legs), 1, "rightLeg", leg_w)
        leg_part(f, "leftLeg", 7, legs, 5, "leftLeg", leg_w)
    arm = arm_col or skin
    if far_arm:
        arm_part(f, "rightHand", shoulders[1], fists[1], dark(arm), 2, "rightHand", w=arm_w)
    else:
        f.node("rightHand", shoulders[1], 2, "body", "rightHand")
    elems, box, defs = body
    f.part("body", box, (0, HIP), elems, 4, defs=defs, role="body")
    arm_part(f, "leftHand", shoulders[0], fists[0], arm, 8, "leftHand", w=arm_w)
    weapon_part(f, weapon, fists[0], 7, "leftHand")
    return f


def wheel(x, col):
    out = [circle(x, -10, 10.5, "#3b3f4c"), circle(x, -10, 6, col)]
    for a in (0, 60, 120):
        out.append(group(rect(-1.3, -9.5, 2.6, 19, "#3b3f4c", None, 0), x, -10, a))
    out.append(circle(x, -10, 2.2, "#ffd23f", OUT, 1.5))
    return out


def bob():
    c = "#7cc448"
    elems = [poly([(-16, -60), (-34, -70), (-20, -48)], dark(c)),
             path("M-20,-22 Q-26,-60 -6,-74 Q2,-79 12,-73 Q27,-60 22,-22 Q0,-15 -20,-22 Z", "url(#g)"),
             poly([(16, -62), (31, -74), (22, -50)], c),
             ellipse(2, -34, 13, 9, light(c, 0.4), None, 0, 0.7),
             shine(-8, -62, 8, 4)] + eye(10, -55, 9) + eye(-5, -56, 6.5) + [
             brow(2, -68, 17, -64), path("M4,-40 Q12,-35 20,-42", "none", OUT, 3),
             poly([(9, -38.5), (12, -33), (14, -38)], "#ffffff", OUT, 1.5)]
    return humanoid("Bob", "Normal", c, (elems, (-37, -81, 72, 62), body_grad("g", c)), "club",
                    ((15, -36), (-15, -40)), ((23, -23), (-21, -27)), legs="#8a6a3d")


def ben():
    c = "#f28a3a"
    horn = lambda x, s: path(f"M{x},-72 Q{x + s * 10},-84 {x + s * 4},-94 Q{x + s * 16},-86 {x + s * 9},-70 Z",
                             "#f4ead2")
    elems = [horn(-14, -1), rect(-25, -76, 50, 56, "url(#g)", rx=19), horn(10, 1),
             rect(-14, -50, 30, 24, light(c, 0.45), None, 0, rx=10, op=0.75), shine(-12, -66, 9, 4)] + \
        eye(11, -60, 7.5) + eye(-4, -60, 6) + [
        brow(2, -70, 18, -65, 5), brow(-9, -68, 1, -66, 4),
        rect(2, -46, 18, 7, "#7a2c1c", rx=3.5), rect(5, -46, 4, 3.5, "#ffffff", None, 0),
        rect(12, -46, 4, 3.5, "#ffffff", None, 0)]
    return humanoid("Ben", "Tanker", c, (elems, (-29, -97, 58, 80), body_grad("g", c)), "axe",
                    ((20, -52), (-20, -52)), ((27, -34), (-27, -36)), legs="#6b4a8a", leg_w=13, arm_w=11)


def neil():
    bone, rag = "#efe9d8", "#8a5cc7"
    elems = [path("M-14,-50 L-20,-24 L-10,-28 L-6,-22 L2,-28 L10,-22 L14,-50 Z", rag),
             rect(-9, -52, 18, 28, bone, rx=6)] + \
        [line(-8, y, 8, y, OUT, 2.5) for y in (-46, -40, -34)] + [
        rect(-2, -52, 4, 30, mix(bone, "#000000", 0.15), None, 0),
        circle(2, -66, 15, "url(#g)"), rect(-4, -56, 18, 9, bone, rx=4),
        circle(7, -68, 5.5, "#2b2140", None, 0), circle(-4, -68, 4, "#2b2140", None, 0),
        circle(8, -68, 2.2, "#ff4a5c", None, 0), circle(-3.5, -68, 1.6, "#ff4a5c", None, 0),
        line(0, -52, 0, -47, OUT, 2), line(5, -52, 5, -47, OUT, 2), line(10, -52, 10, -47, OUT, 2),
        path("M-8,-52 L-18,-48 L-14,-56 Z", rag), shine(-4, -75, 6, 3)]
    f = Figure("Neil", "EnemyAnimTypeLeg", "Assassin")
    f.shadow(20)
    thin_leg_part(f, "rightLeg", -4, None, 1, "rightLeg", toe=dark(bone, 0.2))
    thin_leg_part(f, "leftLeg", 5, None, 5, "leftLeg", toe=bone)
    arm_part(f, "rightHand", (-7, -47), (-13, -32), dark(bone, 0.2), 2, "rightHand", w=4, fist_r=4.5)
    f.part("body", (-24, -84, 42, 66), (0, HIP), elems, 4, defs=body_grad("g", bone), role="body")
    arm_part(f, "leftHand", (7, -47), (15, -32), bone, 8, "leftHand", w=4, fist_r=4.5)
    weapon_part(f, "sword", (15, -32), 7, "leftHand")
    return f


def rambo():
    skin, vest, band = "#e8b48a", "#6f8a3c", "#e0433a"
    elems = [path("M-12,-78 Q-24,-80 -30,-70 M-12,-76 Q-22,-70 -26,-62", "none", OUT, 7),
             path("M-12,-78 Q-24,-80 -30,-70 M-12,-76 Q-22,-70 -26,-62", "none", band, 3.5),
             rect(-17, -62, 34, 42, "url(#g)", rx=12), rect(-17, -44, 34, 6, "#4a3a22", None, 0),
             rect(-3, -45, 8, 8, "#d9b23c", OUT, 1.5), circle(3, -72, 15, skin),
             path("M-12,-80 Q3,-86 17,-78 L17,-73 L-12,-74 Z", band),
             rect(-2, -62, 18, 6, mix(skin, "#000000", 0.12), None, 0, rx=3, op=0.6)] + \
        eye(9, -69, 5.5) + [brow(3, -75, 15, -73, 4.5), path("M7,-61 L15,-62", "none", OUT, 2.5),
                            shine(-4, -80, 6, 2.5, 0.3)]
    return humanoid("Rambo", "Assassin", skin, (elems, (-33, -89, 54, 72), body_grad("g", vest)), "knife",
                    ((11, -54), (-11, -54)), ((19, -38), (-17, -39)), legs="#4f6330")


def pranker():
    c = "#e24a5a"
    elems = [path("M-16,-36 Q-34,-34 -36,-48 L-42,-44 L-38,-54 L-32,-50 Q-32,-40 -16,-42", c),
             poly([(-8, -58), (-12, -72), (-1, -61)], "#fff1c9"), poly([(8, -60), (10, -74), (16, -60)], "#fff1c9"),
             circle(1, -42, 20, "url(#g)"), shine(-7, -52, 7, 3.5)] + eye(9, -47, 6.5, "#b8230f") + \
        eye(-4, -47, 5, "#b8230f") + [
        brow(3, -55, 15, -52, 4), path("M-2,-34 Q8,-27 17,-36", "#ffffff", OUT, 2.5),
        line(6, -33, 6, -30, OUT, 1.5), line(11, -33, 11, -30, OUT, 1.5)]
    return humanoid("Pranker", "Assassin", c, (elems, (-45, -77, 69, 57), body_grad("g", c)), "fork",
                    ((13, -38), (-13, -38)), ((20, -26), (-19, -27)), legs=dark(c, 0.15), leg_w=9)


def holk():
    c = "#9a5b3c"
    elems = [ellipse(0, -52, 31, 33, "url(#g)"), ellipse(3, -40, 19, 15, light(c, 0.35), None, 0, 0.6),
             rect(-28, -64, 56, 8, "#5a6b3a", rx=4, rot=-8), shine(-14, -70, 10, 5)] + \
        eye(12, -70, 6) + eye(0, -71, 5) + [
        brow(4, -79, 19, -75, 5), path("M2,-58 Q12,-54 22,-59", "none", OUT, 3.5),
        poly([(5, -58), (7, -65), (10, -57)], "#fff6dc", OUT, 1.5),
        poly([(15, -57), (18, -64), (20, -58)], "#fff6dc", OUT, 1.5)]
    return humanoid("Holk", "Boss", c, (elems, (-35, -89, 70, 73), body_grad("g", c)), "hammer",
                    ((24, -58), (-24, -58)), ((33, -38), (-32, -40)), legs="#4d3b2a", leg_w=15,
                    arm_w=13, shadow=32)


def jim():
    c = "#a7b3c4"
    elems = [line(4, -72, 4, -86, OUT, 3), circle(4, -88, 4.5, "#ff8c28"),
             rect(-20, -72, 40, 50, "url(#g)", rx=9), rect(-12, -66, 28, 18, "#2b3a55", rx=5),
             rect(2, -62, 6, 8, "#7ff5ff", None, 0, rx=2), rect(10, -62, 5, 8, "#7ff5ff", None, 0, rx=2),
             rect(-14, -42, 28, 12, dark(c, 0.15), rx=3),
             circle(-6, -36, 2.5, "#ff4a5c", None, 0), circle(1, -36, 2.5, "#ffd23f", None, 0),
             circle(8, -36, 2.5, "#6fe06b", None, 0), shine(-10, -69, 7, 2.5)]
    return humanoid("Jim", "Tanker", c, (elems, (-24, -95, 48, 77), body_grad("g", c)), "wrench",
                    ((16, -50), (-16, -50)), ((24, -34), (-23, -35)), wheels="#c9d2de",
                    variant="EnemyAnimJim", arm_col="#7b879a", arm_w=6)


def bird(look, kind, c, beak, crest, angry):
    f = Figure(look, "EnemyAnimPinkBird", kind)
    f.shadow(22)
    thin_leg_part(f, "rightLeg", -5, None, 1, "rightLeg", hip=20, toe=dark(beak, 0.25))
    thin_leg_part(f, "leftLeg", 6, None, 5, "leftLeg", hip=20, toe=beak)
    if crest == "tuft":
        top = [path("M-4,-58 Q-8,-72 2,-70 Q0,-64 4,-60 Q8,-74 14,-66 Q8,-62 8,-56 Z", dark(c, 0.1))]
    else:
        top = [path("M0,-60 Q-2,-76 12,-74 Q6,-70 8,-62 Z", light(c, 0.2))]
    elems = [poly([(-18, -36), (-34, -44), (-30, -32), (-36, -26), (-18, -28)], dark(c, 0.15))] + top + [
        ellipse(0, -40, 23, 21, "url(#g)"), ellipse(2, -32, 13, 9, light(c, 0.5), None, 0, 0.7),
        path("M-16,-38 Q-14,-26 0,-28 Q-4,-36 -16,-38 Z", light(c, 0.25), OUT, 2.5),
        poly([(18, -44), (33, -39), (18, -34)], beak), shine(-8, -50, 8, 4)] + eye(10, -47, 6.5)
    if angry:
        elems.append(brow(4, -56, 16, -52, 4))
    else:
        elems += [ellipse(14, -35, 4, 2.5, "#ff5f8f", None, 0, 0.6)]
    f.part("bodyHolder", (-39, -79, 75, 63), (0, -20), elems, 4, defs=body_grad("g", c), role="bodyHolder")
    return f


def bug(look, kind, c, spots, spiky):
    f = Figure(look, "EnemyAnimChoCho", kind)
    f.shadow(30)
    f.node("bodyHolder", (0, 0), 3, role="bodyHolder")
    near, far = dark(c, 0.45), dark(c, 0.6)
    for i, x in enumerate((-14, 0, 14)):
        for side, col, z, dx in (("right", far, 1, 4), ("left", near, 5, 0)):
            name = f"{side}Leg{i + 1}"
            lx = x + dx
            body = [path(f"M{lx},-14 L{lx + 6},-9 L{lx + 3},-1", "none", OUT, 7),
                    path(f"M{lx},-14 L{lx + 6},-9 L{lx + 3},-1", "none", col, 3.5)]
            f.part(name, (lx - 5, -19, 17, 22), (lx, -14), body, z, "bodyHolder", role=f"{side}Legs")
    if spiky:
        spikes = [poly([(x - 6, y + 4), (x - 10 + dx, y - 12), (x + 5, y + 2)], dark(c, 0.35), OUT, 2.5)
                  for x, y, dx in ((-22, -32, -6), (-14, -44, -3), (-2, -48, 0), (10, -46, 3), (-26, -20, -8))]
        elems = spikes + [ellipse(0, -28, 27, 19, "url(#g)"), ellipse(26, -22, 11, 9, light(c, 0.35)),
                          circle(36, -23, 3.5, "#2b2140", None, 0), shine(-6, -38, 9, 4)] + \
            eye(19, -32, 6) + [path("M20,-17 Q26,-13 31,-17", "none", OUT, 2.5)]
        box = (-42, -66, 84, 56)
    else:
        elems = [line(26, -30, 38, -44, OUT, 2.5), line(30, -28, 44, -38, OUT, 2.5),
                 circle(38, -44, 2.5, spots, OUT, 1.5), circle(44, -38, 2.5, spots, OUT, 1.5),
                 circle(24, -22, 11, "#33304a"), ellipse(-2, -26, 28, 18, "url(#g)"),
                 line(-2, -44, -2, -9, OUT, 2.5)] + \
            [circle(x, y, r, spots, OUT, 1.5) for x, y, r in ((-14, -30, 4), (-6, -18, 3), (8, -32, 4), (12, -18, 3))] + \
            [shine(-12, -36, 9, 3.5)] + eye(27, -25, 5)
        box = (-34, -52, 82, 47)
    f.part("body", box, (0, -20), elems, 4, "bodyHolder", body_grad("g", c), role="body")
    return f


def blob(look, kind, c, extra_back, extra_front, shape, shadow=28):
    f = Figure(look, "EnemyAnimTypeNoLeg", kind)
    f.shadow(shadow)
    f.node("bodyHolder", (0, 0), 3, role="bodyHolder")
    elems = extra_back + [path(shape, "url(#g)")] + extra_front
    xs = [float(v) for v in _numbers(shape)[0::2]]
    ys = [float(v) for v in _numbers(shape)[1::2]]
    box = (min(xs) - 14, min(ys) - 24, max(xs) - min(xs) + 28, -min(ys) + 28)
    f.part("body", box, (0, 0), elems, 4, "bodyHolder", body_grad("g", c), role="body")
    return f


def _numbers(d):
    import re
    return re.findall(r"-?\d+(?:\.\d+)?", d)


def choon():
    c = "#33c7b5"
    shape = "M-28,-2 Q-32,-44 0,-50 Q30,-46 28,-2 Q14,2 0,-1 Q-14,2 -28,-2 Z"
    front = [path("M18,-10 Q20,-2 24,-1 Q26,-8 22,-14", light(c, 0.2), OUT, 2),
             ellipse(-10, -36, 9, 5, "#ffffff", None, 0, 0.5, -25), circle(-16, -18, 3, "#ffffff", None, 0, 0.35)] + \
        eye(12, -30, 7.5) + eye(-2, -31, 5.5) + [path("M4,-16 Q10,-11 17,-17", "none", OUT, 3)]
    return blob("Choon", "Normal", c, [], front, shape)


def bobo():
    c = "#f7d03c"
    shape = "M-25,-4 Q-30,-30 -14,-44 Q0,-52 14,-44 Q30,-30 25,-4 Q0,2 -25,-4 Z"
    back = [line(0, -48, -2, -60, OUT, 3), path("M-2,-58 Q-16,-68 -20,-58 Q-10,-52 -2,-58 Z", "#6cc24a"),
            path("M-1,-58 Q8,-70 18,-62 Q8,-54 -1,-58 Z", "#8ad45c")]
    front = [ellipse(-24, -16, 6, 8, dark(c, 0.1)), ellipse(24, -17, 6, 8, c),
             shine(-8, -36, 9, 5)] + eye(11, -28, 6.5) + eye(-1, -29, 5.5) + [
        ellipse(18, -18, 4.5, 2.5, "#ff8a5c", None, 0, 0.6), path("M4,-16 Q9,-12 14,-16", "none", OUT, 3)]
    return blob("Bobo", "Normal", c, back, front, shape)


def gru():
    c = "#8a8f9c"
    shape = "M-32,-2 L-36,-30 L-24,-54 L-4,-62 L18,-58 L34,-38 L32,-4 Q0,3 -32,-2 Z"
    glow = "#ff9a2e"
    front = [path("M-20,-10 L-12,-26 L-18,-38", "none", glow, 3), path("M14,-12 L20,-24 L14,-32", "none", glow, 3),
             path("M-26,-44 Q-20,-54 -8,-56 Q-14,-48 -26,-44 Z", "#6cb04a", None, 0),
             path("M6,-58 Q16,-58 22,-52 Q12,-52 6,-58 Z", "#6cb04a", None, 0),
             circle(13, -42, 5, "#3b3f4c", None, 0), circle(25, -41, 4, "#3b3f4c", None, 0),
             circle(13, -42, 3, glow, None, 0), circle(25, -41, 2.4, glow, None, 0),
             brow(6, -50, 30, -46, 6), path("M8,-26 L14,-22 L20,-27 L26,-23", "none", OUT, 3),
             shine(-14, -46, 9, 4, 0.3)]
    back = [ellipse(-38, -36, 7, 6, dark(c, 0.15)), ellipse(40, -20, 6, 5, c)]
    return blob("Gru", "Boss", c, back, front, shape, shadow=34)


def trashey():
    c = "#93a6b2"
    f = Figure("Trashey", "EnemyAnimTrashey", "Tanker")
    f.shadow(25)
    elems = [path("M-20,-54 L-17,-3 Q0,1 17,-3 L20,-54 Z", "url(#g)")] + \
        [line(x, -50, x * 0.85, -7, dark(c, 0.3), 2.5) for x in (-10, 0, 10)] + [
        path("M-12,-54 Q-14,-44 -10,-40 Q-8,-46 -6,-54 Z", "#7fd14a", OUT, 2),
        rect(-22, -60, 44, 7, "#2b2140", None, 0, rx=3)] + eye(9, -57, 5) + eye(-3, -57, 4) + [
        group([rect(-24, -8, 48, 8, light(c, 0.15), rx=4), rect(-5, -13, 10, 6, dark(c, 0.2), rx=3)], 2, -62, -12),
        path("M-6,-74 Q2,-88 12,-78 Q6,-76 4,-72 Z", "#ffd23f", OUT, 2), shine(-10, -40, 5, 10, 0.3, 0)]
    f.part("body", (-30, -92, 58, 96), (0, 0), elems, 4, defs=body_grad("g", c), role="body")
    arm_part(f, "leftHand", (16, -34), (25, -22), "#7fd14a", 8, "leftHand", parent="body", w=7)
    weapon_part(f, "bone", (25, -22), 7, "leftHand")
    return f


def chip():
    return bug("Chip", "Normal", "#4d86d9", "#ffd23f", False)


def piky():
    return bug("Piky", "Tanker", "#9c68d4", None, True)


LOOKS = [bob, chip, choon, lambda: bird("Wuppy", "Normal", "#ff8cc6", "#ffa22e", "tuft", False), ben, bobo,
         neil, rambo, jim, piky, pranker, lambda: bird("Pewe", "Assassin", "#5cc0f2", "#ffd23f", "curl", True),
         holk, trashey, gru]


def build(art):
    looks = {}
    for make in LOOKS:
        fig = make()
        looks[fig.look] = fig.write(art)
    doc = {"about": "Enemy looks put together from parts. Figure space: world units, origin at the "
                    "feet, y up, facing right. offset = where the part's pivot sits in the assembled "
                    "rest pose; local = the same relative to the parent's pivot. Parts without a file "
                    "are bare pivots. Draw in increasing z. roles name the nodes each animation "
                    "variant moves. enemyType is the look's suggested kind.",
           "looks": looks}
    with open(os.path.join(art.root, "enemies", "looks.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return {}
