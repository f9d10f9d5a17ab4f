"""The battle HUD's skill buttons (a face per skill, drawn behind its icon), the dark radial
cover of the cooldown, and the quest strip's backing.
"""
from common import OUT, rect, mix, shine
from ui import button

SKILL_FACES = (("SkillBtnBoom", "#f59a2e"), ("SkillBtnFreeze", "#3d8be0"), ("SkillBtnBoost", "#e8473b"))


def build(art):
    for name, col in SKILL_FACES:
        body, defs = button(150, 150, col, 44)
        # a darker well behind the icon so any icon reads on any face
        body.insert(3, rect(24, 18, 102, 96, mix(col, "#000000", 0.18), None, 0, rx=34, op=0.55))
        art.ui(f"ui/{name}", f"ui/{name}.svg", 150, 150, body, defs)
    # Drawn over the face while the skill cools down; the engine cuts it radially.
    art.ui("ui/SkillCooldown", "ui/SkillCooldown.svg", 138, 126,
           [rect(0, 0, 138, 126, "#1a1430", None, 0, rx=44, op=0.68)])
    art.ui("ui/QuestStrip", "ui/QuestStrip.svg", 800, 124,
           [rect(4, 10, 792, 110, "#000000", None, 0, rx=42, op=0.2),
            rect(4, 4, 792, 110, "#3a2b57", OUT, 6, rx=42, op=0.95),
            rect(30, 14, 740, 12, "#ffffff", None, 0, rx=6, op=0.16),
            shine(70, 40, 22, 8, 0.18)],
           slice=[60, 50, 60, 50])
    return {}
