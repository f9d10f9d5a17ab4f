// A bare runtime with a game manager holding an in-memory record and a quest manager over a small
// list built in the test, for the quest chain on its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "quests/quest_manager.h"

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

class QuestFixture : public ::testing::Test {
  protected:
    QuestFixture() {
        Engine::RuntimeOptions o;
        o.quietLog = true;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
        rt = std::make_unique<Engine::Runtime>(o);
        auto& obj = rt->CreateObject("GameManager");
        gm = &obj.AddComponent<Ostmere::GameManager>();
        gm->SetEnabled(false);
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

    Ostmere::UserData& Record() { return gm->m_PlayerData; }
    const double* Stored(const char* key) { return Record().questValue.Find(key); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt->Step();
    }

    std::unique_ptr<Engine::Runtime> rt;
    Ostmere::GameManager* gm = nullptr;
    Ostmere::QuestManager* qm = nullptr;
};

}  // namespace QuestTest
