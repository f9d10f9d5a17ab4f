// The save file tools of the command line:
//
//   ostmere save show FILE         the record in FILE as one JSON document (field names as in the
//                                  record) on standard output
//   ostmere save write JSON FILE   writes the record described by JSON into FILE as a save file;
//                                  JSON is the path of a JSON file, or "-" for standard input.
//                                  The record is held to the rules the game loads it by
//                                  (record_rules.h) and refused, naming the field, when the game
//                                  would have to drop or reset anything. Fields left out take a
//                                  fresh record's values and are listed; over an existing FILE
//                                  that needs --defaults, so a partial record never silently
//                                  replaces saved progress. FILE is replaced atomically.
//   ostmere nrbf dump FILE         any MS-NRBF stream as one JSON document of its records
//
// Each returns 0 on success and 1 on bad input, with one clear line on `err`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/user_data/record_rules.h"

namespace Ostmere::Tools {

struct SaveWriteOptions {
    RecordRules rules;          // what the game holds a loaded record to
    bool fillDefaults = false;  // --defaults: fields left out may replace those of an existing FILE
};

int SaveShow(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
// `in` is read when `json` is "-".
int SaveWrite(const std::string& json, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err, std::istream& in, const SaveWriteOptions& options = {});
int SaveWrite(const std::string& json, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err, const SaveWriteOptions& options);
int NrbfDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace Ostmere::Tools
