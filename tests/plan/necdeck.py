"""A trap dipole of trapplan's in NEC-2 (nec2c), built here independently of trapplan's own
deck: the plan read from trapplan --csv --metric, the wire cut into segments by rules given
as arguments, the deck run by nec2c and the feed impedance read back, the resonance of a
band found where the feed reactance rises through zero.

Used by nec_check.py (the plans checked) and tools/nec_study.py (how fine a deck must be).
The inverted V, the vertical with radials (or on the ground) and insulated wire are decks of
their own below (shape_converged_resonance), used by tools/shape_study.py."""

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


# ---- Other shapes: the inverted V, the vertical with radials, insulated wire ----------------
#
# Every shape is a list of straight segments, each a GW card of one segment (its tag is its
# place in the list, from 1), some carrying a trap; the feed is one of them. Distances along
# a wire are measured from the feed's middle for the V (as for the dipole) and from the hub
# (or the ground) for a vertical's radiator and radials. z is up; a V lies in the y-z plane.

AWG14 = 0.8141e-3  # m, the radius of AWG 14 copper

# The inverted V: the dipole's arm (sections from the feed outwards along the wire, traps
# between them) on two legs drooping (180 - angle) / 2 degrees below horizontal from an apex
# at height (m, 0 for free space) over average ground; angle 180 is the flat dipole.
# insulation: None, or (thickness m, relative permittivity) of a jacket on every wire.
VAntenna = namedtuple("VAntenna", "sections traps q radius height angle insulation")

# A vertical: the radiator's sections from the hub upwards (traps between them) on a hub at
# height (m) over average ground, or free space when height is 0; radials: one length (m) per
# set, count radials a set drooping droop degrees below horizontal; with trapped, radials are
# the sections (m, from the hub outwards) of one set whose radials carry the radiator's traps
# between them. ground "perfect": the radiator stands on perfect ground at z = 0 with no
# radials.
Vertical = namedtuple("Vertical", "sections traps q radius height radials count droop "
                      "insulation ground trapped")


def v_antenna(sections, traps=(), q=100.0, radius=AWG14, height=0.0, angle=180.0,
              insulation=None):
    """An inverted V of the given legs (see VAntenna); the feed is a horizontal segment at
    the apex, centred on it, the legs start at its ends."""
    if not 0 < angle <= 180:
        raise ValueError("the included angle is above 0 and at most 180 degrees")
    return VAntenna(list(sections), list(traps), q, radius, height, angle, insulation)


def vertical_antenna(sections, traps=(), q=100.0, radius=AWG14, height=0.0, radials=(),
                     count=4, droop=0.0, insulation=None, ground=None, trapped=False):
    """A vertical (see Vertical): ground None is average ground when height > 0 and free
    space when it is 0; "perfect" stands the radiator on perfect ground (height 0, no
    radials). The feed is the radiator's bottom segment, at the hub or on the ground."""
    if ground is None:
        ground = "average" if height > 0 else "free"
    if ground not in ("average", "free", "perfect"):
        raise ValueError("ground is average, free or perfect")
    if ground == "perfect" and (height != 0 or radials):
        raise ValueError("a ground-mounted vertical has height 0 and no radials")
    if ground != "perfect" and (not radials or count < 1):
        raise ValueError("a vertical off the ground needs radials")
    if trapped and len(radials) != len(sections):
        raise ValueError("a trapped radial has a section for each of the radiator's")
    return Vertical(list(sections), list(traps), q, radius, height, list(radials), count,
                    droop, insulation, ground, trapped)


def insulation_inductance(radius, insulation):
    """The series inductance per metre (H/m) that a jacket adds to a wire of radius (m):
    (mu0 / 2 pi) (1 - 1/er) ln(b/a), b the jacket's outer radius; 0 without one."""
    if not insulation:
        return 0.0
    thickness, er = insulation
    if not (thickness > 0 and er >= 1):
        raise ValueError("a jacket is thicker than 0 with a relative permittivity of 1 or more")
    return 2e-7 * (1 - 1 / er) * math.log((radius + thickness) / radius)


def graded_out(sections, fine, neighbours, growth, longest):
    """Segment ends along a wire from a junction at 0 to its end, and each trap's segment
    index: the first segment (at the junction) fine long with neighbours more of that
    length, each trap centred on a segment fine long with neighbours more on either side,
    fill_gap's segments between."""
    reach = fine * (0.5 + neighbours)
    places, at = [], 0.0
    for s in sections[:-1]:
        at += s
        places.append(at)
    ends = [fine * k for k in range(neighbours + 2)]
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


def v_segments(a, fine, growth, longest):
    """The V's segments [(start, end, trap or None)] and the feed's index: the feed from
    -fine/2 to fine/2 along y at the apex, each leg from its end, traps on the legs."""
    ends, traps = graded(a.sections, fine, 2, growth, longest)
    droop = math.radians((180 - a.angle) / 2)
    across, down = math.cos(droop), math.sin(droop)
    if a.angle == 180:
        across, down = 1.0, 0.0
    half = ends[1]

    def at(side, s):
        return (0.0, side * (half + (s - half) * across), a.height - (s - half) * down)
    segs = [((0.0, -half, a.height), (0.0, half, a.height), None)]
    for side in (1, -1):
        for i in range(1, len(ends) - 1):
            trap = a.traps[traps.index(i)] if i in traps else None
            segs.append((at(side, ends[i]), at(side, ends[i + 1]), trap))
    return segs, 0


