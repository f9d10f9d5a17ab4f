/*
 * Fills the runtime with named builder functions from which turrets, projectiles, effects and
 * enemies are later made. RegisterCombatTemplates reads the art manifest, sorts its sprites into
 * turret and bullet tables, and passes these to the register functions, while the enemy looks come
 * from a second JSON file through ReadLooks. Each builder gets an empty object and adds nodes,
 * sprites, colliders and components, then stores references between them in the controllers.
 * Builders may run long after registration, so those that depend on art data capture copies of it.
 * Objects refer to each other's templates by name, so a name must match wherever it is used.
 */
#include "combat/combat_templates.h"

#include <fmt/format.h>

#include <map>

#include "combat/bullet.h"
#include "combat/combat_layers.h"
#include "combat/enemy_anim.h"
#include "combat/enemy_controller.h"
#include "combat/heath_bar.h"
#include "combat/tower_controller.h"
#include "combat/tower_visual.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/json_data.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"

namespace Ostmere {

namespace {

// Fetched through the runtime, so the flag belongs to that runtime and not to the process.
struct TemplatesRegistered {
    bool done = false;
};

// Takes the first two elements of a JSON array as x and y, so [0.5, 1.2] becomes {0.5, 1.2}.
Engine::Vec2 V2(const Engine::JsonNode& n) {
    return {n[0].Float(), n[1].Float()};
}

Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name,
                          Engine::Vec3 local = {}) {
    return Kit::WorldNode(parent.runtime(), name, &parent, local);
}

// The battle's hit effects last as long as their particles do.
Kit::BurstDef Hit(Kit::BurstDef def) {
    def.duration = def.life;
    return def;
}

// One turret level's art. The fire point is measured on the drawing as it lies, with barrels along
// +x. These defaults stay in place for a level below the highest one that the manifest doesn't
// list.
struct TowerArt {
    std::string key;
    Engine::Vec2 size{1, 1};
    Engine::Vec2 firePoint{0.45f, 0};
};

// The board turret: controller, look, glow of the merge hint, level label; its collider is what
// the pointer test finds, so it is a trigger that stops nothing.
void BuildTowerBase(Engine::GameObject& root) {
    Engine::Runtime& rt = root.runtime();
    root.SetLayer(BoardLayers::kTower);
    auto& controller = root.AddComponent<TowerController>();
    auto& visual = root.AddComponent<TowerVisual>();
    // The event system's world hit list finds a turret by this; a press beside it is ignored.
    root.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{0.9f, 0.9f}).SetIsTrigger(true);

    // Order 9 puts the glow over the turret's model, drawn at 5, and under the level label at 12.
    auto& glow = rt.CreateObject("CadVfx", &root);
    Kit::AddSprite(glow, {.sprite = "fx/TowerGlow", .size = {1.08f, 1.08f}, .sortingOrder = 9});

    // Controller and visual share this pivot. The holder sits below it and so turns with it.
    auto& pivot = rt.CreateObject("VisualParent", &root);
    auto& holder = rt.CreateObject("VisualHolder", &pivot);

    // The label hangs from the root and not from the pivot, so it stays upright while the turret
    // aims.
    auto& label = rt.CreateObject("LevelTxt", &root);
    auto& text = label.AddComponent<Engine::WorldText>();
    text.fontSize = 0.2f;
    text.sortingOrder = 12;

    for (auto* o : {&glow, &pivot, &holder, &label})
        o->SetLayer(BoardLayers::kTower);
    controller.visualParent = pivot.SelfRef();
    controller.visualHolder = holder.SelfRef();
    controller.levelTxt = text.SelfRef<Engine::WorldText>();
    controller.towerVisual = visual.SelfRef<TowerVisual>();
    // This is a bit mask, while SetLayer takes the plain layer index: an index of 3 would give the
    // mask 8. To target more layers, OR further bits in.
    controller.enemyLayer = 1u << CombatLayers::kEnemy;
    visual.visualParent = pivot.SelfRef();
    visual.cadVfx = glow.SelfRef();
}

