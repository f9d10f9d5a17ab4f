// A battle board on its own: a game manager holding an in-memory record, the world camera and the
// board's part of the battle scene, driven by the pointer the way a player drives it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/board_layout.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/tower_creater.h"
#include "board/tower_ui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_find.h"
#include "support/game_runtime_fixture.h"

namespace BoardTest {

using Cells = std::map<std::pair<int, int>, std::string>;
using Slots = std::map<int, std::string>;

class BoardFixture : public TestSupport::GameRuntimeTest {
  protected:
    void SetUp() override {
        StartRuntime();
        AddRecordKeeper();
    }
    void TearDown() override { rt.reset(); }

    // The record's board and bench, then the scene.
    void Build(const Cells& board, const Slots& bench) {
        auto& rec = gm->m_PlayerData;
        rec.towerNames.clear();
        rec.tower_XBoard.clear();
        rec.tower_YBoard.clear();
        for (auto& [cell, name] : board) {
            rec.towerNames.push_back(name);
            rec.tower_XBoard.push_back(cell.first);
            rec.tower_YBoard.push_back(cell.second);
        }
        rec.towerUiNames.clear();
        rec.towerUi_Indexs.clear();
        for (auto& [slot, name] : bench) {
            rec.towerUiNames.push_back(name);
            rec.towerUi_Indexs.push_back(slot);
        }
        auto& cam = rt->CreateObject("Main Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<Engine::Camera>();
        Ostmere::BuildBoard(*rt);
        Frames(3);
    }

    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    Ostmere::MatchManager& Board() { return *Ostmere::MatchManager::Instance(); }
    Ostmere::MergeUiHandler& Bench() { return *Ostmere::MergeUiHandler::Instance(); }
    Ostmere::TowerCreater& Catalog() { return *Ostmere::TowerCreater::Instance(); }

    // Screen points of a board cell and of an interface element.
    Engine::Vec2 CellPoint(float x, float y) {
        return Engine::MainCamera(*rt)->WorldToScreenPoint({x, y, 0});
    }
    Engine::Vec2 ElementPoint(const std::string& name) {
        Engine::GameObject* obj = Engine::FindUiElement(*rt, name);
        EXPECT_NE(obj, nullptr) << name;
        return obj ? *Engine::UiElementScreenCenter(*obj) : Engine::Vec2{};
    }

    // Press, move in a few frames, release; then let the record catch up.
    void Drag(Engine::Vec2 from, Engine::Vec2 to) {
        auto& input = rt->Get<Engine::Input>();
        input.SetPointerPosition(from);
        input.SetPointerDown(true);
        rt->Step();
        for (int i = 1; i <= 4; ++i) {
            input.SetPointerPosition(from + (to - from) * (static_cast<float>(i) / 4.0f));
            rt->Step();
        }
        input.SetPointerDown(false);
        rt->Step();
        Frames(30);  // a bench merge flies for 0.2 s first
    }

    Cells RecordBoard() const {
        Cells out;
        auto& rec = gm->m_PlayerData;
        for (std::size_t k = 0; k < rec.towerNames.size(); ++k)
            out[{rec.tower_XBoard[k], rec.tower_YBoard[k]}] = rec.towerNames[k];
        return out;
    }
    Slots RecordBench() const {
        Slots out;
        auto& rec = gm->m_PlayerData;
        for (std::size_t k = 0; k < rec.towerUiNames.size(); ++k)
            out[rec.towerUi_Indexs[k]] = rec.towerUiNames[k];
        return out;
    }
};

}  // namespace BoardTest
