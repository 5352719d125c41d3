#!/usr/bin/env python3
"""Runs funcion_bench with repetitions and prints the median table in
Markdown: ns per call per engine and expression, ratios to native and to
the fastest peer, and geometric means.

    python3 bench/tabla.py build-bench/bench/funcion_bench [repetitions]
"""
import json
import math
import platform
import subprocess
import sys

PEERS = ["muparser", "fparser", "fparser_opt", "matheval"]


def medians(binary, repetitions):
    out = subprocess.run(
        [binary, f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    data = json.loads(out)
    times = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            kind, engine, expr = b["run_name"].split("/")
            scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            times[(kind, engine, expr)] = b["real_time"] * scale
    return data["context"], times


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


def machine_line(context):
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return (f"{model}, {context['num_cpus']} cores at {context['mhz_per_cpu']} MHz, "
            f"{platform.system()} {platform.release()}")


def table(kind, times, unit_div, unit):
    engines = [e for e in ["native", "funcion"] + PEERS if (kind, e, "e01") in times]
    exprs = sorted({x for (k, _, x) in times if k == kind})
    peers = [e for e in engines if e in PEERS]
    head = ["id"] + [f"{e} {unit}" for e in engines]
    if "native" in engines:
        head.append("funcion/native")
    if peers:
        head.append("funcion/best peer")
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    rows = exprs + ["geomean"]
    for x in rows:
        if x == "geomean":
            vals = {e: geomean([times[(kind, e, y)] for y in exprs]) for e in engines}
        else:
            vals = {e: times[(kind, e, x)] for e in engines}
        cells = [f"**{x}**" if x == "geomean" else x]
        cells += [f"{vals[e] / unit_div:.3g}" for e in engines]
        if "native" in engines:
            cells.append(f"{vals['funcion'] / vals['native']:.2f}")
        if peers:
            best = min(peers, key=lambda e: vals[e])
            cells.append(f"{vals['funcion'] / vals[best]:.2f} ({best})")
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines), engines, exprs


def main():
    binary = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    context, times = medians(binary, repetitions)
    print(f"Machine: {machine_line(context)}\n")
    print(f"Medians of {repetitions} repetitions.\n")
    print("Evaluation, ns per call (x changes every call):\n")
    text, engines, exprs = table("eval", times, 1, "ns")
    print(text)
    if "native" in engines:
        print("\nInterpretive overhead, sum over the set of (time - native time), ns:\n")
        for e in engines[1:]:
            total = sum(times[("eval", e, x)] - times[("eval", "native", x)] for x in exprs)
            print(f"- {e}: {total:.1f}")
    print("\nBuild and release, µs per expression:\n")
    text, _, _ = table("build", times, 1000, "µs")
    print(text)


if __name__ == "__main__":
    main()
