#include "app/bench/stress.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/bench/alloc_counter.h"
#include "app/bench/crowd.h"
#include "app/bench/fill_rate.h"
#include "app/bench/frame_timer.h"
#include "app/render/renderer.h"
#include "app/scratch_folder.h"
#include "app/sdl/front_end.h"
#include "board/match_manager.h"
#include "combat/army_base_manager.h"
#include "combat/enemy_creater.h"
#include "combat/heath_bar.h"
#include "combat/tower_controller.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/runtime.h"
#include "ui/ui_handler.h"

namespace Ostmere::Bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 200;
constexpr int kWarmFrames = 300;
constexpr int kBattleFrames = 600;
constexpr int kCardFrames = 360;  // the win card's opening and then the open card
// Five game minutes: long enough that one interruption of the process does not move the figure.
constexpr int kSimFrames = 18000;
// Counted in frames of their own after the timed ones, so the counting costs no timed frame.
constexpr int kCountedFrames = 120;
constexpr double kOverdrawBudget = 3.0;   // screens of the canvas a battle frame covers
constexpr double kSimSpeedBudget = 1000;  // game seconds per real second, nothing drawn
constexpr double kMemoryBudgetMb = 100;   // peak resident memory
// The fill-rate test: a monster's body laid over the canvas this many times a frame.
constexpr const char* kFillDrawing = "enemy/Ben/body";
constexpr int kFillLayers = 3;
constexpr int kFillFrames = 40;

struct Spread {
    double median = 0, p99 = 0;
};

Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))]};
}

struct PixelDifference {
    std::size_t pixels = 0;  // pixels that differ at all
    int most = 0;            // the largest difference of one channel, 0-255
};

PixelDifference Compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    PixelDifference d;
    if (a.size() != b.size()) return {std::max(a.size(), b.size()), 255};
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++d.pixels;
        for (int shift = 0; shift < 32; shift += 8) {
            const int u = static_cast<int>((a[i] >> shift) & 0xff);
            const int v = static_cast<int>((b[i] >> shift) & 0xff);
            d.most = std::max(d.most, std::abs(u - v));
        }
    }
    return d;
}

// What the process holds now, in megabytes (0 where /proc is missing): in all, and of it the
// pages of mapped files (the libraries' code, shared with every other process using them).
struct Resident {
    double all = 0, files = 0;
    // What this process holds that no other shares: its heap, stacks and private mappings.
    double Own() const { return all - files; }
};

Resident ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    Resident r;
    auto mb = [](const std::string& l) { return std::stod(l.substr(l.find(':') + 1)) / 1024.0; };
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) r.all = mb(line);
        if (line.rfind("RssFile:", 0) == 0) r.files = mb(line);
    }
    return r;
}

// The C heap in use (malloc'd and not freed), in megabytes: ours, SDL's and Mesa's, which keeps
// llvmpipe's textures and compiled shaders there.
double HeapMb() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Runs frames until `done` holds or `limit` frames have passed; false when it never held.
template <class Pred>
bool StepUntil(Engine::Runtime& rt, Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        rt.Step(Engine::Clock::kHeadlessStep);
    }
    return done();
}

// The record of a player who has met every monster and fills the grid with level-10 turrets,
// so no introduction holds the battle and every cell fires.
void PrepareRecord(UserData& record) {
    record.unlockedMonsters.clear();
    for (int look = 0; look <= static_cast<int>(EnemyVisualName::Gru); ++look)
        record.unlockedMonsters.push_back(EnemyVisualNameText(static_cast<EnemyVisualName>(look)));
    record.successTutorial = record.successUpgradeBaseTutorial = true;
    record.successAutoSpawnTutorial = true;
    record.isAgree = true;
    record.vibrateOn = false;
    // Every turret kind owned already, so no "new turret" preview opens over the battle.
    record.purchasedTower.clear();
    for (int level = 1; level <= 10; ++level)
        record.purchasedTower.push_back(fmt::format("Tower_Lv{}", level));
    record.towerNames.clear();
    record.tower_XBoard.clear();
    record.tower_YBoard.clear();
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            record.towerNames.push_back("Tower_Lv10");
            record.tower_XBoard.push_back(x);
            record.tower_YBoard.push_back(y);
        }
    // A full bench, as in a mid-game battle: the auto-spawn box has no slot to fill, so the
    // measured frames are the battle itself and not the one-off creation of a bench turret.
    record.towerUiNames.assign(8, "Tower_Lv3");
    record.towerUi_Indexs.clear();
    for (int slot = 0; slot < 8; ++slot)
        record.towerUi_Indexs.push_back(slot);
}

