// A bare runtime with a game manager holding an in-memory record and a quest manager over a small
// list built in the test, for the quest chain on its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quests/quest_manager.h"
#include "support/game_runtime_fixture.h"

namespace QuestTest {

template <class Kind>
std::unique_ptr<Ostmere::SimpleQuestSO> MakeQuest(
    const std::string& name, std::vector<Ostmere::QuestValue> values,
    Ostmere::UpdateMaxValueType formula = Ostmere::UpdateMaxValueType::Add, float para = 0) {
    auto q = std::make_unique<Kind>();
    q->questName = name;
    q->questValues = std::move(values);
    q->updateMaxValueType = formula;
    q->para = para;
    return q;
}

class QuestFixture : public TestSupport::GameRuntimeTest {
  protected:
    QuestFixture() {
        StartRuntime();
        AddRecordKeeper();
        rt->Step();
    }

    // The manager over `list`, started.
    Ostmere::QuestManager& Manager(Ostmere::QuestList list) {
        auto& obj = rt->CreateObject("QuestManager");
        qm = &obj.AddComponent<Ostmere::QuestManager>();
        qm->simpleQuestSOs = std::move(list);
        rt->Step();
        return *qm;
    }

    const double* Stored(const char* key) { return Record().questValue.Find(key); }

    Ostmere::QuestManager* qm = nullptr;
};

}  // namespace QuestTest
