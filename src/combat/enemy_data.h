// The enemy kinds and looks of the designer data: EnemySO (stats of a kind, looked up by the
// kind's name), EnemyVisualSO (a look: its kind, picture and model template) and the dictionary of
// looks shared by the battle, the previews and the monster book.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Ostmere {

enum class EnemyType { Normal = 0, Tanker = 1, Assassin = 2, Boss = 3 };

enum class EnemyVisualName {
    Bob = 0,
    Chip = 1,
    Choon = 2,
    Wuppy = 3,
    Ben = 4,
    Bobo = 5,
    Neil = 6,
    Rambo = 7,
    Jim = 8,
    Piky = 9,
    Pranker = 10,
    Pewe = 11,
    Holk = 12,
    Trashey = 13,
    Gru = 14,
};
constexpr int kEnemyVisualCount = 15;

// Member names: an enemy's name is its kind's, a look's name is its pool and book key.
const std::string& EnemyTypeName(EnemyType type);
const std::string& EnemyVisualNameText(EnemyVisualName name);
std::optional<EnemyType> ParseEnemyType(std::string_view text);
std::optional<EnemyVisualName> ParseEnemyVisualName(std::string_view text);

struct EnemySO {
    std::string enemyName;
    int level = 0;
    std::vector<std::string> prefabs;
    int moneyEarn = 0;
    int health = 0;
    int damege = 0;
    float speedMovement = 0;
    float attackRange = 0;
    float attackRate = 0;
};

struct EnemyVisualSO {
    EnemyVisualName enemyVisualName = EnemyVisualName::Bob;
    std::string avatar;  // art key
    EnemyType enemyType = EnemyType::Normal;
    std::string prefab;  // model template
};

// data/enemies.json: every kind once, known names only, stats in range.
std::vector<EnemySO> ParseEnemySOs(const std::string& text, const std::string& name);
std::vector<EnemySO> LoadEnemySOs(const std::filesystem::path& file);
// data/enemy_visuals.json: every look exactly once.
std::vector<EnemyVisualSO> ParseEnemyVisualSOs(const std::string& text, const std::string& name);
std::vector<EnemyVisualSO> LoadEnemyVisualSOs(const std::filesystem::path& file);

// The looks, loaded on first use from the runtime's designer data ("Dictionary/EnemyVisual" is
// data/enemy_visuals.json) and kept for the run.
class EnemyDictionary {
  public:
    static const std::vector<EnemyVisualSO>& Records();
    static const EnemyVisualSO* GetVisualSOByName(EnemyVisualName name);
    // The look's model template; the record must exist (the loader guarantees every look).
    static const std::string& GetPrefabByVisualName(EnemyVisualName name);
    // Tests and tools: replace the records of the current runtime.
    static void SetRecords(std::vector<EnemyVisualSO> records);
};

}  // namespace Ostmere
