"""A trap dipole of trapplan's in NEC-2 (nec2c), built here independently of trapplan's own
deck: the plan read from trapplan --csv --metric, the wire cut into segments by rules given
as arguments, the deck run by nec2c and the feed impedance read back, the resonance of a
band found where the feed reactance rises through zero.

Used by nec_check.py (the plans checked) and tools/nec_study.py (how fine a deck must be)."""

import math
import os
import subprocess
import tempfile
from collections import namedtuple

C = 299.792458  # m * MHz

# A dipole along y, fed in the middle: sections per arm from the feed outwards (m), each
# trap (L in H, C in F) between two sections, the traps' Q, the wire's radius and the
# height over average ground (m, 0 for free space).
Antenna = namedtuple("Antenna", "sections traps q radius height")


def plan(trapplan, args):
    """trapplan's plan for args: the antenna (Q read from args, default 100), and the bands'
    rows (target, predicted, resistance, SWR; None where the plan doubts them; the doubt)
    and the sensitivities {(band, section): kHz per cm}."""
    out = subprocess.run([trapplan, "--csv", "--metric"] + args, capture_output=True,
                         text=True, timeout=600)
    if out.returncode != 0:
        raise RuntimeError("trapplan %s: %s" % (" ".join(args), out.stderr))
    tables = [t.strip().split("\n") for t in out.stdout.strip().split("\n\n")]
    sections = [float(r.split(",")[1]) for r in tables[0][1:]]
    traps = [(float(r.split(",")[7]) * 1e-6, float(r.split(",")[8]) * 1e-12)
             for r in tables[1][1:]]
    bands = [[float(x) if x else None for x in r.split(",")[1:5]] + [r.split(",")[5]]
             for r in tables[2][1:]]
    sens = {}
    for r in tables[3][1:]:
        b, s, k = r.split(",")
        sens[(int(b) - 1, int(s) - 1)] = float(k)
    q = float(args[args.index("--q") + 1]) if "--q" in args else 100.0
    radius = wire_radius(args)
    height = float(args[args.index("--height") + 1]) if "--height" in args else 0.0
    return Antenna(sections, traps, q, radius, height), bands, sens


def wire_radius(args):
    if "--wire-mm" in args:
        return float(args[args.index("--wire-mm") + 1]) / 2000
    n = float(args[args.index("--awg") + 1]) if "--awg" in args else 14
    return 0.127e-3 * 92 ** ((36 - n) / 39) / 2


# ---- Segments ------------------------------------------------------------------------------

def fill_gap(length, fine, growth, longest):
    """Segments across a gap between two segments of length fine: growing by growth from
    each end up to longest, the middle shared out evenly, as many grown as keep the growth
    both ways into the middle."""
    if length <= 1e-9:
        return []
    best, grown, used = None, [], 0.0
    while True:
        last = grown[-1] if grown else fine
        rest = length - 2 * used
        if rest < last and grown:
            break
        widest = min(longest, growth * last)
        middle = max(1, math.ceil(rest / widest - 1e-9))
        size = rest / middle
        if size * growth >= last * (1 - 1e-9) or best is None:
            best = grown + [size] * middle + grown[::-1]
        following = min(last * growth, longest)
        if following <= last * (1 + 1e-9):
            break
        grown.append(following)
        used += following
    return best


def graded(sections, fine, neighbours, growth, longest):
    """Segment ends along one arm from 0 (the middle of the feed segment) to the wire's end,
    and each trap's segment index: the feed and every trap on a segment fine long with
    neighbours more of exactly that length on either side, then fill_gap's segments."""
    reach = fine * (0.5 + neighbours)
    places, at = [], 0.0
    for s in sections[:-1]:
        at += s
        places.append(at)
    ends = [0.0] + [fine * (0.5 + k) for k in range(neighbours + 1)]
    traps = []
    starts = [p - reach for p in places] + [sum(sections)]
    for i, stop in enumerate(starts):
        at = ends[-1]
        for size in fill_gap(stop - at, fine, growth, longest):
            at += size
            ends.append(at)
        ends[-1] = stop
        if i < len(places):
            for k in range(2 * neighbours + 1):
                if k == neighbours:
                    traps.append(len(ends) - 1)
                ends.append(stop + fine * (k + 1))
    return ends, traps


def uniform(sections, size):
    """Segments of about size everywhere, the feed and each trap on one of exactly size."""
    return graded(sections, size, 0, 1.0, size)


# ---- Decks and runs -------------------------------------------------------------------------

