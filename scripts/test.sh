#!/usr/bin/env bash
# Runs every test: the signal core under AddressSanitizer + UndefinedBehavior-
# Sanitizer, the signal core, the processor and the preset system under
# ThreadSanitizer (each a build of its own), then the whole suite of the
# Release build made by scripts/setup.sh. CTest's summary of the Release
# suite is the last thing printed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORLEN_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
export CCACHE_SLOPPINESS=time_macros

# sanitized_suites NAME SANITIZERS BUILD_PLUGIN SUITE...
sanitized_suites() {
    local name="$1" sanitizers="$2" plugin="$3"
    shift 3
    local dir="$root/build-$name"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DVORLEN_BUILD_PLUGIN=$plugin" -DVORLEN_BUILD_BENCHMARKS=OFF "-DVORLEN_SANITIZE=$sanitizers" > /dev/null
    cmake --build "$dir" --target "$@"
    echo "== $* under $sanitizers =="
    local labels
    labels="$(IFS='|'; echo "$*")"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure -L "^($labels)\$"
}

if [ "${VORLEN_SKIP_SANITIZERS:-0}" != "1" ]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        sanitized_suites asan "address;undefined" OFF dsp_tests
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        sanitized_suites tsan "thread" ON dsp_tests plugin_tests presets_tests ui_tests
fi

cmake --build "$build"
echo "== full suite (Release) =="
ctest --test-dir "$build" -j "$jobs" --output-on-failure
