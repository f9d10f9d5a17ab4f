// Runs the built ostmere executable the way a player or a tool would, capturing what it prints.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace AppTest {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `ostmere ARGS` with the given text on standard input. Arguments are passed through the shell
// verbatim; tests only pass paths they made themselves.
RunResult RunOstmere(const std::string& args, const std::string& stdinText = "");

// A fresh empty folder under the system's temporary folder, named after the running test.
std::filesystem::path FreshFolder(const std::string& tag);

}  // namespace AppTest
