#!/usr/bin/env python3
"""Compares one benchmark set between two builds of funcion_bench (say,
before and after a change), running the two in turns so that the
machine's drift falls on both alike; prints a Markdown table of medians
and their ratio.

    python3 bench/compara.py BEFORE_BINARY AFTER_BINARY [filter] [rounds]
"""
import json
import math
import statistics
import subprocess
import sys


def run(binary, pattern):
    out = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json",
         "--benchmark_min_time=0.1"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            times[b["run_name"]] = b["real_time"] * scale
    return times


def main():
    before, after = sys.argv[1], sys.argv[2]
    pattern = sys.argv[3] if len(sys.argv) > 3 else "^eval/funcion/"
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    samples = {before: {}, after: {}}
    for _ in range(rounds):
        for binary in (before, after):
            for name, t in run(binary, pattern).items():
                samples[binary].setdefault(name, []).append(t)
    names = sorted(samples[before])
    print("| benchmark | before ns | after ns | after/before |")
    print("|---|---|---|---|")
    ratios = []
    for name in names:
        a = statistics.median(samples[before][name])
        b = statistics.median(samples[after][name])
        ratios.append(b / a)
        print(f"| {name} | {a:.3g} | {b:.3g} | {b / a:.2f} |")
    geo = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
    print(f"| **geomean** | | | {geo:.2f} |")


if __name__ == "__main__":
    main()