// 200 enemies that outlive the run around the fort, a fort that never falls, a wave that never
// ends on its own, and every turret boosted.
void CrowdTheBattle(EnemyCreater& spawner) {
    spawner.enemyKilled = -1'000'000;
    auto normal = std::find_if(spawner.enemySOs.begin(), spawner.enemySOs.end(),
                               [](const EnemySO& so) { return so.enemyName == "Normal"; });
    if (normal != spawner.enemySOs.end()) {
        const int health = normal->health;
        normal->health = 2'000'000'000;
        SpawnCrowd(spawner, "Normal", kEnemies);
        normal->health = health;
    }
    // Seven digits: the fort's "health/max" label keeps the length of a real game's (a billion
    // would make every blow format a longer string than a real fort ever shows).
    if (auto* base = ArmyBaseManager::Instance()) {
        base->maxHealth = 9'999'999;
        if (base->heathBar) base->heathBar->SetMaxHealth(base->maxHealth);
        base->SetArmyBaseHealth(base->maxHealth);
    }
    if (auto* board = MatchManager::Instance())
        for (auto& t : board->currentTowers)
            if (t) t->BoostStat();
}

}  // namespace

int RunStress(App::AppOptions app, std::ostream& out, std::ostream& err) {
    // The benchmark plays its own record: the player's save is never touched.
    const App::ScratchFolder temp(fmt::format("ostmere-bench-{}", ::getpid()));
    app.dataFolder = temp.path();
    app.headless = true;
    app.quietLog = true;

    const Resident startMb = ResidentMb();
    std::string error;
    auto fe = App::FrontEnd::CreateHeadless(540, 960, error, app.resourceRoot / "assets");
    const Resident rendererMb = ResidentMb();
    if (!fe) {
        err << "ostmere: --bench needs a renderer: " << error << "\n";
        return 1;
    }
    auto rt = App::CreateGame(app);
    Engine::Runtime& r = *rt;

    bool prepared = StepUntil(
        r, [] { return GameManager::Instance() && GameManager::Instance()->IsPlayerDataLoaded(); },
        600);
    if (prepared) PrepareRecord(GameManager::Instance()->m_PlayerData);
    if (!prepared ||
        !StepUntil(
            r, [&] { return EnemyCreater::Instance() && MatchManager::Instance(); }, 1200)) {
        err << "ostmere: --bench: the battle scene did not come up\n";
        return 1;
    }
    StepUntil(
        r, [] { return false; }, 60);  // the first wave is under way
    CrowdTheBattle(*EnemyCreater::Instance());

    // ---- the bare frame: clear, read back, present ----
    // Measured between the battle's frames rather than in a block of its own, so both see the
    // same machine: a shared or throttled host would otherwise skew their ratio either way.
    FrameTimer timer(*fe);
    std::vector<double> bare;
    bare.reserve(kBattleFrames);
    auto bareFrame = [&] { bare.push_back(timer.BareFrameMs()); };

    // ---- the battle, drawn ----
    std::vector<double> logic, draw, submit, finish;
    logic.reserve(kBattleFrames + kCardFrames);
    draw.reserve(kBattleFrames + kCardFrames);
    submit.reserve(kBattleFrames + kCardFrames);
    finish.reserve(kBattleFrames + kCardFrames);
    std::size_t battleAllocs = 0, worstFrameAllocs = 0, allocatingFrames = 0;
    auto frame = [&](bool measure, std::size_t* allocs) {
        const std::size_t a0 = HeapAllocations();
        const FrameTimes t = timer.Frame(r);
        const std::size_t made = HeapAllocations() - a0;
        if (!measure) return;
        logic.push_back(t.stepMs);
        draw.push_back(t.totalMs - t.stepMs);  // drawing, read-back and present
        submit.push_back(t.drawMs);
        finish.push_back(t.readBackMs);
        if (allocs) {
            *allocs += made;
            if (allocs == &battleAllocs) {
                worstFrameAllocs = std::max(worstFrameAllocs, made);
                if (made > 0) ++allocatingFrames;
            }
        }
    };
    for (int i = 0; i < kWarmFrames; ++i)
        frame(false, nullptr);
    std::vector<EnemyController*> alive;
    EnemyCreater::Instance()->GetAllEnemyAlive(alive);
    const std::size_t liveEnemies = alive.size();
    for (int i = 0; i < kBattleFrames; ++i) {
        frame(true, &battleAllocs);
        bareFrame();
    }
    const int drawCalls = fe->renderer().stats().drawCalls;
    const Resident battleMb = ResidentMb();
    // The peak of what the process holds of its own, sampled where memory grows (the high-water
    // mark the kernel keeps counts the libraries' code too).
    double ownPeakMb = std::max({startMb.Own(), rendererMb.Own(), battleMb.Own()});
    const double battleHeapMb = HeapMb();

    // ---- the same battle, its pixels counted ----
    std::vector<double> overdraw, blended, world;
    int compositions = 0, culled = 0, cut = 0;
    overdraw.reserve(kCountedFrames);
    blended.reserve(kCountedFrames);
    fe->renderer().CountOverdraw(true);
    for (int i = 0; i < kCountedFrames; ++i) {
        timer.Frame(r);
        const double screen = static_cast<double>(timer.width()) * timer.height();
        const App::CoveredPixels& c = fe->renderer().stats().covered;
        overdraw.push_back(static_cast<double>(c.total()) / screen);
        blended.push_back(static_cast<double>(c.blended) / screen);
        world.push_back(static_cast<double>(fe->renderer().stats().worldCovered.total()) / screen);
        compositions += fe->renderer().stats().backdropCompositions;
        culled += fe->renderer().stats().culled;
        cut += fe->renderer().stats().cut;
    }
    fe->renderer().CountOverdraw(false);
    // The same frame drawn with and without leaving out the hidden: it must look the same.
    std::vector<std::uint32_t> culledPixels, fullPixels;
    int pw = 0, ph = 0;
    fe->Draw(r);
    fe->ReadPixels(culledPixels, pw, ph);
    if (const char* shot = std::getenv("OSTMERE_BENCH_BATTLE_SCREENSHOT")) fe->Screenshot(r, shot);
    fe->renderer().CullHidden(false);
    fe->Draw(r);
    fe->ReadPixels(fullPixels, pw, ph);
    fe->renderer().CullHidden(true);
    const PixelDifference cullDiff = Compare(culledPixels, fullPixels);
    const double worstOverdraw = *std::max_element(overdraw.begin(), overdraw.end());

    // ---- the same battle, not drawn: how fast the game simulates ----
    for (auto& t : MatchManager::Instance()->currentTowers)
        if (t) t->BoostStat();
    auto s0 = Clock::now();
    for (int i = 0; i < kSimFrames; ++i)
        r.Step(Engine::Clock::kHeadlessStep);
    const double simSeconds = std::chrono::duration<double>(Clock::now() - s0).count();
    const double simSpeed =
        kSimFrames * static_cast<double>(Engine::Clock::kHeadlessStep) / simSeconds;

    // ---- the wave is won: the win card opens over the battle and stays open ----
    EnemyCreater::Instance()->enemyKilled = 1'000'000;
    std::size_t cardAllocs = 0;
    for (int i = 0; i < kCardFrames; ++i) {
        frame(true, &cardAllocs);
        ownPeakMb = std::max(ownPeakMb, ResidentMb().Own());
    }
    const bool cardOpen = !UiHandler::OpenPanels(r).empty();
    if (const char* shot = std::getenv("OSTMERE_BENCH_SCREENSHOT")) fe->Screenshot(r, shot);

    // ---- what pixels alone cost here ----
    const FillRate fill = MeasureFillRate(*fe, timer, kFillDrawing, kFillLayers, kFillFrames);
    ownPeakMb = std::max(ownPeakMb, ResidentMb().Own());

    const Spread l = SpreadOf(logic), d = SpreadOf(draw), b = SpreadOf(bare);
    const Spread o = SpreadOf(overdraw), bl = SpreadOf(blended), wo = SpreadOf(world);
    const double allocsPerFrame = static_cast<double>(battleAllocs) / kBattleFrames;
    const double rss = PeakRssMb();
    auto verdict = [](bool ok) { return ok ? "met" : "NOT met"; };
    out << fmt::format(
        "stress battle, {} x {} ({}{}{}): {} live enemies, 9 boosted level-10 turrets, "
        "projectiles, floating texts, the HUD; then the win card ({}); {} draw calls a frame\n",
        timer.width(), timer.height(), fe->rendererName(), fe->device().empty() ? "" : " on ",
        fe->device(), liveEnemies, cardOpen ? "open" : "DID NOT OPEN", drawCalls);
    out << fmt::format(
        "logic   median {:7.3f} ms  p99 {:7.3f} ms   (budget median <= 0.5 ms: {})\n", l.median,
        l.p99, verdict(l.median <= 0.5));
    // A software rasteriser with two threads is the weakest machine the game is meant for: it
    // may take longer against the bare frame than one with every core of this one.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    const double drawBudget = cores <= 2 ? 5.0 : 3.0;
    out << fmt::format(
        "drawing median {:7.3f} ms  p99 {:7.3f} ms   (draw, read back, present; {:.1f} x bare, "
        "budget <= {:.0f} x on {} cores: {}; p99 {:.1f} x median, budget <= 2 x: {})\n",
        d.median, d.p99, d.median / b.median, drawBudget, cores,
        verdict(d.median <= drawBudget * b.median), d.p99 / d.median,
        verdict(d.p99 <= 2 * d.median));
    out << fmt::format(
        "        of it: handing the frame to the renderer {:.3f} ms (our drawing code, the "
        "renderer's vertex work), waiting for its pixels {:.3f} ms (the rasteriser's fill)\n",
        SpreadOf(submit).median, SpreadOf(finish).median);
    out << fmt::format(
        "overdraw median {:.3f} screens (the worst frame {:.3f}), of them blended {:.3f}, copied "
        "{:.3f}   (pixels covered by every triangle a battle frame submits; budget <= {:.1f}: "
        "{}); the backdrop composed {} times in {} frames\n",
        o.median, worstOverdraw, bl.median, o.median - bl.median, kOverdrawBudget,
        verdict(o.median <= kOverdrawBudget), compositions, kCountedFrames);
    out << fmt::format("         of them the world {:.3f}, the interface {:.3f}\n", wo.median,
                       o.median - wo.median);
    out << fmt::format(
        "         hidden by opaque drawings in front: {} drawings a frame left out, {} cut back; "
        "the frame differs from one drawn in full in {} pixels, by at most {} of 255\n",
        culled / kCountedFrames, cut / kCountedFrames, cullDiff.pixels, cullDiff.most);
    out << fmt::format("bare    median {:7.3f} ms  p99 {:7.3f} ms   (clear, read back, present)\n",
                       b.median, b.p99);
    const double floorMs = fill.FloorMs(b.median, bl.median, o.median - bl.median);
    if (fill.measured)
        out << fmt::format(
            "fill    a blended screen {:.3f} ms, a copied one {:.3f} ms ({} as quads its own size, "
            "{:.2f} screens a frame, less the bare frame): the battle's pixels alone put a floor "
            "of {:.3f} ms = {:.1f} x bare under its drawing (budget {:.0f} x)\n",
            fill.blendedScreenMs, fill.copiedScreenMs, kFillDrawing, fill.screens, floorMs,
            floorMs / b.median, drawBudget);
    else
        out << fmt::format("fill    not measured: no drawing {}\n", kFillDrawing);
    out << fmt::format(
        "heap allocations per battle frame after warm-up: {:.3f} ({} of {} frames allocated, the "
        "worst {}; budget 0: {}); the card's opening made {}\n",
        allocsPerFrame, allocatingFrames, kBattleFrames, worstFrameAllocs,
        verdict(battleAllocs == 0), cardAllocs);
    const App::Renderer& rd = fe->renderer();
    const double artMb = static_cast<double>(rd.artTextureBytes()) / (1024.0 * 1024.0);
    const double glyphMb =
        static_cast<double>(rd.glyphPages() * App::AtlasPage::kSize * App::AtlasPage::kSize * 4) /
        (1024.0 * 1024.0);
    out << fmt::format(
        "peak resident memory {:.1f} MB (budget < {:.0f}: {}): {:.1f} before the renderer, {:.1f} "
        "once it started (SDL, Mesa, LLVM; {:.1f} of it the libraries' code, shared); in the "
        "battle {:.1f}, of it libraries' code {:.1f}, heap {:.1f} (textures of the drawings {:.1f} "
        "on {} atlas pages and their own, glyph pages {:.1f}, a frame read back {:.1f})\n"
        "        of it the process's own, all but the libraries' code, at most {:.1f} MB "
        "(< {:.0f}: {})\n",
        rss, kMemoryBudgetMb, verdict(rss < kMemoryBudgetMb), startMb.all, rendererMb.all,
        rendererMb.files, battleMb.all, battleMb.files, battleHeapMb, artMb, rd.artPages(), glyphMb,
        static_cast<double>(timer.width()) * timer.height() * 4 / (1024.0 * 1024.0), ownPeakMb,
        kMemoryBudgetMb, verdict(ownPeakMb < kMemoryBudgetMb));
    out << fmt::format(
        "simulation, drawing off: {:.0f} game seconds per real second ({} frames of 1/60 s in "
        "{:.3f} s; budget >= {:.0f}: {})\n",
        simSpeed, kSimFrames, simSeconds, kSimSpeedBudget, verdict(simSpeed >= kSimSpeedBudget));
    nlohmann::json j;
    j["logic_ms_median"] = l.median;
    j["logic_ms_p99"] = l.p99;
    j["draw_ms_median"] = d.median;
    j["draw_ms_p99"] = d.p99;
    j["bare_ms_median"] = b.median;
    j["cores"] = cores;
    j["overdraw_screens"] = o.median;
    j["blended_screens"] = bl.median;
    j["culling_changed_pixels"] = cullDiff.pixels;
    j["allocs_per_frame"] = allocsPerFrame;
    j["peak_rss_mb"] = rss;
    j["own_peak_mb"] = ownPeakMb;
    j["battle_rss_mb"] = battleMb.all;
    j["library_code_mb"] = battleMb.files;
    j["heap_mb"] = battleHeapMb;
    j["art_texture_mb"] = artMb;
    j["sim_speed"] = simSpeed;
    if (fill.measured) {
        j["fill_blended_screen_ms"] = fill.blendedScreenMs;
        j["fill_copied_screen_ms"] = fill.copiedScreenMs;
        j["fill_floor_x_bare"] = floorMs / b.median;
    }
    out << j.dump() << "\n";
    return cardOpen ? 0 : 1;
}

}  // namespace Ostmere::Bench
