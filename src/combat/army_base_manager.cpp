/*
 * Loads the fort's levels and runs its health from wave to wave. Initialize picks the level the
 * game manager names, and SetArmyBaseHealth is then the one way armyBaseHealth_ changes, so the
 * health bar follows blows, refills and upgrades alike. TakeDamege lowers the health, triggers the
 * lesson or the bonus offer, shakes a wall and at 0 starts the collapse, after which
 * armyBaseIsDestroyed shuts out further blows. currentArmyBase points into armyBaseSOs, so that
 * list has to be filled before Start and left unchanged afterwards.
 */
#include "combat/army_base_manager.h"

#include <fmt/format.h>

#include <cmath>

#include "combat/battle_flags.h"
#include "combat/combat_links.h"
#include "combat/heath_bar.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/log_utils.h"
#include "core/utility/saturating.h"
#include "engine/core/json_data.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace Ostmere {

namespace {

std::vector<ArmyBaseSO> ReadBases(const Engine::JsonDoc& doc) {
    std::vector<ArmyBaseSO> out;
    Engine::JsonNode list = doc.Root()["bases"];
    for (Engine::JsonNode node : list.Items()) {
        ArmyBaseSO so;
        so.armyBaseName = node["armyBaseName"].String();
        for (const auto& other : out)
            if (other.armyBaseName == so.armyBaseName)
                node["armyBaseName"].Fail(fmt::format("\"{}\" is used twice", so.armyBaseName));
        // The upgrade looks the next level up by level + 1.
        so.level = node["level"].Int();
        // Levels must run 1, 2, 3 in file order: the third record is accepted only as level 3, so
        // a gap or a swap fails here.
        if (so.level != static_cast<int>(out.size()) + 1)
            node["level"].Fail(fmt::format("expected level {} here", out.size() + 1));
        so.upgradePrice = node["upgradePrice"].Double();
        // Written as a negated >= so that NaN, for which >= is false, is refused too.
        if (!(so.upgradePrice >= 0)) node["upgradePrice"].Fail("a price cannot be negative");
        if (!out.empty() && so.upgradePrice <= out.back().upgradePrice)
            node["upgradePrice"].Fail("upgrade prices must rise from level to level");
        so.avatar = node.StringOr("avatar", "");
        so.health = node["health"].IntIn(1, 2'000'000'000);
        out.push_back(std::move(so));
    }
    if (out.empty()) list.Fail("no base level");
    return out;
}

void PlayAll(Engine::GameObject* obj) {
    if (!obj) return;
    obj->SetActive(true);
    std::vector<Engine::ParticleSystem*> ps;
    obj->GetComponentsInChildren<Engine::ParticleSystem>(ps, true);
    for (auto* p : ps)
        p->Play(false);
}

}  // namespace

std::vector<ArmyBaseSO> ParseArmyBaseSOs(const std::string& text, const std::string& name) {
    return ReadBases(Engine::JsonDoc::Parse(text, name));
}
std::vector<ArmyBaseSO> LoadArmyBaseSOs(const std::filesystem::path& file) {
    return ReadBases(Engine::JsonDoc::Load(file));
}

// ---- wall segment ----

void BaseWallVibrate::OnEnable() {
    // The rest position is taken once. Enabling the wall again in the middle of a shake would
    // otherwise record the displaced position as the new rest.
    if (captured_) return;
    captured_ = true;
    initPos = transform().position();
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<Engine::SpriteRenderer>();
}

void BaseWallVibrate::WallVibrate() {
    auto& t = transform();
    // Stop the old shake and snap back first, so blows in quick succession start from rest and
    // cannot push the wall away step by step.
    move_.Kill();
    t.SetPosition(initPos);
    // Four yoyo loops of 0.1 s go out, back, out, back: 0.4 s in all. The count must stay even for
    // the wall to end at initPos.
    move_ =
        Engine::DOMove(t, initPos + direct * intensity, 0.1f).SetLoops(4, Engine::LoopType::Yoyo);
    if (spriteRenderer) {
        Engine::SpriteRenderer* s = spriteRenderer;
        auto& tweens = runtime().Get<Engine::TweenManager>();
        // The old flash must stop before the colour is set, or two tweens would write it. The new
        // one fades from ten times red to white in 0.3 s.
        flash_.Kill();
        s->color = Engine::Color::Red() * 10.0f;
        flash_ = tweens.To(
            *s, [s] { return s->color; }, [s](Engine::Color c) { s->color = c; },
            Engine::Color::White(), 0.3f);
    }
}

void BaseWallVibrate::SetSpriteByState(BaseWallStates state) {
    if (spriteRenderer) spriteRenderer->sprite = spriteByStates[static_cast<int>(state)];
}

// ---- base ----

void ArmyBaseManager::OnSingletonAwake() {
    // The callback holds this, so OnDestroy has to remove it by the token kept in report_.
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        out["baseHealth"] = armyBaseHealth_;
        out["baseMaxHealth"] = maxHealth;
        out["baseLevel"] = currentArmyBase ? currentArmyBase->level : 0;
        out["baseDestroyed"] = armyBaseIsDestroyed;
    });
}

