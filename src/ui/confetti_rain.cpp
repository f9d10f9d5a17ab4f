/*
 * Keeps a pool of paper pieces and moves them by hand each frame. Burst takes pieces from the pool
 * and gives them random motion, Update ages and moves the live ones, and Show copies a piece's
 * state to its rectangle and image. Pieces are never destroyed here: the alive flag decides
 * whether one is moved or free for reuse, and its object is switched on and off along with it.
 */
#include "ui/confetti_rain.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Ostmere {

namespace {

constexpr const char* kSprites[] = {"fx/Confetti", "fx/ConfettiStrip"};
constexpr Engine::Color kTints[] = {
    Engine::Color::FromRgb(0xff5a6e), Engine::Color::FromRgb(0xffd23f),
    Engine::Color::FromRgb(0x4fc3f7), Engine::Color::FromRgb(0x7bd05a),
    Engine::Color::FromRgb(0xc06bff), Engine::Color::FromRgb(0xff9f43)};

}  // namespace

// Prefers a resting piece, then grows the pool up to maxPieces, then takes the oldest one in
// flight. With 120 pieces and 36 a burst, a fourth burst in quick succession adds 12 and recycles
// 24. The reference holds only until the next call, since growing the vector may move its
// elements.
ConfettiRain::Piece& ConfettiRain::FreePiece() {
    for (Piece& p : pieces_)
        if (!p.alive) return p;
    if (static_cast<int>(pieces_.size()) < settings.maxPieces) {
        auto& obj = Kit::UiNode(runtime(), fmt::format("Confetto{}", pieces_.size()), &gameObject(),
                                {.size = {30, 30}});
        Piece p;
        p.rect = Engine::RectOf(obj).SelfRef<Engine::RectTransform>();
        p.image = Kit::AddImage(obj, {.preserveAspect = false}).SelfRef<Engine::Image>();
        obj.SetActive(false);
        pieces_.push_back(p);
        return pieces_.back();
    }
    // Full: the oldest piece starts again.
    return *std::max_element(pieces_.begin(), pieces_.end(),
                             [](const Piece& a, const Piece& b) { return a.age < b.age; });
}

void ConfettiRain::Burst(Engine::Vec2 at) {
    auto uni = [this](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    };
    const ConfettiRainSettings& s = settings;
    const Engine::Vec2 origin = Engine::RectOf(gameObject()).anchoredPosition();
    for (int i = 0; i < s.piecesPerBurst; ++i) {
        Piece& p = FreePiece();
        // 90 degrees is straight up, so a spread of 110 gives angles from 35 to 145.
        const float a = (90 + uni(-s.spreadDegrees / 2, s.spreadDegrees / 2)) * Engine::kDeg2Rad;
        const float speed = uni(s.speedMin, s.speedMax);
        // Stored in the parent's space, so a later move of this element does not carry the piece
        // along; Show takes the element's position off again.
        p.pos = origin + at;
        p.vel = {std::cos(a) * speed, std::sin(a) * speed};
        p.spin = uni(-s.spinMax, s.spinMax);
        p.angle = uni(0, 360);
        p.flutter = uni(s.flutterMax * 0.3f, s.flutterMax);
        p.phase = uni(0, 6.283f);
        p.age = 0;
        p.life = uni(s.lifetimeMin, s.lifetimeMax);
        p.alive = true;
        if (Engine::Image* img = p.image.Get()) {
            // About a third are narrow strips: a size of 30 gives 13.5 by 33, against 30 by 18.6
            // for a plain piece.
            const bool strip = uni(0, 1) < 0.35f;
            img->sprite = kSprites[strip ? 1 : 0];
            // The cast cuts 0 to 5.999 down to an index from 0 to 5; the bound has to follow the
            // number of tints.
            Engine::Color c = kTints[static_cast<std::size_t>(uni(0, 5.999f))];
            img->color = c;
            const float size = uni(s.sizeMin, s.sizeMax);
            if (Engine::RectTransform* r = p.rect.Get())
                r->SetSizeDelta(strip ? Engine::Vec2{size * 0.45f, size * 1.1f}
                                      : Engine::Vec2{size, size * 0.62f});
        }
        // Placed before it is switched on, so a reused piece does not flash at its old spot.
        Show(p);
        if (Engine::RectTransform* r = p.rect.Get()) r->gameObject().SetActive(true);
    }
}

void ConfettiRain::Show(Piece& p) {
    Engine::RectTransform* r = p.rect.Get();
    if (!r) return;
    r->SetAnchoredPosition(p.pos - Engine::RectOf(gameObject()).anchoredPosition());
    // The flutter turns the piece about its own vertical axis: a flat paper catching the light.
    r->transform().SetLocalEulerAngles({0, 80 * std::sin(p.phase + p.age * p.flutter), p.angle});
    if (Engine::Image* img = p.image.Get()) {
        const float left = p.life - p.age;
        // With a fade of 0.4 seconds, 0.1 seconds left gives an alpha of 0.25.
        img->color.a =
            left < settings.fadeSeconds ? std::max(0.0f, left / settings.fadeSeconds) : 1;
    }
}

void ConfettiRain::Update() {
    const float dt = runtime().time().unscaledDeltaTime();
    if (dt <= 0) return;
    // At 0.02 seconds a frame the factor is 1 - 1.2 * 0.02 = 0.976. The floor of 0 keeps a very
    // long frame from turning the speed round.
    const float keep = std::max(0.0f, 1 - settings.drag * dt);
    for (Piece& p : pieces_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            if (Engine::RectTransform* r = p.rect.Get()) r->gameObject().SetActive(false);
            continue;
        }
        p.vel.y -= settings.gravity * dt;
        p.vel = p.vel * keep;
        p.pos = p.pos + p.vel * dt;
        p.angle += p.spin * dt;
        Show(p);
    }
}

int ConfettiRain::Flying() const {
    return static_cast<int>(
        std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.alive; }));
}

// Hides the pieces but keeps them in the pool for the next burst.
void ConfettiRain::Clear() {
    for (Piece& p : pieces_) {
        p.alive = false;
        if (Engine::RectTransform* r = p.rect.Get()) r->gameObject().SetActive(false);
    }
}

}  // namespace Ostmere
