#!/usr/bin/env bash
# Runs every test: the signal core under AddressSanitizer + UndefinedBehavior-
# Sanitizer and under ThreadSanitizer (JUCE-free builds of their own), then the
# whole suite of the Release build made by scripts/setup.sh. CTest's summary of
# the Release suite is the last thing printed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORLEN_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
export CCACHE_SLOPPINESS=time_macros

sanitized_signal_core_tests() {
    local name="$1" sanitizers="$2"
    local dir="$root/build-$name"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVORLEN_BUILD_PLUGIN=OFF -DVORLEN_BUILD_BENCHMARKS=OFF "-DVORLEN_SANITIZE=$sanitizers" > /dev/null
    cmake --build "$dir" --target dsp_tests
    echo "== signal core tests under $sanitizers =="
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

if [ "${VORLEN_SKIP_SANITIZERS:-0}" != "1" ]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        sanitized_signal_core_tests asan "address;undefined"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        sanitized_signal_core_tests tsan "thread"
fi

cmake --build "$build"
echo "== full suite (Release) =="
ctest --test-dir "$build" -j "$jobs" --output-on-failure
