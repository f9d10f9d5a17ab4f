// UserData in the save file's format: the class "UserData" of the game's code library as the .NET
// binary formatter writes it (see engine/nrbf/graph_writer.h for the layout), and back.
//
// Reading takes members by name: a member the file lacks keeps its default, a member the record
// does not know is ignored, and a member of the wrong type is an error naming it. Nulls read as
// empty text or lists (sequenceTower as absent).
#pragma once

#include <string>
#include <string_view>

#include "core/user_data/user_data.h"
#include "engine/nrbf/error.h"
#include "engine/nrbf/model.h"

namespace Ostmere {

inline constexpr std::string_view kUserDataClass = "UserData";
// The game's main code library, as the formatter names it in the save file.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string UserDataToNrbf(const UserData& data);
Engine::Nrbf::Result<UserData> UserDataFromNrbf(const Engine::Nrbf::Stream& stream);
// Read and map in one step.
Engine::Nrbf::Result<UserData> UserDataFromNrbfBytes(std::string_view bytes);

}  // namespace Ostmere