def deck(antenna, ends, traps, frequencies, extra=""):
    """The deck of antenna cut at ends (traps: each trap's segment index), computing the
    feed impedance at each frequency (MHz); extra cards go before the first frequency."""
    a = antenna
    z = a.height if a.height > 0 else 0.0
    lines = ["CM trap dipole", "CE",
             "GW 1 1 0 %.7f %.6f 0 %.7f %.6f %.6e" % (-ends[1], z, ends[1], z, a.radius)]
    tag, loads = 2, []
    for side in (1, -1):
        for i in range(1, len(ends) - 1):
            lines.append("GW %d 1 0 %.7f %.6f 0 %.7f %.6f %.6e" % (
                tag, side * ends[i], z, side * ends[i + 1], z, a.radius))
            if i in traps:
                l, c = a.traps[traps.index(i)]
                loads.append("LD 1 %d 1 1 %.6e %.6e %.6e" % (tag, a.q / math.sqrt(l * c) * l,
                                                            l, c))
            tag += 1
    lines += ["GE 1", "GN 2 0 0 0 13 0.005"] if a.height > 0 else ["GE 0"]
    lines += ["LD 5 0 0 0 5.8e7"] + loads + ["EX 0 1 1 0 1 0"]
    if extra:
        lines.append(extra)
    for f in frequencies:
        lines += ["FR 0 1 0 0 %.7f 0" % f, "XQ"]
    lines.append("EN")
    return "\n".join(lines) + "\n"


def run(text):
    """nec2c's output for a deck, as lines."""
    with tempfile.TemporaryDirectory() as d:
        src, out = os.path.join(d, "in.nec"), os.path.join(d, "out.txt")
        with open(src, "w") as f:
            f.write(text)
        subprocess.run(["nec2c", "-i" + src, "-o" + out], check=True, capture_output=True,
                       timeout=600)
        with open(out) as f:
            return f.read().split("\n")


def impedances(lines):
    """The feed impedance at each frequency of nec2c's output."""
    z = []
    for i, line in enumerate(lines):
        if "ANTENNA INPUT PARAMETERS" in line:
            v = lines[i + 3].split()
            z.append(complex(float(v[6]), float(v[7])))
    return z


def feed(antenna, cut, frequencies):
    """The feed impedance of antenna cut by cut (a function of the sections giving ends and
    traps) at each frequency (MHz), in one run of nec2c."""
    ends, traps = cut(antenna.sections)
    z = impedances(run(deck(antenna, ends, traps, frequencies)))
    if len(z) != len(frequencies):
        raise RuntimeError("nec2c gave %d of %d impedances" % (len(z), len(frequencies)))
    return z


def resonance(antenna, cut, target, start=None):
    """Where the feed reactance rises through zero nearest target (MHz), within 6 % of it,
    and the resistance there: a sweep in 1 % steps, then regula falsi to 1e-7 of target.
    (None, None) when there is none."""
    grid = [target * (0.94 + 0.01 * k) for k in range(13)]
    z = feed(antenna, cut, grid)
    best = None
    for i in range(len(z) - 1):
        if z[i].imag <= 0 < z[i + 1].imag:
            f = grid[i] - z[i].imag * (grid[i + 1] - grid[i]) / (z[i + 1].imag - z[i].imag)
            if best is None or abs(f - target) < abs(best[0] - target):
                best = (f, (grid[i], z[i]), (grid[i + 1], z[i + 1]))
    if best is None:
        return None, None
    _, (fa, za), (fb, zb) = best
    xa, xb, kept, at = za.imag, zb.imag, 0, (fa, za)
    for _ in range(30):
        f = fa - xa * (fb - fa) / (xb - xa)
        zf = feed(antenna, cut, [f])[0]
        at = (f, zf)
        if abs(fb - fa) < target * 1e-7 or abs(zf.imag) < 1e-5:
            break
        if zf.imag < 0:
            fa, xa = f, zf.imag
            xb = xb / 2 if kept == -1 else xb
            kept = -1
        else:
            fb, xb = f, zf.imag
            xa = xa / 2 if kept == 1 else xa
            kept = 1
    return at[0], at[1].real


def nec2c_available():
    from shutil import which
    return which("nec2c") is not None


def parabola_at_zero(points):
    """The value at t = 0 of the parabola through three (t, f) points (Lagrange)."""
    (x0, y0), (x1, y1), (x2, y2) = points
    return (y0 * x1 * x2 / ((x0 - x1) * (x0 - x2)) + y1 * x0 * x2 / ((x1 - x0) * (x1 - x2))
            + y2 * x0 * x1 / ((x2 - x0) * (x2 - x1)))


def converged_resonance(antenna, fmax, target, growth=1.1, density=4):
    """The point-trap limit of the resonance nearest target (MHz): decks graded by growth up
    to a sixtieth of fmax's wavelength over density, with the feed and traps on segments of
    3, 2 and 1 times the fine length (1 cm, at least 12 wire radii), and the parabola
    through the three taken to length zero; a straight line through two where the sections
    are too short for three. None when a deck has no resonance near target."""
    fine = max(0.01, 12 * antenna.radius)
    longest = C / fmax / 60 / density
    multiples = [3, 2, 1] if min(antenna.sections) >= 18 * fine else [2, 1]
    found = []
    for m in multiples:
        f, _ = resonance(antenna, lambda s: graded(s, m * fine, 2, growth, longest), target)
        if f is None:
            return None
        found.append((m * fine, f))
    if len(found) == 3:
        return parabola_at_zero(found)
    return 2 * found[1][1] - found[0][1]
