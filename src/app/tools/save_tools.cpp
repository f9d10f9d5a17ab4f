/*
 * Converts save records to JSON and back for the command line. SaveShow and NrbfDump read a file,
 * decode its bytes and print the result as one line of JSON. SaveWrite goes the other way: its
 * text passes a nesting check, the JSON parser, the conversion to a record and the game's load
 * rules before the target is touched. A step that fails writes to err and returns 1 at once, so
 * out gets text only on success. Nothing is kept between calls.
 */
#include "app/tools/save_tools.h"

#include <iostream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/user_data/user_data_fields.h"
#include "core/user_data/user_data_json.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/core/file_util.h"
#include "engine/core/json_data.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/nrbf/json_dump.h"
#include "engine/nrbf/reader.h"

namespace Ostmere::Tools {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

std::string Dump(const json& j) {
    // An indent of -1 keeps the document on one line. The replace handler puts U+FFFD where a
    // string is not valid UTF-8; the default handler would throw there, and a damaged string could
    // not be printed.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// On failure the message is already on err and bytes is untouched, so callers just return 1.
bool ReadInput(const fs::path& file, std::string& bytes, std::ostream& err) {
    Engine::FileRead read = Engine::ReadRegularFile(file);
    if (!read.ok()) {
        const bool missing = read.status == Engine::FileRead::Status::Missing;
        err << "ostmere: " << file.string() << ": " << (missing ? "no such file" : read.problem)
            << "\n";
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

// The separator goes in front of a name once out has text: "a" and "b" give "a, b", and an empty
// list gives an empty string.
std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

int SaveShow(const fs::path& file, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!ReadInput(file, bytes, err)) return 1;
    auto record = UserDataFromNrbfBytes(bytes);
    if (!record) {
        err << "ostmere: " << file.string()
            << " is not a readable save file: " << record.error().ToString() << "\n";
        return 1;
    }
    out << Dump(UserDataToJson(*record)) << "\n";
    return 0;
}

int SaveWrite(const std::string& jsonSource, const fs::path& file, std::ostream& out,
              std::ostream& err, std::istream& in, const SaveWriteOptions& options) {
    std::string text;
    // Used only in messages, where "standard input" reads better than "-".
    std::string name = jsonSource;
    if (jsonSource == "-") {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        name = "standard input";
    } else if (!ReadInput(jsonSource, text, err)) {
        return 1;
    }
    // Runs on the raw text, before the parser builds a document from it.
    if (auto deep = Engine::JsonNestingProblem(text)) {
        err << "ostmere: " << name << " is refused: " << *deep << "\n";
        return 1;
    }
    json doc;
    try {
        // parse_error derives from json::exception, so its handler has to come first or the
        // general one would take syntax errors too.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        err << "ostmere: " << name << " is not valid JSON: " << Engine::JsonSyntaxErrorText(e)
            << "\n";
        return 1;
    } catch (const json::exception& e) {
        // A number too large for any type; the library quotes all its digits.
        std::string what = Engine::EscapeControlCharacters(e.what());
        // Keeps the message to 120 characters: one of 500 is cut to its first 117 plus three dots.
        if (what.size() > 120) what = what.substr(0, 117) + "...";
        err << "ostmere: " << name << " is not valid JSON: " << what << "\n";
        return 1;
    }
    std::string problem;
    std::vector<std::string> absent;
    // absent collects the fields the JSON left out; the overwrite check below and the "defaults"
    // entry of the final report both use it.
    auto record = UserDataFromJson(doc, problem, &absent);
    if (!record) {
        err << "ostmere: " << name << ": " << problem << "\n";
        return 1;
    }
    // Checked on a copy: what is written is what was given, and the game loads it unchanged.
    UserData loaded = *record;
    std::vector<RecordFinding> findings = CheckRecord(loaded, options.rules);
    // One line per field, the last saying what became of the file.
    std::vector<std::string> refusals;
    // Findings marked as damage stop the write; the others are only printed as notes further down.
    for (const RecordFinding& f : findings)
        if (f.damage) refusals.push_back("field \"" + f.field + "\": " + f.text);
    std::error_code ec;
    // Asked only when the record itself is acceptable, so damage is reported without this message
    // beside it. With three fields left out and no file at the target, the write goes ahead and
    // lists the three; over an existing file it needs fillDefaults.
    if (refusals.empty() && !absent.empty() && !options.fillDefaults && fs::exists(file, ec)) {
        refusals.push_back(
            fmt::format("it leaves out {} of the record's {} fields ({}), which would replace "
                        "what {} holds with a fresh record's values; give every field (save show "
                        "prints them) or pass --defaults",
                        absent.size(), kUserDataFields.size(), Join(absent), file.string()));
    }
    if (!refusals.empty()) {
        for (std::size_t i = 0; i < refusals.size(); ++i) {
            err << "ostmere: " << name << ": " << refusals[i];
            // Two refusals give two lines, and only the second ends with this clause.
            if (i + 1 == refusals.size()) err << "; nothing was written to " << file.string();
            err << "\n";
        }
        return 1;
    }
    for (const RecordFinding& f : findings)
        err << "ostmere: note: field \"" << f.field << "\": " << f.text << "\n";
    std::string bytes = UserDataToNrbf(*record);
    std::string error = Engine::WriteFileAtomically(file, bytes);
    // An empty string means the write succeeded; other text is the reason it failed.
    if (!error.empty()) {
        err << "ostmere: " << error << "\n";
        return 1;
    }
    // nlohmann reads a list of pairs that each start with a string as an object. "defaults" is an
    // empty array when no field was left out.
    out << Dump({{"written", file.string()}, {"bytes", bytes.size()}, {"defaults", absent}})
        << "\n";
    return 0;
}

// The fifth argument picks the overload: a stream for the one above, options for this one, which
// supplies std::cin.
int SaveWrite(const std::string& json, const fs::path& file, std::ostream& out, std::ostream& err,
              const SaveWriteOptions& options) {
    return SaveWrite(json, file, out, err, std::cin, options);
}

int NrbfDump(const fs::path& file, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!ReadInput(file, bytes, err)) return 1;
    auto stream = Engine::Nrbf::Read(bytes);
    if (!stream) {
        err << "ostmere: " << file.string()
            << " is not a readable MS-NRBF stream: " << stream.error().ToString() << "\n";
        return 1;
    }
    out << Dump(Engine::Nrbf::DumpJson(*stream)) << "\n";
    return 0;
}

}  // namespace Ostmere::Tools
