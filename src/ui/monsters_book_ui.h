// The monster book: one card per monster look, in the order of the look records. A look the player
// has met (its name is in the record's unlockedMonsters, exactly) shows its picture in colour with
// its name and kind; one not met yet is a black silhouette with "???" twice. The cards are filled
// afresh every time the book opens.
//
// The book button on the HUD wobbles and shows its "new" dot after a new monster was introduced.
#pragma once

#include <string>
#include <vector>

#include "combat/enemy_data.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "ui/new_item_wobble.h"
#include "ui/ui_handler.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Ostmere {

class MonsterBook : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> monsterName, monsterType;
    Engine::Ref<Engine::Image> avatar;
    bool isOpen = false;  // for `print state`

    void SetupBook(const EnemyVisualSO& record, bool isOpen);
};

class MonstersBookUIHandler : public UiHandler {
  public:
    std::vector<Engine::Ref<MonsterBook>> monsterBooks;

    void SetMonsterBook();
    void TurnOff() override;
    void CloseBtn();

    void Awake() override;
    void OnDestroy() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;

  private:
    std::uint64_t report_ = 0;
};

class MonsterDictionaryBtn : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> ping;

    void OnClickBookBtn();
    void OnHit();

    void Start() override;
    void OnEnable() override;

  private:
    NewItemWobble wobble_;
};

}  // namespace Ostmere
