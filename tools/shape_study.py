#!/usr/bin/env python3
"""The shapes hams hang, in NEC-2: how the inverted V, the vertical with elevated radials
and insulated wire change the lengths that resonate, against the straight bare dipole.
The study behind docs/shapes.md, redone by running this.

Usage: shape_study.py [--convergence]

AWG 14 copper (radius 0.8141 mm), traps of Q 100, every resonance the point-feed,
point-trap limit of necdeck.shape_converged_resonance (the feed reactance rising through
zero, found to 1e-9 in each deck; every length solved until its resonance is within 1e-7
of the band, 1e-6 for the two bands of a trapped V). Prints Markdown tables of the lengths
(about 6 minutes on two cores); --convergence first prints how the decks converge (about 4
minutes more). nec2c runs at a lower priority, two at a time."""

import math
import os
import sys
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "plan"))
import necdeck  # noqa: E402

A = necdeck.AWG14
BANDS = (7.1, 14.2)
DENSITY = 2  # the longest segment a 120th of the highest band's wavelength
# The trap: resonant at 14.2 MHz, 1500 Ohm inductive at 7.1 MHz (X = wL / (1 - (f/f0)^2)).
TRAP_L = 1500 * (1 - 0.25) / (2 * math.pi * 7.1e6)
TRAP_C = 1 / ((2 * math.pi * 14.2e6) ** 2 * TRAP_L)
TRAP = (TRAP_L, TRAP_C)
PVC = (0.5e-3, 3.5)
PE = (1.0e-3, 2.3)
LIGHT = 299792458.0  # m/s


def wavelength(f):
    return necdeck.C / f


def converged(antenna, fmax, target, span=0.06, density=DENSITY, growth=1.1, near=None):
    f, r = necdeck.shape_converged_resonance(antenna, fmax, target, growth, density, span,
                                             near)
    if f is None:
        raise RuntimeError("no resonance near %g MHz: %r" % (target, antenna))
    return f, r


# ---- The searches -------------------------------------------------------------------------

def v_leg(f, height, angle, insulation=None):
    """The plain V's leg (m) resonant at f, and (f, R)."""
    def res(x):
        return converged(necdeck.v_antenna([x], height=height, angle=angle,
                                           insulation=insulation), f, f, near=f)
    return necdeck.solve_length(res, 0.243 * wavelength(f), f)


def line_guess(inner, f, trap, radius):
    """The outer section that puts the lower band on f over the inner one by the loaded
    line (Z0 = 60 (ln(2H/a) - 1)); only a first guess."""
    l, c = trap
    w = 2 * math.pi * f * 1e6
    x = w * l / (1 - w * w * l * c)
    beta = 2 * math.pi * f / necdeck.C
    z0 = 60 * (math.log(2 * (inner + 2) / radius) - 1)
    cot = x / z0 + math.tan(beta * inner)
    return math.atan(1 / cot) / beta


def two_band(make, low, high, inner, outer, tol=1e-6):
    """The inner and outer sections of make(inner, outer) that put the bands on high and low:
    the inner section for the high band, then the outer for the low band, repeated until
    both hold. Returns inner, outer, (f, R) low, (f, R) high. The tolerance is 1e-6: as a
    section grows the decks gain a segment now and then, which moves the band through the
    trap by up to about 2e-6, so 1e-7 on both bands at once may never be met."""
    for _ in range(6):
        inner, hi = necdeck.solve_length(lambda x: converged(make(x, outer), high, high,
                                                             near=high),
                                         inner, high, tol)
        outer, lo = necdeck.solve_length(lambda x: converged(make(inner, x), high, low, 0.1,
                                                             near=low),
                                         outer, low, tol, slope=-0.3)
        hi = converged(make(inner, outer), high, high)
        if abs(hi[0] / high - 1) < tol:
            return inner, outer, lo, hi
    raise RuntimeError("the two bands did not settle")


def v_trapped(height, angle, trap=TRAP):
    def make(inner, outer):
        return necdeck.v_antenna([inner, outer], [trap], 100.0, A, height, angle)
    inner = 0.235 * wavelength(14.2)
    return two_band(make, 7.1, 14.2, inner, line_guess(inner, 7.1, trap, A))


def tip_height(height, length, droop):
    return height - length * math.sin(math.radians(droop))


def radial_resonant(f, count, droop, height):
    """The radial length (m) at which one set of count radials with a radiator of the same
    length resonates at f, and (f, R)."""
    def res(x):
        return converged(necdeck.vertical_antenna([x], height=height, radials=[x],
                                                  count=count, droop=droop), f, f, near=f)
    return necdeck.solve_length(res, 0.245 * wavelength(f), f)


