// A fresh data folder per test and a quiet runtime whose log the test can read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_config.h"
#include "engine/core/runtime.h"

namespace SaveTest {

class SaveFolderTest : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ostmere-save-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine::Runtime rt{Options()};

    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
        o.quietLog = true;
        return o;
    }
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string& LastLog() { return rt.log().LastLine(); }
};

}  // namespace SaveTest
