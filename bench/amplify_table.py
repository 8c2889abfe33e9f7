#!/usr/bin/env python3
# Turns the JSON output of amplify_bench into the markdown table of the
# closing note: reader | worst input | N: input, time, peak | 8N: input, time,
# peak | ratio time, ratio memory.
#
#   build-rel/bench/amplify_bench --benchmark_out=amplify.json --benchmark_out_format=json
#   python3 bench/amplify_table.py amplify.json
import json
import sys


def size(b):
    for unit in ("B", "KB", "MB", "GB"):
        if abs(b) < 1000 or unit == "GB":
            return ("%.0f %s" if unit == "B" else "%.1f %s") % (b, unit)
        b /= 1000.0


def secs(s):
    return "%.3g s" % s if s >= 1 else "%.3g ms" % (s * 1e3)


def main():
    runs = json.load(open(sys.argv[1]))["benchmarks"]
    print("| reader | worst input | N: input, time, peak | 8N: input, time, peak | ratio time, ratio memory |")
    print("|---|---|---|---|---|")
    for r in runs:
        reader, _, worst = r.get("label", r["name"]).partition(" | ")
        print("| %s | %s | %s, %s, %s | %s, %s, %s | %.1f, %.1f |" % (
            reader, worst,
            size(r["n_input_bytes"]), secs(r["n_seconds"]), size(r["n_peak_bytes"]),
            size(r["8n_input_bytes"]), secs(r["8n_seconds"]), size(r["8n_peak_bytes"]),
            r["ratio_8n_vs_n"], r["ratio_mem_8n_vs_n"]))


main()