void ArmyBaseManager::OnDestroy() {
    if (report_) runtime().Get<Engine::StateReport>().Remove(report_);
}

void ArmyBaseManager::OnEnable() {
    ListenWhileEnabled(EventManager::OnStartNewWave().Connect(
        [this](int a, int b) { FullHealthOnNewWave(a, b); }));
}

void ArmyBaseManager::Start() {
    Initialize();
}

void ArmyBaseManager::Initialize() {
    auto* gm = GameManager::Instance();
    const std::string& name = gm ? gm->ArmyBaseName() : GameConfig::ARMYBASE_LV1;
    currentArmyBase = GetArmyBaseByName(name);
    // A record naming a base level the data no longer has keeps the fight going on the first.
    if (!currentArmyBase && !armyBaseSOs.empty()) currentArmyBase = &armyBaseSOs.front();
    if (!currentArmyBase) return;
    if (auto* t = levelTxt.Get()) t->text = fmt::format("{}", currentArmyBase->level);
    ShowLevelLook();
    SetArmyBaseHealth(currentArmyBase->health);
    maxHealth = currentArmyBase->health;
    if (heathBar) heathBar->SetMaxHealth(maxHealth);
    particleSystems.clear();
    if (auto* v = vfx.Get())
        v->GetComponentsInChildren<Engine::ParticleSystem>(particleSystems, true);
}

// Stores the value unclamped; callers keep it in range. The bar's second argument is true only for
// a loss: 100 to 70 passes true, 70 to 100 false.
void ArmyBaseManager::SetArmyBaseHealth(int value) {
    const int old = armyBaseHealth_;
    armyBaseHealth_ = value;
    if (heathBar) heathBar->SetHealth(value, old > value);
}

// Raises the health to the maximum over 0.2 s, replacing a refill still running. The steps are
// truncated floats, and a float cannot hold every int above 16,777,216, so the end sets maxHealth
// exactly. Only then are the two flags cleared.
void ArmyBaseManager::FullHealthOnNewWave(int, int) {
    refill_.Kill();
    ArmyBaseManager* self = this;
    refill_ = runtime()
                  .Get<Engine::TweenManager>()
                  .Value(*this, static_cast<float>(armyBaseHealth_), static_cast<float>(maxHealth),
                         0.2f, [self](float v) { self->SetArmyBaseHealth(static_cast<int>(v)); })
                  .OnComplete([self] {
                      self->SetArmyBaseHealth(self->maxHealth);
                      self->bonusSkillOnWith50Per = false;
                      self->upgradeBaseOnWith10Per = false;
                  });
}

void ArmyBaseManager::TakeDamege(int damege, Engine::Vec3 enemyPos) {
    if (BattleFlags::MatchEnded() || armyBaseIsDestroyed) return;
    // The cut stays between 0 and the health left: 30 damage on 20 health takes 20, and a negative
    // amount takes nothing instead of healing.
    const int cut = std::min(std::max(damege, 0), armyBaseHealth_);
    SetArmyBaseHealth(armyBaseHealth_ - cut);
    CombatCalls::PlaySfx(GameConfig::ENEMY_HIT_SOUND, 0.7f, false);
    auto* gm = GameManager::Instance();
    const bool lessonDone = gm && gm->m_PlayerData.successUpgradeBaseTutorial;
    // Until the upgrade lesson is done, the first blow that leaves 90 health or less starts it;
    // tutorialOn keeps later blows from starting it again.
    if (gm && !lessonDone && armyBaseHealth_ <= 90 && !tutorialOn) {
        tutorialOn = true;
        if (auto& t = CombatLinks::Current().tutorialUpgradeBase) t();
    }
    // After the lesson, falling to half of the level's health offers the bonus skill: with 200
    // health, at 100 or below. The flag holds back further offers until a refill or an upgrade
    // clears it.
    if (lessonDone && !bonusSkillOnWith50Per && currentArmyBase &&
        0.5f * static_cast<float>(currentArmyBase->health) >= static_cast<float>(armyBaseHealth_)) {
        bonusSkillOnWith50Per = true;
        CombatCalls::OpenBonusSkill();
    }
    CombatCalls::Haptic(0.5f, 0.5f);
    WallVibrate(enemyPos);
    if (armyBaseHealth_ <= 0) {
        EventManager::OnWaveFaile().Raise();
        ArmyBaseDestroy();
    }
}

