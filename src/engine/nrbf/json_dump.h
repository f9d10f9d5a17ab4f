// A JSON picture of any MS-NRBF stream, for people and tools: the header, the libraries, and the
// top-level records in stream order, each with its id, class and library names, member names,
// binary types and values; records written in place appear nested where they stood.
//
// {"header": {"rootId": 1, "headerId": -1, "majorVersion": 1, "minorVersion": 0},
//  "records": [{"record": "BinaryLibrary", "libraryId": 2, "name": "..."},
//              {"record": "ClassWithMembersAndTypes", "id": 1, "class": "UserData",
//               "library": "...", "members": [{"name": "playerMoney", "binaryType": "Primitive",
//               "primitiveType": "Double", "value": 10}, ...]}, ...]}
#pragma once

#include <nlohmann/json.hpp>

#include "engine/nrbf/model.h"

namespace Engine::Nrbf {

nlohmann::json DumpJson(const Stream& s);

// One primitive value as JSON (non-finite floats and Decimals as text, DateTime as ticks and
// kind, a Char as a one-character string; a Char array's elements are one string).
nlohmann::json PrimitiveJson(const Primitive& p);

}  // namespace Engine::Nrbf
