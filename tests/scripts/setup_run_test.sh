#!/bin/bash
# tools/setup.sh run, on a copy of the script in a scratch project whose
# cmake, dpkg-query, generator and editor are stand-ins that record how they
# were called: a map named from another folder reaches the editor as that
# file, only the editor and the map file tools are built, and without a
# display the script says what it needs before building anything.
set -euo pipefail
setup="$1"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/cv-setup-run-XXXXXX")
tmp=$(cd "$tmp" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

proj="$tmp/project"
mkdir -p "$proj/tools" "$proj/editor" "$proj/build/tools" "$proj/build/editor" "$tmp/bin" "$tmp/elsewhere"
cp "$setup" "$proj/tools/setup.sh"
log="$tmp/log"
cat >"$tmp/bin/cmake" <<STUB
#!/bin/bash
echo "cmake \$*" >>"$log"
STUB
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/bin/bash
printf 'install ok installed'
STUB
cat >"$proj/build/tools/corvanth-gamegen" <<STUB
#!/bin/bash
echo "gamegen \$*" >>"$log"
STUB
cat >"$proj/build/editor/corvanth-editor" <<STUB
#!/bin/bash
echo "editor in \$PWD:" "\$@" >>"$log"
STUB
chmod +x "$tmp/bin/"* "$proj/build/tools/corvanth-gamegen" "$proj/build/editor/corvanth-editor"

# A map named relative to the caller's folder.
(cd "$tmp/elsewhere" && DISPLAY=:0 PATH="$tmp/bin:$PATH" bash "$proj/tools/setup.sh" run --no-splash my-map.cvm) \
    >"$tmp/out" 2>&1 || { cat "$tmp/out"; fail "run ended with an error"; }
grep -qxF "editor in $proj/editor: --no-splash $tmp/elsewhere/my-map.cvm" "$log" ||
    { cat "$log"; fail "the editor did not get the map named from the caller's folder"; }
builds=$(grep -c '^cmake --build' "$log")
[ "$builds" = 1 ] || { cat "$log"; fail "expected one build, found $builds"; }
grep -q -- '^cmake --build build -j[0-9]* --target corvanth-editor corvanth-gamegen corvanth-cvm-write corvanth-cvm-resave$' \
    "$log" || { cat "$log"; fail "run builds more than the editor and the map file tools"; }

# No display: a message naming what is needed, and nothing built.
: >"$log"
if (cd "$tmp/elsewhere" && env -u DISPLAY PATH="$tmp/bin:$PATH" bash "$proj/tools/setup.sh" run) >"$tmp/out" 2>&1; then
    fail "run without a display succeeded"
fi
grep -q "needs an X display" "$tmp/out" && grep -q "xvfb-run -a bash tools/setup.sh run" "$tmp/out" ||
    { cat "$tmp/out"; fail "no message about the display"; }
[ ! -s "$log" ] || { cat "$log"; fail "something ran without a display"; }
echo "setup run: ok"