// A turret's look: the drawing (barrels along +x) turned so that the barrels follow the pivot's up
// axis, which is what aiming turns towards the target, and the muzzle at the barrels' end.
void RegisterTowers(Engine::Runtime& rt, const std::vector<TowerArt>& towers) {
    if (!rt.HasTemplate("TowerBase")) rt.RegisterTemplate("TowerBase", BuildTowerBase);
    for (std::size_t i = 0; i < towers.size(); ++i) {
        // Copied for the lambda to capture: the towers vector is a local of
        // RegisterCombatTemplates and ends with that call.
        const TowerArt art = towers[i];
        // Levels count from 1 and the vector from 0, so towers[0] becomes "TowerModel_Lv1".
        const std::string name = fmt::format("TowerModel_Lv{}", i + 1);
        if (rt.HasTemplate(name)) continue;
        rt.RegisterTemplate(name, [art](Engine::GameObject& o) {
            // The drawings point their barrels along +x; the turret aims its up axis.
            auto& body = Child(o, "Sprite");
            body.transform().SetLocalEulerAngles({0, 0, 90});
            Kit::AddSprite(body, {.sprite = art.key, .size = art.size, .sortingOrder = 5});
            // The muzzle is a child of the model, not of the turned sprite, so the same quarter
            // turn is applied by hand: (x, y) becomes (-y, x). The default fire point (0.45, 0)
            // ends up at (0, 0.45), straight up from the centre. Change this together with the 90
            // degrees above.
            auto& muzzle = Child(o, "FirePoint", {-art.firePoint.y, art.firePoint.x, 0});
            o.AddComponent<ModelInfor>().firePoint = muzzle.SelfRef();
        });
    }
}

