// JSON text from outside (designer data, `save write` input): a nesting limit for parsing, and
// short excerpts of values for error messages.
//
// Every walk over a parsed value that recurses (printing, copying, comparing) spends stack on each
// level, so a hostile document nested tens of thousands deep would overflow it long after the
// parser, which does not recurse, accepted it. Such nesting is refused before parsing, and an
// error message quotes at most a short excerpt of the value it complains about.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Far deeper than any document of ours, far shallower than what the stack can take.
inline constexpr int kMaxJsonDepth = 128;

// Checked before parsing: "nested deeper than 128 levels at line 1, column 129" when `text` opens a
// level beyond kMaxJsonDepth (brackets inside strings do not count), nullopt otherwise.
std::optional<std::string> JsonNestingProblem(std::string_view text);

// At most `maxChars` characters of `j` as JSON, ending in "..." when cut short. Walks only as much
// of the value as the excerpt shows.
std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxChars = 40);

}  // namespace Engine
