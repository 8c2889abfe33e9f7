#!/bin/bash
# tools/gallery.sh OUTDIR
# Shows every adventure object kind of the demo game in the real editor and
# writes pictures of it into OUTDIR: the gallery map (written by
# corvanth-cvm-write --gallery, every kind of the template tables once, in
# blocks of beings, towns, places and scenery) opened in the editor on a
# virtual X server (xvfb-run, 1280x1024 at depth 24), then the main window,
# given the whole screen,
# at 32 pixels per cell once per block, scrolled so the block fills the map
# window (32-beings.png, 32-towns.png, 32-places.png, 32-places-2.png, ...,
# 32-scenery.png), and zoomed out to 16 and to 8 pixels per cell (16.png,
# 8.png: the map from its top-left corner, as much as fits). Prints each
# picture it writes.
#   BUILD=folder  the build folder to use (default build; a sanitized Debug
#                 folder such as build-asan works too); built as needed.
#   GAME=folder   the game folder to show (default: one written anew by
#                 corvanth-gamegen into a temporary folder).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
OUTDIR=$(realpath -m "$1")
[ -z "${GAME:-}" ] || GAME=$(realpath -m "$GAME")
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$(realpath -m "${BUILD:-build}")
mkdir -p "$OUTDIR"

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc 2>/dev/null || echo 2)" \
    --target corvanth-editor corvanth-gamegen corvanth-cvm-write corvanth-screenshot

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
if [ -z "${GAME:-}" ]; then
    GAME=$TMP/game
    "$BUILD/tools/corvanth-gamegen" "$GAME" >/dev/null
fi
# The map, and its blocks: "block NAME LEFT TOP WIDTH HEIGHT" lines.
# A kind the map refuses is reported, and the pictures of the others taken.
missing=0
"$BUILD/tools/corvanth-cvm-write" --gallery "$GAME" "$TMP/gallery.cvm" >"$TMP/gallery.txt" || missing=1
[ -f "$TMP/gallery.cvm" ] || { cat "$TMP/gallery.txt" >&2; exit 1; }
head -n 1 "$TMP/gallery.txt"
grep '^not placed' "$TMP/gallery.txt" >&2 || true

# One picture per block at 32 pixels per cell: the arrow keys scroll the map
# a cell a step, back to the top-left corner (the view never goes past the
# map's edge, so as many steps back always get there) and on to the block.
# Then View > Zoom Out twice, each showing the map from its corner.
SHOT="$BUILD/tools/corvanth-screenshot"
{
    echo 'status=0'
    echo 'shot() { out=$1; shift; "'"$SHOT"'" --fill-screen "$out" "Corvanth Map Editor" 180 "$@" && echo "wrote $out" || status=1; }'
    x=0
    y=0
    while read -r word name left top _; do
        [ "$word" = block ] || continue
        echo "shot \"$OUTDIR/32-$name.png\" Left*$x Up*$y Right*$left Down*$top"
        x=$left
        y=$top
    done <"$TMP/gallery.txt"
    echo "shot \"$OUTDIR/16.png\" alt+v o"
    echo "shot \"$OUTDIR/8.png\" alt+v o"
} >"$TMP/shots.sh"

# The editor in the background on the virtual display, the pictures taken
# once its main window is up, then the editor stopped (by its own id).
cat >"$TMP/run.sh" <<SCRIPT
cd "$ROOT/editor"
PATH="$GAME:\$PATH" ASAN_OPTIONS=detect_leaks=0 "$BUILD/editor/corvanth-editor" --no-splash "$TMP/gallery.cvm" &
editor=\$!
. "$TMP/shots.sh"
kill \$editor 2>/dev/null || true
wait \$editor 2>/dev/null || true
exit \$status
SCRIPT
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$TMP/run.sh" || status=1
[ $missing -eq 0 ] || echo "some kinds are not on the map (listed above)" >&2
exit $(( status | missing ))
