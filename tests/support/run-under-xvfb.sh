#!/bin/sh
# run-under-xvfb.sh DEPTH PROGRAM [ARGUMENTS...]
# Runs a test program on a virtual X server of its own (1280x1024 pixels at
# the given depth) and exits with the program's status. Each program and
# depth starts its search for a free display number at a place of its own,
# so test programs run in parallel rarely race for one (xvfb-run -a tries
# the next number when one is taken).
set -eu
depth=$1
shift
# GTK and the libraries below it keep memory for the whole process.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-gui.supp:print_suppressions=0"
sum=$(printf '%s-%s' "$(basename "$1")" "$depth" | cksum | cut -d' ' -f1)
first=$((100 + sum % 800))
exec xvfb-run -n "$first" -a -s "-screen 0 1280x1024x$depth -nolisten tcp" "$@"
