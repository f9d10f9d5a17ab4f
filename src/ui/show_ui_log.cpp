/*
 * Plays the on-screen messages as chains of tweens on wired interface elements. The banner styles
 * share one element: StartBanner checks the wiring, fills the label and stops the previous run,
 * then each style sets position and scale and starts its own tweens. The warning strip repeats
 * those steps on its own elements. Later stages run from completion callbacks that hold plain
 * pointers to the elements, so these must still exist when a stage ends.
 */
#include "ui/show_ui_log.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "ui/ui_space.h"

namespace Ostmere {

namespace {

void SetLabel(Engine::Text* text, const std::string& log, std::optional<Engine::Color> color,
              float size) {
    if (!text) return;
    text->text = log;
    text->color = color.value_or(Engine::Color::White());
    text->fontSize = size;
}

void Hide(const Engine::Ref<Engine::GameObject>& obj) {
    if (obj) obj->SetActive(false);
}

}  // namespace

// Step 1 shared by the three banner styles; false when the banner is not wired.
bool ShowUI_Log::StartBanner(const std::string& log, std::optional<Engine::Color> txtColor,
                             float size, bool withCoin) {
    Engine::RectTransform* rect = logRect.Get();
    Engine::CanvasGroup* group = logCanvasGroup.Get();
    // Tested before anything is touched, so a false return leaves the elements as they were, and
    // after true the callers use both without testing again.
    if (!rect || !group) return false;
    Hide(warningVfx);
    if (coin) coin->SetActive(withCoin);
    SetLabel(logTxt.Get(), log, txtColor, size);
    group->alpha = 1;
    rect->gameObject().SetActive(true);
    Engine::DOKill(rect->transform());
    // This drops the old fade's completion callback too, which would otherwise deactivate the
    // banner in the middle of the new message.
    Engine::DOKill(*group);
    return true;
}

void ShowUI_Log::ShowLog(const std::string& log, std::optional<Engine::Color> txtColor,
                         float txtSise) {
    if (!StartBanner(log, txtColor, txtSise, false)) return;
    Engine::RectTransform* rect = logRect.Get();
    rect->SetAnchoredPosition(kLogPos);
    // ShowLog2 begins and ends at scale 0, so without this reset a banner it used last would stay
    // invisible.
    rect->transform().SetLocalScale({1, 1, 1});
    Engine::DOAnchorPosY(*rect, kLogPos.y + 200, 2).SetUpdate(true);
    Engine::GameObject* obj = &rect->gameObject();
    Engine::DOFade(*logCanvasGroup, 0, 2).SetUpdate(true).OnComplete([obj] {
        obj->SetActive(false);
    });
}

void ShowUI_Log::ShowLogCoin(const std::string& log, Engine::Vec3 pos,
                             std::optional<Engine::Color> txtColor, float txtSise) {
    if (!StartBanner(log, txtColor, txtSise, true)) return;
    Engine::RectTransform* rect = logRect.Get();
    rect->transform().SetPosition(UiSpace::WorldToCanvas(pos));
    rect->transform().SetLocalScale({1, 1, 1});
    // Read after SetPosition, so the rise is relative to the converted point: a start at y 500
    // ends at 700.
    float y = rect->anchoredPosition().y;
    Engine::DOAnchorPosY(*rect, y + 200, 2).SetUpdate(true);
    Engine::GameObject* obj = &rect->gameObject();
    Engine::DOFade(*logCanvasGroup, 0, 2).SetUpdate(true).OnComplete([obj] {
        obj->SetActive(false);
    });
}

void ShowUI_Log::ShowLog2(const std::string& log, std::optional<Engine::Color> txtColor,
                          float txtSise) {
    if (!StartBanner(log, txtColor, txtSise, false)) return;
    Engine::RectTransform* rect = logRect.Get();
    rect->SetAnchoredPosition(kLogPos);
    rect->transform().SetLocalScale({0, 0, 0});
    Engine::Transform* t = &rect->transform();
    Engine::CanvasGroup* group = logCanvasGroup.Get();
    // The second stage waits for the pop-in to complete at 2 s; shrink and fade then run together,
    // and the object goes inactive at 2.3 s.
    Engine::DOScale(*t, 1.0f, 2)
        .SetEase(Engine::Ease::OutElastic)
        .SetUpdate(true)
        .OnComplete([t, group] {
            Engine::DOScale(*t, 0.0f, 0.3f).SetUpdate(true);
            Engine::GameObject* obj = &t->gameObject();
            Engine::DOFade(*group, 0, 0.3f).SetUpdate(true).OnComplete([obj] {
                obj->SetActive(false);
            });
        });
}

void ShowUI_Log::ShowWarningType2(const std::string& log, std::optional<Engine::Color> txtColor,
                                  float txtSise) {
    Engine::RectTransform* bgRect = bgRectWarning.Get();
    Engine::RectTransform* textRect = logRectWarning.Get();
    Engine::CanvasGroup* bgGroup = bgCanvasGroupWarning.Get();
    Engine::CanvasGroup* textGroup = logCanvasGroupWarning.Get();
    if (!bgRect || !textRect || !bgGroup || !textGroup) return;
    SetLabel(logTxtWarning.Get(), log, txtColor, txtSise);
    Engine::DOKill(textRect->transform());
    Engine::DOKill(*bgGroup);
    Engine::DOKill(*textGroup);
    Engine::DOKill(bgRect->transform());

    // The previous warning may have been cut at any stage, so all that the tweens change is put
    // back to its start.
    bgGroup->alpha = 1;
    textGroup->alpha = 1;
    bgRect->transform().SetLocalScale({0, 0, 0});
    bgRect->gameObject().SetActive(true);
    bgRect->SetAnchoredPosition(kLogPos);
    bgRect->SetSizeDelta({0, bgRect->sizeDelta().y});
    textRect->transform().SetLocalScale({0, 1, 1});

    // Copied so that the callbacks need no pointer to this object; a later change of width reaches
    // only the next warning.
    const float fullWidth = width;
    Engine::DOScale(bgRect->transform(), 1.0f, 1)
        .SetEase(Engine::Ease::OutBounce)
        .SetUpdate(true)
        .OnComplete([bgRect, textRect, bgGroup, textGroup, fullWidth] {
            Engine::DOScale(textRect->transform(), 1.0f, 0.5f)
                .SetEase(Engine::Ease::OutBack)
                .SetUpdate(true);
            Engine::DOSizeDelta(*bgRect, {fullWidth, bgRect->sizeDelta().y}, 0.5f)
                .SetEase(Engine::Ease::OutBack)
                .SetUpdate(true)
                .OnComplete([bgGroup, textGroup] {
                    // Four single directions of the blink end where they began: visible.
                    Engine::DOFade(*textGroup, 0, 0.5f)
                        .SetLoops(4, Engine::LoopType::Yoyo)
                        .SetUpdate(true);
                    // The delay counts from the start of the blink, which lasts 4 x 0.5 = 2 s: the
                    // strip begins to fade at 1.5 s and is gone at 1.9 s, while the text makes its
                    // last return.
                    Engine::DOFade(*bgGroup, 0, 0.4f).SetDelay(1.5f).SetUpdate(true);
                });
        });
}

std::string ShowUI_Log::VisibleText() const {
    auto* rect = logRect.Get();
    auto* group = logCanvasGroup.Get();
    auto* text = logTxt.Get();
    if (!rect || !group || !text || !rect->gameObject().activeInHierarchy()) return {};
    if (Engine::CombinedGroupState(rect->gameObject()).alpha <= 0.01f) return {};
    // ShowLog2 starts with alpha 1 and scale 0, so alpha alone would report a text nobody can see
    // yet.
    if (rect->transform().localScale().x <= 0.01f) return {};
    return text->text;
}

std::string ShowUI_Log::VisibleWarningText() const {
    auto* rect = bgRectWarning.Get();
    auto* text = logTxtWarning.Get();
    if (!rect || !text || !rect->gameObject().activeInHierarchy()) return {};
    // Both have to be faded: the blink takes the text to 0 while the strip is still up, and the
    // warning counts as shown then.
    if (Engine::CombinedGroupState(text->gameObject()).alpha <= 0.01f &&
        Engine::CombinedGroupState(rect->gameObject()).alpha <= 0.01f)
        return {};
    return text->text;
}

}  // namespace Ostmere
