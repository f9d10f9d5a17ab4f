// The battle without its interface (combat fixture) plus what the skills reach: the wave
// spawner's enemy list, the effect manager, and the three buttons built as the HUD builds them.
// Sounds are written down instead of played.
#pragma once

#include <string>
#include <vector>

#include "combat/combat_fixture.h"
#include "combat/combat_links.h"
#include "combat/effect_manager.h"
#include "combat/enemy_creater.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "skills/skill_button.h"
#include "skills/skill_buttons_scene.h"

namespace SkillTest {

class SkillFixture : public CombatTest::CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        auto& spawnerObj = rt->CreateObject("EnemyCreater");
        holder = &rt->CreateObject("EnemyHolder", &spawnerObj);
        auto& spawner = spawnerObj.AddComponent<Ostmere::EnemyCreater>();
        spawner.enemyHolder = holder->SelfRef();
        spawner.SetEnabled(false);  // no waves: the tests place their enemies
        auto& fx = rt->CreateObject("EffectManager").AddComponent<Ostmere::EffectManager>();
        fx.boomVfx = "Boom";
        fx.explosionVfx = "Explosion";
        Ostmere::CombatLinks::Current().playSfx = [this](const std::string& key, float, bool) {
            sounds.push_back(key);
        };
        canvas = &rt->CreateObject("HudCanvas");
        canvas->AddComponent<Engine::Canvas>();
        Ostmere::BuildSkillButtons(*rt, *canvas);
        boom = Find<Ostmere::SkillButton_Boom>("SkillButton_Boom");
        freeze = Find<Ostmere::SkillButton_Freeze>("SkillButton_Freeze");
        boost = Find<Ostmere::SkillButton_Boost>("SkillButton_Boost");
        Frames(1);
    }

    template <class T>
    T* Find(const char* name) {
        Engine::GameObject* o = rt->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // An enemy standing still in the spawner's list, with full health `full` and `now` left.
    Ostmere::EnemyController& Enemy(int full, int now, Engine::Vec3 at = {3, 3, 0}) {
        Ostmere::EnemyController& e = StillEnemy(at, full);
        e.gameObject().SetParent(holder);
        e.health = now;
        e.SwitchState(*e.moveState);
        return e;
    }

    Engine::GameObject* holder = nullptr;
    Engine::GameObject* canvas = nullptr;
    Ostmere::SkillButton_Boom* boom = nullptr;
    Ostmere::SkillButton_Freeze* freeze = nullptr;
    Ostmere::SkillButton_Boost* boost = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace SkillTest