def radiator_for(f, count, droop, height, radial=0.242):
    """The radiator (m) resonant at f over one set of radials radial wavelengths long."""
    def res(x):
        return converged(necdeck.vertical_antenna([x], height=height,
                                                  radials=[radial * wavelength(f)],
                                                  count=count, droop=droop), f, f, near=f)
    return necdeck.solve_length(res, 0.25 * wavelength(f), f)


def ground_mounted(f, arm):
    """The resonance and resistance of a monopole arm long on perfect ground."""
    return converged(necdeck.vertical_antenna([arm], ground="perfect"), f, f, near=f)


# ---- Convergence --------------------------------------------------------------------------

def convergence_row(label, antenna, fmax, target):
    """One deck at 3, 2 and 1 cm (K = 2, g = 1.1) against the limit, and the limit as the
    wire's segments are halved (K = 4, 8), graded more gently (g = 1.05) and taken by the
    straight line through 2 and 1 cm instead of the parabola."""
    fine = 0.01
    longest = necdeck.C / fmax / 60 / DENSITY
    single = [necdeck.shape_resonance(antenna, target, m * fine, 1.1, longest)[0]
              for m in (3, 2, 1)]
    limit = necdeck.parabola_at_zero([(m * fine, f) for m, f in zip((3, 2, 1), single)])
    line = 2 * single[2] - single[1]
    k4 = converged(antenna, fmax, target, density=4)[0]
    k8 = converged(antenna, fmax, target, density=8)[0]
    g105 = converged(antenna, fmax, target, density=4, growth=1.05)[0]
    segs = len(necdeck.segments_of(antenna, fine, 1.1, longest)[0])

    def pct(f):
        return "%+.4f" % ((f / limit - 1) * 100)
    return "| %s | %g | %d | %s | %s | %s | %.6f | %s | %s | %s | %s |" % (
        label, target, segs, pct(single[0]), pct(single[1]), pct(single[2]), limit, pct(k4),
        pct(k8), pct(g105), pct(line))


def convergence_jobs():
    lam7, lam14 = wavelength(7.1), wavelength(14.2)
    trapped = necdeck.v_antenna([5.22, 1.44], [TRAP], 100.0, A, 0.0, 90)
    cases = [
        ("V 90°, apex 10 m, plain", necdeck.v_antenna([10.4], height=10, angle=90), 7.1,
         7.1),
        ("V 120°, free space, plain", necdeck.v_antenna([5.1], angle=120), 14.2, 14.2),
        ("V 90°, free space, trapped", trapped, 14.2, 14.2),
        ("V 90°, free space, trapped", trapped, 14.2, 7.1),
        ("V 90°, apex 10 m, trapped", trapped._replace(height=10.0), 14.2, 7.1),
        ("vertical, 4 flat radials, hub 7 m", necdeck.vertical_antenna(
            [0.255 * lam14], height=7, radials=[0.242 * lam14], count=4), 14.2, 14.2),
        ("vertical, 4 radials 45°, hub 7 m", necdeck.vertical_antenna(
            [0.245 * lam14], height=7, radials=[0.242 * lam14], count=4, droop=45), 14.2,
         14.2),
        ("vertical, 2 flat radials, hub 3 m", necdeck.vertical_antenna(
            [0.255 * lam7], height=3, radials=[0.242 * lam7], count=2), 7.1, 7.1),
        ("vertical, 2 radials 45°, free space", necdeck.vertical_antenna(
            [0.245 * lam7], radials=[0.242 * lam7], count=2, droop=45), 7.1, 7.1),
        ("ground-mounted, perfect ground", necdeck.vertical_antenna(
            [0.243 * lam7], ground="perfect"), 7.1, 7.1),
        ("dipole, 1 mm PE jacket", necdeck.v_antenna([0.238 * lam7], insulation=PE), 7.1,
         7.1),
        ("dipole, 0.5 mm PVC jacket", necdeck.v_antenna([0.238 * lam14], insulation=PVC),
         14.2, 14.2),
    ]
    return [(lambda c=c: convergence_row(*c)) for c in cases]


def least_squares_at_zero(points, degree):
    """The value at t = 0 of the least-squares polynomial of degree through (t, f) points."""
    m = degree + 1
    a = [[sum(t ** (i + j) for t, _ in points) for j in range(m)] for i in range(m)]
    b = [sum(f * t ** i for t, f in points) for i in range(m)]
    for i in range(m):
        for k in range(i + 1, m):
            r = a[k][i] / a[i][i]
            a[k] = [x - r * y for x, y in zip(a[k], a[i])]
            b[k] -= r * b[i]
    x = [0.0] * m
    for i in reversed(range(m)):
        x[i] = (b[i] - sum(a[i][j] * x[j] for j in range(i + 1, m))) / a[i][i]
    return x[0]


