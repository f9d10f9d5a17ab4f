// UserData in the save file's format: the class "UserData" of the game's code library as the .NET
// binary formatter writes it (see engine/nrbf/graph_writer.h for the layout), and back.
//
// Reading takes members by name: a member the file lacks keeps its default, a member the record
// does not know is ignored (both are listed in RecordMembers for the caller to judge), and a
// member of the wrong type is an error naming it. Nulls read as empty text or lists
// (sequenceTower as absent).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/user_data/user_data.h"
#include "engine/nrbf/error.h"
#include "engine/nrbf/model.h"

namespace Ostmere {

inline constexpr std::string_view kUserDataClass = "UserData";
// The game's main code library, as the formatter names it in the save file.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// How the stream's members matched the record's fields, in the stream's order.
struct RecordMembers {
    std::vector<std::string> missing;  // fields of the record the stream does not hold
    std::vector<std::string> unknown;  // members of the stream the record does not have
};

std::string UserDataToNrbf(const UserData& data);
Engine::Nrbf::Result<UserData> UserDataFromNrbf(const Engine::Nrbf::Stream& stream,
                                                RecordMembers* members = nullptr);
// Read and map in one step.
Engine::Nrbf::Result<UserData> UserDataFromNrbfBytes(std::string_view bytes,
                                                     RecordMembers* members = nullptr);

}  // namespace Ostmere
