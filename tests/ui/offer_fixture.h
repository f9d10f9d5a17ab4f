// The real battle scene around the offers, with a game manager holding an in-memory record and the
// ad and analytics links answered by the test: an ad is ready or not, and a shown ad is watched to
// the end or closed early.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/service_links.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "match_fixture.h"
#include "scenes/scene_registry.h"
#include "ui/offer_panel.h"
#include "ui/ui_handler.h"

namespace MatchTest {

class OfferFixture : public MatchFixture {
  protected:
    bool adReady = true;
    bool watchToEnd = true;
    std::vector<std::string> placements;
    std::vector<std::string> events;  // "name:param=value" of the first parameter

    OfferFixture() {
        auto& r = Record();
        r.isAgree = true;
        r.successTutorial = r.successUpgradeBaseTutorial = r.successAutoSpawnTutorial = true;
        r.tutorialStep = 4;
        r.unlockedMonsters = {"Ben",  "Bob",  "Bobo", "Chip",    "Choon", "Gru",     "Holk", "Jim",
                              "Neil", "Pewe", "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
        r.gameIndex = r.maxGameIndex = 2;
        auto& ads = Ostmere::AdLinks::Current();
        ads.isRewardAdsReady = [this] { return adReady; };
        ads.showRewardedAd = [this](std::function<void()> success, std::function<void()>,
                                    const std::string& placement) {
            placements.push_back(placement);
            if (watchToEnd) success();
        };
        Ostmere::AnalyticsLinks::Current().sendNormalEvent =
            [this](const std::string& name, const Ostmere::Platform::AnalyticsParameters& p) {
                std::string value;
                if (!p.empty()) {
                    if (auto* s = std::get_if<std::string>(&p[0].value))
                        value = *s;
                    else if (auto* d = std::get_if<double>(&p[0].value))
                        value = std::to_string(static_cast<long long>(*d));
                }
                events.push_back(name + ":" + (p.empty() ? "" : p[0].name) + "=" + value);
            };
    }

    // Loads a fresh battle scene from the record as it stands and lets it start.
    void Build() {
        if (!rt->HasScene(Ostmere::Scenes::kBattleScene))
            rt->RegisterScene(Ostmere::Scenes::kBattleScene, Ostmere::Scenes::BuildBattleScene);
        rt->LoadScene(Ostmere::Scenes::kBattleScene);
        Frames(3);
    }

    template <class Panel>
    Panel* Open() {
        return Ostmere::UiHandler::FirstOpen<Panel>(*rt);
    }
    std::vector<std::string> OpenNames() { return Ostmere::UiHandler::OpenPanelNames(*rt); }
    static std::string State(Engine::RectTransform* r) {
        return Ostmere::OfferAnim::ButtonState(r);
    }
};

}  // namespace MatchTest
