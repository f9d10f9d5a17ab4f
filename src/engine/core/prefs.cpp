/*
 * Keeps typed values in a map that mirrors one JSON object on disk. The constructor loads the file
 * once, and from then on reads are answered from the map alone. The setters go through Set, which
 * changes the map first and then has Save write the whole store, not just the changed entry. With
 * an empty path both Load and Save return at once.
 */
#include "engine/core/prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "engine/core/file_util.h"
#include "engine/core/json_data.h"
#include "engine/core/log.h"

namespace Engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
    if (file_.empty()) return;
    if (int removed = RemoveStaleTemporaries(file_))
        LogInfo("removed {} temporary preference file(s) left by cut-off writes", removed);
    FileRead read = ReadRegularFile(file_, 8u << 20);
    // Having no file yet is normal on a first start, so nothing is logged or set aside; other read
    // failures go on to the handling at the end.
    if (read.status == FileRead::Status::Missing) return;
    std::string problem;
    if (!read.ok()) {
        problem = "cannot be read (" + read.problem + ")";
    } else {
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(read.bytes);
        } catch (const nlohmann::json::parse_error& e) {
            problem = "is not valid JSON (" + JsonSyntaxErrorText(e) + ")";
        }
        if (problem.empty() && !doc.is_object()) problem = "is not a JSON object";
        if (problem.empty()) {
            for (auto& [key, v] : doc.items()) {
                if (v.is_number_integer()) {
                    long long n = v.get<long long>();
                    if (n < INT32_MIN || n > INT32_MAX) {
                        problem = "has an integer out of range at \"" + key + "\"";
                        break;
                    }
                    values_[key] = static_cast<int>(n);
                } else if (v.is_number_float()) {
                    // One value a float cannot hold costs that entry, not the whole store.
                    double d = v.get<double>();
                    // Checked before the cast, since converting a double outside float's range is
                    // undefined: 1e39 fits a double but exceeds the largest float, about 3.4e38.
                    // The dropped entry stays in the file until the next Save.
                    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                        LogWarning(
                            "preferences file {}: \"{}\" is {}, beyond a float; that "
                            "entry is dropped",
                            file_.string(), key, d);
                        continue;
                    }
                    values_[key] = static_cast<float>(d);
                } else if (v.is_null()) {
                    // Earlier builds wrote a float that had become infinite as null.
                    LogWarning("preferences file {}: \"{}\" has no value; that entry is dropped",
                               file_.string(), key);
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
        // Entries ahead of the bad one are already in the map: with {"a": 1, "b": true}, a is
        // stored before b is refused. The rename has to happen before a later Save writes over the
        // damaged text.
        values_.clear();
        auto aside = KeepAside(file_);
        LogWarning("preferences file {} {}; kept it as {} and started with empty preferences",
                   file_.string(), problem, aside.empty() ? "(could not rename)" : aside.string());
    }
}

// The stored type must match exactly: a key holding the float 2.0 gives the fallback here, not 2.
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
    // Variants holding different types compare unequal, so replacing int 1 by float 1 counts as a
    // change; an equal value costs no disk write.
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    Save();
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no infinity: the file would hold null, and the value would be lost.
        LogError("preference \"{}\" refused: {} is not a finite number", key, value);
        return;
    }
    Set(key, value);
}
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Save();
}

void Preferences::DeleteAll() {
    values_.clear();
    Save();
}

nlohmann::json Preferences::ToJson() const {
    // Starts as an object because a default json is null: an empty store would be saved as null
    // and refused by the next Load.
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
    // A failed write is only logged: the map keeps the new value, and the next change writes the
    // whole store again.
    if (!err.empty()) LogError("preferences not saved: {}", err);
}

}  // namespace Engine
