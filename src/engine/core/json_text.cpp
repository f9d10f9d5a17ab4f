#include "engine/core/json_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {

namespace {

using nlohmann::json;

// Byte offset of the first bracket that opens a level deeper than `maxDepth`, looking at brackets
// outside strings only; nullopt when there is none.
std::optional<std::size_t> FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

std::string Scalar(const json& j, std::size_t limit) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s.size() > limit)
            return json(s.substr(0, limit)).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Appends `j` until `out` holds more than `limit` characters. Each level writes a bracket before
// it goes deeper, so the recursion never goes deeper than the limit.
void Append(const json& j, std::string& out, std::size_t limit) {
    if (out.size() > limit) return;
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const json& item : j) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            Append(item, out, limit);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            out += Scalar(json(it.key()), limit);
            out += ':';
            Append(it.value(), out, limit);
        }
        out += '}';
    } else {
        out += Scalar(j, limit);
    }
}

}  // namespace

std::optional<std::string> JsonNestingProblem(std::string_view text) {
    auto at = FirstTooDeep(text, kMaxJsonDepth);
    if (!at) return std::nullopt;
    std::string_view before = text.substr(0, *at);
    std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart = before.rfind('\n');
    std::size_t column = *at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return fmt::format("nested deeper than {} levels at line {}, column {}", kMaxJsonDepth, line,
                       column);
}

std::string JsonExcerpt(const json& j, std::size_t maxChars) {
    std::string out;
    Append(j, out, maxChars);
    if (out.size() <= maxChars) return out;
    std::size_t keep = maxChars > 3 ? maxChars - 3 : 0;
    // Never cut inside a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(out[keep]) & 0xC0) == 0x80)
        --keep;
    out.resize(keep);
    return out + "...";
}

}  // namespace Engine
