#!/usr/bin/env bash
# Runs every test: the signal core, the hostile-input tests and the editor under
# AddressSanitizer + UndefinedBehaviorSanitizer in a clang build (with the
# editor's window through the sanitized bundle), then each input path of the
# plug-in fuzzed with libFuzzer for a bounded time in that build
# (VORLEN_FUZZ_SECONDS per target, 60 by default, 0 to skip; the five run
# side by side); the signal core, the processor, the preset system and the
# editor under ThreadSanitizer (each a build of its own), then the whole
# suite of the Release build made by scripts/setup.sh. CTest's summary of the
# Release suite is the last thing printed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORLEN_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="$root"

# sanitized_suites NAME SANITIZERS "CMAKE OPTIONS" SUITE...
sanitized_suites() {
    local name="$1" sanitizers="$2" options="$3"
    shift 3
    local dir="$root/build-$name"
    # shellcheck disable=SC2086 # the options are words
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVORLEN_BUILD_PLUGIN=ON -DVORLEN_BUILD_BENCHMARKS=OFF "-DVORLEN_SANITIZE=$sanitizers" $options > /dev/null
    cmake --build "$dir" --target "$@"
    echo "== $* under $sanitizers =="
    local labels
    labels="$(IFS='|'; echo "$*")"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure -L "^($labels)\$"
}

# fuzz_start TARGET SECONDS SEED: libFuzzer on one input path in the
# background, from its seeds and regression inputs (and what earlier runs of
# this build found, kept in build-asan/fuzz/<target>/corpus), with its
# format's dictionary. Its output goes to build-asan/fuzz/<target>/log, and
# an input that stops it to build-asan/fuzz/<target>/.
fuzz_start() {
    local target="$1" seconds="$2" seed="$3" inputs="$root/tests/fuzz" work="$root/build-asan/fuzz/$1"
    mkdir -p "$work/corpus"
    rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*
    "$root/build-asan/tests/fuzz/input_fuzz" --target="$target" -seed="$seed" -max_total_time="$seconds" \
        -timeout=60 -rss_limit_mb=3072 -print_final_stats=1 -dict="$root/build-asan/tests/fuzz/$target.dict" \
        -artifact_prefix="$work/" "$work/corpus" "$inputs/corpus/$target" "$inputs/regressions/$target" \
        > "$work/log" 2>&1
}

# fuzz_report TARGET SEED STATUS: the run's summary; for a run that stopped,
# its report, the seed and each input it kept, in hex or (over 256 bytes)
# base64, so that a failure seen only in a CI log can be replayed from it.
fuzz_report() {
    local target="$1" seed="$2" status="$3" work="$root/build-asan/fuzz/$1"
    echo "-- $target (seed $seed)"
    if [ "$status" = 0 ]; then
        grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/log" || true
        return 0
    fi
    # Everything but libFuzzer's progress lines: the sanitizer's report.
    grep -v -E '^#[0-9]+[[:space:]]' "$work/log" || true
    echo "== $target stopped (exit $status); seed $seed"
    local input
    for input in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*; do
        [ -f "$input" ] || continue
        local size
        size="$(stat -c %s "$input")"
        if [ "$size" -le 256 ]; then
            echo "input $(basename "$input"), $size bytes, hex:"
            od -An -v -tx1 "$input" | tr -d ' \n'
            echo
            echo "(to a file: echo HEX | xxd -r -p > FILE)"
        else
            echo "input $(basename "$input"), $size bytes, base64:"
            base64 -w 76 "$input"
            echo "(to a file: base64 -d > FILE)"
        fi
        echo "replay: build-asan/tests/fuzz/input_fuzz --target=$target FILE"
    done
    return 1
}

# fuzz_all SECONDS: the five input paths side by side, then their reports.
fuzz_all() {
    local seconds="$1" target failed=0
    local -A pids seeds
    for target in host-state preset-file settings-file guard-reader pack-picture; do
        seeds[$target]="${VORLEN_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
        fuzz_start "$target" "$seconds" "${seeds[$target]}" &
        pids[$target]=$!
    done
    for target in host-state preset-file settings-file guard-reader pack-picture; do
        local status=0
        wait "${pids[$target]}" || status=$?
        fuzz_report "$target" "${seeds[$target]}" "$status" || failed=1
    done
    return "$failed"
}

if [ "${VORLEN_SKIP_SANITIZERS:-0}" != "1" ]; then
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
    # clang, for libFuzzer: the fuzzing program follows the coverage of all
    # it links.
    sanitized_suites asan "address;undefined" "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVORLEN_FUZZ=ON" \
        dsp_tests hostile_tests ui_tests input_fuzz
    # The editor's window through the sanitized bundle (host_tests builds
    # it): every opening and closing, with the audio playing, checked for
    # leaks and memory errors; blocks longer than the host announced,
    # process calls and setups that break the rules, and states whose sizes
    # lie or that come in pieces. Only those tests of host_tests run here.
    cmake --build "$root/build-asan" --target host_tests
    echo "== the editor's window, over-long blocks and hostile states (host_tests) under address;undefined =="
    ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure -L '^(editor_window|host_bounds)$'
    if [ "${VORLEN_FUZZ_SECONDS:-60}" != "0" ]; then
        echo "== input paths fuzzed with libFuzzer under address;undefined =="
        fuzz_all "${VORLEN_FUZZ_SECONDS:-60}"
    fi
    unset ASAN_OPTIONS UBSAN_OPTIONS
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        sanitized_suites tsan "thread" "" dsp_tests plugin_tests presets_tests ui_tests
fi

cmake --build "$build"
echo "== full suite (Release) =="
ctest --test-dir "$build" -j "$jobs" --output-on-failure
