// Loading designer data. Errors name the file, the place inside the document (a JSON pointer such
// as /levels/3/waves/0/armies) and what is wrong; the game refuses to start on broken data rather
// than running half-built.
//
//   JsonDoc doc = JsonDoc::Load(path);               // throws DataError
//   JsonNode root = doc.Root();
//   int n = root["count"].Int();                      // throws DataError naming /count
//   float r = root["range"].FloatOr(1.5f);
//   for (JsonNode level : root["levels"].Items()) ...
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& pointer, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

private:
    std::string file_, pointer_;
};

class JsonNode {
public:
    JsonNode(const nlohmann::json* j, std::string pointer, const std::string* file)
        : j_(j), pointer_(std::move(pointer)), file_(file) {}

    bool Has(const std::string& key) const;
    JsonNode operator[](const std::string& key) const;  // required member
    JsonNode operator[](std::size_t index) const;
    std::vector<JsonNode> Items() const;  // elements of a required array
    std::vector<std::pair<std::string, JsonNode>> Members() const;  // of a required object
    std::size_t Size() const;

    int Int() const;
    long long Int64() const;
    double Double() const;
    float Float() const;
    bool Bool() const;
    std::string String() const;
    int IntOr(const std::string& key, int fallback) const;
    float FloatOr(const std::string& key, float fallback) const;
    double DoubleOr(const std::string& key, double fallback) const;
    bool BoolOr(const std::string& key, bool fallback) const;
    std::string StringOr(const std::string& key, const std::string& fallback) const;

    // Fails unless min <= value <= max (designer data sanity).
    int IntIn(int min, int max) const;
    float FloatIn(float min, float max) const;

    [[noreturn]] void Fail(const std::string& problem) const;
    const nlohmann::json& raw() const { return *j_; }
    const std::string& pointer() const { return pointer_; }

private:
    const nlohmann::json* j_;
    std::string pointer_;
    const std::string* file_;
};

class JsonDoc {
public:
    static JsonDoc Load(const std::filesystem::path& path);
    static JsonDoc Parse(const std::string& text, const std::string& name);
    JsonNode Root() const { return JsonNode(&doc_, "", &file_); }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    nlohmann::json doc_;
};

// Where and why a text is not JSON, for messages: "line 2, column 7: syntax error while parsing
// object key - unexpected '}'; expected string literal" (control characters escaped).
std::string JsonSyntaxErrorText(const nlohmann::json::parse_error& e);

}  // namespace Engine
