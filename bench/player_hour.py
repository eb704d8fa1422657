#!/usr/bin/env python3
# A player's hour on the desktop, from the novice pilot's measured attempts: the
# player flies the highest open level until it is cleared, then the next; every
# run costs its flight plus the countdown and the end panel; they switch to the
# best ship they have opened (one menu trip each), and every 10 minutes spend a
# minute on the start screen, collecting the chest whenever it is ready.
import random, re, sys

def table(path, col_time=None):
    rows = {}
    for line in open(path):
        m = re.match(r'^(\d+)\s+.*?\s(\d+)/(\d+)\s+(\d+)%\s+\d+\s+\d+\s+\d+\s+\d+\s+(\d+)%', line)
        if m:
            lvl, c, n, rate, reached = map(int, m.groups())
            rows[lvl] = (c / n, reached / 100)
    return rows

def times(path):
    t = {}
    for line in open(path):
        m = re.match(r'^(\d+)\s+.*?\s(\d+)m\s+([\d.]+)s', line)
        if m: t[int(m.group(1))] = float(m.group(3))
    return t

def hour(rates, secs, chest_wait, seed):
    rnd = random.Random(seed)
    t = 0.0; points = 0; level = 1; factor = 1; chest_ready_at = 0.0; runs_points = 0; chest_points = 0
    next_menu = 0.0
    OVERHEAD = 7.0  # s: countdown 3, the end's show and panel, the retry's load
    while t < 3600:
        if t >= next_menu:  # a minute on the start screen
            end = t + 60
            while t < end:
                if t >= chest_ready_at:
                    b = rnd.randint(100, 299); points += b; chest_points += b
                    t += 3.6  # click, the bonus panel, close
                    chest_ready_at = t + chest_wait
                else:
                    t = min(end, chest_ready_at)
            t = end; next_menu = t + 600
            continue
        best = 3 if points >= 8000 else 2 if points >= 100 else 1
        if best != factor: factor = best; t += 10
        p, reached = rates[level]
        flown = level
        fail_reach = max(0.0, (reached - p) / (1 - p)) if p < 1 else 1.0
        if rnd.random() < p:
            s = secs[level]; level = min(30, level + 1)
        else:
            s = secs[flown] * min(1.0, fail_reach * rnd.uniform(0.5, 1.5))
        pts = factor * flown * int(s)
        points += pts; runs_points += pts
        t += s + OVERHEAD
    return points, runs_points, chest_points, level

# bench/player_hour.py NAME NOVICE VERIFY [NAME NOVICE VERIFY ...]: NOVICE is the
# table of `colourflight verify-levels --headless --novice --attempts 40 --seed 1`,
# VERIFY the one of `colourflight verify-levels --headless` (for each level's time).
args = sys.argv[1:]
for name, novice, verify in zip(args[0::3], args[1::3], args[2::3]):
    try:
        rates = table(novice); secs = times(verify)
    except FileNotFoundError:
        continue
    if len(rates) < 30 or len(secs) < 30: print(name, 'incomplete', len(rates), len(secs)); continue
    for wait, label in [(5.0, '5 s chest'), (600.0, '10 min chest')]:
        res = [hour(rates, secs, wait, s) for s in range(200)]
        tot = sorted(r[0] for r in res); runs = sorted(r[1] for r in res); chest = sorted(r[2] for r in res)
        lv = sorted(r[3] for r in res)
        med = lambda a: a[len(a)//2]
        print(f'{name:7s} {label:13s} total {med(tot):7d} [{tot[10]}..{tot[-10]}]  runs {med(runs)}  chest {med(chest)}  level reached {med(lv)}')
