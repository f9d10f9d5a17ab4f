#include "engine/core/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/prefs.h"
#include "engine/input/input.h"

namespace Engine {

namespace {
// The one piece of process state: which runtime is current on this thread. It only points at the
// context; everything mutable lives in the Runtime itself.
thread_local Runtime* t_current = nullptr;
}  // namespace

Runtime& Runtime::Current() { return *t_current; }
Runtime* Runtime::TryCurrent() { return t_current; }

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), canvas_{options_.referenceCanvas}, random_(options_.seed) {
    // Every layout, hit test and camera mapping divides by or measures against this page.
    if (!(canvas_.size.x > 0 && canvas_.size.y > 0))
        throw std::invalid_argument(
            fmt::format("RuntimeOptions::referenceCanvas must be a positive size, not {} x {}",
                        canvas_.size.x, canvas_.size.y));
    previous_ = t_current;
    if (previous_) {
        next_ = previous_->next_;
        if (next_) next_->previous_ = this;
        previous_->next_ = this;
    }
    t_current = this;
    log_.SetQuiet(options_.quietLog);
    if (!options_.dataFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataFolder, ec);
        if (ec || !log_.OpenFile((options_.dataFolder / "log.txt").string())) {
            LogWarning("cannot write the log file in {}", options_.dataFolder.string());
        }
    }
    routines_ = std::make_unique<RoutineScheduler>(*this);
    objects_.reserve(1024);
    updates_.reserve(1024);
    destroyQueue_.reserve(256);
    destroyBatch_.reserve(256);
    destroyScratch_.reserve(256);
    delayedDestroys_.reserve(64);
}

Runtime::~Runtime() {
    tearingDown_ = true;
    Runtime* saved = t_current;
    t_current = this;
    routines_->StopAll();
    // Every object hears OnDisable and OnDestroy while the services they use still exist.
    for (auto& o : objects_)
        if (!o->parent_ && !o->pendingDestroy_) MarkDestroy(*o);
    FlushDestroyed();
    updates_.clear();
    objects_.clear();
    services_.Clear();
    prefs_.reset();
    routines_.reset();
    if (previous_) previous_->next_ = next_;
    if (next_) next_->previous_ = previous_;
    t_current = (saved == this) ? previous_ : saved;
}

std::filesystem::path Runtime::DataFile(std::string_view relative) const {
    return options_.resourceRoot / "data" / relative;
}
std::filesystem::path Runtime::AssetFile(std::string_view relative) const {
    return options_.resourceRoot / "assets" / relative;
}

Preferences& Runtime::prefs() {
    if (!prefs_) {
        prefs_ = std::make_unique<Preferences>(options_.dataFolder.empty()
                                                   ? std::filesystem::path{}
                                                   : options_.dataFolder / "prefs.json");
    }
    return *prefs_;
}

// ---- objects ----

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++);
    GameObject& ref = *obj;
    ref.sceneHandle_ = sceneHandle_;
    ref.index_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) ref.SetParent(parent, false);
    return ref;
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    MarkDestroy(*object);
}

void Runtime::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(&object);
        return;
    }
    delayedDestroys_.push_back({object.SelfRef(), clock_.time() + delaySeconds});
}

void Runtime::MarkDestroy(GameObject& object) {
    object.pendingDestroy_ = true;
    for (auto& c : object.components_) routines_->StopOwnedBy(c.get(), true);
    for (auto* ch : object.children_)
        if (!ch->pendingDestroy_) MarkDestroy(*ch);
    if (!object.parent_ || !object.parent_->pendingDestroy_) destroyQueue_.push_back(&object);
}

void Runtime::DestroyNow(GameObject& root) {
    // A member scratch list, so destroying (pooled effects, enemies) allocates nothing once warm.
    std::vector<GameObject*>& subtree = destroyScratch_;
    subtree.clear();
    subtree.push_back(&root);
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_) subtree.push_back(ch);
    for (auto* o : subtree) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) routines_->StopOwnedBy(c.get(), true);
    }
    for (auto* o : subtree)
        for (auto& c : o->components_) o->Deactivate(*c);
    for (auto* o : subtree)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    for (auto* o : subtree) o->life_->alive = false;
    if (root.parent_ && !root.parent_->pendingDestroy_) std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
    root.transform_.InvalidateWorld();
}

