#!/usr/bin/env bash
# Third-party conformance checks of the built bundle: Steinberg's VST3
# validator (normal and extensive) and pluginval at strictness 10 with its
# editor tests under Xvfb. Both tools come with the repository
# (third_party/conformance, see its README) and are built here on first use.
#
#   scripts/conformance.sh [BUNDLE]     the Release bundle of build/ by default
#
# The tools build once into ${CONFORMANCE_CACHE:-~/.cache/vst3-conformance}/<hash>,
# the hash covering their sources, our build wrapper and the installed JUCE;
# later runs reuse it. Every check's log is kept in build/conformance/ and its
# summary printed. Anything that cannot run (a missing package, a tool that
# does not build, no bundle, no display) fails the run like a failed check.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORLEN_BUILD_DIR:-$root/build}"
bundle="${1:-$build/VorlenFX_artefacts/Release/VST3/KAVRON Vorlen FX.vst3}"
sources="$root/third_party/conformance"
sdk_archive="$sources/vst3sdk-3.7.14_build_55.tar.xz"
pluginval_archive="$sources/pluginval-1.0.3.tar.xz"
wrapper="$sources/pluginval-system-juce/CMakeLists.txt"

fail() {
    echo "== conformance: FAILED: $* =="
    exit 1
}

[ -d "$bundle" ] || fail "no bundle at $bundle (run scripts/setup.sh first)"
for file in "$sdk_archive" "$pluginval_archive" "$wrapper"; do
    [ -f "$file" ] || fail "$file is missing from the checkout"
done

missing=()
for package in cmake ninja-build pkgconf juce-modules-source ladspa-sdk libflac-dev libvorbis-dev libogg-dev xvfb xauth; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] || fail "packages the tools need are not installed: ${missing[*]} (scripts/setup.sh installs them)"

juce_version="$(dpkg-query -W -f='${Version}' juce-modules-source)"
hash="$( (sha256sum "$sdk_archive" "$pluginval_archive" "$wrapper" | cut -d' ' -f1; echo "$juce_version") | sha256sum | cut -c1-16)"
cache="${CONFORMANCE_CACHE:-$HOME/.cache/vst3-conformance}/$hash"
validator="$cache/validator/bin/Release/validator"
pluginval="$cache/pluginval/build/src/pluginval_artefacts/Release/pluginval"

# build_step LOG COMMAND...: the command's output into LOG; on failure its
# tail is shown and the run fails.
build_step() {
    local log="$1"
    shift
    if ! "$@" > "$log" 2>&1; then
        tail -n 40 "$log"
        fail "$* (log: $log)"
    fi
}

# Only a build that finished counts: an interrupted one is started afresh.
# A lock keeps two runs of this script from building into one folder.
mkdir -p "$(dirname "$cache")"
exec 9> "$cache.lock"
flock 9
if [ ! -f "$cache/complete" ]; then
    echo "== conformance: building the VST3 validator and pluginval into $cache (once) =="
    rm -rf "$cache"
    mkdir -p "$cache/pluginval"
    tar -xJf "$sdk_archive" -C "$cache"
    build_step "$cache/validator-configure.log" cmake -S "$cache/vst3sdk" -B "$cache/validator" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DSMTG_ENABLE_VSTGUI_SUPPORT=OFF -DSMTG_RUN_VST_VALIDATOR=OFF \
        -DSMTG_ENABLE_VST3_PLUGIN_EXAMPLES=OFF -DSMTG_ENABLE_VST3_HOSTING_EXAMPLES=OFF
    build_step "$cache/validator-build.log" cmake --build "$cache/validator" --target validator

    tar -xJf "$pluginval_archive" -C "$cache/pluginval"
    mv "$cache/pluginval/pluginval-1.0.3" "$cache/pluginval/src"
    cp "$wrapper" "$cache/pluginval/CMakeLists.txt"
    build_step "$cache/pluginval-configure.log" cmake -S "$cache/pluginval" -B "$cache/pluginval/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DPLUGINVAL_FETCH_JUCE=OFF
    build_step "$cache/pluginval-build.log" cmake --build "$cache/pluginval/build" --target pluginval
    touch "$cache/complete"
fi
flock -u 9
[ -x "$validator" ] || fail "no validator at $validator"
[ -x "$pluginval" ] || fail "no pluginval at $pluginval"

logs="$build/conformance/$(date -u +%Y%m%dT%H%M%SZ)"
mkdir -p "$logs"
echo "== conformance: VST3 validator (normal, extensive) and pluginval (strictness 10) on $bundle =="
status=0

# check NAME COMMAND...: one line per check, its log kept in $logs.
check() {
    local name="$1"
    shift
    if "$@" > "$logs/$name.log" 2>&1; then
        echo "PASS $name"
    else
        echo "FAIL $name (exit status $?, log: $logs/$name.log)"
        tail -n 20 "$logs/$name.log"
        status=1
    fi
}

check validator "$validator" "$bundle"
check validator-extensive "$validator" -e "$bundle"
# pluginval's editor tests open real windows: on an X server of their own.
check pluginval-10 xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$pluginval" --strictness-level 10 --timeout-ms 300000 --validate "$bundle"

# What each check concluded, from its own log: the validators' totals and
# failed cases, pluginval's test groups and failures.
for log in "$logs"/*.log; do
    name="$(basename "$log" .log)"
    echo "-- $name"
    case "$name" in
        pluginval*) grep -E 'Completed tests in|!!!|FAILED' "$log" | sed 's/^/   /' || true ;;
        *) grep -E 'Result:|\[Failed\]' "$log" | tail -n 20 | sed 's/^/   /' || true ;;
    esac
done

# A check that ran nothing has not passed: the validators must report their
# totals with no failure, and pluginval must have come to its editor tests
# and its last group without a failure ("!!!").
verdict() {
    grep -q "$2" "$logs/$1.log" || {
        echo "FAIL $1: its log lacks \"$2\""
        status=1
    }
}
verdict validator 'Result: [0-9]* tests passed, 0 tests failed'
verdict validator-extensive 'Result: [0-9]* tests passed, 0 tests failed'
verdict pluginval-10 'Completed tests in pluginval / Editor$'
verdict pluginval-10 'Completed tests in pluginval / Fuzz parameters$'
if grep -q '!!!' "$logs/pluginval-10.log"; then
    echo "FAIL pluginval-10: failures reported in its log"
    status=1
fi

if [ "$status" -eq 0 ]; then
    echo "== conformance: every check passed =="
else
    echo "== conformance: FAILED =="
fi
exit "$status"
