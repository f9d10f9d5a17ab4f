#include "engine/core/prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_util.h"
#include "engine/core/log.h"

namespace Engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto text = ReadWholeFile(file_, 8u << 20);
    std::string problem;
    if (!text) {
        problem = "cannot be read";
    } else {
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problem = "is not a JSON object";
        } else {
            for (auto& [key, v] : doc.items()) {
                if (v.is_number_integer()) {
                    long long n = v.get<long long>();
                    if (n < INT32_MIN || n > INT32_MAX) {
                        problem = "has an integer out of range at \"" + key + "\"";
                        break;
                    }
                    values_[key] = static_cast<int>(n);
                } else if (v.is_number_float()) {
                    values_[key] = v.get<float>();
                } else if (v.is_string()) {
                    values_[key] = v.get<std::string>();
                } else {
                    problem = "has an entry that is neither number nor text at \"" + key + "\"";
                    break;
                }
            }
        }
    }
    if (!problem.empty()) {
        values_.clear();
        auto aside = KeepAside(file_);
        LogWarning("preferences file {} {}; kept it as {} and started with empty preferences",
                   file_.string(), problem, aside.empty() ? "(could not rename)" : aside.string());
    }
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Preferences::Set(const std::string& key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    Save();
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Save();
}

void Preferences::DeleteAll() {
    values_.clear();
    Save();
}

nlohmann::json Preferences::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (auto& entry : values_) {
        const std::string& key = entry.first;
        std::visit([&](auto& x) { j[key] = x; }, entry.second);
    }
    return j;
}

void Preferences::Save() const {
    if (file_.empty()) return;
    std::string err = WriteFileAtomically(file_, ToJson().dump(2) + "\n");
    if (!err.empty()) LogError("preferences not saved: {}", err);
}

}  // namespace Engine
