/*
 * Fills the monster book's cards from the look records and the player's list of met monsters, and
 * runs the HUD button that leads to the book. The button's click goes through the HUD's event
 * observer; when the panel is turned on, OnTurnOn refills the cards. The hooks in HudLinks are
 * called as the book opens and closes.
 */
#include "ui/monsters_book_ui.h"

#include <algorithm>

#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/game_play_ui_controller.h"
#include "ui/sound_manager.h"

namespace Ostmere {

namespace {

// Either hook may be unset; an empty one is skipped and the book works without it.
void Mrec(bool show) {
    const auto& links = HudLinks::Current();
    const auto& fn = show ? links.showMrec : links.hideMrec;
    if (fn) fn();
}

}  // namespace

void MonsterBook::SetupBook(const EnemyVisualSO& record, bool open) {
    isOpen = open;
    if (auto* t = monsterName.Get())
        t->text = open ? EnemyVisualNameText(record.enemyVisualName) : "???";
    if (auto* t = monsterType.Get()) t->text = open ? EnemyTypeName(record.enemyType) : "???";
    if (auto* img = avatar.Get()) {
        // Both cases use the same picture: the opaque black tint leaves only its outline for a
        // look not met yet.
        img->sprite = record.avatar;
        img->color = open ? Engine::Color::White() : Engine::Color(0, 0, 0, 1);
    }
}

void MonstersBookUIHandler::Awake() {
    UiHandler::Awake();
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        // A closed book adds no "book" key to the report, not even an empty list.
        if (!IsOpen()) return;
        nlohmann::json cards = nlohmann::json::array();
        for (auto& ref : monsterBooks)
            if (auto* c = ref.Get())
                cards.push_back({{"name", c->monsterName ? c->monsterName->text : ""},
                                 {"type", c->monsterType ? c->monsterType->text : ""},
                                 {"open", c->isOpen}});
        out["book"] = std::move(cards);
    });
}

void MonstersBookUIHandler::OnDestroy() {
    // The callback captures this, so it must be taken out before the object goes. TryGet allows
    // for a runtime that has no report.
    if (auto* r = runtime().TryGet<Engine::StateReport>()) r->Remove(report_);
    UiHandler::OnDestroy();
}

Engine::Routine MonstersBookUIHandler::OnTurnOn(std::string /*value*/) {
    Mrec(true);
    SetMonsterBook();
    co_await Engine::NextFrame();
}

void MonstersBookUIHandler::SetMonsterBook() {
    const auto& records = EnemyDictionary::Records();
    auto* gm = GameManager::Instance();
    // Without a game manager this empty list stands in, and every card filled below becomes a
    // silhouette. It is static so that the reference stays valid.
    static const std::vector<std::string> kNone;
    const auto& met = gm ? gm->m_PlayerData.unlockedMonsters : kNone;
    // More cards than looks is a layout fault; the extra cards stay as they are.
    const std::size_t n = std::min(records.size(), monsterBooks.size());
    // Record i belongs to card i. With 12 looks and 10 cards n is 10, and the last two looks have
    // no card.
    for (std::size_t i = 0; i < n; ++i) {
        auto* card = monsterBooks[i].Get();
        if (!card) continue;
        const std::string& key = EnemyVisualNameText(records[i].enemyVisualName);
        card->SetupBook(records[i], std::find(met.begin(), met.end(), key) != met.end());
    }
}

// CloseBtn comes through here too, so the hide hook runs on that path as well.
void MonstersBookUIHandler::TurnOff() {
    Mrec(false);
    UiHandler::TurnOff();
}

void MonstersBookUIHandler::CloseBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

void MonsterDictionaryBtn::Start() {
    if (auto* p = ping.Get()) p->SetActive(false);
}

void MonsterDictionaryBtn::OnEnable() {
    ListenWhileEnabled(EventManager::OnNewMonsterToBookBtn().Connect([this] { OnHit(); }));
}

void MonsterDictionaryBtn::OnClickBookBtn() {
    auto* gm = GameManager::Instance();
    // During the tutorial the tap is dropped before the sound, the ad and the opening.
    if (gm && gm->currentGameState == GameStates::Tutorial) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (gm) gm->ShowInterAds("");
    if (auto* hud = GamePlayUIController::Instance()) hud->eventObserver.MonsterBookUiOpen();
    if (auto* p = ping.Get()) p->SetActive(false);
}

void MonsterDictionaryBtn::OnHit() {
    wobble_.Start(*this, ping);
}

}  // namespace Ostmere
