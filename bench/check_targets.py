#!/usr/bin/env python3
"""Reads the JSON output of taldrift_bench and sets each performance target
beside the figure the run measured.

    ./build/bench/taldrift_bench --benchmark_out=bench.json \
        --benchmark_out_format=json
    python3 bench/check_targets.py bench.json

Times are the medians of the iterations, which the benchmarks record as
counters; with --benchmark_repetitions, the median over the repetitions of
those. Exits 1 when a target is missed, 0 otherwise.
"""

import json
import re
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            print(f"ERROR  {b['name']}: {b.get('error_message', '')}")
            continue
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") != "median":
                continue
            runs[name] = b  # a median replaces the single runs
        elif name not in runs or runs[name].get("run_type") != "aggregate":
            runs[name] = b
    return data["context"], runs


def seconds(run):
    """The median iteration where the benchmark records one, else the mean."""
    if "median_us" in run:
        return run["median_us"] * 1e-6
    if "median_ms" in run:
        return run["median_ms"] * 1e-3
    return run["real_time"] * UNIT[run["time_unit"]]


def find(runs, pattern):
    return {n: r for n, r in sorted(runs.items()) if re.search(pattern, n)}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    context, runs = load(sys.argv[1])
    results = []

    def check(ok, text):
        results.append(ok)
        print(f"{'ok  ' if ok else 'MISS'}   {text}")

    print(f"{context.get('date', '')}  load average {context.get('load_avg', '?')}")

    redraw = {}
    for name, r in find(runs, r"^BM_FullRedraw500/").items():
        dpr = name.split("/")[1]
        redraw[dpr] = r["redraw_ms"] * 1e-3
        check(r["redraw_per_clear"] <= 1.3,
              f"full redraw, dpr {dpr}: {r['redraw_ms']:.2f} ms = "
              f"{r['redraw_per_clear']:.2f} x the clear ({r['clear_ms']:.2f} ms); at most 1.3 x")

    burn_limit = {"beside_beam3": 50e-6, "beside_obstacle1": 110e-6}
    for name, r in find(runs, r"^BM_BurnCommand/").items():
        dpr = re.search(r"dpr:(\d+)", name).group(1)
        t = seconds(r)
        limit = redraw.get(dpr, float("nan")) / 30
        check(t < 0.5e-3 and t <= limit,
              f"burn command, {r['label']}, dpr {dpr}: {t * 1e6:.1f} us; "
              f"under 500 us and at most 1/30 of the redraw ({limit * 1e6:.1f} us)")
        own = burn_limit.get(r["label"])
        if own is not None:
            check(t <= own, f"burn command, {r['label']}, dpr {dpr}: {t * 1e6:.1f} us; "
                            f"at most {own * 1e6:.0f} us")

    # The burn to a picture flushed from the caches, against the least it could
    # cost: the pixels it changes written to the same flushed picture.
    # Beside it, the same burn after a pause as long as the flush with nothing
    # flushed: the part of the cold burn that the pause alone costs.
    floors = {n.replace("BM_BurnFloorCold/", ""): r for n, r in find(runs, r"^BM_BurnFloorCold/").items()}
    paused = {n.replace("BM_BurnCommandPaused/", ""): r
              for n, r in find(runs, r"^BM_BurnCommandPaused/").items()}
    for name, r in find(runs, r"^BM_BurnCommandCold/").items():
        floor = floors.get(name.replace("BM_BurnCommandCold/", ""))
        if floor is None:
            continue
        dpr = re.search(r"dpr:(\d+)", name).group(1)
        t, f = seconds(r), seconds(floor)
        pause = paused.get(name.replace("BM_BurnCommandCold/", ""))
        after_pause = f"; after a pause alone {seconds(pause) * 1e6:.1f} us" if pause else ""
        check(t <= 2 * f, f"cold burn command, {r['label']}, dpr {dpr}: {t * 1e6:.1f} us = "
                          f"{t / f:.2f} x its floor ({f * 1e6:.2f} us, "
                          f"{floor['changed_pixels']:.0f} pixels){after_pause}; at most 2 x")

    # With the aids on, the same burn on the same target (dpr 1).
    for name, r in find(runs, r"^BM_BurnCommandAids/").items():
        aids = re.search(r"aids:(\d+)", name).group(1)
        t = seconds(r)
        limit = redraw.get("1", float("nan")) / 30
        check(t < 0.5e-3 and t <= limit,
              f"burn command, aids {aids}, {r['label']}: {t * 1e6:.1f} us; "
              f"under 500 us and at most 1/30 of the redraw ({limit * 1e6:.1f} us)")

    for name, r in find(runs, r"^BM_LogUpdatePerEntry").items():
        check(r["p99_us"] < 1000,
              f"flight-log window, 500 entries: {r['median_us']:.0f} us per entry (median), "
              f"{r['p99_us']:.0f} us (99th percentile), {r['max_us']:.0f} us at most, "
              f"{r['over_1ms']:.0f} of {r['entries']:.0f} over 1 ms; 99th percentile under 1 ms")

    # The time step at top speed, per path: the older bound for all, and the bound
    # each path has since the walks stop past the sample.
    step_limit = {"beside_beam3": 12e-6, "beside_obstacle1": 8e-6, "crash": 16e-6}
    for name, r in find(runs, r"^BM_AdvanceStep/").items():
        t = seconds(r)
        check(t < 20e-6, f"AdvanceStep at 100 units/s, {r['label']}: {t * 1e6:.2f} us; under 20 us")
        limit = step_limit.get(r["label"])
        if limit is not None:
            check(t <= limit, f"AdvanceStep, {r['label']}: {t * 1e6:.2f} us; "
                              f"at most {limit * 1e6:.0f} us")

    for name, r in find(runs, r"^BM_StartUp/mode:0").items():
        t = seconds(r)
        check(t < 0.150, f"start-up to the first frame ({r['label']}): {t * 1e3:.1f} ms; "
                         f"under 150 ms")

    for name, r in find(runs, r"^BM_(GameIdle|PlayedFlight)/").items():
        what = "taldrift idle" if "GameIdle" in name else "500-entry flight in the window"
        check(r["peak_rss_MB"] < 60 or (r["label"] == "3840x2160" and r["peak_rss_MB"] <= 62),
              f"peak RSS, {what}, screen {r['label']}: {r['peak_rss_MB']:.1f} MB; under 60 MB "
              f"(62 MB at 3840 x 2160; docs/performance.md, finding 4, says why it is not)")

    for name, r in find(runs, r"^BM_GameIdle/").items():
        check(r["idle_cpu_ticks"] == 0 and r["idle_ctx_switches"] == 0,
              f"idle, screen {r['label']}: {r['idle_cpu_ticks']:.0f} CPU ticks, "
              f"{r['idle_ctx_switches']:.0f} context switches in 3 s; both 0")

    # The number text against the standard library over the same values.
    for mine, theirs, what in (("ShortestText", "StdToChars", "std::to_chars"),
                               ("ParseDecimal", "StdFromChars", "std::from_chars")):
        a = runs.get(f"BM_NumberText_{mine}")
        b = runs.get(f"BM_NumberText_{theirs}")
        if a is None or b is None:
            continue
        ratio = seconds(a) / seconds(b)
        check(ratio <= 1.5, f"{mine}: {seconds(a) * 1e6:.0f} us over the values, {what} "
                            f"{seconds(b) * 1e6:.0f} us: {ratio:.2f} x; at most 1.5 x")

    # The heaviest records within the reading limits (tests/replay/records/heavy).
    for name, r in find(runs, r"^BM_CheckHeavyRecord/").items():
        check(r["median_ms"] <= 200,
              f"taldrift-check, heavy record {r['label']}: {r['median_ms']:.1f} ms; "
              f"at most 200 ms")
    for name, r in find(runs, r"^BM_ReplayHeavySeek/").items():
        check(r["max_ms"] <= 100,
              f"window replay seek, heavy record {r['label']}, 3840 x 2160: "
              f"{r['max_ms']:.1f} ms at most (median {r['median_ms']:.1f} ms, open "
              f"{r['open_ms']:.0f} ms); at most 100 ms")

    if not results:
        sys.exit("no benchmark results found")
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
