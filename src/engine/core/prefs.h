// The game's key-value preference store: integer, float and string entries with a default on read,
// kept as one JSON file in the data folder and written atomically on every change. A damaged file
// is kept aside (renamed, never deleted) and the store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Preferences {
public:
    // An empty path keeps the store in memory only.
    explicit Preferences(std::filesystem::path file = {});

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Save() const;
    nlohmann::json ToJson() const;
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Set(const std::string& key, Value v);
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

}  // namespace Engine
