// GameDictionary: the reward book — an icon, a name and a description for every reward kind. The
// book is read from designer data the first time it is needed and kept for the rest of the run
// (per runtime). The file must hold a book for every RewardType: a missing kind, an unknown kind
// name or a kind given twice is refused when the book is read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/quest_types.h"

namespace Ostmere {

struct RewardBook {
    RewardType rewardType = RewardType::Coin;
    std::string rewardIcon;  // art key
    std::string nameReward;
    std::string description;
};

struct RewardDictionarySO {
    std::vector<RewardBook> rewardBooks;

    // Resource path of the book; the file is data/reward_dictionary.json.
    static constexpr const char* kResourcePath = "Dictionary/RewardDictionary";
    static constexpr const char* kDataFile = "reward_dictionary.json";
    static RewardDictionarySO Load(const std::filesystem::path& file);  // throws Engine::DataError
    static RewardDictionarySO Parse(const std::string& text, const std::string& name);
};

namespace GameDictionary {
// The book of the current runtime, read on first use from the runtime's data folder.
const RewardDictionarySO& RewardDictionary();
// Replaces the book of the current runtime (tests, tools).
void SetRewardDictionary(RewardDictionarySO book);
// The first book of that kind, or null.
const RewardBook* GetRewardBook(RewardType rewardType);
// Its icon; empty (logged) when the kind has no book.
std::string GetRewardIconByType(RewardType rewardType);
}  // namespace GameDictionary

}  // namespace Ostmere