def trap_segment_row(label, antenna, target):
    """One deck's resonance as the feed's and traps' segment t goes from 1 to 4 cm, and
    three ways to t = 0: the parabola through 3, 2 and 1 cm (the study's), the parabola
    through 2, 1.5 and 1 cm, and the least-squares cubic through all seven."""
    ts = (0.01, 0.0125, 0.015, 0.02, 0.025, 0.03, 0.04)
    longest = necdeck.C / 14.2 / 60 / DENSITY
    f = {t: necdeck.shape_resonance(antenna, target, t, 1.1, longest)[0] for t in ts}
    p321 = necdeck.parabola_at_zero([(t, f[t]) for t in (0.03, 0.02, 0.01)])
    p21 = necdeck.parabola_at_zero([(t, f[t]) for t in (0.02, 0.015, 0.01)])
    cubic = least_squares_at_zero([(t, f[t]) for t in ts], 3)
    return "| %s | %g | %s | %.6f | %+.4f | %+.4f |" % (
        label, target, " | ".join("%.6f" % f[t] for t in ts), p321, (p21 / p321 - 1) * 100,
        (cubic / p321 - 1) * 100)


def trap_segment_jobs():
    v90 = necdeck.v_antenna([5.22, 1.44], [TRAP], 100.0, A, 0.0, 90)
    flat = necdeck.v_antenna([5.11, 1.43], [TRAP], 100.0, A, 0.0, 180)
    plain = necdeck.v_antenna([10.4], angle=90)
    cases = [("V 90°, trapped", v90, 14.2), ("flat, trapped", flat, 14.2),
             ("V 90°, trapped", v90, 7.1), ("flat, trapped", flat, 7.1),
             ("V 90°, plain", plain, 7.1)]
    return [(lambda c=c: trap_segment_row(*c)) for c in cases]


# ---- The study ----------------------------------------------------------------------------

def main():
    if not necdeck.nec2c_available():
        print("nec2c is not installed (Debian package nec2c): skipped")
        return 77
    try:
        os.nice(10)
    except OSError:
        pass
    begin = time.time()
    pool = ThreadPoolExecutor(max_workers=2)
    try:
        return study(pool, begin)
    finally:
        pool.shutdown(wait=False, cancel_futures=True)


