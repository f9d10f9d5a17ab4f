#include "app/cli.h"

#include <cstdio>

namespace Ostmere::App {

int RunCommandLine(int, char**) {
    std::puts("ostmere");
    return 0;
}

}  // namespace Ostmere::App
