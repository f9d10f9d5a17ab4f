/*
 * Fills a RecordRules from the board's layout constants and the turret names of a catalog, kept in
 * catalog order with duplicates not removed.
 */
#include "board/board_record_rules.h"

#include "board/board_layout.h"

namespace Ostmere {

RecordRules BoardRecordRules(const std::vector<TowerSO>& catalog) {
    RecordRules rules;
    rules.gridSize = BoardLayout::kGridSize;
    rules.benchSlots = BoardLayout::kBenchSlots;
    for (const TowerSO& so : catalog)
        rules.towerKinds.push_back(so.towerName);
    return rules;
}

RecordRules BoardRecordRules(const std::filesystem::path& catalogFile) {
    return BoardRecordRules(LoadTowerCatalog(catalogFile));
}

}  // namespace Ostmere
