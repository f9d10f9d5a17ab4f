/*
 * Keeps the scene tree's poses, parent links and active states in step. A local change marks a
 * transform and its subtree dirty, and the next world query rebuilds the cached matrices it needs,
 * parents first. Activation spreads from an object to its descendants and runs the component
 * handlers as the effective state flips. The runtime hears of changes that physics or the
 * interface layout depends on. SetParent joins all of this: it reads the old pose, relinks,
 * restores the pose if asked and only then refreshes the active state.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/runtime.h"

namespace Engine {

// ---- Transform ------------------------------------------------------------------------------

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}
std::size_t Transform::childCount() const {
    return owner_->children_.size();
}
Transform& Transform::GetChild(std::size_t i) const {
    return owner_->children_.at(i)->transform_;
}

// Takes one path part per turn and steps down to the first child of that name not awaiting
// destruction. An empty path gives this transform itself, and inactive children are found too.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* node = owner_;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : node->children_) {
            if (c->name_ == part && !c->pendingDestroy_) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&node->transform_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    const auto& list = owner_->parent_ ? owner_->parent_->children_ : std::vector<GameObject*>{};
    auto it = std::find(list.begin(), list.end(), owner_);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!owner_->parent_) return;
    auto& list = owner_->parent_->children_;
    auto it = std::find(list.begin(), list.end(), owner_);
    if (it == list.end()) return;
    // Taken out first, so the index is the final place: in [A, B, C], moving A to 1 leaves [B, C]
    // and inserts to give [B, A, C].
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, owner_);
    ++version_;
}
void Transform::SetAsLastSibling() {
    // Far beyond any real list; the clamp in SetSiblingIndex turns it into the end.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

namespace {
// Applies l first, then p. With p at (10, 0) turned 90 degrees (a=0, b=1, c=-1, d=0) and l at (2,
// 0), tx = 0*2 - 1*0 + 10 = 10 and ty = 1*2 + 0*0 + 0 = 2.
TransformMatrix Mul(const TransformMatrix& p, const TransformMatrix& l) {
    TransformMatrix o;
    o.a = p.a * l.a + p.c * l.b;
    o.b = p.b * l.a + p.d * l.b;
    o.c = p.a * l.c + p.c * l.d;
    o.d = p.b * l.c + p.d * l.d;
    o.tx = p.a * l.tx + p.c * l.ty + p.tx;
    o.ty = p.b * l.tx + p.d * l.ty + p.ty;
    o.z = p.z + l.z;
    return o;
}
TransformMatrix Inverse(const TransformMatrix& m) {
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    TransformMatrix o;
    o.a = m.d / det;
    o.b = -m.b / det;
    o.c = -m.c / det;
    o.d = m.a / det;
    o.tx = -(o.a * m.tx + o.c * m.ty);
    o.ty = -(o.b * m.tx + o.d * m.ty);
    o.z = -m.z;
    return o;
}
}  // namespace

void Transform::InvalidateWorld() const {
    worldDirty_ = true;
    // A clean transform turning dirty is the one moment a body's placement starts to differ.
    if (owner_->watchedByPhysics_) owner_->rt_->MarkBodyMoved(*owner_);
    // Children already dirty are skipped, since everything below them is dirty as well.
    for (GameObject* c : owner_->children_)
        if (!c->transform_.worldDirty_) c->transform_.InvalidateWorld();
}

const TransformMatrix& Transform::RecomputeWorld() const {
    if (rotationStale_) {
        float r = localEuler_.z * kDeg2Rad;
        cosZ_ = std::cos(r);
        sinZ_ = std::sin(r);
        rotationStale_ = false;
    }
    // world = parent * (T * R * S)
    TransformMatrix local{cosZ_ * localScale_.x, sinZ_ * localScale_.x, -sinZ_ * localScale_.y,
                          cosZ_ * localScale_.y, localPosition_.x,      localPosition_.y,
                          localPosition_.z};
    if (const GameObject* p = owner_->parent_) {
        // World() must come before the next line: it also refreshes the parent's worldScale_,
        // which is read there directly.
        world_ = Mul(p->transform_.World(), local);
        worldScale_ = Vec3::Scale(p->transform_.worldScale_, localScale_);
    } else {
        world_ = local;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
    ++worldStamp_;
    return world_;
}

void Transform::SetPosition(Vec3 world) {
    if (!owner_->parent_) {
        SetLocalPosition(world);
        return;
    }
    // Maps the world point back into the parent's space. Under a parent at (10, 0) turned 90
    // degrees, world (10, 2) becomes local (2, 0).
    SetLocalPosition(Inverse(owner_->parent_->transform_.World()).Apply(world));
}

// Adds up angles instead of reading the matrix, so the result is not wrapped: 350 under 20 gives
// 370.
float Transform::rotationZ() const {
    float r = localEuler_.z;
    for (GameObject* p = owner_->parent_; p; p = p->parent_)
        r += p->transform_.localEuler_.z;
    return r;
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (GameObject* p = owner_->parent_; p; p = p->parent_)
        e += p->transform_.localEuler_;
    return e;
}

void Transform::SetEulerAngles(Vec3 world) {
    Vec3 parentSum{};
    for (GameObject* p = owner_->parent_; p; p = p->parent_)
        parentSum += p->transform_.localEuler_;
    SetLocalEulerAngles(world - parentSum);
}

Vec3 Transform::lossyScale() const {
    // Called only to bring worldScale_ up to date.
    World();
    return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return World().Apply(local);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Inverse(World()).Apply(world);
}
// Built from the summed angle, so it has unit length and a negative scale does not flip it.
Vec3 Transform::right() const {
    float r = rotationZ() * kDeg2Rad;
    return {std::cos(r), std::sin(r), 0};
}

// ---- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(Runtime& rt, std::string name, std::uint64_t id)
    : rt_(&rt),
      transform_(*this),
      id_(id),
      name_(std::move(name)),
      life_(std::make_shared<LifeState>()) {}

// The life state is shared, so holders of the token can still read the flag after the object is
// gone. Leaving the runtime's list keeps a dangling pointer out of it.
GameObject::~GameObject() {
    life_->alive = false;
    if (bodyMoveListed_) std::erase(rt_->movedBodies_, this);
}

void GameObject::SetPhysicsBody(PhysicsBody* body) {
    if (body == physicsBody_) return;
    physicsBody_ = body;
    watchedByPhysics_ = body != nullptr;
    // A new body is looked at by the next sync like a moved one; a dropped one is not looked for.
    if (body) {
        rt_->MarkBodyMoved(*this);
    } else if (bodyMoveListed_) {
        std::erase(rt_->movedBodies_, this);
        bodyMoveListed_ = false;
    }
}

void GameObject::SetLayer(int layer) {
    layer = std::clamp(layer, 0, 31);
    if (layer != layer_ && watchedByPhysics_) rt_->MarkBodyMoved(*this);
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto* c : children_)
        c->SetLayerRecursively(layer);
}

bool GameObject::keepAlive() const {
    const GameObject* root = this;
    // The flag counts only on the root, so moving an object under another tree changes its answer.
    while (root->parent_)
        root = root->parent_;
    return root->keepAlive_;
}

void GameObject::SetKeepAlive(bool keep) {
    GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    root->keepAlive_ = keep;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only the object's own flag changes; the refresh finds the effective
    // state unchanged and stops.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    RefreshActiveInHierarchy(parentActive);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged state ends the walk here, because the descendants depend on nothing else above
    // them.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // The pass passed it by while it was inactive.
    if (now && rect_) MarkLayoutChanged();
    if (now) {
        // Indexed with the size read anew each turn, as Awake and OnEnable may add components and
        // reallocate the vector. One added this way was already activated by Attach, and its flags
        // stop a second call.
        for (std::size_t i = 0; i < components_.size(); ++i)
            Activate(*components_[i]);
    } else {
        rt_->OnObjectDeactivated(*this);
        for (std::size_t i = 0; i < components_.size(); ++i)
            Deactivate(*components_[i]);
    }
    // Index loop: a handler may add children.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActiveInHierarchy(now);
}

void GameObject::Activate(Component& c) {
    if (!activeInHierarchy_ || pendingDestroy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have deactivated the object, or destroyed it (a duplicate manager does).
        if (!activeInHierarchy_ || pendingDestroy_) return;
    }
    // A disabled component still gets Awake but no OnEnable. The flag is set before the call so
    // that a nested Activate does not repeat it.
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::Deactivate(Component& c) {
    // OnDisable answers an earlier OnEnable only; a component that never got one is left alone.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
        c.listening_.clear();
    }
}

void GameObject::MarkLayoutChanged() {
    rt_->MarkLayoutChanged();
}

bool GameObject::HasRectBelow() const {
    if (rect_) return true;
    for (const GameObject* c : children_)
        if (c->HasRectBelow()) return true;
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasStart) {
    c->object_ = this;
    c->life_ = life_;
    c->hasUpdate_ = hasUpdate;
    c->hasStart_ = hasStart;
    // The component stays at the same address when its unique_ptr moves, so this reference holds
    // even if Awake makes the vector grow.
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Listed before Awake runs, so parts that Awake adds come after this one in the loop too.
    if (hasUpdate || hasStart) rt_->ListForUpdate(*this, ref);
    Activate(ref);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, while the old parent still determines the pose.
    Vec3 worldPos = transform_.position();
    Vec3 worldRot = transform_.eulerAngles();
    Vec3 worldScale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // A new parent is a new rectangle to lay out in, and maybe a canvas the pass did not cover.
    if (HasRectBelow()) MarkLayoutChanged();
    // Reading the scale above left this transform clean. It must be dirty again before it hangs
    // under a possibly dirty parent, or later invalidations would stop too early and leave stale
    // matrices.
    transform_.InvalidateWorld();
    if (parent_) {
        parent_->children_.push_back(this);
        sceneHandle_ = parent_->sceneHandle_;
    }
    // Otherwise the local values stay and the object shifts with its new parent.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldRot);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; a parent scale near
        // zero counts as 1 to avoid dividing by zero.
        auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1.0f : v; };
        transform_.SetLocalScale(
            {worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)});
    }
    // Last, because it can run component handlers, which then see the new parent and the finished
    // pose.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::FindInChildren(std::string_view name, bool includeInactive) {
    // An inactive object hides its whole subtree from the search unless inactive ones are
    // included.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (name_ == name && !pendingDestroy_) return this;
    for (auto* c : children_)
        if (auto* f = c->FindInChildren(name, includeInactive)) return f;
    return nullptr;
}

}  // namespace Engine