def vertical_segments(a, fine, growth, longest):
    """The vertical's segments and the feed's index (0): the radiator up the z axis from the
    hub, its bottom segment the feed; each set's radials from the hub, set k turned by
    360 / (count * sets) * k degrees; every wire fine at the hub."""
    ends, traps = graded_out(a.sections, fine, 2, growth, longest)
    segs = []
    for i in range(len(ends) - 1):
        trap = a.traps[traps.index(i)] if i in traps else None
        segs.append(((0.0, 0.0, a.height + ends[i]), (0.0, 0.0, a.height + ends[i + 1]), trap))
    droop = math.radians(a.droop)
    out, down = math.cos(droop), math.sin(droop)
    if a.droop == 0:
        out, down = 1.0, 0.0
    sets = [a.radials] if a.trapped else [[length] for length in a.radials]
    for k, radial in enumerate(sets):
        r_ends, r_traps = graded_out(radial, fine, 2, growth, longest)
        for j in range(a.count):
            phi = math.radians(360.0 / a.count * j + 360.0 / (a.count * len(sets)) * k)
            cx, cy = math.cos(phi) * out, math.sin(phi) * out
            for i in range(len(r_ends) - 1):
                s, e = r_ends[i], r_ends[i + 1]
                trap = a.traps[r_traps.index(i)] if i in r_traps else None
                segs.append(((s * cx, s * cy, a.height - s * down),
                             (e * cx, e * cy, a.height - e * down), trap))
    return segs, 0


def segments_of(antenna, fine, growth, longest):
    """The segments and feed index of a VAntenna or a Vertical (an Antenna as the flat V)."""
    if isinstance(antenna, Vertical):
        return vertical_segments(antenna, fine, growth, longest)
    if isinstance(antenna, Antenna):
        antenna = v_antenna(antenna.sections, antenna.traps, antenna.q, antenna.radius,
                            antenna.height)
    return v_segments(antenna, fine, growth, longest)


def ground_of(antenna):
    """"average", "free" or "perfect"."""
    if isinstance(antenna, Vertical):
        return antenna.ground
    return "average" if antenna.height > 0 else "free"


def shape_deck(antenna, segs, feed_index, frequencies):
    """The deck of segs (from segments_of) with antenna's wire, traps, jacket and ground,
    computing the feed impedance at each frequency (MHz)."""
    a = antenna
    ground = ground_of(a)
    lowest = min(min(p[2], e[2]) for p, e, _ in segs)
    if (ground == "average" and lowest <= 0) or (ground == "perfect" and lowest < 0):
        raise ValueError("a wire reaches %.3f m, not above the ground" % lowest)
    lines = ["CM %s" % type(a).__name__, "CE"]
    loads = []
    for tag, (p, e, trap) in enumerate(segs, 1):
        lines.append("GW %d 1 %.7f %.7f %.7f %.7f %.7f %.7f %.6e" % ((tag,) + p + e
                                                                      + (a.radius,)))
        if trap:
            l, c = trap
            loads.append("LD 1 %d 1 1 %.6e %.6e %.6e" % (tag, a.q / math.sqrt(l * c) * l, l, c))
    lines += {"free": ["GE 0"], "average": ["GE 1", "GN 2 0 0 0 13 0.005"],
              "perfect": ["GE 1", "GN 1"]}[ground]
    lines.append("LD 5 0 0 0 5.8e7")
    jacket = insulation_inductance(a.radius, getattr(a, "insulation", None))
    if jacket:
        # a series inductance per metre on every segment; a zero C is no capacitor
        lines.append("LD 2 0 0 0 0 %.6e 0" % jacket)
    lines += loads + ["EX 0 %d 1 0 1 0" % (feed_index + 1)]
    for f in frequencies:
        lines += ["FR 0 1 0 0 %.9f 0" % f, "XQ"]
    lines.append("EN")
    return "\n".join(lines) + "\n"


def shape_feed(antenna, fine, growth, longest, frequencies):
    """The feed impedance of a shape cut with the feed and traps on segments fine long, at
    each frequency (MHz), in one run of nec2c."""
    segs, fi = segments_of(antenna, fine, growth, longest)
    z = impedances(run(shape_deck(antenna, segs, fi, frequencies)))
    if len(z) != len(frequencies):
        raise RuntimeError("nec2c gave %d of %d impedances" % (len(z), len(frequencies)))
    return z


