// The splash screen's progress bar: it fills towards maxProgress at loadingFakeSpeed bars a
// second, with an icon riding along, and reports when it is full. GameManager drives maxProgress
// through start-up and every later scene change made behind the splash.
#pragma once

#include "core/game_manager/singleton.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Ostmere {

class SplashCanvasController : public Singleton<SplashCanvasController> {
  public:
    SplashCanvasController() { isDontDestroyOnLoad = true; }
    bool isCanvasLoadDone = false;
    float loadingFakeSpeed = 5;
    Engine::Ref<Engine::Image> imgLoadingFill;
    Engine::Ref<Engine::RectTransform> _iconRect;  // optional
    Engine::Ref<Engine::Text> loadingTxt;          // optional: "Loading 40%"
    Engine::Ref<Engine::GameObject> loadingHolder;
    Engine::Ref<Engine::RectTransform> backGround;
    Engine::Ref<Engine::RectTransform> canvas;
    float currentProgress = 0;
    float maxProgress = 0;
    float fillWidth = 0;

    void StartLoading();
    void FixBackGround();
    void SetMaxProgress(float value) { maxProgress = value; }
    void SetProgress(float value);

    void Start() override;

  private:
    Engine::Routine Loading();
    Engine::RoutineHandle loading_;
    float iconY_ = 0;
};

}  // namespace Ostmere
