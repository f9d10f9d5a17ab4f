// Confetti drawn by the interface, so it can fly in front of a card rather than behind it (world
// particles are always drawn under every canvas). A burst throws paper pieces up from a point of
// the element's rectangle; they tumble, flutter and fall on real time, since the battle under the
// card is paused, and are reused by the next burst.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Ostmere {

struct ConfettiRainSettings {
    int piecesPerBurst = 36;
    int maxPieces = 120;
    float speedMin = 700, speedMax = 1500;  // canvas pixels a second
    float spreadDegrees = 110;              // around straight up
    float gravity = 1700;
    float drag = 1.2f;  // share of the speed lost per second
    float lifetimeMin = 1.6f, lifetimeMax = 2.4f;
    float sizeMin = 22, sizeMax = 38;
    float spinMax = 540;   // degrees a second
    float flutterMax = 9;  // flips a second (the piece turns edge-on and back)
    float fadeSeconds = 0.4f;
};

class ConfettiRain : public Engine::Component {
  public:
    ConfettiRainSettings settings;

    // Throws one burst from `at` (relative to the centre of this element, canvas pixels). The
    // pieces keep to where they were thrown: moving the element afterwards leaves them be.
    void Burst(Engine::Vec2 at);
    // One burst from the element's centre.
    void Play() { Burst({0, 0}); }
    // Pieces still in the air.
    int Flying() const;
    void Clear();

    void Update() override;
    void OnDisable() override { Clear(); }

  private:
    struct Piece {
        Engine::Ref<Engine::RectTransform> rect;
        Engine::Ref<Engine::Image> image;
        Engine::Vec2 pos, vel;  // in the parent's space
        float spin = 0, angle = 0, flutter = 0, phase = 0, age = 0, life = 0;
        bool alive = false;
    };
    Piece& FreePiece();
    void Show(Piece& p);

    std::vector<Piece> pieces_;
    // Its own generator: a decoration never shifts the game's seeded random sequence.
    std::minstd_rand rng_{20261224u};
};

}  // namespace Ostmere
