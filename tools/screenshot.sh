#!/bin/bash
# tools/screenshot.sh [OUT.png]
# Starts the editor on a virtual X server (xvfb-run, 1280x1024 at depth 24)
# on a map painted as a designer paints it (written by
# corvanth-cvm-write --painted into a temporary folder), shows the town palette
# from the Tools menu's keys and writes a picture of its main window, by
# default docs/editor.png (the README's picture). Builds what it needs in build/
# (BUILD=folder to use another) and writes the demo game folder demo-game/
# anew, as setup.sh run does, so the picture shows the generator's art.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
OUT=${1:-docs/editor.png}
case "$OUT" in /*) ;; *) OUT="$ROOT/$OUT" ;; esac
mkdir -p "$(dirname "$OUT")"

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc 2>/dev/null || echo 2)" \
    --target corvanth-editor corvanth-gamegen corvanth-cvm-write corvanth-screenshot
"$BUILD/tools/corvanth-gamegen" demo-game

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
"$BUILD/tools/corvanth-cvm-write" --painted demo-game "$TMP/painted.cvm" 7 >/dev/null

# The editor in the background on the virtual display, the picture taken
# once its main window is up, then the editor stopped (by its own id).
cat >"$TMP/run.sh" <<SCRIPT
cd "$ROOT/editor"
PATH="$ROOT/demo-game:\$PATH" "$ROOT/$BUILD/editor/corvanth-editor" --no-splash "$TMP/painted.cvm" &
editor=\$!
status=0
# Tools > Objects > Towns: the palette of towns beside the map.
"$ROOT/$BUILD/tools/corvanth-screenshot" "$OUT" "Corvanth Map Editor" 120 \\
    alt+t b Down Down Down Down Down Down Down Down Down Down Return || status=1
kill \$editor 2>/dev/null || true
wait \$editor 2>/dev/null || true
exit \$status
SCRIPT
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$TMP/run.sh"
echo "wrote $OUT"
