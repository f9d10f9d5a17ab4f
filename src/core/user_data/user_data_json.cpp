/*
 * Converts the record to and from a JSON object by walking the shared field table. Writing visits
 * each table entry and stores the value under its name. Reading goes through the members of the
 * input, looks each one up in the table and lets a FieldReader check and store it in a record that
 * began with the defaults. The first bad member ends the read with its message, so a half-filled
 * record never reaches the caller.
 */
#include "core/user_data/user_data_json.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/user_data/user_data_fields.h"
#include "engine/core/json_text.h"

namespace Ostmere {

using json = nlohmann::ordered_json;

namespace {

// Depends on the template parameter, so the static_assert that uses it fires only when a type
// really reaches that branch. A plain false could be rejected even if the branch were never used.
template <class>
inline constexpr bool kAlwaysFalse = false;

// A float as the shortest decimal that reads back as the same float (1.1, not 1.100000023841858).
double FloatForJson(float v) {
    if (!std::isfinite(v)) return v;
    return std::strtod(fmt::format("{}", v).c_str(), nullptr);
}

std::string Shown(const json& j) {
    return Engine::JsonExcerpt(j, 40);
}

// Reads one field's value and keeps the message if that fails. The methods return false on
// failure, and error() has a meaning only after that.
class FieldReader {
  public:
    explicit FieldReader(std::string_view name) : name_(name) {}

    // Returns false so that a check can report and leave in one statement. The number 7 as the
    // second entry of towerNames gives: field "towerNames"[1]: expected a string, found 7.
    bool Fail(std::string_view where, std::string_view expected, const json& j) {
        error_ =
            fmt::format("field \"{}\"{}: expected {}, found {}", name_, where, expected, Shown(j));
        return false;
    }
    bool Int32(const json& j, std::int32_t& out, std::string_view where = {}) {
        // Unsigned values are tested first in their own type. Read as int64, 18446744073709551615
        // would turn into -1 and pass the range check below.
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return Fail(where, "a 32-bit integer", j);
            out = static_cast<std::int32_t>(v);
            return true;
        }
        // Numbers stored as floating point are refused even when whole, such as 3.0.
        if (!j.is_number_integer()) return Fail(where, "a 32-bit integer", j);
        auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return Fail(where, "a 32-bit integer", j);
        out = static_cast<std::int32_t>(v);
        return true;
    }
    bool String(const json& j, std::string& out, std::string_view where = {}) {
        if (!j.is_string()) return Fail(where, "a string", j);
        out = j.get<std::string>();
        return true;
    }
    bool Strings(const json& j, std::vector<std::string>& out) {
        if (!j.is_array()) return Fail({}, "a list of strings", j);
        // The target still holds the field's default entries, and the new ones would otherwise be
        // added after them.
        out.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string s;
            if (!String(j[i], s, fmt::format("[{}]", i))) return false;
            out.push_back(std::move(s));
        }
        return true;
    }

    template <class T>
    bool Read(const json& j, T& out) {
        if constexpr (std::is_same_v<T, double>) {
            if (!j.is_number()) return Fail({}, "a number", j);
            out = j.get<double>();
        } else if constexpr (std::is_same_v<T, float>) {
            if (!j.is_number()) return Fail({}, "a number", j);
            double v = j.get<double>();
            // Converting a double outside the float range is undefined, so 1e39 is refused before
            // the cast. Values in range may still be rounded.
            if (std::fabs(v) > FLT_MAX) return Fail({}, "a number that fits a float", j);
            out = static_cast<float>(v);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return Int32(j, out);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return Fail({}, "true or false", j);
            out = j.get<bool>();
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
            // The parser stores negative numbers as signed, so -5 fails here instead of wrapping
            // to a huge value.
            if (!j.is_number_unsigned()) return Fail({}, "a non-negative 64-bit integer", j);
            out = j.get<std::uint64_t>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            return String(j, out);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            return Strings(j, out);
        } else if constexpr (std::is_same_v<T, std::optional<std::vector<std::string>>>) {
            // Null and [] stay different: null makes the list absent, [] makes it present and
            // empty.
            if (j.is_null()) {
                out.reset();
                return true;
            }
            std::vector<std::string> list;
            if (!Strings(j, list)) return false;
            out = std::move(list);
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
            if (!j.is_array()) return Fail({}, "a list of 32-bit integers", j);
            out.clear();
            for (std::size_t i = 0; i < j.size(); ++i) {
                std::int32_t v = 0;
                if (!Int32(j[i], v, fmt::format("[{}]", i))) return false;
                out.push_back(v);
            }
        } else if constexpr (std::is_same_v<T, QuestValues>) {
            if (!j.is_object()) return Fail({}, "an object of quest keys to numbers", j);
            // Collected in the order of the JSON object's members, which ordered_json preserves.
            std::vector<QuestValues::Entry> read;
            read.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) {
                const json& value = it.value();
                if (!value.is_number())
                    return Fail(fmt::format("[\"{}\"]", it.key()), "a number", value);
                read.emplace_back(it.key(), static_cast<double>(value));
            }
            out = QuestValues::FromEntries(std::move(read));
        } else {
            static_assert(kAlwaysFalse<T>, "a field type without a JSON mapping");
        }
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    std::string_view name_;
    std::string error_;
};

}  // namespace

json UserDataToJson(const UserData& data) {
    json out = json::object();
    for (const UserDataField& f : kUserDataFields) {
        std::visit(
            [&](auto ptr) {
                using T = std::remove_cvref_t<decltype(data.*ptr)>;
                const T& v = data.*ptr;
                // A new key is appended to an ordered_json object, so walking the table in order
                // gives the output that order. The reference is taken anew for each field because
                // adding a key may move the earlier ones.
                json& slot = out[std::string(f.name)];
                if constexpr (std::is_same_v<T, float>) {
                    slot = FloatForJson(v);
                } else if constexpr (std::is_same_v<T, std::optional<std::vector<std::string>>>) {
                    slot = v ? json(*v) : json(nullptr);
                } else if constexpr (std::is_same_v<T, QuestValues>) {
                    slot = json::object();
                    for (const auto& [key, value] : v)
                        slot[key] = value;
                } else {
                    slot = v;
                }
            },
            f.ptr);
    }
    return out;
}

std::optional<UserData> UserDataFromJson(const json& j, std::string& error,
                                         std::vector<std::string>* absent) {
    if (!j.is_object()) {
        error = fmt::format("the record must be a JSON object of fields, found {}", Shown(j));
        return std::nullopt;
    }
    // Starts with every default in place, so members the input leaves out need no further work.
    UserData data;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const json& value = it.value();
        const UserDataField* f = FindUserDataField(it.key());
        if (!f) {
            error = fmt::format("unknown field \"{}\" (the record has no such field)", it.key());
            return std::nullopt;
        }
        FieldReader reader(f->name);
        // The visit turns the stored pointer into a typed one, and that type selects the branch of
        // Read.
        bool ok = std::visit([&](auto ptr) { return reader.Read(value, data.*ptr); }, f->ptr);
        if (!ok) {
            error = reader.error();
            return std::nullopt;
        }
    }
    // Filled only after every member was read; on an error the caller's list is left as it was.
    if (absent) {
        absent->clear();
        for (const UserDataField& f : kUserDataFields)
            if (!j.contains(f.name)) absent->emplace_back(f.name);
    }
    return data;
}

}  // namespace Ostmere
