// A fresh data folder per test and a quiet runtime whose log the test can read.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_config.h"
#include "engine/core/runtime.h"
#include "support/runtime_fixture.h"

namespace SaveTest {

class SaveFolderTest : public ::testing::Test {
  protected:
    // The folder outlives the runtime, which may still write while it tears down.
    TestSupport::TestFolder folder{"ostmere-save"};
    std::filesystem::path dir = folder.path();
    Engine::Runtime rt{TestSupport::QuietOptions(Ostmere::GameConfig::kReferenceCanvas)};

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
