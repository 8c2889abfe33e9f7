#!/bin/bash
# Set-up of a fresh Debian 12 machine.
#   tools/setup.sh run [MAP]  install what is missing, build, write the demo
#                         game folder and open the editor on a new map in it
#                         (or on the map file MAP)
#   tools/setup.sh test   install what is missing, build with AddressSanitizer
#                         and UndefinedBehaviorSanitizer, run every test
set -euo pipefail

# A map file named after run is taken from the folder it was named in: its
# path is made absolute before anything changes folder.
args=()
if [ "${1:-}" = run ]; then
    for a in "${@:2}"; do
        case "$a" in -*) args+=("$a") ;; *) args+=("$(realpath -m -- "$a")") ;; esac
    done
fi
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake make pkg-config zlib1g-dev libgtk2.0-dev libglade2-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst-dev fonts-dejavu-core clang"
JOBS=$(nproc 2>/dev/null || echo 2)

install_missing() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO=sudo
        $SUDO apt-get update
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

case "${1:-}" in
run)
    # The editor is a window on an X display; say so before any work.
    if [ -z "${DISPLAY:-}" ]; then
        echo "tools/setup.sh run opens the editor's window and needs an X display:" >&2
        echo "set DISPLAY, or run it on a virtual one (package xvfb): xvfb-run -a bash tools/setup.sh run" >&2
        exit 1
    fi
    install_missing
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=OFF
    # The editor, the map file tools and the generator; the test command
    # builds the rest.
    cmake --build build -j"$JOBS" --target corvanth-editor corvanth-gamegen corvanth-cvm-write corvanth-cvm-resave
    ./build/tools/corvanth-gamegen demo-game
    # The editor runs in editor/, where its interface description lies.
    cd editor && PATH="$PWD/../demo-game:$PATH" exec ../build/editor/corvanth-editor "${args[@]}"
    ;;
test)
    install_missing
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCV_SANITIZE=ON
    cmake --build build-asan -j"$JOBS"
    cd build-asan
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --output-on-failure -j"$JOBS"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
