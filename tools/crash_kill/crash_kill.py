#!/usr/bin/env python3
"""crash-kill: kills the game with SIGKILL in the middle of scripted play and
checks that nothing a player owns is lost or half saved.

    tools/crash_kill/crash_kill.py --game build/release/apps/ironmarch/ironmarch --kills 1000 --seed 1 --jobs 2

One headless play script runs on a copy of a store made by a first start:
money with the 1 key, squad and cell purchases and a merge on level 1 (whose
tutorial closes sales there), a sale on level 2; level 1 and level 2 won,
each result panel paying its reward and its button pressed; on level 3 two
squads sold, the rocket tutorial's spot touched and the battle lost with the
one left, its share of the reward paid and the level restarted. A reference run of the same script (the game is deterministic
on its fixed step and seed) records every commit: a reader holds the store's
first snapshot open, so no commit is folded into prefs.db and the write-ahead
log keeps them all; the state after commit k is prefs.db with the log cut
after commit k's frame.

Each commit of the reference must complete one whole player action (a money
grant, a purchase with its counter, register and board, a cell purchase, a
merge, a move, a sale with its refund, a won level with its reward kept for
the result panel, a lost level's share of the reward kept, the result panel's
payment of the kept reward, a tutorial recorded as passed on its own or with
the purchase that ends it); a commit that saves only part of one is counted
as a half-saved action.

Each kill run is killed at a seeded random moment, half of them right after
the write-ahead log grows (a commit just landed). Then:
  - the store opens and PRAGMA integrity_check says ok,
  - every saved text that holds JSON parses,
  - the saved state is a whole state of the reference (before or after one
    whole action, never between the commits of one),
  - a normal start (--headless --frames 5) exits 0 with nothing on stderr.
Prints the figures and exits 1 when any kill broke one of these.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

PLAY_SCRIPT = """\
at 1.0 hold 1 0.5
at 1.7 press-button BuyUnitButton
at 3.5 press-button CloseButton
at 3.8 press-button BuyUnitButton
at 5.6 press-button CloseButton
at 5.9 press-button BuyCellButton
at 6.2 drag-cell 0 3 0.3
at 8.8 press-button BuyUnitButton
at 10.6 press-button CloseButton
at 10.9 press-button BattleButton
at 66 press-button Button
at 71 drag-cell-destroy 3 0.3
at 72.5 press-button BattleButton
at 156 press-button Button
at 160 drag-cell-destroy 2 0.3
at 161 drag-cell-destroy 5 0.3
at 162.5 press-button BattleButton
at 168 press-world -0.5 -0.45 18
at 168.05 release
at 246 press-button Button
at 250 quit
"""

WAL_HEADER = 32
FRAME_HEADER = 24
JSON_KEYS = ("CELLS_CONFIGURATION_DATA", "BOUGHT_UNITS_REGIT")


def saved_state(db_path):
    """Every key and value of the prefs table, read with the journal beside it."""
    con = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    try:
        return tuple(sorted(con.execute("SELECT key, typeof(value), value FROM prefs").fetchall()))
    finally:
        con.close()


def commit_ends(wal_bytes):
    """Byte offsets in a write-ahead log just after each commit frame."""
    if len(wal_bytes) < WAL_HEADER:
        return []
    page_size = struct.unpack(">I", wal_bytes[8:12])[0]
    ends, at = [], WAL_HEADER
    while at + FRAME_HEADER + page_size <= len(wal_bytes):
        db_size_after_commit = struct.unpack(">I", wal_bytes[at + 4:at + 8])[0]
        at += FRAME_HEADER + page_size
        if db_size_after_commit:
            ends.append(at)
    return ends


def run_game(game, data_dir, script=None, frames=None, seed=1):
    args = [game, "--headless", "--data-dir", data_dir, "--seed", str(seed)]
    if script:
        args += ["--input-script", script]
    if frames:
        args += ["--frames", str(frames)]
    return args


def fresh_store(game, work):
    """A store as the first start leaves it: the starting board, no log."""
    base = os.path.join(work, "base")
    result = subprocess.run(run_game(game, base, frames=5), capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"crash-kill: the first start failed:\n{result.stderr}")
    for name in os.listdir(base):
        if name.endswith("-wal") or name.endswith("-shm"):
            os.remove(os.path.join(base, name))
    return base


def reference_states(game, base, script, work):
    """The states after each commit of one uncut run, in order, and its duration."""
    ref = os.path.join(work, "reference")
    shutil.copytree(base, ref)
    db = os.path.join(ref, "prefs.db")
    reader = sqlite3.connect(db)
    reader.execute("BEGIN")
    reader.execute("SELECT count(*) FROM prefs").fetchone()  # holds the first snapshot
    started = time.monotonic()
    result = subprocess.run(run_game(game, ref, script=script), capture_output=True, text=True)
    duration = time.monotonic() - started
    if result.returncode != 0:
        sys.exit(f"crash-kill: the reference run failed:\n{result.stderr}")
    with open(db + "-wal", "rb") as f:
        wal = f.read()
    reader.close()
    states = [saved_state(os.path.join(base, "prefs.db"))]
    cut = os.path.join(work, "cut")
    for end in commit_ends(wal):
        shutil.rmtree(cut, ignore_errors=True)
        os.makedirs(cut)
        shutil.copy(os.path.join(base, "prefs.db"), cut)
        with open(os.path.join(cut, "prefs.db-wal"), "wb") as f:
            f.write(wal[:end])
        states.append(saved_state(os.path.join(cut, "prefs.db")))
    return states, duration


# ---- what one commit may change -------------------------------------------------

def values(state):
    return {key: value for key, _, value in state}


def squads(board_text):
    return sorted((r["Type"], r["UnitGrade"]) for r in json.loads(board_text)["Datas"] if r["IsHaveUnit"])


def open_cells(board_text):
    return sum(1 for r in json.loads(board_text)["Datas"] if r["IsOpen"])


def classify(before, after):
    """The player action that turns one saved state into the next, or None."""
    a, b = values(before), values(after)
    changed = {k for k in a.keys() | b.keys() if a.get(k) != b.get(k)} - {"store_identity"}
    money = lambda s: int(s.get("MONEY_AMOUNT", 0))
    count = lambda s, k: int(s.get(k, 0))
    board = "CELLS_CONFIGURATION_DATA"
    flags = {k for k in changed if k.startswith("IS_UNIT_SHOWED_AS_NEW")}
    # A tutorial is recorded as passed on its own (as the first merge begins,
    # as the rocket is fired) or with the purchase that ends it.
    tutorials = {k for k in changed if k.endswith("IS_TUTORIAL_PASSED") and b.get(k) == 1}
    rest = changed - flags - tutorials
    if tutorials and not rest and not flags:
        return "tutorial passed"
    if tutorials and "UNITS_BOUGHT_AMOUNT" not in rest:
        return None
    if rest == {"MONEY_AMOUNT"}:
        return "money" if money(b) > money(a) else None
    if rest <= {"MONEY_AMOUNT", "UNITS_BOUGHT_AMOUNT", "BOUGHT_UNITS_REGIT", board} and "UNITS_BOUGHT_AMOUNT" in rest:
        n = count(a, "UNITS_BOUGHT_AMOUNT")
        paid = money(a) - money(b)
        more = len(squads(b[board])) - len(squads(a[board])) if board in rest else 0
        whole = count(b, "UNITS_BOUGHT_AMOUNT") == n + 1 and paid == 100 + 100 * n and more == 1
        return "purchase" if whole else None
    if rest == {"MONEY_AMOUNT", "CELLS_BOUGHT_AMOUNT", board}:
        n = count(a, "CELLS_BOUGHT_AMOUNT")
        whole = (count(b, "CELLS_BOUGHT_AMOUNT") == n + 1 and money(a) - money(b) == 300 + 500 * n and
                 open_cells(b[board]) == open_cells(a[board]) + 1)
        return "cell purchase" if whole else None
    if rest <= {board, "BOUGHT_UNITS_REGIT"} and board in rest:
        was, now = squads(a[board]), squads(b[board])
        if was == now and not flags:
            return "move"
        if len(now) == len(was) - 1:
            return "merge"
        return None
    if rest == {"MONEY_AMOUNT", board}:
        sold = len(squads(a[board])) - len(squads(b[board])) == 1
        return "sale" if sold and money(b) > money(a) else None
    reward = "LEVEL_REWARD_TO_PAY"
    if rest == {"LEVELS_PASSED_AMOUNT", "LAST_LEVEL", reward}:
        # A win: the level counted, the next level and the reward kept for the panel.
        whole = count(b, "LEVELS_PASSED_AMOUNT") == count(a, "LEVELS_PASSED_AMOUNT") + 1 and count(b, reward) > 0
        return "won level" if whole else None
    if rest == {reward}:
        # A defeat that destroyed something: its share of the reward kept for the panel.
        return "lost level" if reward not in a and count(b, reward) > 0 else None
    if rest == {"MONEY_AMOUNT", reward}:
        # The result panel pays the kept reward and forgets it.
        whole = reward not in b and money(b) - money(a) == count(a, reward)
        return "reward paid" if whole else None
    return None


# ---- one kill --------------------------------------------------------------------

def kill_once(game, base, script, work, index, rng_seed, duration, states, whole_states):
    rng = random.Random(rng_seed)
    data = os.path.join(work, f"kill{index}")
    shutil.copytree(base, data)
    wal = os.path.join(data, "prefs.db-wal")
    after_write = rng.random() < 0.5
    process = subprocess.Popen(run_game(game, data, script=script), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if after_write:
        # Right after the n-th growth of the log: a commit has just landed.
        growths, last, target = 0, 0, rng.randint(1, max(1, len(states) - 1))
        while process.poll() is None:
            try:
                size = os.path.getsize(wal)
            except OSError:  # not there yet, or removed by a run that ended
                size = 0
            if size > last:
                growths, last = growths + 1, size
                if growths >= target:
                    break
    else:
        time.sleep(rng.uniform(0.0, duration))
    process.send_signal(signal.SIGKILL)
    process.wait()

    problems = []
    check = os.path.join(work, f"check{index}")
    shutil.copytree(data, check)
    try:
        con = sqlite3.connect(os.path.join(check, "prefs.db"))
        verdict = con.execute("PRAGMA integrity_check").fetchone()[0]
        con.close()
        if verdict != "ok":
            problems.append(("damaged", verdict))
        state = saved_state(os.path.join(check, "prefs.db"))
        for key, kind, value in state:
            if kind == "text" and (key in JSON_KEYS or value[:1] in "{["):
                try:
                    json.loads(value)
                except ValueError as e:
                    problems.append(("text", f"{key}: {e}"))
        if state not in whole_states:
            seen = "a state between two commits of one action" if state in states else "none of the reference's states"
            problems.append(("half-saved", seen))
    except sqlite3.DatabaseError as e:
        problems.append(("damaged", str(e)))
    start = subprocess.run(run_game(game, data, frames=5), capture_output=True, text=True)
    if start.returncode != 0 or start.stderr.strip():
        problems.append(("start", f"exit {start.returncode}: {start.stderr.strip()[:300]}"))
    shutil.rmtree(check, ignore_errors=True)
    shutil.rmtree(data, ignore_errors=True)
    return after_write, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the ironmarch program")
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments")
    parser.add_argument("--jobs", type=int, default=2, help="kill runs at once")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="crash_kill_")
    try:
        script = os.path.join(work, "play.script")
        with open(script, "w") as f:
            f.write(PLAY_SCRIPT)
        base = fresh_store(args.game, work)
        states, duration = reference_states(args.game, base, script, work)
        # A state is whole when the commits since the last whole state make
        # one player action; the commits in between save part of one.
        whole, last, split, tally = [states[0]], states[0], [], {}
        for i, state in enumerate(states[1:], start=1):
            action = classify(last, state)
            if action is None:
                split.append(i)
                continue
            whole.append(state)
            last = state
            tally[action] = tally.get(action, 0) + 1
        print(f"reference: {len(states) - 1} commits in {duration:.1f} s: " +
              ", ".join(f"{n} {name}" for name, n in sorted(tally.items())))
        for i in split:
            changed = sorted({k for k, _, _ in set(states[i]) ^ set(states[i - 1])})
            print(f"  commit {i} saves part of an action; it changes {', '.join(changed)}")

        rng = random.Random(args.seed)
        seeds = [rng.getrandbits(32) for _ in range(args.kills)]
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda i: kill_once(args.game, base, script, work, i, seeds[i], duration, states, whole),
                                    range(args.kills)))
        counts = {"damaged": 0, "text": 0, "half-saved": 0, "start": 0}
        for index, (_, problems) in enumerate(results):
            for kind, detail in problems:
                counts[kind] += 1
                print(f"kill {index}: {kind}: {detail}")
        after_writes = sum(1 for after_write, _ in results if after_write)
        print(f"kills: {args.kills} ({after_writes} right after a write, {args.kills - after_writes} at random moments)")
        print(f"damaged stores: {counts['damaged']}, unparsable texts: {counts['text']}, "
              f"half-saved actions: {counts['half-saved'] + len(split)} "
              f"({counts['half-saved']} after a kill, {len(split)} in the reference), "
              f"starts with a warning or failure: {counts['start']}")
        return 1 if any(counts.values()) or split else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
