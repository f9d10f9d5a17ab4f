"""Battle effects: projectiles (one kind per turret tier, flying along +x), muzzle flash, impact,
merge spark, smoke puff, coin, gem, snowflake, the falling bomb and its explosion, confetti, the
frozen-enemy ice, the turret highlight ring and the sword of the wave strip.
"""
from common import OUT, circle, ellipse, rect, poly, path, line, group, linear, radial, mix, shine, star_points, ngon


def projectiles(art):
    kinds = {
        "Cannon": ((-16, -12, 32, 24), [circle(0, 0, 9, "#3b3f4c"), shine(-3, -3, 4, 2, 0.5)]),
        "Rifle": ((-26, -8, 40, 16), [path("M-22,0 L4,-3.5 L8,0 L4,3.5 Z", "#ffd23f", None, 0, 0.6),
                                      rect(-6, -3.5, 16, 7, "#ffe08a", OUT, 2, rx=3.5)]),
        "Rocket": ((-30, -12, 54, 24), [path("M-28,0 L-16,-5 L-16,5 Z", "#ff9a2e", None, 0, 0.8),
                                        rect(-16, -5.5, 26, 11, "#f4f0e6", OUT, 2.5, rx=3),
                                        poly([(10, -5.5), (20, 0), (10, 5.5)], "#e8473b", OUT, 2.5),
                                        poly([(-16, -5), (-20, -10), (-10, -5)], "#e8473b", OUT, 2),
                                        poly([(-16, 5), (-20, 10), (-10, 5)], "#e8473b", OUT, 2)]),
        "Plasma": ((-26, -14, 42, 28), [ellipse(-6, 0, 18, 7, "#ff7bd5", None, 0, 0.4),
                                        circle(4, 0, 10, "url(#pl)", None, 0), circle(4, 0, 5, "#ffffff", None, 0)]),
        "Gatling": ((-22, -7, 34, 14), [path("M-20,0 L0,-3 L0,3 Z", "#ffd23f", None, 0, 0.6),
                                        rect(-2, -3, 12, 6, "#ffc93c", OUT, 2, rx=3)]),
        "Crystal": ((-34, -12, 52, 24), [path("M-32,0 L-6,-5 L-6,5 Z", "#ff5fd2", None, 0, 0.55),
                                         poly([(-8, 0), (2, -7), (14, 0), (2, 7)], "#b4fbf6", OUT, 2.5),
                                         poly([(2, -7), (14, 0), (2, 0)], "#ffffff", None, 0, 0.8)]),
    }
    defs = {"Plasma": radial("pl", [(0, "#ffffff"), (0.5, "#ff7bd5"), (1, "#ff7bd5", 0)])}
    for name, (box, body) in kinds.items():
        pivot = ((0 - box[0]) / box[2], 0.5)
        art.world(f"fx/Bullet_{name}", f"fx/Bullet_{name}.svg", box, body, defs.get(name, ""), pivot=pivot)


def burst(n, r_out, r_in, cols, rot=0):
    return [poly(star_points(0, 0, r_out * (1 - i * 0.3), r_in * (1 - i * 0.3), n, rot), c, None, 0)
            for i, c in enumerate(cols)]


