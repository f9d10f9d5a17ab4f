// The runtime context: everything one running game owns — its objects, scenes, clocks, routines,
// services (tweens, physics, interface, the game's singletons and static events), preferences, log
// and random generator. Several runtimes can be created and destroyed one after another in one
// process; each makes itself current while it lives.
//
// Frame order (Step), followed everywhere:
//   1. scene activation that a load allowed;
//   2. input: the pointer's edges for this frame, then the input hook (the interface event system);
//   3. Update of active components, in object creation order (Start just before the first one);
//   4. routines resumed;
//   5. tweens (hook), then the physics step and its contact callbacks (hook);
//   6. end-of-frame routines;
//   7. the destroy queue flushed;
//   8. after-frame hooks (layout for drawing). The back end draws after Step.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reference_canvas.h"
#include "engine/core/routine.h"
#include "engine/core/routine_frames.h"
#include "engine/core/service.h"

namespace Engine {

class Preferences;

enum class FramePhase { Input, Tweens, Physics, AfterFrame, Count };

struct RuntimeOptions {
    std::filesystem::path dataFolder;    // the player's data (save, preferences, logs)
    std::filesystem::path resourceRoot;  // holds data/ (designer data) and assets/ (art)
    std::uint64_t seed = 1;
    bool headless = true;
    bool quietLog = false;  // no standard-error echo (tests)
    // The interface's page in pixels (width, height). The game chooses it; a runtime refuses to
    // start without one.
    Vec2 referenceCanvas;
};

// An asynchronous scene load. Progress climbs to 0.9 over a few frames while activation is held
// back; once allowSceneActivation is set, the scene activates at the start of the next frame and
// the load reports progress 1 and isDone.
struct SceneLoad {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class Runtime {
  public:
    using SceneBuilder = std::function<void(Runtime&)>;
    using TemplateBuilder = std::function<void(GameObject&)>;

    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    const RuntimeOptions& options() const { return options_; }
    const std::filesystem::path& dataFolder() const { return options_.dataFolder; }
    const ReferenceCanvas& canvas() const { return canvas_; }
    std::filesystem::path DataFile(std::string_view relative) const;   // under resourceRoot/data
    std::filesystem::path AssetFile(std::string_view relative) const;  // under resourceRoot/assets

    // ---- objects ----
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the object and its children are then gone.
    void Destroy(GameObject* object);
    void Destroy(GameObject& object) { Destroy(&object); }
    // Destroys after the given game seconds (the object may be destroyed earlier by other means).
    void Destroy(GameObject& object, float delaySeconds);
    // First active object with that name, in creation order.
    GameObject* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    // ---- templates ----
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    // A new object built by the template and named after it; null (and a log line) when unknown.
    GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);

    // ---- scenes ----
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name, bool allowActivation = true);
    // Activates at the start of the next frame.
    void LoadScene(std::string name) { LoadSceneAsync(std::move(name), true); }
    void ReloadActiveScene() { LoadScene(activeScene_); }
    const std::string& activeSceneName() const { return activeScene_; }
    Event<const std::string&>& sceneLoaded() { return sceneLoaded_; }

    // ---- frame ----
    Clock& time() { return clock_; }
    const Clock& time() const { return clock_; }
    void Step(float realDelta = Clock::kHeadlessStep);
    EventToken AddPhaseHook(FramePhase phase, InplaceFunction<void(), 48> hook);
    void RemovePhaseHook(FramePhase phase, EventToken token);

    // ---- application events ----
    void RaiseApplicationPause(bool paused);
    void RaiseApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ---- context ----
    RoutineScheduler& routines() { return *routines_; }
    RoutineFramePool& routineFrames() { return *frames_; }
    LogSink& log() { return log_; }
    Random& random() { return random_; }
    Preferences& prefs();
    template <class T>
    T& Get() {
        return services_.GetOrCreate<T>(*this);
    }
    template <class T>
    T* TryGet() const {
        return services_.TryGet<T>();
    }

    // Called by GameObject when activity changes (routine ownership).
    void OnObjectDeactivated(GameObject& object);

    // ---- interface layout ----
    // Moves whenever something the frame's layout pass reads may have changed: an interface
    // element's place, rectangle, parent or activation. The pass has nothing to do while it stands.
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    void MarkLayoutChanged() { ++layoutVersion_; }

    // ---- physics ----
    // The objects with a physics body whose world placement or layer may have changed since the
    // physics world last took them, each once: until one is listed, the physics world has nothing
    // to push into its bodies, and then only into the listed ones.
    bool anyBodyMoved() const { return !movedBodies_.empty(); }
    void MarkBodyMoved(GameObject& object);
    // Hands the list over (swapped with `out`, which is cleared first) and starts a new one.
    void TakeMovedBodies(std::vector<GameObject*>& out);

  private:
    friend class GameObject;
    void ActivatePendingScene();
    void UpdateSceneLoads();
    void RunUpdate();
    // Puts a component just added to an object in the frame loop's list.
    void ListForUpdate(GameObject& object, Component& component);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void MarkDestroy(GameObject& object);
    void RunHooks(FramePhase phase);
    void UnloadSceneObjects();

    // First, so it outlives every other member that might still hold a routine's frame.
    RoutineFramePool::Owner frames_ = RoutineFramePool::Create();
    RuntimeOptions options_;
    ReferenceCanvas canvas_;
    // The runtimes made before and after this one on this thread, live ones only: a runtime
    // unlinks itself when it dies, so the one that becomes current again is never a dead one.
    Runtime* previous_ = nullptr;
    Runtime* next_ = nullptr;
    LogSink log_;
    Random random_;
    Clock clock_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The components the frame loop may call, in the order it calls them: by their object's place
    // in objects_, then by their place on the object. Only those with an Update, or a Start still
    // to run, are here, so the loop touches neither the thousands of objects that only hold data
    // for drawing and physics nor those parts of the others.
    struct UpdateEntry {
        Component* component;  // null once a Start-only component has started (dropped later)
        GameObject* object;
        std::size_t order;  // the object's index in objects_
    };
    std::vector<UpdateEntry> updates_;
    // Where the frame loop stands in updates_ while it runs; an entry put in at or before it moves
    // it on, so the walk neither repeats nor skips a call.
    std::size_t updateAt_ = 0;
    bool updating_ = false;
    bool updatesHaveGaps_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<GameObject*> destroyBatch_;
    std::vector<GameObject*> destroyScratch_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::uint64_t nextObjectId_ = 1;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    int sceneHandle_ = 0;
    std::vector<std::shared_ptr<SceneLoad>> sceneLoads_;
    Event<const std::string&> sceneLoaded_;
    Event<> hooks_[static_cast<int>(FramePhase::Count)];
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    std::uint64_t layoutVersion_ = 1;
    std::vector<GameObject*> movedBodies_;
    std::unique_ptr<Preferences> prefs_;
    ServiceRegistry services_;
};

}  // namespace Engine