// Registers one projectile template per bullet sprite, then the fixed effects. Unlike
// RegisterTowers it doesn't check HasTemplate, so it relies on the caller running it once per
// runtime.
void RegisterShots(Engine::Runtime& rt, const std::map<std::string, Engine::Vec2>& bullets) {
    for (const auto& [key, size] : bullets) {
        const std::string name = key.substr(3);  // "fx/Bullet_Cannon" -> "Bullet_Cannon"
        // Size and key are copied so that the lambda doesn't refer to map entries that are gone by
        // the time a shot is built.
        const Engine::Vec2 sz = size;
        const std::string art = key;
        rt.RegisterTemplate(name, [art, sz](Engine::GameObject& o) {
            o.SetLayer(BoardLayers::kBullet);
            Kit::AddSprite(o, {.sprite = art, .size = sz, .sortingOrder = 30});
            // Enemies have a collider but no body, so the shot must bring the body for a hit
            // between the two to be found. Kinematic keeps forces from moving it.
            auto& body = o.AddComponent<Engine::Rigidbody2D>(Engine::RigidbodyType2D::Kinematic);
            (void)body;
            auto& col = o.AddComponent<Engine::CircleCollider2D>(0.12f);
            col.SetIsTrigger(true);
            auto& shot = o.AddComponent<ToonBullet>();
            // These strings are the names of the two templates registered right after this loop;
            // rename them in both places.
            shot.muzzleParticle = "MuzzleVfx";
            shot.impactParticle = "ImpactVfx";
            shot.muzzleKey = "MuzzleVfx";
            shot.impactKey = "ImpactVfx";
        });
    }
    rt.RegisterTemplate("MuzzleVfx", [](Engine::GameObject& o) {
        auto& p = Kit::AddBurst(
            o,
            Hit({.sprite = "fx/Muzzle", .count = 1, .life = 0.08f, .speed = 0.01f, .size = 0.45f}));
        // A single flash with no spread always points the same way relative to its object. At
        // speed 0.01 for 0.08 seconds it drifts under 0.001 units, so it practically stands still
        // at the muzzle.
        p.spread = 0;
        p.angle = 0;
    });
    rt.RegisterTemplate("ImpactVfx", [](Engine::GameObject& o) {
        Kit::AddBurst(
            o,
            Hit({.sprite = "fx/Impact", .count = 3, .life = 0.25f, .speed = 1.2f, .size = 0.35f}));
    });
    // The bomb is a plain sprite with no particles. BuildCombat gives this name and "Explosion" to
    // the EffectManager.
    rt.RegisterTemplate("Boom", [](Engine::GameObject& o) {
        Kit::AddSprite(o, {.sprite = "fx/Bomb", .size = {0.48f, 0.84f}, .sortingOrder = 60});
    });
    // Doesn't play when created, and neither does its smoke child, so whoever spawns it has to
    // start the particles.
    rt.RegisterTemplate("Explosion", [](Engine::GameObject& o) {
        Kit::AddBurst(o, Hit({.sprite = "fx/Explosion",
                              .count = 1,
                              .life = 0.45f,
                              .speed = 0.01f,
                              .size = 2.0f,
                              .playOnAwake = false}));
        // The smoke outlives the blast, 0.5 against 0.45 seconds, and drifts up to 0.75 units
        // outwards in that time.
        auto& smoke = Child(o, "Smoke");
        Kit::AddBurst(smoke, Hit({.sprite = "fx/Smoke",
                                  .count = 6,
                                  .life = 0.5f,
                                  .speed = 1.5f,
                                  .size = 0.6f,
                                  .playOnAwake = false}));
    });
    // BuildCombat enters this name and the three below into the pooler's empty slots, so a rename
    // has to be made there too.
    rt.RegisterTemplate("EnemyDieVfx", [](Engine::GameObject& o) {
        Kit::AddBurst(
            o, Hit({.sprite = "fx/Smoke", .count = 5, .life = 0.5f, .speed = 1.0f, .size = 0.45f}));
    });
    // The pooled sparks and puffs of merges, purchases and coins; the pool plays them on demand.
    rt.RegisterTemplate("MergeSparkVfx", [](Engine::GameObject& o) {
        Kit::AddBurst(o, Hit({.sprite = "fx/MergeSpark",
                              .count = 10,
                              .life = 0.5f,
                              .speed = 2.2f,
                              .size = 0.35f,
                              .playOnAwake = false}));
    });
    rt.RegisterTemplate("SmokePuffVfx", [](Engine::GameObject& o) {
        Kit::AddBurst(o, Hit({.sprite = "fx/Smoke",
                              .count = 6,
                              .life = 0.45f,
                              .speed = 1.0f,
                              .size = 0.4f,
                              .playOnAwake = false}));
    });
    rt.RegisterTemplate("CoinVfx", [](Engine::GameObject& o) {
        Kit::AddBurst(o, Hit({.sprite = "fx/Coin",
                              .count = 4,
                              .life = 0.6f,
                              .speed = 1.6f,
                              .size = 0.3f,
                              .playOnAwake = false}));
    });
}

// ---- enemies ----

struct Part {
    // The name identifies the part within its look: children and roles find it by that name, and a
    // repeated name would point them to the later part. An empty parent means the part hangs
    // directly from the figure.
    std::string name, key, parent;
    Engine::Vec2 size, pivot, offset, local;
    // Tells a missing local position from one given as (0, 0), which is a valid place.
    bool hasLocal = false;
    int z = 0;
};

// Roles map what an animation needs, such as "leftLeg", to the names of the parts that play it.
struct Look {
    std::string name, variant;
    std::vector<Part> parts;
    std::map<std::string, std::vector<std::string>> roles;
    Engine::Vec2 healthBarAt{0, 1};
};

// Points a field at the first part listed for the role. If the role is missing or empty, or its
// part wasn't built, the field keeps its value, so a look may leave roles out.
template <class A>
void Bind(const Look& look, const std::map<std::string, Engine::GameObject*>& nodes,
          const std::string& role, A& field) {
    auto it = look.roles.find(role);
    if (it == look.roles.end() || it->second.empty()) return;
    auto n = nodes.find(it->second.front());
    if (n != nodes.end()) field = n->second->SelfRef();
}