// The y test comes first, so corners count as top or bottom. With a 4 by 4 box, (3, 2.5) gives 0,
// (0, -2) gives 1, (3, 0.5) gives 2 and (-3, 0) gives 3. Comparing the point with half the box
// relies on the fort being centred on the origin.
int ArmyBaseManager::WallIndexFor(Engine::Vec3 p, Engine::Vec2 box) {
    if (std::fabs(p.y) >= box.y / 2) return p.y >= box.y / 2 ? 0 : 1;
    return p.x >= box.x / 2 ? 2 : 3;
}

void ArmyBaseManager::WallVibrate(Engine::Vec3 p) {
    const Engine::Vec2 box = boxCollider ? boxCollider->size() : Engine::Vec2{4, 4};
    const auto i = static_cast<std::size_t>(WallIndexFor(p, box));
    if (i < baseWallVibrates.size() && baseWallVibrates[i]) baseWallVibrates[i]->WallVibrate();
}

// Setting the flag closes TakeDamege, so a fall is counted once in numGameLose. The effects and
// the breaking walls then run side by side.
void ArmyBaseManager::ArmyBaseDestroy() {
    armyBaseIsDestroyed = true;
    StartRoutine(BrokenVfx_IE());
    StartRoutine(BrokenBaseWall_IE());
    if (auto* gm = GameManager::Instance())
        gm->m_PlayerData.numGameLose = Pellum::SaturatingAdd(gm->m_PlayerData.numGameLose, 1);
}

void ArmyBaseManager::ShowVfx(Engine::GameObject* obj) {
    CombatCalls::PlaySfx(GameConfig::VFX_SOUND_ARMYBROKEN, 0.8f, true);
    PlayAll(obj);
}

// Each step plays the next effect in the list and a random one, which may be the same, then waits
// 0.3 s.
Engine::Routine ArmyBaseManager::BrokenVfx_IE() {
    for (std::size_t i = 0; i < brokenVfx.size(); ++i) {
        ShowVfx(brokenVfx[i].Get());
        const int n = static_cast<int>(brokenVfx.size());
        ShowVfx(brokenVfx[static_cast<std::size_t>(runtime().random().Range(0, n))].Get());
        co_await Engine::WaitRealtime(0.3f);
    }
}

// One wall breaks every 0.3 s in list order, so with four walls the last changes after 0.9 s. A
// null entry still takes its pause.
Engine::Routine ArmyBaseManager::BrokenBaseWall_IE() {
    for (BaseWallVibrate* w : baseWallVibrates) {
        if (w) w->SetSpriteByState(BaseWallStates::Broken);
        co_await Engine::WaitRealtime(0.3f);
    }
}

void ArmyBaseManager::ShowConfettiVfx() {
    StartRoutine(ShowConfetti_IE());
}

Engine::Routine ArmyBaseManager::ShowConfetti_IE() {
    CombatCalls::PlaySfx(GameConfig::CONFETTI_SOUND, 1.0f, false);
    for (auto& c : confettiVfx)
        ShowVfx(c.Get());
    ShowFlags();
    co_await Engine::WaitRealtime(0.7f);
    CombatCalls::PlaySfx(GameConfig::CONFETTI_FANFARE, 0.9f, false);
}

