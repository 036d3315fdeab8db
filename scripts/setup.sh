#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the plug-in in Release and
# installs the VST3 bundle to ~/.vst3. Safe to run again: it only installs
# what is missing and rebuilds what changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORLEN_BUILD_DIR:-$root/build}"

apt_packages=(
    build-essential cmake ninja-build pkgconf ccache zip patch
    juce-modules-source libhwy-dev libgtest-dev libbenchmark-dev
    xvfb xauth x11-utils libxtst-dev nodejs
    # For the conformance tools of third_party/conformance (pluginval's
    # build against the system JUCE).
    ladspa-sdk libflac-dev libvorbis-dev libogg-dev
    # The GTK test host and the window manager its window tests run under.
    libgtk2.0-dev openbox
    # The sanitizer build and its fuzzing (libFuzzer) of scripts/test.sh.
    clang-14 libclang-rt-14-dev
)

missing=()
for package in "${apt_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

# npm ships with some builds of the nodejs package and is a package of its
# own in others.
if ! command -v npm > /dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y npm
fi

# The editor's typeface comes from npm (package.json, package-lock.json).
(cd "$root" && npm ci --no-audit --no-fund)

# JUCE stamps juce_core with __TIME__; without this ccache never reuses it.
# Paths relative to the checkout let a second clone reuse the cache.
export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="$root"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"

bundle="$build/VorlenFX_artefacts/Release/VST3/KAVRON Vorlen FX.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/KAVRON Vorlen FX.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/KAVRON Vorlen FX.vst3"