// Appends every part of the role in listed order and skips names with no node, so the result can
// be shorter than the list in the data.
void BindList(const Look& look, const std::map<std::string, Engine::GameObject*>& nodes,
              const std::string& role, std::vector<Engine::Ref<Engine::GameObject>>& out) {
    auto it = look.roles.find(role);
    if (it == look.roles.end()) return;
    for (const auto& name : it->second) {
        auto n = nodes.find(name);
        if (n != nodes.end()) out.push_back(n->second->SelfRef());
    }
}

// Builds one look in three steps: the tree of parts, the EnemyInfor that describes it, and the
// animation component with its roles bound. The nodes map carries the built parts from the first
// step to the other two.
void BuildModel(Engine::GameObject& o, const Look& look) {
    std::map<std::string, Engine::GameObject*> nodes;
    auto& figure = Child(o, "Figure");
    // Parents first: a part names its parent, which may come later in the list.
    std::vector<const Part*> pending;
    for (const auto& p : look.parts)
        pending.push_back(&p);
    // Each pass builds the parts whose parent exists already. For hand (on arm), arm (on body),
    // body, the first pass builds only the body, the second the arm, the third the hand. Parts
    // that name each other as parents make no progress either, so the loop still ends.
    while (!pending.empty()) {
        bool progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const Part& p = **it;
            Engine::GameObject* parent = &figure;
            if (!p.parent.empty()) {
                auto n = nodes.find(p.parent);
                if (n == nodes.end()) {
                    ++it;
                    continue;
                }
                parent = n->second;
            }
            // The local position counts only for a part that has a parent and gives one; otherwise
            // the offset is used. With offset (0.5, 0.9) and local (0.1, 0.2), a child is put at
            // (0.1, 0.2) and a part without a parent at (0.5, 0.9).
            const Engine::Vec2 at = p.parent.empty() || !p.hasLocal ? p.offset : p.local;
            auto& node = Child(*parent, p.name, {at.x, at.y, 0});
            // A part without a sprite still gets its node, so it can serve as a joint for other
            // parts or fill a role.
            if (!p.key.empty())
                Kit::AddSprite(
                    node, {.sprite = p.key, .size = p.size, .sortingOrder = p.z, .pivot = p.pivot});
            nodes[p.name] = &node;
            it = pending.erase(it);
            progress = true;
        }
        if (!progress) break;  // a parent that does not exist: those parts are left out
    }
    auto& info = o.AddComponent<EnemyInfor>();
    info.visualParent = figure.SelfRef();
    info.healthBarAt = look.healthBarAt;
    Bind(look, nodes, "weapon", info.weapon);

    const std::string& v = look.variant;
    EnemyAnim* anim = nullptr;
    if (v == "EnemyAnimTypeLeg" || v == "EnemyAnimJim") {
        // EnemyAnimJim is handled through its base EnemyAnimTypeLeg, so both share the five
        // bindings below. Only the chosen branch adds a component.
        EnemyAnimTypeLeg* a = v == "EnemyAnimJim" ? &o.AddComponent<EnemyAnimJim>()
                                                  : &o.AddComponent<EnemyAnimTypeLeg>();
        Bind(look, nodes, "body", a->body);
        Bind(look, nodes, "leftLeg", a->leftLeg);
        Bind(look, nodes, "rightLeg", a->rightLeg);
        Bind(look, nodes, "leftHand", a->leftHand);
        Bind(look, nodes, "rightHand", a->rightHand);
        anim = a;
    } else if (v == "EnemyAnimPinkBird") {
        auto& a = o.AddComponent<EnemyAnimPinkBird>();
        Bind(look, nodes, "leftLeg", a.leftLeg);
        Bind(look, nodes, "rightLeg", a.rightLeg);
        Bind(look, nodes, "bodyHolder", a.bodyHolder);
        anim = &a;
    } else if (v == "EnemyAnimChoCho") {
        auto& a = o.AddComponent<EnemyAnimChoCho>();
        // This variant has several legs on each side, hence the list form of binding.
        BindList(look, nodes, "leftLegs", a.leftLegs);
        BindList(look, nodes, "rightLegs", a.rightLegs);
        Bind(look, nodes, "bodyHolder", a.bodyHolder);
        Bind(look, nodes, "body", a.body);
        anim = &a;
    } else if (v == "EnemyAnimTrashey") {
        auto& a = o.AddComponent<EnemyAnimTrashey>();
        Bind(look, nodes, "body", a.body);
        Bind(look, nodes, "shadow", a.shadow);
        Bind(look, nodes, "leftHand", a.leftHand);
        anim = &a;
    } else {
        // The fallback for any other variant string, including a misspelled one, so the model
        // always has an animation.
        auto& a = o.AddComponent<EnemyAnimTypeNoLeg>();
        Bind(look, nodes, "body", a.body);
        Bind(look, nodes, "shadow", a.shadow);
        Bind(look, nodes, "bodyHolder", a.bodyHolder);
        anim = &a;
    }
    info.enemyAnim = anim;
}

