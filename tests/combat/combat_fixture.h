// A battle without the interface: a game manager holding an in-memory record, a bare board for
// its flags, the pools, the battle's layers and templates. Tests add turrets, enemies, the base
// or the spawner as they need them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/match_manager.h"
#include "combat/bullet.h"
#include "combat/combat_layers.h"
#include "combat/combat_templates.h"
#include "combat/enemy_controller.h"
#include "combat/tower_controller.h"
#include "core/pool/object_pooler_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/game_runtime_fixture.h"

namespace CombatTest {

// A projectile that only notes its launches: the turret tests count shots without flights.
class TestShot : public Ostmere::BulletBase {
  public:
    static inline std::vector<double>* launches = nullptr;
    void Initialized(Engine::GameObject& t, int d) override {
        target = t.SelfRef();
        damege = d;
        if (launches) launches->push_back(runtime().time().time());
        gameObject().SetActive(false);
    }
    void Attack(Ostmere::ITakeDamege&) override {}
};

class CombatFixture : public TestSupport::GameRuntimeTest {
  protected:
    Ostmere::MatchManager* board = nullptr;
    std::vector<double> shots;

    void SetUp() override {
        StartRuntime();
        AddRecordKeeper();
        Ostmere::CombatLayers::Define(*rt);
        Ostmere::RegisterCombatTemplates(*rt);
        rt->RegisterTemplate("TestShot", [](Engine::GameObject& g) { g.AddComponent<TestShot>(); });
        rt->CreateObject("Pools").AddComponent<Ostmere::ObjectPoolerManager>();
        board = &rt->CreateObject("Board").AddComponent<Ostmere::MatchManager>();
        TestShot::launches = &shots;
    }
    void TearDown() override {
        TestShot::launches = nullptr;
        rt.reset();
    }

    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    Ostmere::TowerController& Tower(Engine::Vec3 at, float range, float rate, int damage = 10) {
        Engine::GameObject* t = rt->Instantiate("TowerBase");
        t->transform().SetPosition(at);
        auto* c = t->GetComponent<Ostmere::TowerController>();
        c->SetStats("Tower_Lv1", damage, range, rate);
        c->SpawnVisual("TowerModel_Lv1");
        c->bullet = "TestShot";
        return *c;
    }

    // A bare enemy that stands still: a collider on the enemy layer and its controller.
    Ostmere::EnemyController& StillEnemy(Engine::Vec3 at, int health = 1000) {
        auto& o = rt->CreateObject("Enemy");
        o.SetLayer(Ostmere::CombatLayers::kEnemy);
        o.transform().SetPosition(at);
        o.AddComponent<Engine::Rigidbody2D>(Engine::RigidbodyType2D::Kinematic);
        o.AddComponent<Engine::CircleCollider2D>(0.3f);
        auto& e = o.AddComponent<Ostmere::EnemyController>();
        e.SetStat("Normal", health, 5, 0, 1, 1);
        return e;
    }

    void StartMatch() {
        board->startedMatch = true;
        board->matchEnd = false;
    }
};

}  // namespace CombatTest
