#include "app/bot/bot_run.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "app/bot/bot_strategy.h"
#include "app/bot/shot_view.h"
#include "app/bot/wave_log.h"
#include "app/scratch_folder.h"
#include "app/script/script_runner.h"
#include "board/buy_btn.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/tower_creater.h"
#include "board/tower_ui.h"
#include "combat/army_base_manager.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_creater.h"
#include "combat/tower_controller.h"
#include "core/event_manager.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_find.h"
#include "platform/local/house_ad_screens.h"
#include "quests/quest_ui.h"
#include "skills/skill_button.h"
#include "tutorial/tutorial_manager.h"
#include "ui/balloon_offer.h"
#include "ui/end_card.h"
#include "ui/offer_panel.h"
#include "ui/ui_action.h"
#include "ui/ui_handler.h"
#include "ui/upgrade_base.h"

namespace Ostmere::Bot {

namespace {

template <class T>
T* InParents(Engine::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* ElementComponent(Engine::Runtime& rt, const char* name) {
    return InParents<T>(Engine::FindUiElement(rt, name));
}

constexpr const char* kSkillButtons[] = {"SkillButton_Boom", "SkillButton_Freeze",
                                         "SkillButton_Boost"};

// What the screen shows, read from the game's own objects.
BotView Look(Engine::Runtime& rt) {
    BotView v;
    auto* mm = MatchManager::Instance();
    auto* bench = MergeUiHandler::Instance();
    auto* catalog = TowerCreater::Instance();
    auto* gm = GameManager::Instance();
    if (!mm || !bench || !catalog || !gm) {
        v.inputBlocked = true;  // the battle scene is not up (start-up, a reload)
        return v;
    }
    auto levelOf = [catalog](const std::string& name) { return catalog->GetLevel(name); };
    const int g = mm->gridSize;
    for (int x = -g; x <= g; ++x)
        for (int y = -g; y <= g; ++y) {
            BoardSpot spot{x, y, 0};
            if (auto* obj = mm->GetTower(x, y))
                if (auto* tc = obj->GetComponent<TowerController>())
                    spot.level = levelOf(tc->towerName);
            v.board.push_back(spot);
        }
    for (int i = 0; i < static_cast<int>(bench->GetTowerUiBases().size()); ++i) {
        BenchSpot spot;
        if (auto* slot = bench->Slot(i))
            if (auto* t = slot->Tower()) {
                spot.level = levelOf(t->towerName);
                spot.boxed = t->isInBox;
            }
        v.bench.push_back(spot);
    }
    v.money = gm->PlayerMoney();
    v.maxTowerLevel = static_cast<int>(catalog->towerSOs.size());
    if (auto* buyObj = Engine::FindUiElement(rt, "BuyBtn"))
        if (auto* buy = buyObj->GetComponent<BuyBtn>()) {
            v.price = buy->price;
            v.buyLevel = static_cast<int>(buy->lv);
        }
    // The plain claim shows once it has popped in fully; a claimed card is left alone.
    if (auto* claim = Engine::FindUiElement(rt, "ClaimBtn")) {
        auto* card = dynamic_cast<EndCadUIHandler*>(UiHandler::FindInParents(*claim));
        v.claimShown = card && !card->wasRewarded && claim->transform().localScale().x >= 0.999f;
    }
    v.inputBlocked = mm->matchEnd || mm->InputLocked() || !UiHandler::OpenPanels(rt).empty();
    if (Engine::FindUiElement(rt, "QuestClaimBtn"))
        if (auto* quest = ElementComponent<QuestUi>(rt, "QuestClaimBtn"))
            v.questClaimable = quest->canGive;
    for (const char* name : kSkillButtons)
        if (auto* skill = ElementComponent<SkillButton>(rt, name))
            v.skills.push_back({name, skill->Amount(), skill->CoolDownLeft() <= 0});
    if (auto* base = ArmyBaseManager::Instance()) {
        if (base->currentArmyBase && base->currentArmyBase->health > 0)
            v.baseHealthShare = static_cast<double>(base->ArmyBaseHealth()) /
                                static_cast<double>(base->currentArmyBase->health);
        // The button is pressed only once it has slid in beside the board. It leaves to the
        // left, so a position left of its place is out of view too (taken for in view, the bot
        // pressed the hidden button for the whole first level instead of buying turrets).
        if (auto* up = ElementComponent<UpgradeBtn>(rt, "UpgradeBtn"); up && base->HasNextLevel()) {
            auto* slide = up->uiAction.Get();
            const Engine::Vec3 at = up->transform().localPosition();
            if (!slide ||
                (std::abs(at.x - slide->inPos.x) <= 1 && std::abs(at.y - slide->inPos.y) <= 1))
                v.upgradePrice = up->price;
        }
    }
    if (auto* spawner = EnemyCreater::Instance())
        for (EnemyController* e : spawner->GetAllEnemyAlive())
            if (e && e->enemyName == "Boss") v.bossAlive = true;
    v.waveRunning = mm->startedMatch && !mm->matchEnd;
    return v;
}

// One line of what the bot saw and did: board levels cell by cell, then the bench ("x": boxed).
std::string TraceLine(Engine::Runtime& rt, const BotView& v, const BotAction& action) {
    std::string cells;
    for (auto& c : v.board)
        cells += fmt::format("{} ", c.level);
    cells += "|";
    for (auto& c : v.bench)
        cells += fmt::format(" {}{}", c.level, c.boxed ? "x" : "");
    return fmt::format("bot: t={:.1f} money={} price={} buy=Lv{} [{}] -> {}\n", rt.time().time(),
                       v.money, v.price, v.buyLevel, cells, action.ScriptLine());
}

bool OfferOpen(Engine::Runtime& rt) {
    for (OfferPanel* offer : OfferPanel::OpenOffers(rt))
        if (!offer->wasRewarded) return true;
    return false;
}

bool BalloonFlying(Engine::Runtime& rt) {
    auto* balloon = ElementComponent<RewardBtn>(rt, "RewardBtn");
    return balloon && balloon->isAction && balloon->IsFlying() && !balloon->PaidThisPass();
}

int SkillCount(const BotView& v, const BotAction& a) {
    for (const auto& s : v.skills)
        if (a.button == s.button) return s.count;
    return 0;
}

App::ScriptHooks BotHooks(Engine::Runtime& rt) {
    App::ScriptHooks hooks;
    hooks.findElement = [&rt](const std::string& name) -> std::optional<Engine::Vec2> {
        Engine::GameObject* element = Engine::FindUiElement(rt, name);
        if (!element) return std::nullopt;
        return Engine::UiElementScreenCenter(*element);
    };
    return hooks;
}

// The button with which the bot answers an open offer or preview, once it has popped in, and
// whether that answer asks for a rewarded ad. While ads fill every offer is taken (a preview's
// gift five-fold); without them a new unit's gift is taken plainly and the rest declined. A
// player after the ad waits for its button, which may pop in after the close button, for
// `kAdButtonPatience` real seconds; declining at once and tapping the balloon again, the bot
// reopened the bonus pack for a whole wave.
struct OfferChoice {
    std::string button;
    bool wantsAd = false;
};

constexpr double kAdButtonPatience = 4;

std::optional<OfferChoice> OfferAnswer(Engine::Runtime& rt, bool ads, bool waitForAdButton) {
    // The panel on top first: the buttons of one beneath it cannot be reached.
    std::vector<OfferPanel*> offers = OfferPanel::OpenOffers(rt);
    std::stable_sort(offers.begin(), offers.end(), [](OfferPanel* a, OfferPanel* b) {
        return a->OpenedOrder() > b->OpenedOrder();
    });
    for (OfferPanel* offer : offers) {
        // Answered: its coins are on their way, or it is fading out.
        if (offer->wasRewarded || offer->IsClosing()) continue;
        const nlohmann::json d = offer->Describe();
        if (!d.contains("buttons")) continue;
        const auto& buttons = d["buttons"];
        auto shown = [&buttons](const char* name) {
            return buttons.contains(name) && buttons[name] == "shown";
        };
        const bool preview = buttons.contains("Claimx5Btn");
        const std::vector<const char*> adButtons =
            preview
                ? std::vector<const char*>{"Claimx5Btn"}
                : std::vector<const char*>{"Claimx2Btn", "RewardBtn", "GetStartBtn", "ClaimBtn"};
        if (ads) {
            for (const char* name : adButtons)
                if (shown(name)) return OfferChoice{name, true};
            if (waitForAdButton &&
                std::any_of(adButtons.begin(), adButtons.end(),
                            [&buttons](const char* name) { return buttons.contains(name); }))
                continue;
        }
        for (const char* name : {"ClaimBtn", "NoThankBtn", "CloseBtn"}) {
            if (std::string(name) == "ClaimBtn" && !preview) continue;
            if (shown(name)) return OfferChoice{name, false};
        }
    }
    return std::nullopt;
}

// The close button of the ad on screen, once it can be pressed, or of a maker dialog (the rating
// prompt pauses the battle at the fourth wave of every level until it is answered), or the
// consent's continue button of a first start.
const char* AdCloseButton(Engine::Runtime& rt) {
    for (const char* name : {"InterAdCloseBtn", "AppOpenAdCloseBtn", "RewardAdCloseBtn",
                             "DialogCloseBtn", "PrivacyContinueBtn"})
        if (Engine::FindUiElement(rt, name)) return name;
    return nullptr;
}

// Follows the waves through the game's events.
class WaveWatch {
  public:
    explicit WaveWatch(Engine::Runtime& rt) : rt_(rt) {
        start_ = EventManager::OnStartNewWave().Connect([this](int waveIndex, int) {
            auto* gm = GameManager::Instance();
            current_ = WaveResult{};
            current_.level = gm ? gm->GameIndex() : 1;
            current_.wave = waveIndex + 1;
            current_.enemyHealth = WaveHealth(waveIndex);
            current_.questsClaimed = std::exchange(questsPending_, 0);
            startTime_ = rt_.time().time();
            lastStart_ = rt_.time().unscaledTime();
            running_ = true;
            view_.reset();
        });
        die_ = EventManager::OnEnemyDie().Connect([this](const std::string&) {
            if (running_) ++current_.kills;
        });
        fired_ = TowerAttackState::OnTowerFired().Connect([this](Engine::Vec3 target) {
            if (!running_) return;
            if (!view_) view_.emplace(rt_);  // the scene is laid out by the first shot
            ++current_.shots;
            if (view_->Sees(target)) ++current_.shotsSeen;
        });
        win_ = EventManager::OnWaveComplete().Connect([this] { Finish(true); });
        lose_ = EventManager::OnWaveFaile().Connect([this] { Finish(false); });
    }
    void SkillPressed() {
        if (running_) ++current_.skillsUsed;
    }
    void QuestClaimed() { ++questsPending_; }
    // Finished waves not yet taken.
    std::vector<WaveResult> Take() { return std::exchange(finished_, {}); }
    bool running() const { return running_; }
    double RunningFor() const { return running_ ? rt_.time().time() - startTime_ : 0; }
    double sinceLastEnd() const { return rt_.time().unscaledTime() - lastEnd_; }
    // Real seconds since a wave last started or ended: a game paused for good mid-wave (a panel
    // that never offers a button) shows here, as its game clock stands still.
    double sinceLastChange() const {
        return rt_.time().unscaledTime() - std::max(lastStart_, lastEnd_);
    }

  private:
    void Finish(bool won) {
        if (!running_) return;
        running_ = false;
        lastEnd_ = rt_.time().unscaledTime();
        auto* gm = GameManager::Instance();
        auto* base = ArmyBaseManager::Instance();
        current_.won = won;
        current_.baseHealth = base ? base->ArmyBaseHealth() : 0;
        current_.money = gm ? gm->PlayerMoney() : 0;
        current_.highestLevel = gm ? gm->HighestLevel() : 1;
        current_.seconds = rt_.time().time() - startTime_;
        if (base && base->currentArmyBase) current_.baseLevel = base->currentArmyBase->level;
        if (base) current_.upgradePrice = base->HasNextLevel() ? base->GetUpgradePrice() : -1;
        if (auto* buyObj = Engine::FindUiElement(rt_, "BuyBtn"))
            if (auto* buy = buyObj->GetComponent<BuyBtn>()) current_.price = buy->price;
        current_.firePower = FirePower();
        finished_.push_back(current_);
    }

    // Damage per second of the turrets on the board.
    static double FirePower() {
        auto* mm = MatchManager::Instance();
        if (!mm) return 0;
        double dps = 0;
        const int g = mm->gridSize;
        for (int x = -g; x <= g; ++x)
            for (int y = -g; y <= g; ++y)
                if (auto* obj = mm->GetTower(x, y))
                    if (auto* tc = obj->GetComponent<TowerController>())
                        dps += static_cast<double>(tc->Damege()) * tc->AttackRate();
        return dps;
    }

    // The health of every enemy the wave brings, as the spawner scales it.
    static double WaveHealth(int waveIndex) {
        auto* spawner = EnemyCreater::Instance();
        auto* mm = MatchManager::Instance();
        auto* gm = GameManager::Instance();
        if (!spawner || !mm || !gm) return 0;
        const LevelSO* level = spawner->LevelFor(gm->GameIndex());
        if (!level || waveIndex < 0 || waveIndex >= static_cast<int>(level->waves.size())) return 0;
        const int v = mm->GetViritalWave();
        double sum = 0;
        for (const EnemyArmy& army : level->waves[static_cast<std::size_t>(waveIndex)].enemyArmies)
            for (const EnemySO& kind : spawner->enemySOs)
                if (kind.enemyName == EnemyTypeName(army.enemyType)) {
                    const bool boss = army.enemyType == EnemyType::Boss;
                    sum += static_cast<double>(army.amount) *
                           EnemyScaling::Health(boss, v, kind.health);
                    break;
                }
        return sum;
    }

    Engine::Runtime& rt_;
    WaveResult current_;
    std::vector<WaveResult> finished_;
    double startTime_ = 0, lastEnd_ = 0, lastStart_ = 0;
    bool running_ = false;
    int questsPending_ = 0;
    std::optional<PlayersView> view_;
    // Connected for the watch's lifetime; they disconnect with it.
    Engine::Connection start_, die_, win_, lose_, fired_;
};

}  // namespace

int RunBot(App::AppOptions app, const BotOptions& options, std::ostream& out, std::ostream& err) {
    // A bot given no data folder plays in one that lives as long as the run.
    std::optional<App::ScratchFolder> temp;
    if (app.dataFolder.empty()) {
        temp.emplace(fmt::format("ostmere-bot-{}-{}", app.seed, ::getpid()));
        app.dataFolder = temp->path();
    }
    app.headless = true;
    auto rt = App::CreateGame(app);
    WaveWatch watch(*rt);
    std::ostringstream scriptOut;
    App::ScriptRunner runner(*rt, BotHooks(*rt), scriptOut);
    std::vector<WaveResult> results;
    // Real seconds with no wave running: the start-up, the end cards, the 3-s pauses. Far more
    // than any of those means the game is waiting for something the bot cannot give.
    constexpr double kIdleLimit = 300;
    bool doubleTried = false;  // the end card on show was offered its doubled claim
    double adsBackAt = 0;      // real time from which the bot tries rewarded ads again
    double offersSince = -1;   // real time since which an unanswered offer is on screen

    while (static_cast<int>(results.size()) < options.waves) {
        if (watch.RunningFor() > options.stuckSeconds ||
            (!watch.running() && watch.sinceLastEnd() > kIdleLimit) ||
            watch.sinceLastChange() > options.stuckSeconds + kIdleLimit) {
            err << fmt::format("ostmere: the bot's game is stuck after {} finished waves\n",
                               results.size());
            // What the screen held, for whoever looks into it.
            std::istringstream state("print state");
            runner.Run(state, "bot", err);
            err << "ostmere: the game's state then: " << scriptOut.str();
            out << SummaryJson(results, app.seed).dump() << "\n";
            return 1;
        }
        // A full-screen ad or a dialog holds the game until it is closed; the bot closes it as
        // soon as it can, the way an impatient player does.
        if (const char* close = AdCloseButton(*rt)) {
            // A rewarded ad is watched to its end, when it pays; the others go at once.
            if (std::string_view(close) == "RewardAdCloseBtn")
                if (auto* ad = ElementComponent<Platform::HouseFullScreenAd>(*rt, close);
                    ad && !ad->rewardEarned()) {
                    std::istringstream wait(fmt::format("frames {}", options.thinkFrames));
                    std::ostringstream ignored;
                    runner.Run(wait, "bot", ignored);
                    continue;
                }
            std::istringstream click(fmt::format("click {}\nframes 1", close));
            std::ostringstream ignored;
            runner.Run(click, "bot", ignored);
            continue;
        }
        // A lesson holds the battle: the bot does what the hand shows, and waits while it has not
        // come out yet. An offer opened over the lesson is answered below like any other.
        if (auto* lesson = TutorialManager::Instance();
            lesson && lesson->CurrentLesson() != TutorialManager::Lesson::None &&
            !lesson->StandsAside()) {
            const auto& p = lesson->pointing();
            std::string act = fmt::format("frames {}", options.thinkFrames);
            if (lesson->WaitsForPlayer())
                act = (p.motion == "tap" ? fmt::format("click {}", p.tap)
                                         : fmt::format("drag {} {}", p.from, p.to)) +
                      fmt::format("\nframes {}", options.thinkFrames);
            if (options.trace) err << "bot: lesson " << act << "\n";
            std::istringstream step(act);
            std::ostringstream ignored;
            runner.Run(step, "bot", ignored);
            continue;
        }
        const double now = rt->time().unscaledTime();
        const bool adsUsable = now >= adsBackAt;
        if (!OfferOpen(*rt))
            offersSince = -1;
        else if (offersSince < 0)
            offersSince = now;
        const bool waitForAdButton = offersSince >= 0 && now - offersSince < kAdButtonPatience;
        if (auto answer = OfferAnswer(*rt, adsUsable, waitForAdButton)) {
            std::istringstream click(
                fmt::format("click {}\nframes {}", answer->button, options.thinkFrames));
            std::ostringstream ignored;
            runner.Run(click, "bot", ignored);
            if (answer->wantsAd && !AdCloseButton(*rt)) adsBackAt = rt->time().unscaledTime() + 60;
            continue;
        }
        // An offer still popping in covers what lies below it: wait for its buttons.
        if (OfferOpen(*rt)) {
            std::istringstream wait(fmt::format("frames {}", options.thinkFrames));
            std::ostringstream ignored;
            runner.Run(wait, "bot", ignored);
            continue;
        }
        // The balloon's bonus pack pays only for an ad.
        if (adsUsable && BalloonFlying(*rt)) {
            std::istringstream click(
                fmt::format("click RewardBtn\nframes {}", options.thinkFrames));
            std::ostringstream ignored;
            runner.Run(click, "bot", ignored);
        }
        BotView view = Look(*rt);
        if (!view.claimShown) doubleTried = false;
        view.doubleShown = view.claimShown && !doubleTried && adsUsable;
        view.adsOn = adsUsable;
        BotAction action = Decide(view);
        // Actions that need a rewarded ad: whether one came tells the bot whether ads fill.
        const bool wantsAd = action.kind == ActionKind::ClaimDouble ||
                             (action.kind == ActionKind::Skill && SkillCount(view, action) == 0);
        if (action.kind == ActionKind::ClaimDouble) doubleTried = true;
        if (options.trace && action.kind != ActionKind::Wait) {
            err << TraceLine(*rt, view, action);
            for (OfferPanel* offer : OfferPanel::OpenOffers(*rt))
                err << "bot: open offer " << offer->Describe().dump() << "\n";
        }
        std::istringstream line(action.kind == ActionKind::Wait
                                    ? fmt::format("frames {}", options.thinkFrames)
                                    : action.ScriptLine());
        std::ostringstream problems;
        const bool acted = runner.Run(line, "bot", problems) == 0;
        if (acted && action.kind == ActionKind::Skill) watch.SkillPressed();
        if (acted && action.kind == ActionKind::Quest) watch.QuestClaimed();
        if (!acted && options.trace) err << "bot: " << problems.str();
        if (!acted) {
            // The element moved or closed between looking and acting: look again.
            std::istringstream oneFrame("frames 1");
            runner.Run(oneFrame, "bot", problems);
        }
        // After acting, give the game the moment a player's eyes need (merges fly, crates open).
        if (action.kind != ActionKind::Wait) {
            std::istringstream settle(fmt::format("frames {}", options.thinkFrames));
            runner.Run(settle, "bot", problems);
        }
        // No ad came: the network does not fill now; the bot plays without ads for a minute.
        if (wantsAd && !AdCloseButton(*rt)) adsBackAt = rt->time().unscaledTime() + 60;
        for (auto& r : watch.Take()) {
            if (static_cast<int>(results.size()) >= options.waves) break;
            results.push_back(r);
            out << WaveJson(r).dump() << "\n" << std::flush;
        }
    }
    out << SummaryJson(results, app.seed).dump() << "\n";
    rt->RaiseApplicationQuit();
    return 0;
}

}  // namespace Ostmere::Bot
