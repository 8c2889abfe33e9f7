#!/bin/bash
# Set-up of a fresh Debian 12 machine.
#   tools/setup.sh run [MAP]  install what is missing, build, write the demo
#                         game folder and open the editor on a new map in it
#                         (or on the map file MAP)
#   tools/setup.sh test   install what is missing, build with AddressSanitizer
#                         and UndefinedBehaviorSanitizer, run every test
set -euo pipefail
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
    install_missing
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=OFF
    cmake --build build -j"$JOBS"
    ./build/tools/corvanth-gamegen demo-game
    if [ -x build/editor/corvanth-editor ]; then
        # The editor runs in editor/: a map file named here is made absolute.
        args=()
        for a in "${@:2}"; do
            case "$a" in -*) args+=("$a") ;; *) args+=("$(realpath -m -- "$a")") ;; esac
        done
        cd editor && PATH="$PWD/../demo-game:$PATH" exec ../build/editor/corvanth-editor "${args[@]}"
    fi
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
