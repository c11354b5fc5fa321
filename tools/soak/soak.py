#!/usr/bin/env python3
"""soak: lets the game play itself (--autoplay) level after level, best under
the asan preset, and watches for sanitizer reports and for memory that grows.

    cmake --preset asan -B build/asan && cmake --build build/asan --target ironmarch
    tools/soak/soak.py --game build/asan/apps/ironmarch/ironmarch --levels 200

The autoplaying game writes one line to autoplay.jsonl in its data folder for
every try at a level, as the try ends; the next level starts right after, so
the resident memory (VmRSS in /proc/PID/status) sampled as a line appears is
the memory at that level's start. Each sample is printed as it is taken.

Fails (exit 1) when:
  - the sanitizers report anything (AddressSanitizer, LeakSanitizer,
    UndefinedBehaviorSanitizer or a "runtime error:" line on stderr),
  - the game ends on its own before the last level, or with a failure,
  - the memory at the start of the last level played is more than --growth
    (default 10 %) above the memory at the start of level --baseline
    (default 10).
--minutes stops the run early, after the level that is playing then; the
verdict on memory then compares the last level reached. --tutorials-passed
marks tutorials (by id, as in "3IS_TUTORIAL_PASSED") as passed before the
run, for a player that cannot get through one.
"""
import argparse
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "UndefinedBehaviorSanitizer",
                   "runtime error:", "SUMMARY: ")
RECORDS = "autoplay.jsonl"


def resident_kib(pid):
    """VmRSS of the process in KiB, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def count_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().count(b"\n")
    except OSError:
        return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the ironmarch program, best an asan build")
    parser.add_argument("--levels", type=int, default=200, help="levels to play (tries, won or lost)")
    parser.add_argument("--baseline", type=int, default=10, help="the level whose start memory is the reference")
    parser.add_argument("--growth", type=float, default=10.0, help="allowed growth over the reference, in percent")
    parser.add_argument("--minutes", type=float, default=0, help="stop after this long (0: no limit)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--data-dir", help="keep the game's data here (default: a temporary folder)")
    parser.add_argument("--tutorials-passed", default="", help="tutorial ids to mark passed first, e.g. 3 or 1,3")
    args = parser.parse_args()

    data = args.data_dir or tempfile.mkdtemp(prefix="soak_")
    os.makedirs(data, exist_ok=True)
    if args.tutorials_passed:
        # A first start makes the store; the marks go in before the soak starts.
        subprocess.run([args.game, "--headless", "--data-dir", data, "--frames", "3"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        con = sqlite3.connect(os.path.join(data, "prefs.db"))
        with con:
            for tutorial in args.tutorials_passed.split(","):
                con.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, 1)",
                            (f"{int(tutorial)}IS_TUTORIAL_PASSED",))
        con.close()
    records = os.path.join(data, RECORDS)
    errors_path = os.path.join(data, "soak.stderr")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    command = [args.game, "--headless", "--autoplay", "--data-dir", data, "--seed", str(args.seed)]
    print("soak: " + " ".join(command), flush=True)

    started = time.monotonic()
    deadline = started + args.minutes * 60 if args.minutes > 0 else None
    with open(errors_path, "wb") as errors:
        game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors, env=env)
        memory = {1: resident_kib(game.pid)}  # level number -> KiB at its start
        ended, stopped_early, last = 0, False, started
        while game.poll() is None:
            done = count_lines(records)
            if done > ended:
                kib = resident_kib(game.pid)
                now = time.monotonic()
                for level in range(ended + 2, done + 2):
                    memory[level] = kib
                print(f"level {done + 1} starts: {kib / 1024 if kib else 0:.1f} MiB resident, "
                      f"{(now - last) / (done - ended):.1f} s a level", flush=True)
                ended, last = done, now
                if ended >= args.levels:
                    break
                if deadline and now > deadline:
                    stopped_early = True
                    break
            time.sleep(0.2)
        finished_alone = game.poll() is not None
        if not finished_alone:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=30)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()

    with open(errors_path, errors="replace") as f:
        reports = [line.rstrip() for line in f if any(mark in line for mark in SANITIZER_MARKS)]
    failures = []
    if reports:
        failures.append(f"{len(reports)} sanitizer report lines, the first: {reports[0]}")
    if finished_alone:
        failures.append(f"the game ended on its own (exit {game.returncode}) after {ended} levels; see {errors_path}")

    reached = ended + 1 if ended < args.levels else args.levels
    base, last_kib = memory.get(args.baseline), memory.get(reached)
    minutes = (time.monotonic() - started) / 60
    print(f"soak: {ended} levels played in {minutes:.1f} min" + (" (stopped at the time limit)" if stopped_early else ""))
    if base and last_kib:
        growth = 100.0 * (last_kib - base) / base
        print(f"memory: level {args.baseline} starts at {base / 1024:.1f} MiB, level {reached} at "
              f"{last_kib / 1024:.1f} MiB ({growth:+.1f} %, allowed {args.growth:+.1f} %)")
        if growth > args.growth:
            failures.append(f"memory grew {growth:.1f} % from level {args.baseline} to level {reached}")
    else:
        print(f"memory: fewer than {args.baseline} levels played, no comparison")
    print(f"sanitizer reports: {len(reports)}")
    for failure in failures:
        print("soak FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
