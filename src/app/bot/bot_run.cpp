#include "app/bot/bot_run.h"

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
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
#include "combat/tower_controller.h"
#include "core/event_manager.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_find.h"
#include "ui/end_card.h"
#include "ui/offer_panel.h"
#include "ui/ui_handler.h"

namespace Ostmere::Bot {

namespace {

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

App::ScriptHooks BotHooks(Engine::Runtime& rt) {
    App::ScriptHooks hooks;
    hooks.findElement = [&rt](const std::string& name) -> std::optional<Engine::Vec2> {
        Engine::GameObject* element = Engine::FindUiElement(rt, name);
        if (!element) return std::nullopt;
        return Engine::UiElementScreenCenter(*element);
    };
    return hooks;
}

// The button with which the bot answers an open offer or preview, once it has popped in: a new
// unit's gift is taken plainly, every rewarded offer is declined (the bot watches no ads).
std::optional<std::string> OfferAnswer(Engine::Runtime& rt) {
    for (OfferPanel* offer : OfferPanel::OpenOffers(rt)) {
        if (offer->wasRewarded) continue;  // answered; its coins are on their way
        const nlohmann::json d = offer->Describe();
        for (const char* name : {"ClaimBtn", "NoThankBtn", "CloseBtn"}) {
            if (!d.contains("buttons") || !d["buttons"].contains(name)) continue;
            const bool preview = d["buttons"].contains("Claimx5Btn");
            if (std::string(name) == "ClaimBtn" && !preview) continue;
            if (d["buttons"][name] == "shown") return std::string(name);
        }
    }
    return std::nullopt;
}

// The close button of the ad on screen, once it can be pressed, or of a maker dialog (the rating
// prompt pauses the battle at the fourth wave of every level until it is answered).
const char* AdCloseButton(Engine::Runtime& rt) {
    for (const char* name :
         {"InterAdCloseBtn", "AppOpenAdCloseBtn", "RewardAdCloseBtn", "DialogCloseBtn"})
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
            startTime_ = rt_.time().time();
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
    // Finished waves not yet taken.
    std::vector<WaveResult> Take() { return std::exchange(finished_, {}); }
    bool running() const { return running_; }
    double RunningFor() const { return running_ ? rt_.time().time() - startTime_ : 0; }
    double sinceLastEnd() const { return rt_.time().unscaledTime() - lastEnd_; }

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
        finished_.push_back(current_);
    }

    Engine::Runtime& rt_;
    WaveResult current_;
    std::vector<WaveResult> finished_;
    double startTime_ = 0, lastEnd_ = 0;
    bool running_ = false;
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

    while (static_cast<int>(results.size()) < options.waves) {
        // A full-screen ad or a dialog holds the game until it is closed; the bot closes it as
        // soon as it can, the way an impatient player does.
        if (const char* close = AdCloseButton(*rt)) {
            std::istringstream click(fmt::format("click {}\nframes 1", close));
            std::ostringstream ignored;
            runner.Run(click, "bot", ignored);
            continue;
        }
        if (auto answer = OfferAnswer(*rt)) {
            std::istringstream click(
                fmt::format("click {}\nframes {}", *answer, options.thinkFrames));
            std::ostringstream ignored;
            runner.Run(click, "bot", ignored);
            continue;
        }
        BotView view = Look(*rt);
        BotAction action = Decide(view);
        if (options.trace && action.kind != ActionKind::Wait) err << TraceLine(*rt, view, action);
        std::istringstream line(action.kind == ActionKind::Wait
                                    ? fmt::format("frames {}", options.thinkFrames)
                                    : action.ScriptLine());
        std::ostringstream problems;
        if (runner.Run(line, "bot", problems) != 0) {
            // The element moved or closed between looking and acting: look again.
            std::istringstream oneFrame("frames 1");
            runner.Run(oneFrame, "bot", problems);
        }
        // After acting, give the game the moment a player's eyes need (merges fly, crates open).
        if (action.kind != ActionKind::Wait) {
            std::istringstream settle(fmt::format("frames {}", options.thinkFrames));
            runner.Run(settle, "bot", problems);
        }
        for (auto& r : watch.Take()) {
            if (static_cast<int>(results.size()) >= options.waves) break;
            results.push_back(r);
            out << WaveJson(r).dump() << "\n" << std::flush;
        }
        if (watch.RunningFor() > options.stuckSeconds ||
            (!watch.running() && watch.sinceLastEnd() > kIdleLimit)) {
            err << fmt::format("ostmere: the bot's game is stuck after {} finished waves\n",
                               results.size());
            out << SummaryJson(results, app.seed).dump() << "\n";
            return 1;
        }
    }
    out << SummaryJson(results, app.seed).dump() << "\n";
    rt->RaiseApplicationQuit();
    return 0;
}

}  // namespace Ostmere::Bot
