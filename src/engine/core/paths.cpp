#include "engine/core/paths.h"

#include <cstdlib>

namespace Engine {

namespace fs = std::filesystem;

static bool HoldsResources(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "data", ec) && fs::is_directory(dir / "assets", ec);
}

fs::path LocateResourceRoot(const fs::path& executable, const fs::path& override) {
    if (!override.empty()) return override;
    std::error_code ec;
    // A game started from the PATH sees only its bare name in argv[0]; the kernel knows the file.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::weakly_canonical(executable, ec);
    const fs::path dir = exe.parent_path();
    // Beside the binary (an unpacked folder), the installed layout PREFIX/bin + PREFIX/share, then
    // one level up (build/ inside the source tree).
    for (const fs::path& candidate :
         {dir, dir.parent_path() / "share" / "ostmere", dir.parent_path()})
        if (!dir.empty() && HoldsResources(candidate)) return candidate;
#ifdef OSTMERE_SOURCE_ROOT
    if (HoldsResources(OSTMERE_SOURCE_ROOT)) return fs::path(OSTMERE_SOURCE_ROOT);
#endif
    return dir;
}

fs::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "ostmere";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "ostmere";
    return fs::current_path() / "ostmere-data";
}

}  // namespace Engine
