#!/usr/bin/env python3
"""Start-up of the game program, from process start to the first board frame
the player can touch, as the median of several runs with a warm disk cache.

    bench/startup/startup_bench.py BUILD_DIR/apps/ironmarch/ironmarch [--runs 10]

One run first warms the disk cache and the data folder's caches (linked
shader programs, the content check's verdict, the level's navigation mesh);
the timed runs then start the program with --startup-timing on that same
data folder (a new game: the first level's board), offscreen. With --fresh
every timed run gets a new data folder instead: a first start, caches empty. Per run the wall
time from spawning the process to its start-up line is taken here, and the
program's own line gives the phases since its entry. Prints each run and the
medians. Prefix with `taskset -c 0,1` for two cores.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

PHASE = re.compile(r"(?:start-up:|,) ([a-z ]+?) ([0-9.]+) ms")
LOAD = re.compile(r"level load behind the curtain ([0-9.]+) ms")


def run_once(program, data_dir):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    start = time.perf_counter()
    process = subprocess.Popen([program, "--startup-timing", "--data-dir", data_dir],
                               stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
    line = ""
    for text in process.stderr:
        if text.startswith("start-up:"):
            line = text.strip()
            break
    wall = (time.perf_counter() - start) * 1000.0
    process.stderr.read()
    process.wait()
    if not line:
        sys.exit(f"startup_bench: {program} printed no start-up line (exit code {process.returncode})")
    phases = {name: float(ms) for name, ms in PHASE.findall(line.split(";")[0])}
    phases["level load behind the curtain"] = float(LOAD.search(line).group(1))
    phases["process start to interactive (wall)"] = wall
    return phases, line


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--fresh", action="store_true", help="a new data folder for every run")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="startup_bench_") as data_dir:
        run_once(args.program, data_dir)
        results = []
        for i in range(args.runs):
            folder = os.path.join(data_dir, f"fresh{i}") if args.fresh else data_dir
            phases, line = run_once(args.program, folder)
            print(f"run {i + 1}: {phases['process start to interactive (wall)']:.1f} ms wall; {line}")
            results.append(phases)
    print(f"median of {args.runs} runs:")
    for name in results[0]:
        print(f"  {name:40s} {statistics.median(r[name] for r in results):8.1f} ms")


if __name__ == "__main__":
    main()
