#include "app/game_app.h"

#include <fstream>
#include <iostream>

#include "app/designer_data.h"
#include "app/render/ttf_text_layout.h"
#include "app/script/script_runner.h"
#include "app/sdl/front_end.h"
#include "app/sdl/sdl_audio.h"
#include "app/sdl/sdl_browser.h"
#include "app/sdl/window_loop.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/user_data/user_data_json.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/ui/ui_find.h"
#include "platform/local/local_context.h"
#include "platform/local/local_notifications.h"
#include "platform/services.h"
#include "scenes/scene_registry.h"

namespace Ostmere::App {

std::unique_ptr<Engine::Runtime> CreateGame(const AppOptions& options) {
    Engine::RuntimeOptions ro;
    ro.dataFolder = options.dataFolder;
    ro.resourceRoot = options.resourceRoot;
    ro.seed = options.seed;
    ro.headless = options.headless;
    ro.quietLog = options.quietLog;
    ro.referenceCanvas = GameConfig::kReferenceCanvas;
    auto rt = std::make_unique<Engine::Runtime>(ro);
    // Which copy of the data a start uses: an installed game, a build tree and a --assets folder
    // can all be on one machine.
    Engine::LogInfo("data and art from {}", options.resourceRoot.string());
    // Designer data is checked before anything starts: broken data stops here with its location.
    const auto keys = GameConfig::SoundKeys();
    rt->Get<Engine::AudioSystem>().SetClips(
        Engine::ClipBank::Load(rt->DataFile("sounds.json"), keys));
    CheckDesignerData(*rt);
    // Real font metrics for layout in every mode, so a headless run lays text out exactly as the
    // window does; without the font the fallback metrics keep the game running.
    std::string fontProblem;
    if (!InstallTextLayout(*rt, &fontProblem)) Engine::LogWarning("text layout: {}", fontProblem);
    Scenes::RegisterAll(*rt);
    if (options.fromReminder)
        if (auto* local = dynamic_cast<Platform::LocalNotifications*>(
                Platform::Services().notifications.get()))
            local->SetLaunchIntent(*options.fromReminder);
    rt->LoadScene(options.firstScene);
    return rt;
}

namespace {

ScriptHooks MakeScriptHooks(Engine::Runtime& rt, FrontEnd* frontEnd) {
    ScriptHooks hooks;
    hooks.findElement = [&rt](const std::string& name) -> std::optional<Engine::Vec2> {
        Engine::GameObject* element = Engine::FindUiElement(rt, name);
        if (!element) return std::nullopt;
        return Engine::UiElementScreenCenter(*element);
    };
    hooks.printRecord = []() -> nlohmann::ordered_json {
        GameManager* gm = GameManager::Instance();
        if (!gm) return nlohmann::ordered_json::object();
        return UserDataToJson(gm->m_PlayerData);
    };
    hooks.serviceSetting = [&rt](const std::string& path, const std::string& value) -> std::string {
        return Platform::WriteServiceSetting(rt, path, value);
    };
    hooks.saveProblem = []() -> std::string {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->LastSaveProblem() : std::string();
    };
    if (frontEnd) {
        hooks.screenshot = [&rt, frontEnd](const std::filesystem::path& file) {
            return frontEnd->Screenshot(rt, file);
        };
    }
    return hooks;
}

}  // namespace

int RunHeadless(const AppOptions& options, const std::string& scriptPath) {
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string name = "stdin";
    if (scriptPath != "-") {
        file.open(scriptPath);
        if (!file) {
            std::cerr << "ostmere: cannot open script " << scriptPath << "\n";
            return 2;
        }
        in = &file;
        name = scriptPath;
    }
    auto rt = CreateGame(options);
    // Headless runs draw nothing but screenshots; the offscreen window is made on the first one.
    std::unique_ptr<FrontEnd> frontEnd;
    std::string frontEndError;
    ScriptHooks hooks = MakeScriptHooks(*rt, nullptr);
    hooks.screenshot = [&](const std::filesystem::path& shot) -> std::string {
        if (!frontEnd) {
            frontEnd =
                FrontEnd::CreateHeadless(540, 960, frontEndError, options.resourceRoot / "assets");
            if (!frontEnd) return frontEndError;
        }
        return frontEnd->Screenshot(*rt, shot);
    };
    ScriptRunner runner(*rt, std::move(hooks), std::cout);
    return runner.Run(*in, name, std::cerr);
}

int RunWindowed(const AppOptions& options) {
    // The game first, so that broken designer data refuses the start before a window opens.
    auto rt = CreateGame(options);
    std::string error;
    auto frontEnd = FrontEnd::CreateWindowed({}, error, options.resourceRoot / "assets");
    if (!frontEnd) {
        std::cerr << "ostmere: " << error << "\n";
        return 1;
    }
    rt->Get<Engine::AudioSystem>().SetOutput(CreateAudioOutput());
    // A player at a desktop gets the store page in the browser; scripted runs only record it.
    Platform::Services().browser = std::make_unique<SdlBrowser>();
    RunWindowLoop(*rt, *frontEnd, options.startedAt);
    if (!rt->quitRequested()) rt->RaiseApplicationQuit();
    if (GameManager* gm = GameManager::Instance(); gm && !gm->LastSaveProblem().empty()) {
        std::cerr << "ostmere: " << gm->LastSaveProblem() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace Ostmere::App
