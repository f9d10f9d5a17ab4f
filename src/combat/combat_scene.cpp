#include "combat/combat_scene.h"

#include "combat/army_base_manager.h"
#include "combat/combat_layers.h"
#include "combat/combat_templates.h"
#include "combat/effect_manager.h"
#include "combat/enemy_creater.h"
#include "combat/heath_bar.h"
#include "core/pool/object_pooler_manager.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/json_data.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"

namespace Ostmere {

namespace {

// Designer data read once per run; every battle-scene load builds from it.
struct CombatData {
    bool loaded = false;
    std::vector<EnemySO> enemies;
    std::vector<LevelSO> levels;
    std::vector<ArmyBaseSO> bases;
};

const CombatData& Data(Engine::Runtime& rt) {
    auto& d = rt.Get<CombatData>();
    if (!d.loaded) {
        d.enemies = LoadEnemySOs(rt.DataFile("enemies.json"));
        d.levels = LoadLevelSOs(rt.DataFile("levels.json"));
        d.bases = LoadArmyBaseSOs(rt.DataFile("army_bases.json"));
        d.loaded = true;
    }
    return d;
}

// Where the base's pieces sit and how large they are drawn, in world units around the base's
// centre (the world's origin).
struct WallArt {
    const char* name;
    const char* key;
    const char* broken;
    Engine::Vec3 at;
    Engine::Vec2 size;
    Engine::Vec3 direct;  // the way it shakes when hit
};
struct BaseLayout {
    Engine::Vec2 body{4, 4};  // what enemies bump into
    Engine::Vec2 floor{4.08f, 4.08f};
    WallArt walls[4] = {
        {"WallTop",
         "base/WallTop",
         "base/WallTopBroken",
         {0, 1.775f, 0},
         {4.08f, 0.59f},
         {0, 1, 0}},
        {"WallBottom",
         "base/WallBottom",
         "base/WallBottomBroken",
         {0, -1.775f, 0},
         {4.08f, 0.59f},
         {0, -1, 0}},
        {"WallRight",
         "base/WallRight",
         "base/WallRightBroken",
         {1.775f, 0, 0},
         {0.59f, 3.18f},
         {1, 0, 0}},
        {"WallLeft",
         "base/WallLeft",
         "base/WallLeftBroken",
         {-1.775f, 0, 0},
         {0.59f, 3.18f},
         {-1, 0, 0}},
    };
    Engine::Vec3 corners[4] = {
        {1.78f, 1.78f, 0}, {-1.78f, 1.78f, 0}, {1.78f, -1.78f, 0}, {-1.78f, -1.78f, 0}};
    Engine::Vec2 corner{0.92f, 0.92f};
    Engine::Vec2 flame{0.88f, 1.28f};
    Engine::Vec3 flags[2] = {{-1.25f, 2.05f, 0}, {1.25f, 2.05f, 0}};
    Engine::Vec2 flag{0.7f, 1.04f};
    Engine::Vec3 healthBar{0, 2.55f, 0};
    Engine::Vec2 healthFrame{2.2f, 0.26f};
    Engine::Vec3 healthFillStart{-1.05f, 0, 0};  // the fill grows rightwards from here
    Engine::Vec2 healthFill{2.1f, 0.18f};
    Engine::Vec3 levelBadge{-1.4f, 2.55f, 0};
    Engine::Vec2 levelBadgeSize{0.4f, 0.4f};
    Engine::Vec3 snowStorm{0, 5, 0};  // the top of the screen
};
constexpr BaseLayout kLayout;
// Above every battle sprite, effect and floating text (those stop at 120).
constexpr int kHealthBarOrder = 150;

// The base's one-shot effects spread their speeds and sizes wider than the turrets' hits, are
// drawn over the walls, and wait for the base to play them.
Kit::BurstDef BaseEffect(Kit::BurstDef def) {
    def.speedMinShare = 0.4f;
    def.sizeMinShare = 0.6f;
    def.playOnAwake = false;
    def.sortingOrder = 70;
    return def;
}

void BuildBase(Engine::Runtime& rt, const CombatData& data) {
    auto& root = Kit::WorldNode(rt, "ArmyBase", nullptr);
    root.SetLayer(CombatLayers::kArmyBase);
    // A kinematic body that never moves: it is what reports enemies bumping into the walls.
    root.AddComponent<Engine::Rigidbody2D>(Engine::RigidbodyType2D::Kinematic);
    auto& box = root.AddComponent<Engine::BoxCollider2D>(kLayout.body);
    auto& floor =
        Kit::AddSprite(Kit::WorldNode(rt, "Floor", &root),
                       {.sprite = "base/Floor_Lv1", .size = kLayout.floor, .sortingOrder = -20});

    auto& base = root.AddComponent<ArmyBaseManager>();
    base.floorRenderer = floor.SelfRef<Engine::SpriteRenderer>();
    base.armyBaseSOs = data.bases;
    base.boxCollider = &box;
    for (const WallArt& w : kLayout.walls) {
        auto& o = Kit::WorldNode(rt, w.name, &root, w.at);
        auto& s = Kit::AddSprite(o, {.sprite = w.key, .size = w.size, .sortingOrder = -10});
        auto& v = o.AddComponent<BaseWallVibrate>();
        v.direct = w.direct;
        v.intensity = 0.08f;
        v.spriteRenderer = &s;
        v.spriteByStates[0] = w.key;
        v.spriteByStates[1] = w.broken;
        base.baseWallVibrates.push_back(&v);
    }
    for (Engine::Vec3 c : kLayout.corners) {
        auto& corner = Kit::AddSprite(
            Kit::WorldNode(rt, "Corner", &root, c),
            {.sprite = "base/Corner_Lv1", .size = kLayout.corner, .sortingOrder = -9});
        base.cornerRenderers.push_back(corner.SelfRef<Engine::SpriteRenderer>());
        auto& broken = Kit::WorldNode(rt, "BrokenVfx", &root, c);
        Kit::AddBurst(broken, BaseEffect({.sprite = "fx/Explosion",
                                          .count = 1,
                                          .life = 0.5f,
                                          .speed = 0.01f,
                                          .size = 1.6f}));
        Kit::AddBurst(
            Kit::WorldNode(rt, "Smoke", &broken),
            BaseEffect(
                {.sprite = "fx/Smoke", .count = 6, .life = 0.8f, .speed = 1.2f, .size = 0.7f}));
        base.brokenVfx.push_back(broken.SelfRef());
    }
    for (Engine::Vec3 at : kLayout.flags) {
        auto& flag = Kit::WorldNode(rt, "Flag", &root, at);
        Kit::AddSprite(flag, {.sprite = "base/Flag",
                              .size = kLayout.flag,
                              .sortingOrder = 20,
                              .pivot = {0.2f, 0.0577f}});
        flag.SetActive(false);
        base.flags.push_back(flag.SelfRef());
        auto& confetti = Kit::WorldNode(rt, "Confetti", &root, at);
        auto& p = Kit::AddBurst(confetti, BaseEffect({.sprite = "fx/Confetti",
                                                      .count = 40,
                                                      .life = 1.6f,
                                                      .speed = 4.0f,
                                                      .size = 0.16f}));
        p.gravity = {0, -4};
        p.startColorA = Engine::Color::FromRgb(0xff5d8f);
        p.startColorB = Engine::Color::FromRgb(0x4fc3ff);
        base.confettiVfx.push_back(confetti.SelfRef());
    }
    auto& flames = Kit::WorldNode(rt, "FlameVfx", &root);
    for (Engine::Vec3 c : kLayout.corners)
        Kit::AddSprite(Kit::WorldNode(rt, "Flame", &flames, c), {.sprite = "base/Flame",
                                                                 .size = kLayout.flame,
                                                                 .sortingOrder = 25,
                                                                 .pivot = {0.5f, 0.0312f}});
    flames.SetActive(false);
    base.flameVfx = flames.SelfRef();
    auto& upgrade = Kit::WorldNode(rt, "UpgradeVfx", &root);
    Kit::AddBurst(
        upgrade,
        BaseEffect(
            {.sprite = "fx/MergeSpark", .count = 30, .life = 0.8f, .speed = 3.0f, .size = 0.3f}));
    base.vfx = upgrade.SelfRef();

    // The base's bar and level are the battle's own display: drawn over the monsters at the
    // walls, their bars, the blasts and the floating numbers, so nothing fighting hides them.
    auto& barObj = Kit::WorldNode(rt, "BaseHealthBar", &root, kLayout.healthBar);
    Kit::AddSprite(
        barObj,
        {.sprite = "ui/BarFrame", .size = kLayout.healthFrame, .sortingOrder = kHealthBarOrder});
    auto& trail = Kit::WorldNode(rt, "Trail", &barObj, kLayout.healthFillStart);
    auto& trailSprite = Kit::AddSprite(trail, {.sprite = "ui/BarFillOrange",
                                               .size = kLayout.healthFill,
                                               .sortingOrder = kHealthBarOrder + 1,
                                               .pivot = {0, 0.5f}});
    auto& fill = Kit::WorldNode(rt, "Fill", &barObj, kLayout.healthFillStart);
    auto& fillSprite = Kit::AddSprite(fill, {.sprite = "ui/BarFill",
                                             .size = kLayout.healthFill,
                                             .sortingOrder = kHealthBarOrder + 2,
                                             .pivot = {0, 0.5f}});
    auto& txt = Kit::WorldNode(rt, "HealthTxt", &barObj);
    auto& healthText = txt.AddComponent<Engine::WorldText>();
    healthText.fontSize = 0.14f;
    healthText.sortingOrder = kHealthBarOrder + 3;
    auto& bar = barObj.AddComponent<HeathBar>();
    bar.worldFill = fillSprite.SelfRef<Engine::SpriteRenderer>();
    bar.worldSubFill = trailSprite.SelfRef<Engine::SpriteRenderer>();
    bar.worldHealthTxt = healthText.SelfRef<Engine::WorldText>();
    bar.useSubHealth = true;
    base.heathBar = &bar;
    auto& lvl = Kit::WorldNode(rt, "LevelTxt", &root, kLayout.levelBadge);
    // The base's level sits on the same badge as the turrets' levels, so it reads as one.
    Kit::AddSprite(lvl, {.sprite = "ui/LevelBadge",
                         .size = kLayout.levelBadgeSize,
                         .sortingOrder = kHealthBarOrder + 3});
    auto& lvlText = lvl.AddComponent<Engine::WorldText>();
    lvlText.fontSize = 0.17f;
    lvlText.sortingOrder = kHealthBarOrder + 4;
    base.levelTxt = lvlText.SelfRef<Engine::WorldText>();
}

}  // namespace

void BuildCombat(Engine::Runtime& rt) {
    const CombatData& data = Data(rt);
    CombatLayers::Define(rt);
    RegisterCombatTemplates(rt);
    // Every walking enemy keeps several looping tweens; make room for a crowded wave up front.
    rt.Get<Engine::TweenManager>().SetCapacity(4000, 400);

    if (!ObjectPoolerManager::Instance())
        rt.CreateObject("ObjectPoolerManager").AddComponent<ObjectPoolerManager>();
    // The effect templates of the pre-filled rings; the pools fill when the manager starts.
    auto& pools = *ObjectPoolerManager::Instance();
    if (pools.enemyDie.empty()) pools.enemyDie = "EnemyDieVfx";
    if (pools.mergeVFX.empty()) pools.mergeVFX = "MergeSparkVfx";
    if (pools.smokeVfx.empty()) pools.smokeVfx = "SmokePuffVfx";
    if (pools.coin.empty()) pools.coin = "CoinVfx";

    BuildBase(rt, data);

    auto& spawnerObj = rt.CreateObject("EnemyCreater");
    auto& holder = rt.CreateObject("EnemyHolder", &spawnerObj);
    auto& spawner = spawnerObj.AddComponent<EnemyCreater>();
    spawner.enemySOs = data.enemies;
    spawner.levelSOs = data.levels;
    spawner.enemyHolder = holder.SelfRef();
    // Monsters come from above, where the player sees them fight: the bench covers the ground
    // below the base, the skill buttons the right wall, and the arcs' flat ends would bring them in
    // along the ground line from beyond the screen's edges, within the turrets' reach but out of
    // sight.
    spawner.lowerArc = false;
    spawner.arcWidth = 0.7f;

    auto& fxObj = rt.CreateObject("EffectManager");
    auto& storm = rt.CreateObject("SnowStorm", &fxObj);
    auto& snow = storm.AddComponent<Engine::ParticleSystem>();
    snow.sprite = "fx/Snowflake";
    snow.playOnAwake = false;
    snow.duration = 2.5f;
    snow.rateOverTime = 40;
    snow.maxParticles = 160;
    snow.shapeRadius = 3.5f;
    snow.angle = -90;
    snow.spread = 40;
    snow.lifetimeMin = 2;
    snow.lifetimeMax = 3;
    snow.sizeMin = 0.15f;
    snow.sizeMax = 0.35f;
    snow.sortingOrder = 90;
    storm.transform().SetLocalPosition(kLayout.snowStorm);
    auto& fx = fxObj.AddComponent<EffectManager>();
    fx.snowStormVfx = storm.SelfRef();
    fx.boomVfx = "Boom";
    fx.explosionVfx = "Explosion";
}

}  // namespace Ostmere
