// A bare runtime in a data folder of its own with the maker services' manager, and stand-ins for
// the browser, the network and the wall clock that a test can look at and set.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "platform/services.h"
#include "services/corvane_manager.h"
#include "services/popup_controller.h"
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

class ServicesFixture : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<Engine::Runtime> rt;
    RecordingBrowser* browser = nullptr;
    SwitchableNetwork* network = nullptr;
    SetClock* clock = nullptr;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("ostmere-services-") + info->test_suite_name() + "-" + info->name() +
               "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }

    // A fresh run on the data folder; the manager starts (and sets up the reminder) on the
    // first frame unless `withManager` is false.
    Engine::Runtime& Start(bool withManager = true) {
        rt.reset();
        Engine::RuntimeOptions o;
        o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
        o.quietLog = true;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        o.dataFolder = dir;
        rt = std::make_unique<Engine::Runtime>(o);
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

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt->Step();
    }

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
