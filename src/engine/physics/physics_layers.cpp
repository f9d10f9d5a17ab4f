/*
 * Keeps the names of the physics layers and a table of which layers collide, one 32-bit row per
 * layer with one bit for each other layer and itself. Names are resolved to indexes, and indexes
 * become bits in masks. The table stays symmetric, and a version counter rises when a pair really
 * changes.
 */
#include "engine/physics/physics_layers.h"

#include "engine/core/log.h"

namespace Engine {

namespace {
// LayerToName returns a reference, so its answer for a bad index needs a string that outlives the
// call.
const std::string kNoName;
bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kLayerCount;
}
}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    // Every layer collides with every layer until told otherwise.
    matrix_.fill(0xFFFFFFFFu);
}

bool PhysicsLayers::IsBuiltIn(int index) {
    return index == 0 || index == 1 || index == 2 || index == 4 || index == 5;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty name, so an empty search would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return InRange(layer) ? names_[layer] : kNoName;
}

bool PhysicsLayers::DefineLayer(int index, std::string name) {
    if (!InRange(index)) {
        LogError("cannot define physics layer \"{}\": index {} is outside 0..31", name, index);
        return false;
    }
    if (name.empty()) {
        LogError("cannot define physics layer {} without a name", index);
        return false;
    }
    // Comes before the built-in check so that defining a built-in layer again under its own name
    // succeeds.
    if (names_[index] == name) return true;
    if (IsBuiltIn(index)) {
        LogError("cannot rename built-in physics layer {} \"{}\" to \"{}\"", index, names_[index],
                 name);
        return false;
    }
    // Names must stay unique because NameToLayer returns the first match.
    if (int other = NameToLayer(name); other >= 0) {
        LogError("cannot name physics layer {} \"{}\": layer {} already has that name", index, name,
                 other);
        return false;
    }
    names_[index] = std::move(name);
    return true;
}

// Unknown names are skipped with a warning and the rest still count: "Default" and "Water" give 1
// | 16 = 17.
std::uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0)
            LogWarning("layer mask: no physics layer is named \"{}\"", n);
        else
            mask |= 1u << layer;
    }
    return mask;
}

std::uint32_t PhysicsLayers::GetMask(std::span<const std::string> names) const {
    std::uint32_t mask = 0;
    for (const std::string& n : names)
        mask |= GetMask({std::string_view(n)});
    return mask;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        LogError("IgnoreLayerCollision({}, {}): layers are 0..31", a, b);
        return;
    }
    // Both rows change together, so comparing row a alone shows whether anything changed. Ignoring
    // layers 1 and 4 clears bit 4 of row 1 and bit 1 of row 4; repeating it leaves the version as
    // it is.
    const std::uint32_t before = matrix_[a];
    if (ignore) {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    if (matrix_[a] != before) ++version_;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    // A layer out of range counts as not ignored here, although CollisionMask gives it an empty
    // mask.
    if (!InRange(a) || !InRange(b)) return false;
    return ((matrix_[a] >> b) & 1u) == 0;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
    return InRange(layer) ? matrix_[layer] : 0u;
}

}  // namespace Engine
