#!/usr/bin/env bash
# Runs every test: the signal core, the hostile-input tests and the editor under
# AddressSanitizer + UndefinedBehaviorSanitizer (with the editor's window
# through the sanitized bundle), then each input path of the
# plug-in fuzzed for a bounded time in that build (VORLEN_FUZZ_SECONDS per
# target, 60 by default, 0 to skip); the signal core, the processor, the
# preset system and the editor under ThreadSanitizer (each a build of its
# own), then the whole suite of the Release build made by scripts/setup.sh.
# CTest's summary of the Release suite is the last thing printed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORLEN_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="$root"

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

# fuzz_inputs TARGET: the fuzzing program of the sanitizer build on one input
# path, from that path's seeds and regression inputs. A failing run leaves
# the input that broke it in build-asan/fuzz-<target>.input.
fuzz_inputs() {
    local target="$1" inputs="$root/tests/fuzz"
    "$root/build-asan/tests/fuzz/input_fuzz" "$target" --seconds "${VORLEN_FUZZ_SECONDS:-60}" \
        --last-input "$root/build-asan/fuzz-$target.input" "$inputs/corpus/$target" "$inputs/regressions/$target"
}

if [ "${VORLEN_SKIP_SANITIZERS:-0}" != "1" ]; then
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
    sanitized_suites asan "address;undefined" ON dsp_tests hostile_tests ui_tests input_fuzz
    # The editor's window through the sanitized bundle (host_tests builds
    # it): every opening and closing, with the audio playing, checked for
    # leaks and memory errors; blocks longer than the host announced,
    # process calls and setups that break the rules, and states whose sizes
    # lie or that come in pieces. Only those tests of host_tests run here.
    cmake --build "$root/build-asan" --target host_tests
    echo "== the editor's window, over-long blocks and hostile states (host_tests) under address;undefined =="
    ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure -L '^(editor_window|host_bounds)$'
    if [ "${VORLEN_FUZZ_SECONDS:-60}" != "0" ]; then
        echo "== input paths fuzzed under address;undefined =="
        for target in host-state preset-file settings-file guard-reader pack-picture; do
            fuzz_inputs "$target"
        done
    fi
    unset ASAN_OPTIONS UBSAN_OPTIONS
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        sanitized_suites tsan "thread" ON dsp_tests plugin_tests presets_tests ui_tests
fi

cmake --build "$build"
echo "== full suite (Release) =="
ctest --test-dir "$build" -j "$jobs" --output-on-failure
