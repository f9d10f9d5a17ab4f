/*
 * Parses the arguments once, then walks a chain of early returns, so the order of the tests
 * decides which of several requests wins: subcommands first, then the bot or the benchmark, then
 * play by script or in the window. The parser writes into local variables bound to the options,
 * and each branch builds its own settings from the ones it needs. Status 2 stands for a wrong
 * command line and 1 for broken data caught here; a run that finishes passes on its own status.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/bench/stress.h"
#include "app/bot/bot_run.h"
#include "app/game_app.h"
#include "app/tools/save_tools.h"
#include "app/tools/sound_export.h"
#include "board/board_record_rules.h"
#include "engine/core/json_data.h"
#include "engine/core/paths.h"

namespace Ostmere::App {

int RunCommandLine(int argc, char** argv) {
    // Taken before anything else so that parsing counts towards the time to the first frame; only
    // the play branch at the end passes it on.
    const auto startedAt = std::chrono::steady_clock::now();
    CLI::App app{"Ostmere — an idle merge tower-defence game", "ostmere"};
    // No subcommand means a game, bot or benchmark run; two at once are refused while parsing.
    app.require_subcommand(0, 1);
    app.footer(R"(Modes:
  ostmere [--data-dir DIR] [--assets DIR] [--seed N]      play in a window
  ostmere --demo                                          the engine demo scene
  ostmere --from-reminder ID ...                          a start caused by tapping reminder ID
  ostmere --headless [--data-dir DIR] [--seed N] --script FILE
                                                          scripted play without a window
                                                          (FILE - reads standard input)
  ostmere --headless --bot [--waves N] [--seed N] [--data-dir DIR]
                                                          the bot plays N waves (default 50)
  ostmere --headless --bench                              the stress benchmark
  ostmere save show FILE                                  print a save file as JSON
  ostmere save write [--defaults] JSON FILE               write a save file from JSON
  ostmere nrbf dump FILE                                  print any MS-NRBF stream as JSON
  ostmere sounds export DIR                               write every game sound as a WAV file

The game keeps its save, preferences and log in $XDG_DATA_HOME/ostmere (~/.local/share/ostmere)
unless --data-dir names another folder. A wrong command line exits with status 2.)");

    std::string dataDir, assetsDir, script;
    std::uint64_t seed = 1;
    bool headless = false;
    bool demo = false;
    bool bot = false, bench = false;
    int botWaves = 50;
    // The option's handle is kept because the string alone cannot tell an absent option from one
    // given an empty text; its count can.
    auto* dataDirOption =
        app.add_option("--data-dir", dataDir, "Folder for the save file, preferences and logs");
    app.add_option("--assets", assetsDir,
                   "Folder holding data/ and assets/ (default: found automatically)");
    app.add_option("--seed", seed, "Seed of the game's random generator");
    app.add_flag("--headless", headless, "Run without a window (needs --script)");
    app.add_option("--script", script,
                   "Scripted play: a file of commands, or - for standard input");
    app.add_flag("--demo", demo, "Show the engine demo scene instead of the game");
    app.add_flag("--bot", bot, "Headless: the bot plays and prints one JSON line per wave");
    // The range is checked while parsing, so 0 or 100001 ends with status 2 before any run starts.
    // Without --bot the number is read but has no effect.
    app.add_option("--waves", botWaves, "Waves the bot plays (default 50)")
        ->check(CLI::Range(1, 100000));
    app.add_flag("--bench", bench, "Headless: the stress benchmark, ending with a JSON line");
    // Optional rather than a reserved number, so that identifier 0 stays distinct from a start
    // without a reminder.
    std::optional<int> fromReminder;
    app.add_option("--from-reminder", fromReminder,
                   "This start was caused by tapping the reminder with this identifier (a desktop "
                   "launcher passes it); no new reminder is set during the run");

    auto* save = app.add_subcommand("save", "Inspect or write save files");
    // A bare "ostmere save" is a parse error, as it is for the other two groups. The dispatch
    // below can therefore test the innermost commands alone.
    save->require_subcommand(1);
    std::string showFile, writeJson, writeFile;
    auto* show = save->add_subcommand("show", "Print a save file as JSON");
    show->add_option("FILE", showFile, "The save file")->required();
    auto* write = save->add_subcommand("write", "Write a save file from JSON");
    write->add_option("JSON", writeJson, "A JSON file with record fields, or - for standard input")
        ->required();
    write->add_option("FILE", writeFile, "The save file to write")->required();
    bool writeDefaults = false;
    write->add_flag("--defaults", writeDefaults,
                    "Let fields left out replace those of an existing FILE with a fresh record's");

    auto* nrbf = app.add_subcommand("nrbf", "Inspect binary-formatter streams");
    nrbf->require_subcommand(1);
    std::string dumpFile;
    auto* dump = nrbf->add_subcommand("dump", "Print any MS-NRBF stream as JSON");
    dump->add_option("FILE", dumpFile, "The stream")->required();

    auto* sounds = app.add_subcommand("sounds", "The game's synthesised sounds");
    sounds->require_subcommand(1);
    std::string exportDir;
    auto* exportCmd = sounds->add_subcommand("export", "Write every sound as a WAV file");
    exportCmd->add_option("DIR", exportDir, "Folder to write into")->required();

    // CLI11 reports a request for help as an exception derived from its parse error. The help
    // handlers must come first, or --help would print to standard error and end with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "ostmere: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // An empty folder would otherwise mean "the default", and a script or a typo would then play
    // on, and save over, the player's real game.
    if (dataDirOption->count() > 0 && dataDir.empty()) {
        std::cerr << "ostmere: --data-dir needs a folder, not an empty text\n\n" << app.help();
        return 2;
    }

    // A subcommand converts to true when it was given on the command line. These tests come before
    // the mode flags, so "ostmere --bot save show FILE" prints the file and plays nothing.
    if (*show) return Tools::SaveShow(showFile, std::cout, std::cerr);
    if (*write) {
        Tools::SaveWriteOptions options;
        options.fillDefaults = writeDefaults;
        try {
            // The rules for checking the record come from the turret catalog, so this command
            // needs the resource folder, unlike show and dump. A broken catalog ends the command
            // before SaveWrite is called.
            options.rules = BoardRecordRules(Engine::LocateResourceRoot(argv[0], assetsDir) /
                                             "data" / "towers.json");
        } catch (const Engine::DataError& e) {
            std::cerr << "ostmere: the turret catalog needed to check the record is broken: "
                      << e.what() << "\n";
            return 1;
        }
        return Tools::SaveWrite(writeJson, writeFile, std::cout, std::cerr, options);
    }
    if (*dump) return Tools::NrbfDump(dumpFile, std::cout, std::cerr);
    if (*exportCmd) {
        auto root = Engine::LocateResourceRoot(argv[0], assetsDir);
        return ExportSounds(root / "data" / "sounds.json", exportDir);
    }

    if (bot && bench) {
        std::cerr << "ostmere: --bot and --bench are separate runs; pick one\n";
        return 2;
    }
    // Either flag is enough without --headless, since the branch sets that itself. It also returns
    // before --script and --demo are looked at, so these have no effect here.
    if (bot || bench) {
        AppOptions options;
        // Left empty when no folder was named, unlike in the play branch below, which fills in the
        // default itself; the run can thus tell the two cases apart.
        if (!dataDir.empty()) options.dataFolder = dataDir;
        options.resourceRoot = Engine::LocateResourceRoot(argv[0], assetsDir);
        options.seed = seed;
        options.headless = true;
        try {
            if (bench) return Bench::RunStress(options, std::cout, std::cerr);
            Bot::BotOptions botOptions;
            botOptions.waves = botWaves;
            // Only the variable's presence counts: OSTMERE_BOT_TRACE=0 turns the trace on as well.
            botOptions.trace = std::getenv("OSTMERE_BOT_TRACE") != nullptr;
            return Bot::RunBot(options, botOptions, std::cout, std::cerr);
        } catch (const Engine::DataError& e) {
            std::cerr << "ostmere: broken designer data: " << e.what() << "\n";
            return 1;
        }
    }

    // The bot and the benchmark have returned by now, so a script is the only headless work left
    // to ask for.
    if (headless && script.empty()) {
        std::cerr << "ostmere: --headless needs --script FILE (or - for standard input), --bot or "
                     "--bench\n\n"
                  << app.help();
        return 2;
    }

    AppOptions options;
    options.dataFolder =
        dataDir.empty() ? Engine::DefaultDataFolder() : std::filesystem::path(dataDir);
    options.resourceRoot = Engine::LocateResourceRoot(argv[0], assetsDir);
    options.seed = seed;
    // A script implies headless play, so "ostmere --script FILE" opens no window. The "-" for
    // standard input is not empty and counts as a script too.
    options.headless = headless || !script.empty();
    if (demo) options.firstScene = "Demo";
    options.fromReminder = fromReminder;
    options.startedAt = startedAt;
    // Both modes build the game through CreateGame, which checks the designer data before loading
    // the first scene. Broken data therefore ends here with status 1, before a window opens or a
    // script command runs.
    try {
        if (options.headless) return RunHeadless(options, script);
        return RunWindowed(options);
    } catch (const Engine::DataError& e) {
        std::cerr << "ostmere: broken designer data: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Ostmere::App
