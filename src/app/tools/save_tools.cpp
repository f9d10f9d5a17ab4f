#include "app/tools/save_tools.h"

#include <iostream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/user_data/user_data_json.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/core/file_util.h"
#include "engine/nrbf/json_dump.h"
#include "engine/nrbf/reader.h"

namespace Ostmere::Tools {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool ReadInput(const fs::path& file, std::string& bytes, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        err << "ostmere: " << file.string() << ": no such file\n";
        return false;
    }
    auto data = Engine::ReadWholeFile(file);
    if (!data) {
        err << "ostmere: " << file.string() << ": cannot be read\n";
        return false;
    }
    bytes = std::move(*data);
    return true;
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
              std::ostream& err, std::istream& in) {
    std::string text;
    std::string name = jsonSource;
    if (jsonSource == "-") {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        name = "standard input";
    } else if (!ReadInput(jsonSource, text, err)) {
        return 1;
    }
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        err << "ostmere: " << name << " is not valid JSON\n";
        return 1;
    }
    std::string problem;
    auto record = UserDataFromJson(doc, problem);
    if (!record) {
        err << "ostmere: " << name << ": " << problem << "\n";
        return 1;
    }
    std::string bytes = UserDataToNrbf(*record);
    std::string error = Engine::WriteFileAtomically(file, bytes);
    if (!error.empty()) {
        err << "ostmere: " << error << "\n";
        return 1;
    }
    out << Dump({{"written", file.string()}, {"bytes", bytes.size()}}) << "\n";
    return 0;
}

int SaveWrite(const std::string& json, const fs::path& file, std::ostream& out, std::ostream& err) {
    return SaveWrite(json, file, out, err, std::cin);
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
