// A bare runtime in a data folder of its own with the maker services' manager, and stand-ins for
// the browser, the network and the wall clock that a test can look at and set.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "services/corvane_manager.h"
#include "services/popup_controller.h"
#include "support/game_runtime_fixture.h"
#include "ui/ui_handler.h"

namespace ServicesTest {

using Ostmere::Platform::WallTime;

class RecordingBrowser : public Ostmere::Platform::IBrowser {
  public:
    std::vector<std::string> opened;
    bool OpenURL(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
};

class SwitchableNetwork : public Ostmere::Platform::INetwork {
  public:
    bool online = true;
    bool IsInternetReachable() const override { return online; }
};

class SetClock : public Ostmere::Platform::IWallClock {
  public:
    WallTime now = std::chrono::system_clock::now();
    WallTime Now() const override { return now; }
};

// A local time on a fixed ordinary day (no clock change near it), plus `ms` milliseconds.
inline WallTime LocalAt(int dayOffset, int hour, int minute, int second, int ms = 0) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 4;  // May
    t.tm_mday = 12 + dayOffset;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

class ServicesFixture : public TestSupport::GameRuntimeTest {
  protected:
    TestSupport::TestFolder folder{"ostmere-services"};
    std::filesystem::path dir = folder.path();
    RecordingBrowser* browser = nullptr;
    SwitchableNetwork* network = nullptr;
    SetClock* clock = nullptr;

    // The runtime writes its preferences as it closes, so it goes before its folder does.
    void TearDown() override { rt.reset(); }

    // A fresh run on the data folder; the manager starts (and sets up the reminder) on the
    // first frame unless `withManager` is false.
    Engine::Runtime& Start(bool withManager = true) {
        Engine::RuntimeOptions o = TestSupport::GameOptions();
        o.dataFolder = dir;
        StartRuntime(o);
        auto& services = Ostmere::Platform::Services();
        auto b = std::make_unique<RecordingBrowser>();
        browser = b.get();
        services.browser = std::move(b);
        auto n = std::make_unique<SwitchableNetwork>();
        network = n.get();
        services.network = std::move(n);
        auto c = std::make_unique<SetClock>();
        clock = c.get();
        services.wallClock = std::move(c);
        BeforeManager();
        if (withManager) rt->CreateObject("CorvaneManager").AddComponent<Corvane::CorvaneManager>();
        return *rt;
    }
    // What a test sets up before the manager starts.
    virtual void BeforeManager() {}

    std::vector<Corvane::PopupController*> Dialogs() const {
        std::vector<Corvane::PopupController*> out;
        for (auto* p : Ostmere::UiHandler::OpenPanels(*rt))
            if (auto* d = dynamic_cast<Corvane::PopupController*>(p)) out.push_back(d);
        return out;
    }
    // The kinds of the open dialogs, in opening order.
    std::vector<Corvane::PopupController::PopupType> Kinds() const {
        std::vector<Corvane::PopupController::PopupType> out;
        for (auto* d : Dialogs())
            out.push_back(d->m_Type);
        return out;
    }
};

}  // namespace ServicesTest
