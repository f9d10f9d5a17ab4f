// The home screen and its level selector.
//
// Home: the money, the start button that goes on at the furthest level and wave reached, and
// buttons to the level selector, the monster book and the settings. Quest rewards paid while the
// home screen is up add their skill charges here (the battle's skill buttons are not there).
//
// Level selector: a horizontally swiped list of chapter cards that comes to rest with the card
// nearest the list's target point in the middle. Chapter n plays on map (n - 1) mod the number of
// maps. A finished chapter is replayed from its first wave, the current one goes on at its furthest
// wave; chapters past the furthest reached, or past the number of maps, cannot be started here.
#pragma once

#include <string>

#include "core/game_manager/singleton.h"
#include "core/quest_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/ui_handler.h"

namespace Engine {
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace Engine

namespace Ostmere {

class ScrollViewSwipeHandler;

class ChapterUi : public Engine::Component {
  public:
    using SelectEvent = Engine::OwnedEvent<void(ChapterUi&), ScrollViewSwipeHandler>;

    int gameId = 1;                            // the level the card stands for
    Engine::Ref<Engine::GameObject> lockIcon;  // shown when the card cannot be started

    static SelectEvent& OnSelectChapter();

    void Start() override;
};

class ScrollViewSwipeHandler : public Engine::Component {
  public:
    Engine::Ref<Engine::RectTransform> contentRect;
    Engine::Ref<Engine::RectTransform> target;
    Engine::Ref<Engine::ScrollRect> scrollRect;  // whose drags end here
    int maxChapter = 1;
    Engine::Ref<Engine::GameObject> focus;  // not used

    static constexpr float kFocusSeconds = 0.3f;

    void FocusTransform(Engine::GameObject& card);
    // The direct child of the content nearest the target; the first of equals wins.
    Engine::GameObject* GetNearestElement() const;
    void OnEndDrag();

    void Start() override;
    void OnEnable() override;

  private:
    Engine::Tween move_;
};

class LevelSelectorUIHandler : public UiHandler {
  public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> per;
    Engine::Ref<Engine::GameObject> grayScale;
    bool isCanStart = false;
    int choosedGameId = 1;
    int choosedWaveId = 0;

    void OnSelectChapter(ChapterUi& chapter);
    void SetSlider();
    void SetStartBtn();
    bool IsCanStart() const;
    void StartBtnClick();
    // Back to the home panel (the selector's close button).
    void BackBtn();

    void OnEnable() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

class HomeSceneUIHandler : public UiHandler {
  public:
    Engine::Ref<Engine::Image> maxChapterImg;
    Engine::Ref<Engine::Slider> perSlider;
    Engine::Ref<Engine::Text> maxPer;
    Engine::Ref<Engine::Text> maxChapterTxt;  // "Chapter N" over the picture

    void StartBtnClick();
    void SetUpMaxLevelUI();

    void Start() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

class HomeSceneUiController : public Singleton<HomeSceneUiController> {
  public:
    Engine::Ref<UiHandler> homeSceneUIHandler, levelSelectorUIHandler, monstersBookUIHandler,
        settingUIHandler;
    Engine::Ref<Engine::Text> moneyTxt;

    void OnMoneyChange(double value);
    void OnGiveQuestReward(RewardType rewardType);
    void LevelSelectBtnClick();
    void MonsterBookBtnClick();
    void SettingUiOpen();

    void OnEnable() override;
    void Start() override;

  private:
    Engine::Tween moneyPop_;
};

}  // namespace Ostmere
