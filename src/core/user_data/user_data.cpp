#include "core/user_data/user_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/user_data/save_file.h"
#include "engine/core/runtime.h"

namespace Ostmere {

namespace {
void SaveToCurrentRuntime(const UserData& data) {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt || rt->dataFolder().empty()) return;
    Pellum::GameUtility::SavePlayerData(data, rt->dataFolder());
}
}  // namespace

std::vector<std::string>& UserData::SequenceTower() {
    if (!sequenceTower) sequenceTower.emplace();
    return *sequenceTower;
}

void UserData::SetIsAgree(bool value, const std::filesystem::path& dataFolder) {
    isAgree = value;
    Pellum::GameUtility::SavePlayerData(*this, dataFolder);
}

void UserData::SetIsAgree(bool value) {
    isAgree = value;
    SaveToCurrentRuntime(*this);
}

void UserData::SetFirstInGame(bool var, const std::filesystem::path& dataFolder) {
    firstInGame = var;
    Pellum::GameUtility::SavePlayerData(*this, dataFolder);
}

void UserData::SetFirstInGame(bool var) {
    firstInGame = var;
    SaveToCurrentRuntime(*this);
}

std::vector<std::string> RepairInvariants(UserData& data) {
    std::vector<std::string> fixes;
    std::size_t grid =
        std::min({data.towerNames.size(), data.tower_XBoard.size(), data.tower_YBoard.size()});
    if (data.towerNames.size() != grid || data.tower_XBoard.size() != grid ||
        data.tower_YBoard.size() != grid) {
        fixes.push_back(fmt::format(
            "the grid lists towerNames, tower_XBoard and tower_YBoard "
            "had {}, {} and {} entries; kept the first {}",
            data.towerNames.size(), data.tower_XBoard.size(), data.tower_YBoard.size(), grid));
        data.towerNames.resize(grid);
        data.tower_XBoard.resize(grid);
        data.tower_YBoard.resize(grid);
    }
    std::size_t bench = std::min(data.towerUiNames.size(), data.towerUi_Indexs.size());
    if (data.towerUiNames.size() != bench || data.towerUi_Indexs.size() != bench) {
        fixes.push_back(
            fmt::format("the bench lists towerUiNames and towerUi_Indexs had {} and {} "
                        "entries; kept the first {}",
                        data.towerUiNames.size(), data.towerUi_Indexs.size(), bench));
        data.towerUiNames.resize(bench);
        data.towerUi_Indexs.resize(bench);
    }
    if (data.wasBoughts.empty()) {
        fixes.push_back(fmt::format("wasBoughts was empty; it starts again from wasBought ({})",
                                    data.wasBought));
        data.wasBoughts.push_back(data.wasBought);
    }
    return fixes;
}

}  // namespace Ostmere
