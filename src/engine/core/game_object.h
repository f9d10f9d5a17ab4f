// Scene objects: a named node in a tree with a transform, a layer, an active flag and components.
// Objects are owned by the runtime; hold a Ref<GameObject> (or a component's Ref) rather than a raw
// pointer across frames. Destroy is deferred to the end of the frame.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {

class GameObject;
class Runtime;
class RectTransform;
class Graphic;
class Mask;
struct PhysicsBody;

// The 2D affine map of a transform to world space: world = [a c; b d] * p + (tx, ty); z adds.
struct TransformMatrix {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0, z = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + z}; }
};

// Position, Euler rotation (degrees) and scale relative to the parent. The world transform treats
// rotation about z as the 2D rotation; rotation about x and y changes no positions (the renderer
// draws a y rotation as a horizontal squash).
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    std::size_t childCount() const;
    Transform& GetChild(std::size_t i) const;
    // Direct child by name, or a path "a/b/c"; null when absent.
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }

    // Inline: every striking monster, turret and shot asks each frame.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    // World rotation about z, in degrees (the sum of the chain).
    float rotationZ() const;
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 right() const;  // the object's +x in world space
    // Bumped on every local change; cheap change detection for physics and layout.
    std::uint32_t version() const { return version_; }
    // Changes whenever the world placement (position, rotation, scale) may have changed since it
    // was last asked for, by this transform or an ancestor: a reader that keeps the last value can
    // pass an unmoved object by without reading its pose.
    std::uint64_t worldStamp() const {
        World();
        return worldStamp_;
    }

  private:
    friend class GameObject;
    friend class Runtime;
    void Changed() {
        ++version_;
        if (!worldDirty_) InvalidateWorld();
    }
    // Marks this transform and its subtree for recomputation. A dirty transform's descendants are
    // always dirty too, so the walk stops at the first one already marked.
    void InvalidateWorld() const;
    // The cached map to world space, recomputed (parents first) when marked.
    const TransformMatrix& World() const {
        if (!worldDirty_) return world_;
        return RecomputeWorld();
    }
    const TransformMatrix& RecomputeWorld() const;

    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
    // The rotation's cosine and sine, kept with the angle so world queries need no trigonometry;
    // worked out by the first world query after the angle about z changed.
    mutable float cosZ_ = 1, sinZ_ = 0;
    mutable bool rotationStale_ = false;
    mutable bool worldDirty_ = true;
    mutable TransformMatrix world_;
    mutable Vec3 worldScale_{1, 1, 1};      // lossyScale, cached with world_
    mutable std::uint64_t worldStamp_ = 0;  // bumped each time world_ is recomputed
};

