/*
 * Reads the reward book from JSON, checks that it is complete and keeps it in a slot of the
 * current runtime. Lookups go through RewardDictionary, which loads the file on first use; a book
 * given to SetRewardDictionary beforehand takes its place and the file is not read.
 */
#include "board/game_dictionary.h"

#include <fmt/format.h>

#include <array>
#include <optional>

#include "core/utility/log_utils.h"
#include "engine/core/json_data.h"
#include "engine/core/runtime.h"

namespace Ostmere {

namespace {

// Read both translates and checks completeness by this table, so a new RewardType needs a row here
// before the file may name it or is required to.
constexpr std::array<std::pair<const char*, RewardType>, 5> kRewardNames{{
    {"Coin", RewardType::Coin},
    {"Gem", RewardType::Gem},
    {"BoomSkill", RewardType::BoomSkill},
    {"FreezeSkill", RewardType::FreezeSkill},
    {"BoostSkill", RewardType::BoostSkill},
}};

RewardDictionarySO Read(const Engine::JsonDoc& doc) {
    RewardDictionarySO out;
    std::array<bool, kRewardNames.size()> seen{};
    Engine::JsonNode list = doc.Root()["rewardBooks"];
    for (Engine::JsonNode node : list.Items()) {
        RewardBook book;
        std::string kind = node["rewardType"].String();
        // The table's size stands for not found. Names must match exactly, so "coin" is refused.
        std::size_t index = kRewardNames.size();
        for (std::size_t i = 0; i < kRewardNames.size(); ++i)
            if (kind == kRewardNames[i].first) index = i;
        // Relies on Fail not returning: an index of 5 would lie past the end of seen.
        if (index == kRewardNames.size())
            node["rewardType"].Fail(fmt::format("\"{}\" is not a reward kind", kind));
        if (seen[index]) node["rewardType"].Fail(fmt::format("\"{}\" has two books", kind));
        seen[index] = true;
        book.rewardType = kRewardNames[index].second;
        book.rewardIcon = node["rewardIcon"].String();
        book.nameReward = node["nameReward"].String();
        book.description = node["description"].String();
        out.rewardBooks.push_back(std::move(book));
    }
    // Runs after the whole list is read, since a kind may appear anywhere in it.
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i])
            list.Fail(fmt::format("no book for the reward kind {}", kRewardNames[i].first));
    return out;
}

struct DictionarySlot {
    std::optional<RewardDictionarySO> book;
};

}  // namespace

RewardDictionarySO RewardDictionarySO::Load(const std::filesystem::path& file) {
    return Read(Engine::JsonDoc::Load(file));
}
RewardDictionarySO RewardDictionarySO::Parse(const std::string& text, const std::string& name) {
    return Read(Engine::JsonDoc::Parse(text, name));
}

namespace GameDictionary {

const RewardDictionarySO& RewardDictionary() {
    auto& rt = Engine::Runtime::Current();
    auto& slot = rt.Get<DictionarySlot>();
    // If loading throws, the slot stays empty and the next call tries the file again.
    if (!slot.book)
        slot.book = RewardDictionarySO::Load(rt.DataFile(RewardDictionarySO::kDataFile));
    return *slot.book;
}

// Bypasses the checks in Read, so such a book may lack a kind. It also invalidates pointers
// obtained earlier from GetRewardBook.
void SetRewardDictionary(RewardDictionarySO book) {
    Engine::Runtime::Current().Get<DictionarySlot>().book = std::move(book);
}

const RewardBook* GetRewardBook(RewardType rewardType) {
    for (const RewardBook& book : RewardDictionary().rewardBooks)
        if (book.rewardType == rewardType) return &book;
    return nullptr;
}

std::string GetRewardIconByType(RewardType rewardType) {
    if (const RewardBook* book = GetRewardBook(rewardType)) return book->rewardIcon;
    // A missing book is not an error for the caller, who gets an empty art key.
    LogUtils::Log(fmt::format("no reward book for kind {}", static_cast<int>(rewardType)));
    return {};
}

}  // namespace GameDictionary

}  // namespace Ostmere
