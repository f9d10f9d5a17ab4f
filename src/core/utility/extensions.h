// Small helpers on scene objects, arrays, enumerations and vectors, shared across the game.
//
// ToEnum parses an enumeration member by name, ignoring case. An enumeration takes part by
// declaring, next to itself, a function found by argument-dependent lookup that returns its table
// of names:
//
//   enum class EnemyType { Normal, Tanker, Assassin, Boss };
//   constexpr std::array<Pellum::EnumEntry<EnemyType>, 4> EnumNameTable(EnemyType) {
//       return {{{"Normal", EnemyType::Normal}, {"Tanker", EnemyType::Tanker}, ...}};
//   }
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Engine {
class ParticleSystem;
}

namespace Pellum {

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
};

class Extensions {
  public:
    // The object's layer and, when isSetChild, that of all its descendants (depth first).
    static void SetLayersRecursively(Engine::GameObject& obj, int layer, bool isSetChild);

    // Restarts every particle effect in the system's object and its descendants, inactive ones
    // included; allocates nothing.
    static void PlayAll(Engine::ParticleSystem& particle);
    static void PlayAll(Engine::GameObject& obj);

    // A new array: the given one with the item appended.
    template <class T>
    static std::vector<T> AddItemToArray(const std::vector<T>& arr, T item) {
        std::vector<T> out;
        out.reserve(arr.size() + 1);
        out.insert(out.end(), arr.begin(), arr.end());
        out.push_back(std::move(item));
        return out;
    }
    // A new array without the first item; empty for an empty array.
    template <class T>
    static std::vector<T> SubtractFirstItemToArray(const std::vector<T>& arr) {
        if (arr.empty()) return {};
        return std::vector<T>(arr.begin() + 1, arr.end());
    }

    // The member with that name, ignoring case; nothing when no member has it.
    template <class E>
    static std::optional<E> ToEnum(std::string_view value) {
        for (const auto& entry : EnumNameTable(E{}))
            if (EqualsIgnoreCase(entry.name, value)) return entry.value;
        return std::nullopt;
    }
    // The member's name as its table spells it; empty for a value outside the table.
    template <class E>
    static std::string_view EnumName(E value) {
        for (const auto& entry : EnumNameTable(E{}))
            if (entry.value == value) return entry.name;
        return {};
    }

    // A reversed copy (arrays, strings).
    template <class C>
    static C Reverse(C items) {
        std::reverse(items.begin(), items.end());
        return items;
    }
    // A uniform pick with the runtime's generator; null for an empty array.
    template <class T>
    static const T* GetRandomInArray(const std::vector<T>& arr) {
        if (arr.empty()) return nullptr;
        return &arr[static_cast<std::size_t>(RandomIndex(static_cast<int>(arr.size())))];
    }

    // Destroys every child of the object (at the end of the frame, as every destroy).
    static void DeleteChildren(Engine::GameObject& obj);

    // ---- vector conversions (integer ones round halves to even) ----
    static constexpr Engine::Vec2 ToVector2(Engine::Vec3 v) { return {v.x, v.y}; }
    static constexpr Engine::Vec3 ToVector3(Engine::Vec2 v, float z = 0) { return {v.x, v.y, z}; }
    static Vector2Int ToVector2Int(Engine::Vec2 v) { return {RoundToInt(v.x), RoundToInt(v.y)}; }
    static Vector3Int ToVector3Int(Engine::Vec3 v) {
        return {RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z)};
    }
    static constexpr Engine::Vec2 ToVector2(Vector2Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y)};
    }
    static constexpr Engine::Vec3 ToVector3(Vector3Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    }

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

  private:
    static int RandomIndex(int count);  // [0, count)
    static int RoundToInt(float v) { return Engine::Mathf::TruncToInt(std::nearbyint(v)); }
};

}  // namespace Pellum
