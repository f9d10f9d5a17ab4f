/*
 * Drives the home panel, the level selector and the buttons that lead between them, all fed by the
 * progress in GameManager's m_PlayerData. The chosen chapter travels as an event: the list's Start
 * or the end of a drag picks a card, FocusTransform raises OnSelectChapter with it and slides the
 * list, and the selector stores the chapter and wave, then redraws its bar and start button.
 * Either start button sets the game and wave index before it loads the battle scene. A selection
 * reaches the selector only if its OnEnable has connected before the card is raised.
 */
#include "ui/home_scene_ui.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/game_utility.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "quests/quest_manager.h"
#include "ui/map_so.h"
#include "ui/sound_manager.h"

namespace Ostmere {

namespace {

constexpr const char* kBattleScene = "MainScene";

// Fetched from the current Runtime, so one event serves all the cards and listeners need no
// reference to a card.
struct ChapterEvents {
    ChapterUi::SelectEvent onSelectChapter;
};

// Null while there is no GameManager; the two readers below then answer as for a fresh player,
// chapter 1 and wave 0.
const UserData* Record() {
    auto* gm = GameManager::Instance();
    return gm ? &gm->m_PlayerData : nullptr;
}

int MaxGameIndex() {
    const UserData* r = Record();
    return r ? r->maxGameIndex : 1;
}

int MaxWaveIndex() {
    const UserData* r = Record();
    return r ? r->maxWaveIndex : 0;
}

int MapCount() {
    return static_cast<int>(GameConfig::backGroundNames.size());
}

// Sets the range to ten waves on each call, so callers pass a plain wave count and need not
// prepare the slider. An unset reference is skipped.
void SetBar(const Engine::Ref<Engine::Slider>& bar, float value) {
    if (auto* s = bar.Get()) {
        s->SetMaxValue(10);
        s->SetValue(value);
    }
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

}  // namespace

// ---- chapter cards ----

ChapterUi::SelectEvent& ChapterUi::OnSelectChapter() {
    return Engine::Runtime::Current().Get<ChapterEvents>().onSelectChapter;
}

void ChapterUi::Start() {
    // The same test as LevelSelectorUIHandler::IsCanStart, and the two must change together. It is
    // read once at Start: with 6 maps and a furthest chapter of 3, cards 1 to 3 hide the lock and
    // card 4 shows it.
    const bool startable = gameId <= MapCount() && gameId <= MaxGameIndex();
    if (auto* l = lockIcon.Get()) l->SetActive(!startable);
}

// ---- the swiped list ----

void ScrollViewSwipeHandler::OnEnable() {
    if (auto* s = scrollRect.Get())
        ListenWhileEnabled(
            s->onEndDrag.Connect([this](Engine::PointerEventData&) { OnEndDrag(); }));
}

void ScrollViewSwipeHandler::Start() {
    auto* content = contentRect.Get();
    if (!content) return;
    // The player may be further on than the list has cards: with maxChapter 3 and a furthest
    // chapter of 5, the list opens on card 3.
    const int f = std::min(maxChapter, MaxGameIndex());
    for (Engine::GameObject* child : content->gameObject().children()) {
        if (!child->activeInHierarchy()) continue;
        auto* chapter = child->GetComponent<ChapterUi>();
        if (chapter && chapter->gameId == f) {
            FocusTransform(*child);
            return;
        }
    }
    // Nothing is raised in this case, so the selector keeps the choice it already held.
    LogUtils::Log(fmt::format("ScrollViewSwipeHandler: no card for chapter {}", f));
}

// Raises the selection before it moves anything, so the bar and button change at once instead of
// after the slide, and do so even when the content or target is unset.
void ScrollViewSwipeHandler::FocusTransform(Engine::GameObject& card) {
    if (auto* chapter = card.GetComponent<ChapterUi>())
        ChapterUi::OnSelectChapter().Raise(*chapter);
    else
        LogUtils::Log(fmt::format("ScrollViewSwipeHandler: {} is no chapter card", card.name()));
    auto* content = contentRect.Get();
    auto* at = target.Get();
    if (!content || !at) return;
    // The list's own drift after a flick would carry the card past its place.
    if (auto* s = scrollRect.Get()) s->StopMovement();
    Engine::Transform& t = content->transform();
    // Shifts the content by the card's distance from the target. With the content at 500, the
    // target at 360 and the card at 1040, the content goes to -180; that is 680 to the left, which
    // brings the card from 1040 to 360.
    const float to = t.position().x + at->transform().position().x - card.transform().position().x;
    // A slide still under way is ended first, or two tweens would write the same x.
    move_.Kill();
    move_ = Engine::DOMoveX(t, to, kFocusSeconds).SetUpdate(true);
}

// Measures in world positions, the same space FocusTransform moves in. Null comes back for unset
// references or an empty list, and OnEndDrag then leaves the list where it is.
Engine::GameObject* ScrollViewSwipeHandler::GetNearestElement() const {
    auto* content = contentRect.Get();
    auto* at = target.Get();
    if (!content || !at) return nullptr;
    const Engine::Vec3 p = at->transform().position();
    Engine::GameObject* nearest = nullptr;
    float best = 1e10f;
    for (Engine::GameObject* child : content->gameObject().children()) {
        const Engine::Vec3 d = child->transform().position() - p;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (dist < best) {
            best = dist;
            nearest = child;
        }
    }
    return nearest;
}

void ScrollViewSwipeHandler::OnEndDrag() {
    if (Engine::GameObject* card = GetNearestElement()) FocusTransform(*card);
}

// ---- the level selector ----

void LevelSelectorUIHandler::OnEnable() {
    ListenWhileEnabled(
        ChapterUi::OnSelectChapter().Connect([this](ChapterUi& c) { OnSelectChapter(c); }));
}

Engine::Routine LevelSelectorUIHandler::OnTurnOn(std::string /*value*/) {
    co_await Engine::NextFrame();
}

// The chapter is stored first because both calls read it; SetSlider also settles the wave that
// StartBtnClick will use.
void LevelSelectorUIHandler::OnSelectChapter(ChapterUi& chapter) {
    choosedGameId = chapter.gameId;
    SetSlider();
    SetStartBtn();
}

// With enough maps and a record of chapter 3, wave 4: chapter 2 shows 10/10 and starts at wave 0,
// chapter 3 shows 4/10 and starts at wave 4, chapter 4 shows 0/10.
void LevelSelectorUIHandler::SetSlider() {
    const int g = choosedGameId;
    const int m = MaxGameIndex();
    // The wave id is left alone here. IsCanStart fails on these same bounds, so StartBtnClick
    // returns before it would use it.
    if (g > m || g > MapCount()) {
        SetBar(slider, 0);
        SetText(per, "0/10");
    } else if (g < m) {
        choosedWaveId = 0;
        SetBar(slider, 10);
        SetText(per, "10/10");
    } else {
        choosedWaveId = MaxWaveIndex();
        SetBar(slider, static_cast<float>(choosedWaveId));
        SetText(per, fmt::format("{}/10", choosedWaveId));
    }
}

bool LevelSelectorUIHandler::IsCanStart() const {
    return choosedGameId <= MapCount() && choosedGameId <= MaxGameIndex();
}

void LevelSelectorUIHandler::SetStartBtn() {
    isCanStart = IsCanStart();
    if (auto* g = grayScale.Get()) g->SetActive(!isCanStart);
}

void LevelSelectorUIHandler::StartBtnClick() {
    // Uses the result cached by SetStartBtn, which is false from the outset, so a click before the
    // first selection does nothing.
    if (!isCanStart) return;
    auto* gm = GameManager::Instance();
    if (!gm) return;
    gm->m_PlayerData.gameIndex = choosedGameId;
    gm->m_PlayerData.waveIndex = choosedWaveId;
    gm->LoadScene(std::string(kBattleScene));
}

void LevelSelectorUIHandler::BackBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
    if (auto* home = HomeSceneUiController::Instance())
        if (auto* p = home->homeSceneUIHandler.Get()) p->TurnOn();
}

// ---- the home panel ----

void HomeSceneUIHandler::Start() {
    SetUpMaxLevelUI();
}

Engine::Routine HomeSceneUIHandler::OnTurnOn(std::string /*value*/) {
    co_await Engine::NextFrame();
}

void HomeSceneUIHandler::SetUpMaxLevelUI() {
    const int maxGame = MaxGameIndex();
    const int maxWave = MaxWaveIndex();
    const int k = MapCount();
    // Guards the modulo below against division by zero; with no maps the picture stays as it was
    // and the texts are still filled.
    if (k > 0) {
        // Adding k keeps the index in range, since % in C++ keeps the sign. With 6 maps, chapter 7
        // gives 0, the first map again, and a record of 0 gives -1, then 5.
        const int i = (((maxGame - 1) % k) + k) % k;
        const std::string path = std::string(MapSO::kResourcePrefix) +
                                 GameConfig::backGroundNames[static_cast<std::size_t>(i)];
        if (const MapSO* map = MapSO::Load(path))
            if (auto* img = maxChapterImg.Get()) img->sprite = map->homeSceneIcon;
    }
    SetBar(perSlider, static_cast<float>(maxWave));
    SetText(maxPer, fmt::format("{}/10", maxWave));
    SetText(maxChapterTxt, fmt::format("Chapter {}", maxGame));
}

void HomeSceneUIHandler::StartBtnClick() {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetGameIndex(gm->m_PlayerData.maxGameIndex);
    gm->SetWaveIndex(gm->m_PlayerData.maxWaveIndex);
    gm->LoadScene(std::string(kBattleScene));
}

// ---- the home controller ----

void HomeSceneUiController::OnEnable() {
    ListenWhileEnabled(
        GameManager::OnMoneyChange().Connect([this](double v) { OnMoneyChange(v); }));
    ListenWhileEnabled(
        QuestManager::OnGiveQuestReward().Connect([this](RewardType r) { OnGiveQuestReward(r); }));
}

void HomeSceneUiController::Start() {
    // Sets the balance to itself. The label is written in OnMoneyChange, so its first display here
    // depends on this call raising the money event after OnEnable has connected.
    if (auto* gm = GameManager::Instance()) gm->SetPlayerMoney(gm->PlayerMoney());
}

void HomeSceneUiController::OnMoneyChange(double value) {
    Engine::Text* text = moneyTxt.Get();
    if (!text) return;
    text->text = Pellum::GameUtility::SimpleText(value, 1);
    // The running pop is ended before the next begins, so quick changes of money do not have two
    // tweens scaling one label. The closing callback brings the scale back to 1.
    moneyPop_.Kill(true);
    Engine::Transform* t = &text->transform();
    moneyPop_ = Engine::DOScale(*t, 1.3f, 0.1f).OnComplete([t] { t->SetLocalScale({1, 1, 1}); });
}

// Adds one charge of the matching skill per event. Other reward types change nothing here, and
// without a GameManager the event is ignored.
void HomeSceneUiController::OnGiveQuestReward(RewardType rewardType) {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    switch (rewardType) {
        case RewardType::BoomSkill:
            gm->SetNumBoomSkill(gm->NumBoomSkill() + 1);
            break;
        case RewardType::FreezeSkill:
            gm->SetNumFreezeSkill(gm->NumFreezeSkill() + 1);
            break;
        case RewardType::BoostSkill:
            gm->SetNumBoostSkill(gm->NumBoostSkill() + 1);
            break;
        default:
            break;
    }
}

void HomeSceneUiController::LevelSelectBtnClick() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (auto* p = homeSceneUIHandler.Get()) p->TurnOff();
    if (auto* p = levelSelectorUIHandler.Get()) p->TurnOn();
}

void HomeSceneUiController::MonsterBookBtnClick() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (auto* p = monstersBookUIHandler.Get()) p->TurnOn();
}

void HomeSceneUiController::SettingUiOpen() {
    auto* gm = GameManager::Instance();
    // Checked before the sound and the ad, so during the tutorial a tap has no effect at all.
    // Without a GameManager the panel still opens, only without the ad call.
    if (gm && gm->currentGameState == GameStates::Tutorial) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (gm) gm->ShowInterAds("");
    if (auto* p = settingUIHandler.Get()) p->TurnOn();
}

}  // namespace Ostmere
