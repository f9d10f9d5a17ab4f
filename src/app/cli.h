// The command line of the ostmere executable.
#pragma once

namespace Ostmere::App {

int RunCommandLine(int argc, char** argv);

}  // namespace Ostmere::App
