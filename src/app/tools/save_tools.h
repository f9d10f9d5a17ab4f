// The save file tools of the command line:
//
//   ostmere save show FILE         the record in FILE as one JSON document (field names as in the
//                                  record) on standard output
//   ostmere save write JSON FILE   writes the record described by JSON into FILE as a save file;
//                                  JSON is the path of a JSON file, or "-" for standard input.
//                                  Fields left out keep their defaults; FILE is replaced
//                                  atomically.
//   ostmere nrbf dump FILE         any MS-NRBF stream as one JSON document of its records
//
// Each returns 0 on success and 1 on bad input, with one clear line on `err`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace Ostmere::Tools {

int SaveShow(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
// `in` is read when `json` is "-".
int SaveWrite(const std::string& json, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err, std::istream& in);
int SaveWrite(const std::string& json, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err);
int NrbfDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace Ostmere::Tools
