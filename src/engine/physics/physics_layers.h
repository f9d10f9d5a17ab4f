// Named physics layers and the layer collision matrix of one runtime: `rt.Get<PhysicsLayers>()`.
//
// Layers 0..31, with the built-ins every scene expects: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI". The others are unnamed until designer data defines them.
// A layer becomes a Box2D category bit (1 << layer) and its matrix row the mask bits; every pair of
// layers collides until switched off. The physics world notices a changed matrix through
// matrixVersion() and re-filters before its next step or query.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

class PhysicsLayers {
  public:
    static constexpr int kLayerCount = 32;

    PhysicsLayers();

    // The layer with that name, or -1 when no layer has it.
    int NameToLayer(std::string_view name) const;
    // The layer's name; empty for an unnamed layer or an index outside 0..31.
    const std::string& LayerToName(int layer) const;
    // Names a layer. Refused (false, with a log line) for an index outside 0..31, an empty name, a
    // name another layer already has, or renaming a built-in layer.
    bool DefineLayer(int index, std::string name);

    // The mask of the named layers; an unknown name adds nothing and is logged.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    std::uint32_t GetMask(std::span<const std::string> names) const;
    template <class... Names>
    requires(sizeof...(Names) > 0 && (std::convertible_to<const Names&, std::string_view> &&
                                      ...)) std::uint32_t GetMask(const Names&... names)
    const { return GetMask({std::string_view(names)...}); }

    // Switches collisions between the two layers off (ignore) or on again; symmetric.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that `layer` collides with (its row of the matrix); 0 outside 0..31.
    std::uint32_t CollisionMask(int layer) const;
    bool LayersCollide(int a, int b) const { return (CollisionMask(a) >> b) & 1u; }
    std::uint32_t matrixVersion() const { return version_; }

  private:
    static bool IsBuiltIn(int index);
    std::array<std::string, kLayerCount> names_;
    std::array<std::uint32_t, kLayerCount> matrix_;
    std::uint32_t version_ = 0;
};

}  // namespace Engine