void Runtime::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    // OnDestroy handlers may destroy more objects; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        destroyBatch_.clear();
        destroyBatch_.swap(destroyQueue_);  // both keep their capacity
        for (auto* o : destroyBatch_) DestroyNow(*o);
    }
    // Compacts objects_ and updates_ together (both are in object order) and tells each object,
    // and each entry, where the object now stands.
    std::size_t kept = 0;
    std::size_t u = 0, uKept = 0;
    const std::size_t uCount = updates_.size();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const bool alive = objects_[i]->life_->alive;
        for (; u < uCount && updates_[u].order == i; ++u) {
            if (!alive || !updates_[u].component) continue;
            updates_[uKept] = updates_[u];
            updates_[uKept].order = kept;
            ++uKept;
        }
        if (!alive) continue;
        if (kept != i) objects_[kept] = std::move(objects_[i]);
        objects_[kept]->index_ = kept;
        ++kept;
    }
    objects_.resize(kept);
    updates_.resize(uKept);
    updatesHaveGaps_ = false;
}

GameObject* Runtime::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->name_ == name) return o.get();
    return nullptr;
}

void Runtime::MarkBodyMoved(GameObject& object) {
    if (object.bodyMoveListed_) return;
    object.bodyMoveListed_ = true;
    movedBodies_.push_back(&object);
}

void Runtime::TakeMovedBodies(std::vector<GameObject*>& out) {
    out.clear();
    out.swap(movedBodies_);
    for (GameObject* o : out)
        o->bodyMoveListed_ = false;
}

void Runtime::OnObjectDeactivated(GameObject& object) {
    for (auto& c : object.components_)
        if (c->routineCount_ > 0) routines_->StopOwnedBy(c.get(), false);
}

// ---- templates ----

void Runtime::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Runtime::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Runtime::Instantiate(std::string_view templateName, GameObject* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        LogError("no template named \"{}\"", templateName);
        return nullptr;
    }
    GameObject& go = CreateObject(std::string(templateName), parent);
    go.SetTemplateName(std::string(templateName));
    it->second(go);
    return &go;
}

// ---- scenes ----

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(std::string name, bool allowActivation) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = std::move(name);
    load->allowSceneActivation = allowActivation;
    if (!HasScene(load->scene)) {
        // Left unfinished on purpose: whoever waits on it keeps waiting, and the log says why.
        LogError("cannot load scene \"{}\": no such scene", load->scene);
        return load;
    }
    sceneLoads_.push_back(load);
    return load;
}

void Runtime::UpdateSceneLoads() {
    // Building a scene is immediate, so the climb is only there for loads that hold activation
    // back (the splash bar follows it); an allowed load activates on the next frame.
    for (auto& l : sceneLoads_) {
        if (l->allowSceneActivation) l->progress = 0.9f;
        else if (l->progress < 0.9f) l->progress = std::min(0.9f, l->progress + 0.3f);
    }
}

void Runtime::UnloadSceneObjects() {
    for (auto& o : objects_)
        if (!o->parent_ && !o->keepAlive_ && !o->pendingDestroy_) MarkDestroy(*o);
    FlushDestroyed();
}

void Runtime::ActivatePendingScene() {
    if (sceneLoads_.empty()) return;
    auto load = sceneLoads_.front();
    if (load->progress < 0.9f || !load->allowSceneActivation) return;
    sceneLoads_.erase(sceneLoads_.begin());
    UnloadSceneObjects();
    ++sceneHandle_;
    activeScene_ = load->scene;
    scenes_.at(load->scene)(*this);
    load->progress = 1.0f;
    load->isDone = true;
    sceneLoaded_.Raise(activeScene_);
}

// ---- frame ----

EventToken Runtime::AddPhaseHook(FramePhase phase, InplaceFunction<void(), 48> hook) {
    return hooks_[static_cast<int>(phase)].Add(std::move(hook));
}