def study(pool, begin):

    conv = trap = None
    if "--convergence" in sys.argv:
        conv = [pool.submit(job) for job in convergence_jobs()]
        trap = [pool.submit(job) for job in trap_segment_jobs()]

    heights = (0.0, 10.0)
    angles = (180, 120, 90)
    v_plain = {(f, h, a): pool.submit(v_leg, f, h, a)
               for f in BANDS for h in heights for a in angles}
    v_trap = {(h, a): pool.submit(v_trapped, h, a) for h in heights for a in angles}

    configs = []
    for count in (2, 4):
        for droop in (0, 45):
            for height in (0.0, 3.0, 7.0, 10.0):
                for f in BANDS:
                    if height == 10.0 and (droop == 0 or f != 7.1):
                        continue
                    configs.append((f, count, droop, height))
    feasible = [c for c in configs
                if c[3] == 0 or tip_height(c[3], 0.26 * wavelength(c[0]), c[2]) >= 1.0]
    radial = {c: pool.submit(radial_resonant, *c) for c in feasible}
    radiator = {c: pool.submit(radiator_for, *c) for c in feasible}

    jackets = (("bare", None), ("PVC 0.5 mm, εr 3.5", PVC), ("PE 1.0 mm, εr 2.3", PE))
    insulated = {(f, name): pool.submit(v_leg, f, 0.0, 180, j)
                 for f in BANDS for name, j in jackets}

    if conv:
        print("## Convergence\n")
        print("One deck's resonance (feed and traps on 3, 2, 1 cm; growth 1.1; longest a "
              "120th of the wavelength) against the limit, in percent; the limit again with "
              "the longest segments halved (K=4) and halved again (K=8), graded at 1.05, "
              "and the straight line through 2 and 1 cm.\n")
        print("| deck | MHz | segments (t=1) | t=3 | t=2 | t=1 | limit MHz | K=4 | K=8 | "
              "g=1.05 K=4 | line 2,1 |")
        print("|---|---|---|---|---|---|---|---|---|---|---|")
        for c in conv:
            print(c.result())
        print()
        print("The trap's segment (free space; K=2, g=1.1): one deck's resonance (MHz) for "
              "t = 1, 1.25, 1.5, 2, 2.5, 3 and 4 cm, the parabola through 3, 2 and 1 cm, "
              "and the parabola through 2, 1.5 and 1 cm and the least-squares cubic through "
              "all seven against it, in percent.\n")
        print("| deck | MHz | 1 | 1.25 | 1.5 | 2 | 2.5 | 3 | 4 | parabola 3,2,1 | "
              "parabola 2,1.5,1 | cubic |")
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        for c in trap:
            print(c.result())
        print()

    print("## Inverted V, plain: leg resonant on the flat dipole's frequency\n")
    print("| MHz | apex | flat arm m | flat R Ω | 120° leg m | vs flat | R Ω | 90° leg m | "
          "vs flat | R Ω |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for f in BANDS:
        for h in heights:
            flat, (_, rf) = v_plain[(f, h, 180)].result()
            cells = []
            for a in (120, 90):
                leg, (_, r) = v_plain[(f, h, a)].result()
                cells.append("%.4f | %+.2f %% | %.1f" % (leg, (leg / flat - 1) * 100, r))
            print("| %g | %s | %.4f | %.1f | %s |" % (f, "free space" if h == 0 else
                                                     "%g m" % h, flat, rf, " | ".join(cells)))
    print()

    print("## Inverted V, trapped 7.1/14.2 MHz (trap %.2f µH, %.3f pF, Q 100)\n"
          % (TRAP_L * 1e6, TRAP_C * 1e12))
    print("| apex | angle | inner m | vs flat | outer m | vs flat | leg m | vs flat | "
          "R 7.1 Ω | R 14.2 Ω |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for h in heights:
        fi, fo, _, _ = v_trap[(h, 180)].result()
        for a in angles:
            i, o, lo, hi = v_trap[(h, a)].result()
            print("| %s | %d° | %.4f | %+.2f %% | %.4f | %+.2f %% | %.4f | %+.2f %% | %.1f | "
                  "%.1f |" % ("free space" if h == 0 else "%g m" % h, a, i,
                              (i / fi - 1) * 100, o, (o / fo - 1) * 100, i + o,
                              ((i + o) / (fi + fo) - 1) * 100, lo[1], hi[1]))
    print()

    arms = {f: v_plain[(f, 0.0, 180)].result()[0] for f in BANDS}
    print("## Vertical over elevated radials (average ground; hub 0 = free space)\n")
    print("Resonant radials: one set, radiator as long as the radials. Radiator: over radials "
          "of 0.242 λ, against the free-space dipole's arm (7.1 MHz: %.4f m, 14.2 MHz: "
          "%.4f m).\n" % (arms[7.1], arms[14.2]))
    print("| MHz | radials | droop | hub | resonant radial λ | R Ω | radiator m | vs arm | "
          "R Ω |")
    print("|---|---|---|---|---|---|---|---|---|")
    for c in configs:
        f, count, droop, height = c
        hub = "free space" if height == 0 else "%g m" % height
        if c not in radial:
            print("| %g | %d | %d° | %s | radials reach the ground | | | | |"
                  % (f, count, droop, hub))
            continue
        length, (_, rr) = radial[c].result()
        rad, (_, r) = radiator[c].result()
        print("| %g | %d | %d° | %s | %.4f | %.1f | %.4f | %+.2f %% | %.1f |" % (
            f, count, droop, hub, length / wavelength(f), rr, rad, (rad / arms[f] - 1) * 100,
            r))
    print()

    print("## Ground-mounted on perfect ground against the free-space dipole\n")
    print("| MHz | arm m | dipole R Ω | monopole resonance MHz | vs dipole | monopole R Ω | "
          "R ratio |")
    print("|---|---|---|---|---|---|---|")
    for f in BANDS:
        arm, (fd, rd) = v_plain[(f, 0.0, 180)].result()
        fm, rm = ground_mounted(f, arm)
        print("| %g | %.4f | %.3f | %.6f | %+.5f %% | %.3f | %.5f |" % (
            f, arm, rd, fm, (fm / fd - 1) * 100, rm, rm / rd))
    print()

    print("## Insulated wire: the plain dipole in free space\n")
    print("| MHz | wire | arm m | shorter by | L' nH/m | Z0 Ω | 1 - VF | difference |")
    print("|---|---|---|---|---|---|---|---|")
    for f in BANDS:
        bare = insulated[(f, "bare")].result()[0]
        z0 = 60 * (math.log(2 * bare / A) - 1)
        for name, j in jackets:
            arm = insulated[(f, name)].result()[0]
            short = (1 - arm / bare) * 100
            lp = necdeck.insulation_inductance(A, j)
            vf = 1 / math.sqrt(1 + lp * LIGHT / z0)
            print("| %g | %s | %.4f | %.3f %% | %.2f | %.1f | %.3f %% | %+.3f %% |" % (
                f, name, arm, short, lp * 1e9, z0, (1 - vf) * 100, (1 - vf) * 100 - short))
    print()
    print("%.0f s" % (time.time() - begin))
    return 0


if __name__ == "__main__":
    sys.exit(main())
