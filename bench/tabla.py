#!/usr/bin/env python3
"""Runs funcion_bench with repetitions and prints the median tables in
Markdown: ns per call (one point) and per point (many points) per engine
and expression, ratios to native and to the fastest peer, geometric means,
and the throughput of one and two threads.

    python3 bench/tabla.py build-bench/bench/funcion_bench [repetitions]
"""
import json
import math
import os
import platform
import subprocess
import sys

PEERS = ["muparser", "fparser", "fparser_opt", "matheval"]
POINTS = 1024  # points of one many-point call in funcion_bench
# The expressions without "^": native code turns pow(x, 2) into x*x, which
# the module may not do (x*x and pow(x, 2) differ in the last bit now and
# then), so these show the cost of the evaluation itself.
WITHOUT_POW = ["e02", "e03", "e04", "e05", "e07", "e08", "e10"]


def medians(binary, repetitions):
    # muparser's bulk mode spreads over OpenMP threads: one thread here, so
    # that every figure is what one thread spends.
    env = dict(os.environ, OMP_NUM_THREADS="1")
    out = subprocess.run(
        [binary, f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True, env=env).stdout
    data = json.loads(out)
    times = {}
    rates = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            kind, engine, expr = b["run_name"].split("/")[:3]
            if kind == "threads":
                rates[(expr, b["threads"])] = b["items_per_second"]
                continue
            scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            per = POINTS if kind == "many" else 1
            times[(kind, engine, expr)] = b["real_time"] * scale / per
    return data["context"], times, rates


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
    engines = [e for e in ["native", "funcion", "funcion_run", "funcion_1"] + PEERS if (kind, e, "e01") in times]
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
    context, times, rates = medians(binary, repetitions)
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
    if ("eval", "funcion_run", "e01") in times:
        program_lines(times, exprs, engines)
    print(f"\nMany points, ns per point ({POINTS} points a call; funcion: "
          "function_calculate_many, funcion_run: function_run_many, "
          "funcion_1: one function_calculate a point):\n")
    text, _, _ = table("many", times, 1, "ns")
    print(text)
    ratio = geomean([times[("many", "funcion", x)] / times[("many", "native", x)]
                     for x in WITHOUT_POW])
    print(f"\nfuncion/native, geomean over the expressions without ^ "
          f"({', '.join(WITHOUT_POW)}): {ratio:.2f}")
    if rates:
        print("\nTwo threads, each evaluating its own tree over its own array of "
              "65536 points, against one thread (points per µs):\n")
        print("| id | 1 thread | 2 threads | 2 threads / 1 thread |")
        print("|---|---|---|---|")
        ids = sorted({x for (x, _) in rates})
        for x in ids:
            one, two = rates[(x, 1)], rates[(x, 2)]
            print(f"| {x} | {one / 1e6:.1f} | {two / 1e6:.1f} | {two / one:.2f} |")
        scaling = geomean([rates[(x, 2)] / rates[(x, 1)] for x in ids])
        print(f"| **geomean** | | | {scaling:.2f} |")
    print("\nBuild and release, µs per expression (funcion_run: function_create, "
          "function_compile, function_release and function_destroy):\n")
    text, _, _ = table("build", times, 1000, "µs")
    print(text)
    if ("many", "funcion_run", "e01") in times:
        ratio = geomean([times[("many", "funcion_run", x)] / times[("many", "funcion", x)]
                         for x in exprs])
        print(f"\nfunction_run_many / function_calculate_many, geomean: {ratio:.2f}")


def program_lines(times, exprs, engines):
    """The compiled program against the walk, native code and the peers."""
    run = {x: times[("eval", "funcion_run", x)] for x in exprs}
    walk = {x: times[("eval", "funcion", x)] for x in exprs}
    native = {x: times[("eval", "native", x)] for x in exprs}
    print("\nfunction_run against function_calculate (the walk), one call a point:\n")
    print(f"- time, geomean of run/walk: {geomean([run[x] / walk[x] for x in exprs]):.2f}")
    over_run = sum(run[x] - native[x] for x in exprs)
    over_walk = sum(walk[x] - native[x] for x in exprs)
    print(f"- cost above native, summed: {over_run:.1f} ns against {over_walk:.1f}: "
          f"{over_run / over_walk:.2f}")
    peers = [e for e in engines if e in PEERS]
    for x in WITHOUT_POW:
        best = min(peers, key=lambda e: times[("eval", e, x)])
        print(f"- {x} (no ^): run {run[x]:.3g} ns, best peer {best} "
              f"{times[('eval', best, x)]:.3g} ns: {run[x] / times[('eval', best, x)]:.2f}")


if __name__ == "__main__":
    main()