class alignas(64) GameObject {
  public:
    GameObject(Runtime& rt, std::string name, std::uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Runtime& runtime() const { return *rt_; }
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The template this object was created from ("" for objects made by hand).
    const std::string& templateName() const { return templateName_; }
    void SetTemplateName(std::string n) { templateName_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);

    // Survives scene loads (applies to the root of this object's tree).
    bool keepAlive() const;
    void SetKeepAlive(bool keep);
    bool pendingDestroy() const { return pendingDestroy_; }

    Ref<GameObject> SelfRef() { return Ref<GameObject>(this, life_); }
    const LifeToken& Life() const { return life_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        if constexpr (std::is_same_v<T, RectTransform>)
            if (!rect_) rect_ = &ref;
        if constexpr (requires { T::kIsGraphic; })
            if (!graphic_) graphic_ = &ref;
        if constexpr (requires { T::kIsMask; })
            if (!mask_) mask_ = &ref;
        if constexpr (requires { T::kDrawnInWorld; }) drawnInWorld_ = true;
        if constexpr (requires { T::kGroupsChildren; }) groupsChildren_ = true;
        if constexpr (requires { T::kIsCanvas; }) hadCanvas_ = true;
        Attach(std::move(c), OverridesUpdate<T>(), OverridesStart<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        // The interface asks every element for its rectangle, its graphic and its mask many
        // times a frame; the first of each is kept at hand instead of being searched for among
        // the components (components leave only with their object).
        if constexpr (std::is_same_v<T, RectTransform>) {
            return rect_;
        } else if constexpr (std::is_same_v<T, Graphic>) {
            return graphic_;
        } else if constexpr (std::is_same_v<T, Mask>) {
            return mask_;
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        if constexpr (std::is_same_v<T, RectTransform>) {
            if (rect_) out.push_back(rect_);
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (auto* ch : children_)
            ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a component drawn in the world (one declaring kDrawnInWorld) was ever added: the
    // renderer passes most objects (interface, pivots, pools) by without a look at their parts.
    bool drawnInWorld() const { return drawnInWorld_; }
    // Whether a component that sets the state of everything below it (one declaring
    // kGroupsChildren, the interface's opacity and input groups) was ever added: walks up the
    // tree for that state ask each object's components only when this holds.
    bool groupsChildren() const { return groupsChildren_; }
    // Whether a Canvas (a component declaring kIsCanvas) was ever added: the hit test asks every
    // child whether it starts a canvas of its own, and most never held one.
    bool hadCanvas() const { return hadCanvas_; }
    // Set by the physics world while the object has a body there: its moves and layer changes
    // are then told to the runtime, which lists the object for the physics world's next sync.
    bool watchedByPhysics() const { return watchedByPhysics_; }
    PhysicsBody* physicsBody() const { return physicsBody_; }
    void SetPhysicsBody(PhysicsBody* body);

    // Depth-first search of this object's subtree by name (itself included).
    GameObject* FindInChildren(std::string_view name, bool includeInactive = true);

  private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    // True when T or a class between T and Component declares the member. A declaration the
    // check cannot see (private, overloaded) counts as an override: calling an empty Update costs
    // little, skipping a real one breaks the game.
    template <class T>
    static constexpr bool OverridesUpdate() {
        return !requires {
            requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        };
    }
    template <class T>
    static constexpr bool OverridesStart() {
        return !requires {
            requires std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        };
    }
    void Attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasStart);
    void RefreshActiveInHierarchy(bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);

    // Tells the runtime that the interface layout may have to be redone.
    void MarkLayoutChanged();
    bool HasRectBelow() const;  // this object or a descendant is an interface element

    // What a frame reads of every object it walks (the runtime, the flags, the parent, the pose)
    // comes first and fills the object's first two cache lines, which the frame loop asks for
    // ahead; names, components and the rest that only setup and lookups read come after.
    Runtime* rt_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepAlive_ = false;
    bool pendingDestroy_ = false;
    bool drawnInWorld_ = false;
    bool groupsChildren_ = false;
    bool hadCanvas_ = false;
    bool watchedByPhysics_ = false;
    bool bodyMoveListed_ = false;  // in the runtime's list of moved bodies
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::size_t index_ = 0;  // where the runtime keeps this object in objects_
    Transform transform_;
    RectTransform* rect_ = nullptr;  // the interface rectangle, when the object has one
    Graphic* graphic_ = nullptr;     // the first component declaring kIsGraphic
    Mask* mask_ = nullptr;           // the first component declaring kIsMask
    // Set with watchedByPhysics_, which the frame's moves read instead.
    PhysicsBody* physicsBody_ = nullptr;
    std::uint64_t id_;
    std::string name_;
    std::string templateName_;
    std::string tag_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
    int sceneHandle_ = 0;
};

// Bitwise, so that -0 and NaN refresh the pair as well. The pair itself waits for the next world
// query: animated parts are turned every frame and often never asked where they are.
inline void Transform::SetLocalEulerAngles(Vec3 e) {
    if (std::bit_cast<std::uint32_t>(e.z) != std::bit_cast<std::uint32_t>(localEuler_.z))
        rotationStale_ = true;
    localEuler_ = e;
    Changed();
}

inline Vec3 Transform::position() const {
    const GameObject* p = owner_->parent_;
    if (!p) return localPosition_;
    return p->transform_.World().Apply(localPosition_);
}

// An interface element's place is an input of the layout pass; other objects move freely.
inline void Transform::SetLocalPosition(Vec3 p) {
    if (owner_->rect_ && !(p == localPosition_)) owner_->MarkLayoutChanged();
    localPosition_ = p;
    Changed();
}

}  // namespace Engine
