// UserData as JSON with the record's field names, for the save tools and scripted play.
// Reading is strict about what is there and lenient about what is not: an unknown field or a
// value of the wrong type is an error naming the field; a missing field keeps its default and is
// listed in `absent` for the caller to judge. sequenceTower may be null (an absent list). Both
// directions keep the order of the JSON object's members: the fields come out in the record's
// order, and the quest values in their own order in and out, which is the order the save file
// keeps them in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/user_data/user_data.h"

namespace Ostmere {

nlohmann::ordered_json UserDataToJson(const UserData& data);
// The record, or nullopt with a message in `error`.
std::optional<UserData> UserDataFromJson(const nlohmann::ordered_json& json, std::string& error,
                                         std::vector<std::string>* absent = nullptr);

}  // namespace Ostmere
