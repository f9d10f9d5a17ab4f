// Builds the home screen ("HomeScene"): the map of the furthest chapter with its progress and the
// Play button, the money, the settings, the level selector with its swiped chapter cards, and the
// monster book.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

struct HomeLayout {
    static constexpr int kChapterCards = 3;  // the two maps, and the chapter after them
    static constexpr float kChapterStep = 680;
};

void BuildHomeScreen(Engine::Runtime& rt);

}  // namespace Ostmere
