#!/usr/bin/env python3
"""How fine a NEC-2 deck of a trap dipole must be: the segmentation study behind
trapplan's deck rules (docs/nec-deck.md), redone by running this.

Usage: nec_study.py TRAPPLAN [--quick]

For each design, trapplan's plan (its own sections, not refined) is cut into segments in
several ways and each band's resonance found in nec2c:
  - uniform segments of a wavelength (of the highest band) over N, the traps and the feed
    on one of them;
  - graded: the feed and each trap on a segment t long with two more of exactly t on each
    side, then growth of at most g up to a sixtieth of the wavelength over K.
The converged resonance is the point-trap limit: growth 1.05 at K = 4 (checked against
K = 2), a parabola through t = 3, 2 and 1 cm taken to t = 0. Every deck's resonance is
printed as its difference from that limit, in percent, as Markdown tables, with nec2c's
time per frequency for the rule's decks. --quick leaves out the decks not shown."""

import math
import os
import sys
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "plan"))
import necdeck  # noqa: E402

DESIGNS = [
    ("coax 20/10 m", ["14.2", "28.4"]),
    ("coax 40/20 m", ["7.1", "14.15"]),
    ("lumped 80/40 m", ["3.7", "7.05", "--trap", "8.3,61"]),
    ("coax 80/40 m over ground (12 m)", ["3.7", "7.1", "--height", "12"]),
    ("coax 20/15/10 m", ["14.15", "21.2", "28.5", "--form", "3.2"]),
    ("coax 20/15/10 m over ground (10 m)", ["14.15", "21.2", "28.5", "--form", "3.2",
                                            "--height", "10"]),
    ("coax 80/40/20 m", ["3.7", "7.1", "14.15"]),
    ("lumped 160/80/40 m short", ["7.225", "3.825", "1.865", "--trap", "33,15", "--trap",
                                  "74,24", "--q", "170"]),
]

# The decks: (name, kind, value, growth, density). Uniform: a wavelength over value;
# graded: the feed and traps on segments value long, growth up to a sixtieth of the
# wavelength over density.
DECKS = [("uniform λ/%d" % n, "uniform", n, 1.0, 1) for n in (60, 240)]
DECKS += [("t=%g g=1.5 K=%d" % (t * 100, k), "graded", t, 1.5, k)
          for t in (0.02, 0.01) for k in (1, 4)]
DECKS += [("t=%g g=1.2 K=%d" % (t * 100, k), "graded", t, 1.2, k)
          for t in (0.02, 0.01) for k in (1, 4)]
DECKS += [("t=%g g=1.1 K=%d" % (t * 100, k), "graded", t, 1.1, k)
          for t in (0.02, 0.01) for k in (1, 2, 4)]
DECKS += [("t=%g g=1.05 K=%d" % (t * 100, k), "graded", t, 1.05, k)
          for t in (0.03, 0.02, 0.01) for k in (2, 4)]
# The converged value: growth 1.05 at K = 4, a parabola through t = 3, 2 and 1 cm at t = 0.
LIMIT = [("t=%g g=1.05 K=4" % (t * 100), t) for t in (0.03, 0.02, 0.01)]
# The rule trapplan follows at densities 1 and 2, and the straight line through its decks
# at 2 and 1 cm taken to t = 0, which trapplan --nec measures with.
RULE = ["t=1 g=1.1 K=1", "t=1 g=1.1 K=2"]
RULE_PAIR = ("t=2 g=1.1 K=1", "t=1 g=1.1 K=1")
SHOWN = ["uniform λ/60", "uniform λ/240", "t=1 g=1.5 K=1", "t=1 g=1.5 K=4", "t=1 g=1.2 K=1",
         "t=1 g=1.2 K=4", "t=2 g=1.1 K=1", "t=1 g=1.1 K=1", "t=1 g=1.1 K=2", "t=1 g=1.1 K=4",
         "t=1 g=1.05 K=4"]

def cutter(kind, value, growth, density, wavelength):
    if kind == "uniform":
        return lambda s: necdeck.uniform(s, wavelength / value)
    return lambda s: necdeck.graded(s, value, 2, growth, wavelength / 60 / density)


def segment_count(cut, sections):
    ends, _ = cut(sections)
    return 2 * (len(ends) - 1) - 1


