/*
 * Places the bar and its percent label at a starting status, then slides both to the end status.
 * SetinitState is the instant step and Progress the animated one, which starts from wherever the
 * bar stands. A slide that ends full also fades the next map's icon from the grey set by
 * SetIconMap to white.
 */
#include "ui/progress_bar.h"

#include <fmt/format.h>

#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace Ostmere {

namespace {
const Engine::Color kGrey(0.45f, 0.45f, 0.45f, 1);
}

void ProgressBar::SetIconMap(const std::string& current, const std::string& next) {
    if (auto* c = currentMap.Get()) c->sprite = current;
    if (auto* n = nextMap.Get()) {
        // A fade to white still running from an earlier full bar would paint over the grey set
        // below.
        Engine::DOKill(*n);
        n->sprite = next;
        n->color = kGrey;
    }
}

void ProgressBar::SetMapName(const std::string& current, const std::string& next) {
    if (auto* c = currentMapName.Get()) c->text = current;
    if (auto* n = nextMapName.Get()) n->text = next;
}

void ProgressBar::SetinitState(int startStatus) {
    if (auto* s = progressBar.Get()) {
        Engine::DOKill(*s);
        s->SetValue(static_cast<float>(startStatus) * 0.1f);
    }
    if (auto* p = per.Get()) p->text = fmt::format("{}%", startStatus * 10);
}

void ProgressBar::Progress(int endState) {
    Engine::Slider* slider = progressBar.Get();
    if (!slider) return;
    Engine::Text* label = per.Get();
    Engine::Image* next = nextMap.Get();
    Engine::DOValue(*slider, static_cast<float>(endState) * 0.1f, kProgressSeconds)
        .SetEase(Engine::Ease::InOutSine)
        .SetUpdate(true)
        .OnUpdate([slider, label] {
            // The cast drops the fraction, so 0.456 shows as 45%; OnComplete then writes the exact
            // figure.
            if (label) label->text = fmt::format("{}%", static_cast<int>(slider->value() * 100));
        })
        .OnComplete([slider, label, next, endState] {
            if (label) label->text = fmt::format("{}%", endState * 10);
            // The margin absorbs float error: status 10 ends at about 1.0 and passes, status 9 at
            // about 0.9 does not.
            if (next && slider->value() >= 0.99f)
                Engine::DOColor(*next, Engine::Color::White(), 0.3f).SetUpdate(true);
        });
}

}  // namespace Ostmere
