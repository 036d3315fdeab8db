#!/usr/bin/env bash
# Third-party conformance checks of the built bundle: Steinberg's VST3
# validator (normal and extensive) and pluginval at strictness 10 with its
# editor tests under Xvfb, through the conformance tools kept beside the
# checkout (../shared/tools/conformance). Without that folder it says so and
# succeeds: the tools are not part of this repository.
#
#   scripts/conformance.sh [BUNDLE]     the Release bundle of build/ by default
#
# The tools build themselves once into ${CONFORMANCE_CACHE:-~/.cache/vst3-conformance}
# (never into their own folder, which may be read-only). Every check's log
# is kept in build/conformance/ and its summary printed; the exit status is
# the tools' own (non-zero on any failed check).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORLEN_BUILD_DIR:-$root/build}"
bundle="${1:-$build/VorlenFX_artefacts/Release/VST3/KAVRON Vorlen FX.vst3}"
tools="$root/../shared/tools/conformance"

if [ ! -f "$tools/run.sh" ]; then
    echo "== conformance: skipped, no $tools beside the checkout =="
    exit 0
fi

# run.sh keeps its logs in a folder it makes with mktemp; pointed into the
# build tree, they outlive the run and can be read afterwards.
run_logs="$build/conformance/$(date -u +%Y%m%dT%H%M%SZ)"
mkdir -p "$run_logs"

echo "== conformance: VST3 validator (normal, extensive) and pluginval (strictness 10) on $bundle =="
status=0
TMPDIR="$run_logs" bash "$tools/run.sh" "$bundle" || status=$?

# What each check concluded, from its own log: the validators' totals and
# failed cases, pluginval's test groups and failures.
for log in "$run_logs"/*/*.log; do
    [ -f "$log" ] || continue
    name="$(basename "$log" .log)"
    echo "-- $name ($log)"
    case "$name" in
        pluginval*) grep -E 'Completed tests in|!!!|FAILED' "$log" | sed 's/^/   /' || true ;;
        *) grep -E 'Result:|\[Failed\]' "$log" | tail -n 20 | sed 's/^/   /' || true ;;
    esac
done

if [ "$status" -eq 0 ]; then
    echo "== conformance: every check passed =="
else
    echo "== conformance: FAILED (exit status $status) =="
fi
exit "$status"
