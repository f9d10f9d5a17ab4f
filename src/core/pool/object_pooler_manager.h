// ObjectPoolerManager: the battle scene's pools. Pre-filled pools of effects are used as rings
// (GetObject, GetVFX, GetAuto never run dry: the oldest object is handed out again, restarted);
// on-demand pools keyed by the caller (floating texts, projectiles, impacts, enemies by look) are
// used as take-out and return. When a take-out yields nothing the caller builds a new instance
// from its template (CreateInstance), which is named after the template so it returns under it.
//
// The delayed steps (GetAuto's hide, ImpactToPool's return) are timed on game time by the
// manager's own frame step, so they allocate nothing and stand still while the battle is paused.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_manager/singleton.h"
#include "core/pool/pool.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Ostmere {

class ObjectPoolerManager : public Singleton<ObjectPoolerManager, SingletonRule::LatestTakesOver> {
  public:
    // Instance(): the manager created last (a new battle scene brings its own).

    PoolMap poolDictionary;
    std::deque<Pool> pools;

    // ---- templates, designer data ----
    std::string logTxt;
    std::string mergeVFX;
    std::string coin;
    std::string enemyDie;
    std::string smokeVfx;

    // ---- keys ----
    static inline const std::string LogTxt{"LogTxt"};
    static inline const std::string MergeVfx{"MergeVfx"};
    static inline const std::string Coin{"Coin"};
    static inline const std::string EnemyDie{"EnemyDie"};
    static inline const std::string SmokeVfx{"SmokeVfx"};

    // Ring use of a pre-filled pool: the front object, activated and moved to the back. Null for an
    // unknown key (or a pool whose template could not be built).
    Engine::GameObject* GetObject(std::string_view key);
    // Ring use, placed at pos, every particle effect in it and its children restarted.
    void GetVFX(std::string_view key, Engine::Vec3 pos);
    // Ring use, placed at pos and hidden again after timeActive seconds of game time. Handing the
    // same object out again before then moves its hide to the new deadline.
    void GetAuto(std::string_view key, Engine::Vec3 pos, float timeActive);
    // Take-out: see PoolOps::TakeOut.
    Engine::GameObject* GetFromPool(std::string_view key);
    void ObjectToPool(std::string_view key, Engine::GameObject& obj);
    // ObjectToPool after 3 s of game time (unless the object is destroyed before then).
    void ImpactToPool(std::string_view key, Engine::GameObject& obj);
    // The callers' rule for an empty take-out: a new instance of the template, named after it and
    // parented under the manager; null (logged) for an unknown template.
    Engine::GameObject* CreateInstance(std::string_view templateName);

    void CreatePoolList();
    void CreatePoolDictionary();

    static constexpr float kImpactReturnDelay = 3.0f;

    void OnSingletonAwake() override;
    void Start() override;
    void Update() override;

  private:
    struct Pending {
        Engine::Ref<Engine::GameObject> obj;
        ObjectQueue* returnTo;  // null: hide only (ring object)
        double due;             // game time
        std::uint64_t frame;    // never carried out in the frame it was asked for
    };
    std::vector<Pending> pending_;
};

}  // namespace Ostmere
