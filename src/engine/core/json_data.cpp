/*
 * Reads JSON data strictly and reports each problem with the file and the place in it. JsonDoc
 * loads and parses a text; JsonNode then walks the result, extending a JSON Pointer path with each
 * step down. The typed getters check the value before converting it, and a mismatch goes through
 * Fail, which throws DataError with that path. Nodes point into the parsed document and to the
 * file name, so both must outlive them.
 */
#include "engine/core/json_data.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/file_util.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace Engine {

// JSON Pointer escaping, done in one pass so that the tilde of a new "~1" is not escaped again:
// "a/b~c" becomes "a~1b~0c".
static std::string EscapeToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

DataError::DataError(const std::string& file, const std::string& pointer,
                     const std::string& problem)
    : std::runtime_error(fmt::format("{}: {}: {}", file, pointer.empty() ? "/" : pointer, problem)),
      file_(file),
      pointer_(pointer) {}

void JsonNode::Fail(const std::string& problem) const { throw DataError(*file_, pointer_, problem); }

static const char* TypeName(const nlohmann::json& j) { return j.type_name(); }

// A key whose value is null counts as present; a node that is not an object has no keys.
bool JsonNode::Has(const std::string& key) const { return j_->is_object() && j_->contains(key); }

JsonNode JsonNode::operator[](const std::string& key) const {
    if (!j_->is_object()) Fail(fmt::format("expected an object, found {}", TypeName(*j_)));
    auto it = j_->find(key);
    std::string p = pointer_ + "/" + EscapeToken(key);
    // The path names the absent key itself, not the object that lacks it.
    if (it == j_->end()) throw DataError(*file_, p, "missing");
    return JsonNode(&*it, p, file_);
}

JsonNode JsonNode::operator[](std::size_t index) const {
    if (!j_->is_array()) Fail(fmt::format("expected an array, found {}", TypeName(*j_)));
    std::string p = fmt::format("{}/{}", pointer_, index);
    if (index >= j_->size()) throw DataError(*file_, p, "missing");
    return JsonNode(&(*j_)[index], p, file_);
}

std::vector<JsonNode> JsonNode::Items() const {
    if (!j_->is_array()) Fail(fmt::format("expected an array, found {}", TypeName(*j_)));
    std::vector<JsonNode> out;
    out.reserve(j_->size());
    for (std::size_t i = 0; i < j_->size(); ++i)
        out.emplace_back(&(*j_)[i], fmt::format("{}/{}", pointer_, i), file_);
    return out;
}

// Members come sorted by key, as nlohmann::json stores them, not in the order of the text.
std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    if (!j_->is_object()) Fail(fmt::format("expected an object, found {}", TypeName(*j_)));
    std::vector<std::pair<std::string, JsonNode>> out;
    for (auto it = j_->begin(); it != j_->end(); ++it)
        out.emplace_back(it.key(), JsonNode(&*it, pointer_ + "/" + EscapeToken(it.key()), file_));
    return out;
}

std::size_t JsonNode::Size() const {
    if (!j_->is_array() && !j_->is_object()) Fail("expected an array or object");
    return j_->size();
}

long long JsonNode::Int64() const {
    if (j_->is_number_integer()) return j_->get<long long>();
    if (j_->is_number_float()) {
        double d = j_->get<double>();
        // Whole numbers written as floats pass, so 3.0 and 1e3 are accepted and 2.5 is not. The
        // limit stays just below 2^53, up to which a double holds every integer exactly.
        if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<long long>(d);
    }
    Fail(fmt::format("expected an integer, found {}", JsonExcerpt(*j_)));
}

int JsonNode::Int() const {
    long long v = Int64();
    // Checked while still 64 bits wide; 3000000000 fails here instead of changing its value in the
    // cast.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail(fmt::format("integer {} out of range", v));
    return static_cast<int>(v);
}

double JsonNode::Double() const {
    if (!j_->is_number()) Fail(fmt::format("expected a number, found {}", TypeName(*j_)));
    double d = j_->get<double>();
    if (!std::isfinite(d)) Fail("number is not finite");
    return d;
}

float JsonNode::Float() const { return static_cast<float>(Double()); }

bool JsonNode::Bool() const {
    if (!j_->is_boolean()) Fail(fmt::format("expected true or false, found {}", TypeName(*j_)));
    return j_->get<bool>();
}

std::string JsonNode::String() const {
    if (!j_->is_string()) Fail(fmt::format("expected a string, found {}", TypeName(*j_)));
    return j_->get<std::string>();
}

// The fallback covers only an absent key. A present value of the wrong type still throws, so a
// mistake in the data is not hidden by the default; the other Or getters work the same way.
int JsonNode::IntOr(const std::string& key, int fallback) const {
    return Has(key) ? (*this)[key].Int() : fallback;
}
float JsonNode::FloatOr(const std::string& key, float fallback) const {
    return Has(key) ? (*this)[key].Float() : fallback;
}
double JsonNode::DoubleOr(const std::string& key, double fallback) const {
    return Has(key) ? (*this)[key].Double() : fallback;
}
bool JsonNode::BoolOr(const std::string& key, bool fallback) const {
    return Has(key) ? (*this)[key].Bool() : fallback;
}
std::string JsonNode::StringOr(const std::string& key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
}

// Both bounds are allowed values.
int JsonNode::IntIn(int min, int max) const {
    int v = Int();
    if (v < min || v > max) Fail(fmt::format("{} is outside {}..{}", v, min, max));
    return v;
}

float JsonNode::FloatIn(float min, float max) const {
    // Compared after rounding to float, so 0.1 in the data passes a maximum of 0.1f.
    float v = Float();
    if (v < min || v > max) Fail(fmt::format("{} is outside {}..{}", v, min, max));
    return v;
}

JsonDoc JsonDoc::Load(const std::filesystem::path& path) {
    // At most 32 MiB. ReadWholeFile gives no reason for a failure, hence the general message.
    auto text = ReadWholeFile(path, 32u << 20);
    if (!text) throw DataError(path.string(), "", "cannot be read (missing or too large)");
    return Parse(*text, path.string());
}

std::string JsonSyntaxErrorText(const nlohmann::json::parse_error& e) {
    // what() is "[json.exception.parse_error.101] parse error at line 2, column 7: <reason>".
    std::string_view text = e.what();
    if (auto at = text.find(" at line "); at != std::string_view::npos) {
        text.remove_prefix(at + 4);
        return EscapeControlCharacters(text);
    }
    return EscapeControlCharacters(fmt::format("byte {}: {}", e.byte, text));
}

JsonDoc JsonDoc::Parse(const std::string& text, const std::string& name) {
    JsonDoc d;
    d.file_ = name;
    // Runs before the parser, so a text rejected for its nesting is never built into a document.
    if (auto deep = JsonNestingProblem(text)) throw DataError(name, "", *deep);
    try {
        d.doc_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Syntax errors concern the whole text, so the pointer is empty and DataError shows it as
        // "/".
        throw DataError(name, "", fmt::format("not valid JSON (byte {}): {}", e.byte, e.what()));
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for any type; the library quotes all its digits.
        std::string what = e.what();
        // 117 characters plus the three dots make 120, the longest text let through.
        if (what.size() > 120) what = what.substr(0, 117) + "...";
        throw DataError(name, "", "not valid JSON: " + what);
    }
    return d;
}

}  // namespace Engine