// Turns the "looks" object into a list, one Look per member, with the member's key as its name.
std::vector<Look> ReadLooks(const Engine::JsonDoc& doc) {
    std::vector<Look> out;
    for (auto& [name, node] : doc.Root()["looks"].Members()) {
        Look look;
        look.name = name;
        look.variant = node["variant"].String();
        for (Engine::JsonNode p : node["parts"].Items()) {
            Part part;
            part.name = p["name"].String();
            part.key = p.StringOr("key", "");
            // An explicit null means the same as no parent at all.
            if (p.Has("parent") && !p["parent"].raw().is_null()) part.parent = p["parent"].String();
            part.size = p.Has("size") ? V2(p["size"]) : Engine::Vec2{0, 0};
            part.pivot = p.Has("pivot") ? V2(p["pivot"]) : Engine::Vec2{0.5f, 0.5f};
            // Read without a Has check, unlike the optional fields around it: each part is
            // expected to give an offset.
            part.offset = V2(p["offset"]);
            if (p.Has("local")) {
                part.local = V2(p["local"]);
                part.hasLocal = true;
            }
            part.z = p.IntOr("z", 0);
            look.parts.push_back(std::move(part));
        }
        for (auto& [role, r] : node["roles"].Members()) {
            // A role may be one name or an array of names. Both are stored as a list, so "body":
            // "Torso" becomes a list of one and Bind and BindList need no special case.
            if (r.raw().is_array())
                for (Engine::JsonNode e : r.Items())
                    look.roles[role].push_back(e.String());
            else
                look.roles[role].push_back(r.String());
        }
        if (node.Has("healthBarAt")) look.healthBarAt = V2(node["healthBarAt"]);
        out.push_back(std::move(look));
    }
    return out;
}

