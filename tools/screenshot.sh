#!/bin/bash
# tools/screenshot.sh [OUT.png]
# tools/screenshot.sh --check [PICTURE.png]
# Starts the editor on a virtual X server (xvfb-run, 1280x1024 at depth 24)
# on a map painted as a designer paints it (written by
# corvanth-cvm-write --painted into a temporary folder), shows the town palette
# from the Tools menu's keys and writes a picture of its main window, by
# default docs/editor.png (the README's picture). Builds what it needs in build/
# (BUILD=folder to use another; NO_BUILD=1 takes the programs there as they
# are) and writes the demo game folder demo-game/ anew, as setup.sh run does,
# so the picture shows the generator's art.
# With --check it writes nothing of its own: it makes the picture in a
# temporary folder (the game folder too) and compares it pixel for pixel
# with PICTURE.png, by default docs/editor.png; status 1 and the
# differences when they are not the same.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CHECK=0
if [ "${1:-}" = --check ]; then
    CHECK=1
    shift
fi
BUILD=${BUILD:-build}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
if [ $CHECK = 1 ]; then
    EXPECTED=${1:-docs/editor.png}
    case "$EXPECTED" in /*) ;; *) EXPECTED="$ROOT/$EXPECTED" ;; esac
    OUT="$TMP/editor.png"
    GAME="$TMP/game"
else
    OUT=${1:-docs/editor.png}
    case "$OUT" in /*) ;; *) OUT="$ROOT/$OUT" ;; esac
    mkdir -p "$(dirname "$OUT")"
    GAME="$ROOT/demo-game"
fi

if [ "${NO_BUILD:-0}" != 1 ]; then
    [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=OFF
    cmake --build "$BUILD" -j"$(nproc 2>/dev/null || echo 2)" \
        --target corvanth-editor corvanth-gamegen corvanth-cvm-write corvanth-screenshot
fi
"$BUILD/tools/corvanth-gamegen" "$GAME" >/dev/null
"$BUILD/tools/corvanth-cvm-write" --painted "$GAME" "$TMP/painted.cvm" 7 >/dev/null

# The editor in the background on the virtual display, the picture taken
# once its main window is up, then the editor stopped (by its own id). Its
# home is a fresh folder, so nothing of the user's changes what it shows,
# and its random generator has a fixed seed, so the objects' animation
# phases (the flags' waves) are the same on every run.
mkdir "$TMP/home"
cat >"$TMP/run.sh" <<SCRIPT
cd "$ROOT/editor"
HOME="$TMP/home" CV_RANDOM_SEED=1 PATH="$GAME:\$PATH" "$BUILD/editor/corvanth-editor" --no-splash "$TMP/painted.cvm" &
editor=\$!
status=0
# Tools > Objects > Towns: the palette of towns beside the map.
"$BUILD/tools/corvanth-screenshot" "$OUT" "Corvanth Map Editor" 120 \\
    alt+t b Down Down Down Down Down Down Down Down Down Down Return || status=1
kill \$editor 2>/dev/null || true
wait \$editor 2>/dev/null || true
exit \$status
SCRIPT
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$TMP/run.sh"
if [ $CHECK = 0 ]; then
    echo "wrote $OUT"
    exit 0
fi
status=0
"$BUILD/tools/corvanth-screenshot" --compare "$EXPECTED" "$OUT" || status=$?
if [ $status != 0 ]; then
    echo "${EXPECTED#"$ROOT"/} differs from what tools/screenshot.sh makes: run it again" >&2
    exit 1
fi
echo "${EXPECTED#"$ROOT"/} is what tools/screenshot.sh makes"
