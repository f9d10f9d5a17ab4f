// ProgressBar: the level progress of the end cards, in tenths, between the current map's icon and
// the next map's (greyed until the bar is full). Statuses count waves, 0 to 10; all animation is
// on real time.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Ostmere {

class ProgressBar : public Engine::Component {
  public:
    Engine::Ref<Engine::Slider> progressBar;  // range 0..1
    Engine::Ref<Engine::Text> per;
    Engine::Ref<Engine::Image> currentMap, nextMap;
    Engine::Ref<Engine::Text> currentMapName, nextMapName;

    static constexpr float kProgressSeconds = 0.75f;

    void SetIconMap(const std::string& current, const std::string& next);
    void SetMapName(const std::string& current, const std::string& next);
    void SetinitState(int startStatus);
    void Progress(int endState);
};

}  // namespace Ostmere