// Each flag is put back to small and lying at -90 degrees before it swings upright in 0.4 s, so a
// second call replays the whole motion.
void ArmyBaseManager::ShowFlags() {
    for (auto& f : flags) {
        Engine::GameObject* flag = f.Get();
        if (!flag) continue;
        flag->SetActive(true);
        auto& t = flag->transform();
        t.SetLocalScale(Engine::Vec3{0.6f, 0.6f, 0.6f});
        t.SetLocalEulerAngles({0, 0, -90});
        Engine::DOLocalRotate(t, {0, 0, 0}, 0.4f).SetEase(Engine::Ease::OutElastic).SetUpdate(true);
    }
}

void ArmyBaseManager::HideFlags() {
    for (auto& f : flags)
        if (auto* flag = f.Get()) flag->SetActive(false);
}

void ArmyBaseManager::ShowFlameVfx() {
    StartAsync(Flame_IE());
}

Engine::Routine ArmyBaseManager::Flame_IE() {
    if (auto* f = flameVfx.Get()) PlayAll(f);
    co_await Engine::WaitRealtime(10.0f);
    // The reference is asked again because the object may have been destroyed during the 10 s
    // wait.
    if (auto* f = flameVfx.Get()) f->SetActive(false);
}

void ArmyBaseManager::UpgradeBase() {
    if (BattleFlags::MatchEnded()) return;
    const ArmyBaseSO* next = GetNextLevel();
    if (!next) return;
    currentArmyBase = next;
    if (auto* t = levelTxt.Get()) t->text = fmt::format("{}", next->level);
    if (auto* gm = GameManager::Instance()) gm->SetArmyBaseName(next->armyBaseName);
    ShowLevelLook();
    // A refill still running heads for the old maximum and would overwrite the new level's health.
    refill_.Kill();
    SetArmyBaseHealth(next->health);
    maxHealth = next->health;
    if (heathBar) heathBar->SetMaxHealth(maxHealth);
    CombatCalls::PlaySfx(GameConfig::UPGRADE_BASE_SOUND, 0.7f, false);
    for (auto* p : particleSystems)
        p->Play(false);
    auto* gm = GameManager::Instance();
    if (gm && gm->currentGameState == GameStates::Tutorial)
        if (auto& t = CombatLinks::Current().tutorialSuccessUpgradeBase) t();
    bonusSkillOnWith50Per = false;
    upgradeBaseOnWith10Per = false;
}

std::string ArmyBaseManager::CornerKeyFor(const std::string& floorKey) {
    const std::string floor = "Floor_";
    // The last match is replaced, so a folder whose name also contains Floor_ is left alone:
    // "Floor_a/Floor_Lv2" becomes "Floor_a/Corner_Lv2".
    const auto at = floorKey.rfind(floor);
    if (at == std::string::npos) return {};
    return floorKey.substr(0, at) + "Corner_" + floorKey.substr(at + floor.size());
}

void ArmyBaseManager::ShowLevelLook() {
    if (!currentArmyBase || currentArmyBase->avatar.empty()) return;
    if (auto* f = floorRenderer.Get()) f->sprite = currentArmyBase->avatar;
    const std::string corner = CornerKeyFor(currentArmyBase->avatar);
    if (corner.empty()) return;
    for (auto& c : cornerRenderers)
        if (auto* r = c.Get()) r->sprite = corner;
}

// Without a current base it looks for level 1. From level 3 of 3 it looks for 4, logs the miss and
// returns null.
const ArmyBaseSO* ArmyBaseManager::GetNextLevel() const {
    const int want = (currentArmyBase ? currentArmyBase->level : 0) + 1;
    for (const auto& so : armyBaseSOs)
        if (so.level == want) return &so;
    LogUtils::Log(fmt::format("Not finded lv {}", want));
    return nullptr;
}

bool ArmyBaseManager::HasNextLevel() const {
    const int want = (currentArmyBase ? currentArmyBase->level : 0) + 1;
    for (const auto& so : armyBaseSOs)
        if (so.level == want) return true;
    return false;
}

// Asking HasNextLevel first keeps the miss at the top level out of the log.
double ArmyBaseManager::GetUpgradePrice() const {
    if (!HasNextLevel()) return 0.0;
    const ArmyBaseSO* next = GetNextLevel();
    return next ? next->upgradePrice : 0.0;
}

const ArmyBaseSO* ArmyBaseManager::GetArmyBaseByName(const std::string& name) const {
    for (const auto& so : armyBaseSOs)
        if (so.armyBaseName == name) return &so;
    LogUtils::Log("Not finded" + name);
    return nullptr;
}

}  // namespace Ostmere
