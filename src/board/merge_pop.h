// What the player sees of a merge besides the pooled sparkle: the new turret punches out and
// springs back, a white flash swells and fades over it, and its new level rises from it ("Lv.5").
// On the grid the pieces are world sprites and texts; on the bench, interface images, since the
// bench's canvas covers the world there. All of it runs on real time, so a merge made during a
// paused lesson shows the same.
#pragma once

#include "engine/core/math.h"

namespace Engine {
class GameObject;
}

namespace Ostmere {

struct MergePopSettings {
    float punch = 0.45f;  // added to the scale at the punch's height
    float punchSeconds = 0.45f;
    int punchVibrato = 6;
    float flashSeconds = 0.35f;
    float flashFrom = 0.6f, flashTo = 1.9f;  // share of the turret's size
    float levelSeconds = 1.0f;
    float levelPopShare = 0.22f;  // of levelSeconds, for the label's pop-in
    float levelFadeShare = 0.6f;  // of levelSeconds, after which the label fades
};

// A turret on the grid, just made by a merge.
void PopMergedTower(Engine::GameObject& turret, int level, const MergePopSettings& settings = {});
// A turret on the bench, just made by a merge.
void PopMergedTowerUi(Engine::GameObject& benchTower, int level,
                      const MergePopSettings& settings = {});

// The label's scale at share t (0..1) of its pop-in: overshoots to about 1.1 and settles on 1.
float PopInScale(float t);

}  // namespace Ostmere
