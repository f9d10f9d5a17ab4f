# Sourced by scripts/sanitize and scripts/soak: configures the sanitized build in $san_build (set
# before sourcing; default build-san/), builds the preload library, and exports the run-time
# options so that every report lands in $reports, as files the caller then looks for.
#
# Leaks: the run keeps every library loaded until exit (scripts/sanitize_preload.c says why), and
# scripts/lsan.supp may let through only what the system's own libraries lose. Nothing of ours is
# suppressed.
root=$PWD
san_build=${san_build:-build-san}
cmake -S . -B "$san_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTMERE_WERROR=ON \
    -DOSTMERE_SANITIZE=ON >/dev/null

preload=$root/$san_build/sanitize-preload.so
"${CC:-gcc}" -shared -fPIC -o "$preload" scripts/sanitize_preload.c

reports=$root/$san_build/sanitizer-reports
rm -rf "$reports" "$san_build/tmp"
mkdir -p "$reports" "$san_build/tmp"
# Its own temporary folder, so that a test suite running beside this one never shares files.
export TMPDIR=$root/$san_build/tmp
# The preloaded library comes before the sanitizer's runtime. Of what the runtime intercepts it
# replaces only dlclose, which the runtime watches to forget unloaded libraries, and none is.
export LD_PRELOAD="$preload${LD_PRELOAD:+ $LD_PRELOAD}"
# The leak checker's tracer can crash at exit walking a dynamic TLS block that the renderer's
# libraries left half torn down (a range of 0xed6-0x1800001fd8, seen in one drawing test). Not
# tracking those blocks only takes roots away, so it can add leak reports but never hide one.
export ASAN_OPTIONS="log_path=$reports/asan:verify_asan_link_order=0:check_initialization_order=1:detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export OSTMERE_UBSAN_LOG=$reports/ubsan

# Prints every report in $reports and returns 1 when there is one.
print_sanitizer_reports() {
    local found
    found=$(find "$reports" -type f | sort)
    [ -z "$found" ] && return 0
    echo "$(basename "$0"): $(echo "$found" | wc -l) sanitizer report(s):" >&2
    for f in $found; do
        echo "== $f" >&2
        cat "$f" >&2
    done
    return 1
}