void Runtime::RemovePhaseHook(FramePhase phase, EventToken token) {
    hooks_[static_cast<int>(phase)].Remove(token);
}

void Runtime::RunHooks(FramePhase phase) { hooks_[static_cast<int>(phase)].Raise(); }

void Runtime::ListForUpdate(GameObject& object, Component& component) {
    const UpdateEntry entry{&component, &object, object.index_};
    // Mostly a part of the newest object, which goes last.
    if (updates_.empty() || updates_.back().order <= entry.order) {
        updates_.push_back(entry);
        return;
    }
    // Behind the object's other parts, which came before it.
    auto at =
        std::upper_bound(updates_.begin(), updates_.end(), entry.order,
                         [](std::size_t order, const UpdateEntry& e) { return order < e.order; });
    const auto pos = static_cast<std::size_t>(at - updates_.begin());
    updates_.insert(at, entry);
    // An object the loop has passed waits for the next frame, as its other parts do.
    if (updating_ && pos <= updateAt_) ++updateAt_;
}

void Runtime::RunUpdate() {
    // Objects made from here on wait for the next frame; the list holds them last.
    const std::size_t count = objects_.size();
    updating_ = true;
    for (updateAt_ = 0; updateAt_ < updates_.size(); ++updateAt_) {
        const UpdateEntry e = updates_[updateAt_];
        if (e.order >= count) break;
        // The parts and objects lie scattered over the heap: ask for those a few entries on now,
        // so their flags, an object's pose and a part's first fields are at hand when the walk
        // gets there instead of stalling it each time.
        if (updateAt_ + 4 < updates_.size()) {
            const UpdateEntry& ahead = updates_[updateAt_ + 4];
            __builtin_prefetch(ahead.component);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.component) + 64);
            __builtin_prefetch(ahead.object);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.object) + 64);
        }
        Component* c = e.component;
        if (!c) continue;
        GameObject* go = e.object;
        // Checked before every part, so an object switched off or destroyed by one of its parts
        // (or by anything before it) gets no further calls this frame.
        if (!go->activeInHierarchy_ || go->pendingDestroy_) continue;
        if (!c->enabled_ || !c->awoken_) continue;
        if (!c->started_) {
            c->started_ = true;
            if (!c->hasUpdate_) {
                updates_[updateAt_].component = nullptr;
                updatesHaveGaps_ = true;
            }
            c->Start();
            if (!c->hasUpdate_ || !c->enabled_) continue;
            if (!go->activeInHierarchy_ || go->pendingDestroy_) continue;
        }
        c->Update();
    }
    updating_ = false;
    if (updatesHaveGaps_) {
        std::erase_if(updates_, [](const UpdateEntry& e) { return e.component == nullptr; });
        updatesHaveGaps_ = false;
    }
}

void Runtime::Step(float realDelta) {
    Runtime* saved = t_current;
    t_current = this;
    clock_.Advance(realDelta);
    UpdateSceneLoads();
    ActivatePendingScene();
    Get<Input>().BeginFrame();
    RunHooks(FramePhase::Input);
    RunUpdate();
    routines_->RunRoutinePhase();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Physics);
    routines_->RunEndOfFramePhase();
    if (!delayedDestroys_.empty()) {
        const double now = clock_.time();
        std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
            if (!d.object) return true;
            if (now + 1e-9 < d.at) return false;
            Destroy(d.object.Get());
            return true;
        });
    }
    FlushDestroyed();
    RunHooks(FramePhase::AfterFrame);
    t_current = saved;
}

// ---- application events ----

void Runtime::RaiseApplicationPause(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go->activeInHierarchy_ || go->pendingDestroy_) continue;
        for (std::size_t j = 0; j < go->components_.size(); ++j) {
            Component* c = go->components_[j].get();
            if (c->enabled_ && c->awoken_) c->OnApplicationPause(paused);
        }
    }
}

void Runtime::RaiseApplicationQuit() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->pendingDestroy_) continue;
        for (std::size_t j = 0; j < go->components_.size(); ++j) {
            Component* c = go->components_[j].get();
            if (c->awoken_) c->OnApplicationQuit();
        }
    }
    quitRequested_ = true;
}

}  // namespace Engine