def build(art):
    projectiles(art)
    art.world("fx/Muzzle", "fx/Muzzle.svg", (-6, -22, 50, 44),
              [path("M0,0 L18,-16 L16,-5 L42,0 L16,5 L18,16 Z", "#ffb12e", None, 0),
               path("M0,0 L14,-8 L13,-3 L30,0 L13,3 L14,8 Z", "#fff3b0", None, 0), circle(2, 0, 6, "#ffffff", None, 0)],
              pivot=(6 / 50, 0.5))
    art.world("fx/Impact", "fx/Impact.svg", (-30, -30, 60, 60),
              burst(8, 28, 12, ["#ff8a2e", "#ffd23f", "#ffffff"], 10))
    art.world("fx/MergeSpark", "fx/MergeSpark.svg", (-60, -60, 120, 120),
              [circle(0, 0, 56, "url(#ms)", None, 0)] + burst(4, 54, 9, ["#fff3b0", "#ffffff"]) +
              burst(4, 34, 6, ["#ffd23f"], 45), radial("ms", [(0, "#fff6c8", 0.9), (1, "#ffd23f", 0)]))
    art.world("fx/Smoke", "fx/Smoke.svg", (-40, -34, 80, 68),
              [circle(-16, 6, 20, "#e9e6f0", OUT, 3), circle(16, 8, 18, "#e9e6f0", OUT, 3),
               circle(0, -8, 24, "#f6f4fa", OUT, 3), circle(-16, 6, 17, "#e9e6f0", None, 0),
               circle(16, 8, 15, "#e9e6f0", None, 0), shine(-8, -16, 9, 4, 0.7)])
    coin = [circle(0, 0, 15, "#f5b82e"), circle(0, 0, 10.5, "#ffd95a", mix("#f5b82e", "#000000", 0.15), 2),
            rect(-2.5, -6, 5, 12, "#f5b82e", None, 0, rx=2), shine(-5, -6, 5, 2.5, 0.7)]
    art.world("fx/Coin", "fx/Coin.svg", (-18, -18, 36, 36), coin)
    gem = [poly([(-14, -4), (-7, -13), (7, -13), (14, -4), (0, 15)], "#3fd0f0"),
           poly([(-7, -13), (7, -13), (4, -4), (-4, -4)], "#aef3ff", None, 0), poly([(-4, -4), (4, -4), (0, 15)], "#22a6d6", None, 0)]
    art.world("fx/Gem", "fx/Gem.svg", (-18, -18, 36, 36), gem)
    flake = []
    for a in range(0, 360, 60):
        flake.append(group([line(0, 0, 0, -22, OUT, 7), line(0, -14, -6, -20, OUT, 5), line(0, -14, 6, -20, OUT, 5)], rot=a))
    for a in range(0, 360, 60):
        flake.append(group([line(0, 0, 0, -22, "#dff6ff", 3.5), line(0, -14, -6, -20, "#dff6ff", 2.5),
                            line(0, -14, 6, -20, "#dff6ff", 2.5)], rot=a))
    art.world("fx/Snowflake", "fx/Snowflake.svg", (-26, -26, 52, 52), flake + [circle(0, 0, 4, "#ffffff", OUT, 2)])
    bomb = [path("M-14,-30 L-20,-44 L20,-44 L14,-30 Z", "#5a6070"), line(0, -44, 0, -30, OUT, 2.5),
            ellipse(0, 0, 19, 32, "#4a4f5c"), rect(-19, -10, 38, 7, "#e8473b", None, 0),
            ellipse(0, 0, 19, 32, "none"), shine(-7, -12, 5, 10, 0.35, 0)]
    art.world("fx/Bomb", "fx/Bomb.svg", (-24, -48, 48, 84), bomb)
    art.world("fx/Explosion", "fx/Explosion.svg", (-100, -100, 200, 200),
              [circle(0, 0, 96, "url(#ex)", None, 0)] +
              [poly(star_points(0, 0, 80, 52, 11, 5), "#ff6a2e", OUT, 4),
               poly(star_points(0, 0, 60, 38, 9, 20), "#ffb12e", None, 0),
               poly(star_points(0, 0, 38, 24, 7, 0), "#fff3b0", None, 0)] +
              [circle(x, y, r, "#6a6470", OUT, 3) for x, y, r in ((-56, -40, 14), (58, -30, 11), (40, 56, 13), (-48, 52, 10))],
              radial("ex", [(0.5, "#ff6a2e", 0.5), (1, "#ff6a2e", 0)]))
    art.world("fx/Confetti", "fx/Confetti.svg", (-8, -5, 16, 10), [rect(-7, -4, 14, 8, "#ffffff", None, 0, rx=1.5)],
              tint=["#ff5a6e", "#ffd23f", "#4fc3f7", "#7bd05a", "#c06bff"])
    art.world("fx/ConfettiStrip", "fx/ConfettiStrip.svg", (-5, -12, 10, 24),
              [path("M0,-10 Q4,-5 0,0 Q-4,5 0,10", "none", "#ffffff", 4)],
              tint=["#ff5a6e", "#ffd23f", "#4fc3f7", "#7bd05a", "#c06bff"])
    ice = [path("M-34,-4 L-30,-62 L-12,-84 L14,-80 L34,-56 L32,-2 Q0,6 -34,-4 Z", "#bfefff", OUT, 3, 0.55),
           path("M-22,-20 L-18,-56 M6,-70 L20,-54", "none", "#ffffff", 4, 0.8),
           poly([(-30, -62), (-12, -84), (-6, -66)], "#ffffff", None, 0, 0.5)]
    art.world("fx/FreezeIce", "fx/FreezeIce.svg", (-40, -90, 80, 96), ice, pivot=(0.5, 6 / 96))
    art.world("fx/TowerGlow", "fx/TowerGlow.svg", (-54, -54, 108, 108),
              [circle(0, 0, 52, "url(#tg)", None, 0), circle(0, 0, 46, "none", "#fff3b0", 4, 0.9)],
              radial("tg", [(0.6, "#ffd23f", 0), (0.85, "#ffd23f", 0.6), (1, "#ffd23f", 0)]))
    sword = [group([rect(-7, -80, 14, 70, "#e6ecf4", OUT, 5, rx=3), poly([(-7, -80), (0, -96), (7, -80)], "#e6ecf4", OUT, 5),
                    line(0, -84, 0, -14, "#ffffff", 3), rect(-24, -14, 48, 10, "#ffc93c", OUT, 5, rx=5),
                    rect(-5, -4, 10, 26, "#8a5528", OUT, 5, rx=3), circle(0, 26, 8, "#ffc93c", OUT, 4)], 0, 30, 35)]
    art.ui("fx/Sword", "fx/Sword.svg", 128, 128, [group(sword, 64, 64)], pivot=(0.5, 0.5))
    # The cell a held turret would land on, and the shadow under the lifted turret.
    art.world("fx/DropCell", "fx/DropCell.svg", (-50, -50, 100, 100),
              [rect(-46, -46, 92, 92, "#fff3b0", None, 0, rx=12, op=0.35),
               rect(-44, -44, 88, 88, "none", "#ffd23f", 6, rx=11, op=0.95)])
    art.world("fx/DragShadow", "fx/DragShadow.svg", (-45, -16, 90, 32),
              [ellipse(0, 0, 42, 13, "#1d1830", None, 0, op=0.35)])
    return {}