def parabola_at_zero(points):
    """The value at t = 0 of the parabola through three (t, f) points (Lagrange)."""
    (x0, y0), (x1, y1), (x2, y2) = points
    return (y0 * x1 * x2 / ((x0 - x1) * (x0 - x2)) + y1 * x0 * x2 / ((x1 - x0) * (x1 - x2))
            + y2 * x0 * x1 / ((x2 - x0) * (x2 - x1)))


def main():
    if not necdeck.nec2c_available():
        print("nec2c is not installed (Debian package nec2c)")
        return 77
    trapplan = sys.argv[1]
    decks = DECKS
    if "--quick" in sys.argv:
        wanted = set(SHOWN) | {name for name, _ in LIMIT}
        decks = [d for d in DECKS if d[0] in wanted]
    jobs, plans = [], []
    for label, args in DESIGNS:
        antenna, bands, _ = necdeck.plan(trapplan, args)
        plans.append((label, antenna, bands))
        wavelength = necdeck.C / bands[0][0]
        for b, row in enumerate(bands):
            for deck in decks:
                jobs.append((label, b, deck, antenna, row[0], wavelength))

    def solve(job):
        label, b, (name, kind, value, growth, k), antenna, target, wavelength = job
        return necdeck.resonance(antenna, cutter(kind, value, growth, k, wavelength), target)[0]

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        found = list(pool.map(solve, jobs))
    result = {(job[0], job[1], job[2][0]): f for job, f in zip(jobs, found)}

    # nec2c's time per frequency for the rule's decks, ten frequencies in one run.
    timing = {}
    for label, antenna, bands in plans:
        wavelength = necdeck.C / bands[0][0]
        for name in RULE:
            _, kind, value, growth, k = next(d for d in DECKS if d[0] == name)
            cut = cutter(kind, value, growth, k, wavelength)
            ends, traps = cut(antenna.sections)
            text = necdeck.deck(antenna, ends, traps,
                                [bands[-1][0] * (1 + 0.001 * i) for i in range(10)])
            begin = time.perf_counter()
            necdeck.run(text)
            timing[(label, name)] = ((time.perf_counter() - begin) / 10,
                                     segment_count(cut, antenna.sections))

    shown = [name for name in SHOWN if any(d[0] == name for d in decks)]
    print("Each deck's resonance against the converged one, in percent.\n")
    print("| design | band MHz | converged MHz | K=4 vs K=2 | " + " | ".join(shown)
          + " | t→0 from t=2, 1 g=1.1 K=1 |")
    print("|" + "---|" * (5 + len(shown)))
    worst = {name: 0.0 for name in RULE}
    for label, antenna, bands in plans:
        for b, row in enumerate(bands):
            points = [(t, result[(label, b, name)]) for name, t in LIMIT]
            if any(f is None for _, f in points):
                print("| %s | %g | no resonance |" % (label, row[0]))
                continue
            limit = parabola_at_zero(points)

            def off(f):
                return "—" if f is None else "%+.3f" % ((f / limit - 1) * 100)
            k2 = result[(label, b, "t=1 g=1.05 K=2")]
            k4 = result[(label, b, "t=1 g=1.05 K=4")]
            drift = "%+.3f" % ((k4 / k2 - 1) * 100)
            far, near = (result[(label, b, name)] for name in RULE_PAIR)
            line = 2 * near - far
            cells = [off(result[(label, b, name)]) for name in shown] + [off(line)]
            print("| %s | %g | %.4f | %s | %s |" % (label, row[0], limit, drift,
                                                  " | ".join(cells)))
            for name in RULE:
                f = result[(label, b, name)]
                if f is not None:
                    worst[name] = max(worst[name], abs(f / limit - 1) * 100)
            worst["line"] = max(worst.get("line", 0.0), abs(line / limit - 1) * 100)
    print()
    print("| design | " + " | ".join("segments, ms per frequency: %s" % n for n in RULE) + " |")
    print("|---|" + "---|" * len(RULE))
    for label, _, _ in plans:
        print("| %s | %s |" % (label, " | ".join("%d, %.1f" % (timing[(label, n)][1],
                                                                 timing[(label, n)][0] * 1000)
                                                   for n in RULE)))
    print()
    for name in RULE:
        print("%s: at most %.3f %% from the converged resonance." % (name, worst[name]))
    print("t→0 from t=2 and 1 cm, g=1.1 K=1: at most %.3f %% from the converged resonance."
          % worst["line"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
