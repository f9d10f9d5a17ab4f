// Preloaded into every program of a scripts/sanitize run.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

// SDL and Mesa load parts of the system at run time (the OpenGL driver, the sound servers'
// clients) and unload them at shut-down without freeing what they still point at. The leak check
// runs after that, finds the memory unreachable and cannot say which library it belonged to, so no
// suppression can name it. Kept loaded, that memory stays reachable, and what is left for the leak
// check is real.
int dlclose(void *handle) {
    (void)handle;
    return 0;
}

// Beside the address sanitizer, g++'s undefined-behaviour runtime reads UBSAN_OPTIONS but never
// opens its log_path, and writes its reports only to standard error, which a test that runs the
// game may throw away. Its report file is pointed at the run's folder here.
__attribute__((constructor)) static void PointUndefinedBehaviourReportsAtTheRun(void) {
    const char *path = getenv("OSTMERE_UBSAN_LOG");
    void *ubsan = path ? dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD) : NULL;
    void (*set)(const char *) =
        ubsan ? (void (*)(const char *))dlsym(ubsan, "__sanitizer_set_report_path") : NULL;
    if (set) set(path);
}