// Registers the one "Enemy" shell that all looks share, with collider, bar and controller, and a
// separate model template per look. The shell's "Visual" node starts out empty.
void RegisterEnemies(Engine::Runtime& rt, const std::vector<Look>& looks) {
    rt.RegisterTemplate("Enemy", [](Engine::GameObject& o) {
        o.SetLayer(CombatLayers::kEnemy);
        // No body of its own: the base's body and the projectiles' bodies find enemies, so the
        // contact search runs once per projectile rather than once per enemy as well.
        auto& col = o.AddComponent<Engine::CircleCollider2D>(0.3f);
        // Lifted by its own radius, the circle covers heights 0 to 0.6, so the object's origin is
        // at its lowest point, by the feet.
        col.SetOffset({0, 0.3f});
        auto& visualParent = Child(o, "Visual");
        auto& freeze = Child(o, "FreezeFx");
        Kit::AddSprite(freeze, {.sprite = "fx/FreezeIce",
                                .size = {0.8f, 0.96f},
                                .sortingOrder = 40,
                                .pivot = {0.5f, 0.0625f}});
        freeze.SetActive(false);
        auto& barObj = Child(o, "HealthBar", {0, 1.0f, 0});
        Kit::AddSprite(barObj,
                       {.sprite = "ui/BarFrame", .size = {0.62f, 0.09f}, .sortingOrder = 41});
        // Starting at -0.3 with its pivot on the left edge, the 0.6 wide fill spans -0.3 to 0.3.
        // That leaves 0.01 of the 0.62 frame on either side, and a change of width moves only the
        // right end.
        auto& fillObj = Child(barObj, "Fill", {-0.3f, 0, 0});
        auto& fill = Kit::AddSprite(fillObj, {.sprite = "ui/BarFillRed",
                                              .size = {0.6f, 0.06f},
                                              .sortingOrder = 42,
                                              .pivot = {0.0f, 0.5f}});
        auto& bar = barObj.AddComponent<HeathBar>();
        bar.worldFill = fill.SelfRef<Engine::SpriteRenderer>();
        bar.sprites = {"ui/BarFillRed", "ui/BarFillRed"};
        auto& visual = o.AddComponent<EnemyVisual>();
        visual.visualParent = visualParent.SelfRef();
        visual.freezeFx = freeze.SelfRef();
        auto& e = o.AddComponent<EnemyController>();
        e.visualParent = visualParent.SelfRef();
        e.enemyVisual = &visual;
        e.heathBar = &bar;
    });
    // Each lambda keeps its own copy of the look, since the list is a temporary of the caller.
    for (const Look& look : looks)
        rt.RegisterTemplate("EnemyModel_" + look.name,
                            [look](Engine::GameObject& o) { BuildModel(o, look); });
}

}  // namespace

void RegisterCombatTemplates(Engine::Runtime& rt) {
    auto& flag = rt.Get<TemplatesRegistered>();
    // BuildCombat calls this on every scene load; later calls stop here and the templates from the
    // first one stay in use.
    if (flag.done) return;
    flag.done = true;

    Engine::JsonDoc manifest = Engine::JsonDoc::Load(rt.AssetFile("manifest.json"));
    std::vector<TowerArt> towers;
    std::map<std::string, Engine::Vec2> bullets;
    for (Engine::JsonNode s : manifest.Root()["sprites"].Items()) {
        const std::string key = s["key"].String();
        // rfind with position 0 matches only at the start of the key, so this is a prefix test.
        if (key.rfind("Tower_Lv", 0) == 0) {
            TowerArt art;
            art.key = key;
            art.size = V2(s["size"]);
            // Only the first fire point is used, even when the manifest lists several.
            if (s.Has("firePoints") && s["firePoints"].Size() > 0)
                art.firePoint = V2(s["firePoints"][0]);
            // "Tower_Lv" is 8 characters long, so "Tower_Lv12" gives 12.
            const int level = std::stoi(key.substr(8));
            // The lower bound keeps level - 1 a valid index, and the upper one limits how far a
            // single key can grow the vector. Sprites outside the range are ignored.
            if (level >= 1 && level <= 1000) {
                // Levels may come in any order. If level 5 comes first, the vector grows to 5
                // slots and a later level 2 fills the second without resizing.
                if (towers.size() < static_cast<std::size_t>(level))
                    towers.resize(static_cast<std::size_t>(level));
                towers[static_cast<std::size_t>(level - 1)] = art;
            }
        } else if (key.rfind("fx/Bullet_", 0) == 0) {
            bullets[key] = V2(s["size"]);
        }
    }
    RegisterTowers(rt, towers);
    RegisterShots(rt, bullets);
    RegisterEnemies(rt, ReadLooks(Engine::JsonDoc::Load(rt.AssetFile("enemies/looks.json"))));
}

}  // namespace Ostmere
