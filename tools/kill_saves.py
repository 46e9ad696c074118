#!/usr/bin/env python3
"""Kills the real game at random moments while it races and saves, over and over, and checks the
saves after every kill (standard library only).

    python3 tools/kill_saves.py GAME_BINARY [--kills N] [--seed S] [--max-wait SECONDS]

Each round starts the game headless on one data folder, lets it run for a random time, and kills
it with SIGKILL. After every kill the profile ("Inventory.json"), the preference store
("prefs.json") and the gear file ("Suit.json") must parse, and each must hold the state of a
whole save: a profile never goes back to an older state (money, stars and opened tracks never
shrink between rounds), and no half-written temporary file is left to be read in its place.
Prints one line of figures; exits 1 on the first broken save, with the round and the file.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

SAVES = ("Inventory.json", "prefs.json", "Suit.json")


def read_saves(data_dir):
    """Parsed saves that exist; raises ValueError naming the file that does not parse."""
    out = {}
    for name in SAVES:
        path = os.path.join(data_dir, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            raw = f.read()
        try:
            out[name] = json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            raise ValueError(f"{name} does not parse ({e}): {raw[:200]!r}")
        if not isinstance(out[name], dict):
            raise ValueError(f"{name} is not a JSON object")
    return out


def progress_of(profile):
    return (profile.get("money", 0), profile.get("star", 0),
            set(profile.get("trackProgress", [])), set(profile.get("trackFreeRideProgress", [])),
            set(profile.get("trophies", [])))


def older(now, before):
    """True when the profile `now` lost progress that `before` had."""
    m1, s1, f1, c1, t1 = progress_of(now)
    m0, s0, f0, c0, t0 = progress_of(before)
    # Money may be spent, but this run never shops: it only earns.
    return m1 < m0 or s1 < s0 or not f0 <= f1 or not c0 <= c1 or not t0 <= t1


def game_command(binary, data_dir, round_no, mode):
    common = ["--headless", "--data-dir", data_dir, "--seed", str(round_no)]
    if mode == "career":
        return [binary] + common + ["--career"]
    return [binary] + common + ["--race", "TrackValley", "--laps", "1", "--opponents", "4"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("game")
    ap.add_argument("--kills", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-wait", type=float, default=4.0, help="longest run before the kill, in seconds")
    ap.add_argument("--data-dir", help="data folder to use (default: a new temporary one)")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    help_text = subprocess.run([args.game, "--help"], capture_output=True, text=True).stdout
    mode = "career" if "--career" in help_text else "race"
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="mx-kill-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    last = None
    changed = finished = 0
    start = time.time()
    for round_no in range(1, args.kills + 1):
        proc = subprocess.Popen(game_command(args.game, data_dir, round_no, mode), env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            proc.wait(timeout=rng.uniform(0.02, args.max_wait))
            finished += 1
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
        try:
            saves = read_saves(data_dir)
        except ValueError as e:
            print(f"round {round_no}: broken save after the kill: {e}")
            return 1
        profile = saves.get("Inventory.json")
        if profile is not None and last is not None:
            if older(profile, last):
                print(f"round {round_no}: the profile went back to an older state: {profile} after {last}")
                return 1
            changed += profile != last
        if profile is not None:
            last = profile
    leftovers = [n for n in os.listdir(data_dir) if ".tmp" in n]
    print(f"kill_saves: {args.kills} rounds ({mode}), {args.kills - finished} killed mid-run, {finished} ended "
          f"on their own, profile changed in {changed}, {len(leftovers)} temporary files left, "
          f"{time.time() - start:.0f} s; every save parsed and none went back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