def find_resonance(z_at, target, span=0.06, near=None, tol=1e-9):
    """Where the reactance of z_at (a function of a list of frequencies giving impedances)
    rises through zero nearest target, within span of it (relative), and the resistance
    there: a bracket 0.4 % either side of near when given, else a sweep in 1 % steps, then
    Illinois regula falsi to tol of target. (None, None) when there is none."""
    pair = None
    if near:
        grid = [near * 0.996, near * 1.004]
        z = z_at(grid)
        if z[0].imag <= 0 < z[1].imag:
            pair = ((grid[0], z[0]), (grid[1], z[1]))
    if pair is None:
        steps = int(round(span * 100))
        grid = [target * (1 + 0.01 * k) for k in range(-steps, steps + 1)]
        z = z_at(grid)
        best = None
        for i in range(len(z) - 1):
            if z[i].imag <= 0 < z[i + 1].imag:
                f = grid[i] - z[i].imag * (grid[i + 1] - grid[i]) / (z[i + 1].imag - z[i].imag)
                if best is None or abs(f - target) < abs(best - target):
                    best, pair = f, ((grid[i], z[i]), (grid[i + 1], z[i + 1]))
        if pair is None:
            return None, None
    (fa, za), (fb, zb) = pair
    xa, xb, kept = za.imag, zb.imag, 0
    at = (fa, za) if abs(xa) < abs(xb) else (fb, zb)
    for _ in range(60):
        if abs(fb - fa) < target * tol or at[1].imag == 0:
            break
        f = fa - xa * (fb - fa) / (xb - xa)
        zf = z_at([f])[0]
        at = (f, zf)
        if zf.imag < 0:
            fa, xa = f, zf.imag
            xb = xb / 2 if kept == -1 else xb
            kept = -1
        else:
            fb, xb = f, zf.imag
            xa = xa / 2 if kept == 1 else xa
            kept = 1
    return at[0], at[1].real


def shape_resonance(antenna, target, fine=0.01, growth=1.1, longest=None, near=None,
                    span=0.06):
    """The resonance (MHz) nearest target of one deck of a shape, and the feed resistance:
    the feed and traps on segments fine long, growth up to longest (default a 240th of
    target's wavelength). (None, None) when there is none."""
    longest = longest or C / target / 240
    return find_resonance(lambda fs: shape_feed(antenna, fine, growth, longest, fs), target,
                          span, near)


def shape_converged_resonance(antenna, fmax, target, growth=1.1, density=4, span=0.06,
                              near=None):
    """The point-trap, point-feed limit of the resonance nearest target (MHz) of a VAntenna,
    a Vertical or an Antenna, and the feed resistance there: decks graded by growth up to a
    sixtieth of fmax's wavelength over density, the feed and traps on segments of 3, 2 and 1
    times the fine length (1 cm, at least 12 wire radii), the parabola through the three
    taken to length zero (a straight line through two where the sections are too short).
    (None, None) when a deck has no resonance within span (relative) of target. near: where
    the resonance is expected, tried first (0.4 % either side) instead of a sweep."""
    fine = max(0.01, 12 * antenna.radius)
    longest = C / fmax / 60 / density
    shortest = min(antenna.sections + list(getattr(antenna, "radials", [])))
    multiples = [3, 2, 1] if shortest >= 18 * fine else [2, 1]
    found = []
    for m in multiples:
        f, r = shape_resonance(antenna, target, m * fine, growth, longest, near, span)
        if f is None:
            return None, None
        found.append((m * fine, f, r))
        near = f
    if len(found) == 3:
        return (parabola_at_zero([(t, f) for t, f, _ in found]),
                parabola_at_zero([(t, r) for t, _, r in found]))
    return 2 * found[1][1] - found[0][1], 2 * found[1][2] - found[0][2]


def v_converged_resonance(v, fmax, target, growth=1.1, density=4, span=0.06, near=None):
    """shape_converged_resonance of an inverted V: (MHz, feed resistance Ohm)."""
    return shape_converged_resonance(v, fmax, target, growth, density, span, near)


def vertical_converged_resonance(vertical, fmax, target, growth=1.1, density=4, span=0.06,
                                 near=None):
    """shape_converged_resonance of a vertical: (MHz, feed resistance Ohm)."""
    return shape_converged_resonance(vertical, fmax, target, growth, density, span, near)


def solve_length(resonance_of, length, target, tol=1e-7, steps=12, slope=-1.0):
    """The length at which resonance_of(length) (MHz, or a tuple starting with it) is
    target, from a first guess: a first step taking d(log f)/d(log length) as slope, then
    secant steps on log f against log length, until within tol of target. Also the
    resonance function's full answer at that length."""
    points = []
    for _ in range(steps):
        got = resonance_of(length)
        f = got[0] if isinstance(got, tuple) else got
        if f is None:
            raise RuntimeError("no resonance near %g MHz at length %g" % (target, length))
        points.append((math.log(length), math.log(f)))
        if abs(f / target - 1) < tol:
            return length, got
        step = slope
        if len(points) > 1:
            (x0, y0), (x1, y1) = points[-2], points[-1]
            if x1 != x0 and -5 < (y1 - y0) / (x1 - x0) < -0.01:
                step = (y1 - y0) / (x1 - x0)
        length = math.exp(points[-1][0] + (math.log(target) - points[-1][1]) / step)
    raise RuntimeError("no length found for %g MHz" % target)
