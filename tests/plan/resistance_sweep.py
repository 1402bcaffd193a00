#!/usr/bin/env python3
"""The model's feed resistance against NEC-2's on random plans: trapplan --csv plans each
antenna, nec_check.py's converged deck gives NEC-2's resistance at every band's frequency,
and the ratios are summed up, bands the plan doubts apart. Too slow for the test run (a
few seconds a plan over ground); the README's figures come from it.

Usage: resistance_sweep.py TRAPPLAN [SEED [COUNT]]   (default seed 31, 250 plans)

Plans have two or three bands from 160 to 10 m (each moved up to 1 % at random), coax
traps (the default cable or three others, forms of 1 to 4 inches, shifted up to 10 % in
two plans of five) or lumped traps resonating 12 % below to 5 % above their band, #10 to
#22 wire, Q 50 to 300, and half of them 3 to 40 m above ground; 1.85 and 14.2 MHz with the
defaults, in free space and 12 m up, come first. Prints one line per band
(ratio, the model's and NEC-2's resistance, the doubt, the plan) and the summary. Exits 77
when nec2c is not installed."""

import math
import os
import random
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import nec_check  # noqa: E402

BANDS = [1.85, 3.6, 3.75, 5.35, 7.1, 10.12, 14.2, 18.1, 21.2, 24.94, 28.5]
CABLES = [(0.195, 29.667), (0.405, 29.5), (0.242, 20.6), (0.11, 30.8)]


def random_plan(rng):
    """trapplan's arguments (without --csv --metric), the wire's radius, the height (m) and
    the traps' Q."""
    count = 2 if rng.random() < 0.6 else 3
    bands = sorted(rng.sample(BANDS, count), reverse=True)
    bands = [round(b * (1 + rng.uniform(-0.01, 0.01)), 3) for b in bands]
    args = ["%g" % b for b in bands]
    if rng.random() < 0.7:
        form = round(rng.uniform(1.0, 4.0), 2)
        coax, cap = rng.choice(CABLES)
        # Inches and pF per foot, given in cm and pF per metre.
        args += ["--form", "%.6g" % (form * 2.54), "--coax", "%.6g" % (coax * 2.54), "--cap",
                 "%.6g" % (cap / nec_check.FT)]
        if rng.random() < 0.4:
            args += ["--trap-shift", "%.1f" % rng.uniform(-10, 10)]
    else:
        for b in bands[:-1]:
            f0 = b * (1 + rng.uniform(-0.12, 0.05))
            uh = math.exp(rng.uniform(math.log(1.5), math.log(40)))
            pf = 1 / ((2 * math.pi * f0 * 1e6) ** 2 * uh * 1e-6) * 1e12
            args += ["--trap", "%.4g,%.4g" % (uh, pf)]
    height = float("%.1f" % rng.uniform(3, 40)) if rng.random() < 0.5 else 0
    if height:
        args += ["--height", "%g" % height]
    awg = rng.randint(10, 22)
    q = rng.choice([50, 80, 100, 150, 200, 300])
    args += ["--awg", str(awg), "--q", str(q)]
    return args, nec_check.awg_radius(awg), height, q


def main():
    if shutil.which("nec2c") is None:
        print("SKIPPED: nec2c is not installed (Debian package nec2c)")
        return 77
    trapplan = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 31
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 250
    rng = random.Random(seed)
    trusted, doubted, left_out = [], [], []
    r14 = nec_check.awg_radius(14)
    plans = [(["1.85", "14.2", "--awg", "14", "--q", "100"], r14, 0, 100),
             (["1.85", "14.2", "--height", "12", "--awg", "14", "--q", "100"], r14, 12, 100)]
    for plan in plans + [random_plan(rng) for _ in range(count)]:
        args, radius, height, q = plan
        try:
            sections, traps, bands, _ = nec_check.run_plan(trapplan, args)
        except RuntimeError:
            continue  # a plan trapplan refuses (no section reaches a band)
        wavelength = nec_check.C / bands[0][0]
        t = nec_check.trap_segment(sections, radius)
        if t is None:
            left_out.append(args)
            print("left out: a section of %.3f m is too short for the deck: %s" %
                  (min(sections), " ".join(args)))
            continue
        for row in bands:
            f, model, doubt = row[0], row[2], row[4]
            nec = nec_check.sweep(nec_check.converged_deck(sections, traps, q, radius, height,
                                                           f, t, wavelength / 60))[1][0].real
            if doubt:
                doubted.append(doubt)
                print("doubted (%s): NEC-2 %.1f Ohm, %g MHz of %s" % (doubt, nec, f,
                                                                    " ".join(args)))
                continue
            trusted.append(model / nec)
            print("%.3f: model %.1f Ohm, NEC-2 %.1f, %g MHz of %s" % (model / nec, model, nec,
                                                                    f, " ".join(args)))
    trusted.sort()
    n = len(trusted)
    if n:
        print("%d bands the plans vouch for: the model's resistance is %.3f to %.3f times "
              "NEC-2's (98 %% within %.3f to %.3f); %d bands doubted; %d plans left out" %
              (n, trusted[0], trusted[-1], trusted[n // 100], trusted[n - 1 - n // 100],
               len(doubted), len(left_out)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
