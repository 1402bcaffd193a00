#!/usr/bin/env python3
"""trapplan's plans checked in NEC-2 (nec2c): the resonance of every band against its
target, before and after trapplan --nec refines the plan in NEC-2 itself, and of the
antenna as built (--sections); the sensitivity table against a real 5 cm cut; the voltage
across each trap against NEC-2's current through it; the feed resistance.

Usage: nec_check.py TRAPPLAN

Each plan is made by trapplan --csv and built here as NEC-2 decks of necdeck's, written
apart from trapplan's own; the resonance is where the feed reactance rises through zero,
and NEC-2's converged answer for point traps is taken from three decks (docs/nec-deck.md).
The trap voltages are read in a deck of 5 cm trap segments. Exits 77 when nec2c is not
installed."""

import math
import os
import shutil
import subprocess
import sys
import tempfile

import necdeck

C = 299.792458  # m * MHz
FT = 0.3048000000012192
TRAP_SEGMENT = 0.05


def run_plan(trapplan, args):
    """trapplan's plan for args: the sections, the traps (L, C), the bands' rows and the
    sensitivities, as necdeck.plan reads them."""
    antenna, bands, sens = necdeck.plan(trapplan, args)
    return antenna.sections, antenna.traps, bands, sens


def boundaries(sections, fmax):
    """Segment ends along one arm from 0 (the middle of the feed segment) outwards, and
    for each trap the index of its segment."""
    longest = C / fmax / 60
    total = sum(sections)
    # Fixed 5 cm pieces: half the feed segment, then each trap centred on its place.
    fixed = [(0.0, TRAP_SEGMENT / 2)]
    place = 0.0
    for s in sections[:-1]:
        place += s
        fixed.append((place - TRAP_SEGMENT / 2, place + TRAP_SEGMENT / 2))
    ends = [0.0]
    trap_segments = []
    for i, (a, b) in enumerate(fixed):
        if i > 0:
            trap_segments.append(len(ends) - 1)
        ends.append(b)
        stop = fixed[i + 1][0] if i + 1 < len(fixed) else total
        # Graded from 5 cm at both ends, growing by half each step, up to longest.
        gap = stop - b
        sizes = []
        size = TRAP_SEGMENT
        left = gap
        grown = []
        while left > 0:
            size = min(size * 1.5, longest)
            grown.append(size)
            left -= 2 * size
        n = max(1, math.ceil(gap / longest))
        # Simple grading: split the gap in pieces as the grown sizes say, mirrored.
        pieces = []
        remaining = gap
        for s in grown:
            if remaining < 4 * s:
                break
            pieces.append(s)
            remaining -= 2 * s
        middle = max(1, math.ceil(remaining / longest))
        sizes = pieces + [remaining / middle] * middle + pieces[::-1]
        del n
        at = b
        for s in sizes:
            at += s
            ends.append(at)
        ends[-1] = stop
    return ends, trap_segments


def deck(sections, traps, q, radius, height, f1, df, count, fmax):
    ends, trap_segs = boundaries(sections, fmax)
    z = height if height > 0 else 0.0
    lines = ["CM trapplan", "CE"]
    # The feed segment across the middle, then each arm segment by segment.
    lines.append("GW 1 1 0 %.6f %.6f 0 %.6f %.6f %.6g" % (-ends[1], z, ends[1], z, radius))
    tag = 2
    loads = []
    for side in (1, -1):
        for i in range(1, len(ends) - 1):
            y1, y2 = side * ends[i], side * ends[i + 1]
            lines.append("GW %d 1 0 %.6f %.6f 0 %.6f %.6f %.6g" % (tag, y1, z, y2, z, radius))
            if i in trap_segs:
                t = trap_segs.index(i)
                l, c = traps[t]
                w0 = 1 / math.sqrt(l * c)
                loads.append("LD 1 %d 1 1 %.6e %.6e %.6e" % (tag, q * w0 * l, l, c))
            tag += 1
    lines.append("GE 1" if height > 0 else "GE 0")
    if height > 0:
        lines.append("GN 2 0 0 0 13 0.005")
    lines.append("LD 5 0 0 0 5.8e7")
    lines += loads
    lines.append("EX 0 1 1 0 1 0")
    lines.append("FR 0 %d 0 0 %.6f %.6f" % (count, f1, df))
    lines += ["XQ", "EN"]
    return "\n".join(lines) + "\n", trap_segs


def nec_output(text):
    with tempfile.TemporaryDirectory() as d:
        src, out = os.path.join(d, "in.nec"), os.path.join(d, "out.txt")
        with open(src, "w") as f:
            f.write(text)
        subprocess.run(["nec2c", "-i" + src, "-o" + out], check=True, capture_output=True)
        with open(out) as f:
            return f.read().split("\n")


def sweep(text):
    lines = nec_output(text)
    freqs, z = [], []
    for i, line in enumerate(lines):
        if line.strip().startswith("FREQUENCY :"):
            freqs.append(float(line.split(":")[1].split()[0]))
        if "ANTENNA INPUT PARAMETERS" in line:
            v = lines[i + 3].split()
            z.append(complex(float(v[6]), float(v[7])))
    return freqs, z


def check(trapplan, args, tolerance, label, cut_check=False):
    """Each band of trapplan's plan (not refined) within tolerance (%) of its target in
    NEC-2's converged answer; with cut_check, a 5 cm cut from each section moving NEC-2's
    resonance (in one converged-kind deck) as the sensitivity table says."""
    antenna, bands, sens = necdeck.plan(trapplan, ["--metric"] + args)
    fmax = bands[0][0]
    fine = max(0.01, 12 * antenna.radius)

    def cut_deck(s):
        return necdeck.graded(s, fine, 2, 1.1, necdeck.C / fmax / 240)
    failures = []
    for b, row in enumerate(bands):
        target = row[0]
        fr = necdeck.converged_resonance(antenna, fmax, target)
        if fr is None:
            failures.append("%s: band %g MHz: no resonance in NEC-2" % (label, target))
            continue
        error = (fr - target) / target * 100
        print("%s: band %g MHz: NEC-2 %.4f MHz (%+.3f %%), model R %s" % (label, target, fr,
                                                                         error, row[2]))
        if abs(error) > tolerance:
            failures.append("%s: band %g MHz: NEC-2 resonance %.4f MHz is %+.3f %%, more than "
                            "%g %% off" % (label, target, fr, error, tolerance))
        if cut_check:
            at, _ = necdeck.resonance(antenna, cut_deck, target)
            for s in range(len(antenna.sections)):
                expected = sens[(b, s)] * 5
                if abs(expected) < 0.002 * target * 1000:
                    continue  # a cut that hardly moves the band
                cut = list(antenna.sections)
                cut[s] -= 0.05
                fc, _ = necdeck.resonance(antenna._replace(sections=cut), cut_deck, target)
                moved = (fc - at) * 1000
                print("   5 cm from section %d: NEC-2 %+.2f kHz, table %+.2f kHz" %
                      (s + 1, moved, expected))
                if abs(moved - expected) > 0.2 * abs(expected):
                    failures.append("%s: band %g, section %d: a 5 cm cut moves NEC-2 %+.2f kHz, "
                                    "the table says %+.2f" % (label, target, s + 1, moved,
                                                              expected))
    return failures


def check_refined(trapplan, args, label, tolerance):
    """trapplan --nec: at most 10 NEC-2 frequencies a band, at least two nec2c at once where
    there are two processors, and every band within tolerance (%) of its target in
    necdeck's converged deck."""
    failures = []
    text = subprocess.run([trapplan, "--nec", "--metric"] + args, capture_output=True,
                          text=True, timeout=600)
    if text.returncode != 0:
        return ["%s: trapplan --nec failed: %s" % (label, text.stderr)]
    stats = next(l for l in text.stdout.split("\n") if l.startswith("NEC-2 (nec2c;"))
    words = stats.replace(",", "").split()
    frequencies = int(words[words.index("frequencies") - 1])
    at_once = int(words[words.index("at") - 1])
    antenna, bands, _ = necdeck.plan(trapplan, ["--nec"] + args)
    print("%s: %s" % (label, stats))
    if frequencies > 10 * len(bands):
        failures.append("%s: %d NEC-2 frequencies for %d bands" % (label, frequencies,
                                                                   len(bands)))
    if (os.cpu_count() or 1) >= 2 and len(bands) >= 2 and at_once < 2:
        failures.append("%s: nec2c ran one at a time on %d processors" % (label,
                                                                         os.cpu_count()))
    for row in bands:
        f = necdeck.converged_resonance(antenna, bands[0][0], row[0])
        if f is None:
            failures.append("%s: band %g MHz: no resonance in the converged deck" % (label,
                                                                                  row[0]))
            continue
        error = (f - row[0]) / row[0] * 100
        print("%s: band %g MHz: converged NEC-2 %.4f MHz (%+.3f %%)" % (label, row[0], f,
                                                                       error))
        if abs(error) > tolerance:
            failures.append("%s: band %g MHz: the converged deck puts it at %.4f MHz, %+.3f %%"
                            % (label, row[0], f, error))
    return failures + check_built(trapplan, args, antenna.sections, label)


def csv_table(text, header):
    """The rows of the CSV table under header, split at the commas."""
    lines = text.split("\n")
    if header not in lines:
        return []
    rows = []
    for line in lines[lines.index(header) + 1:]:
        if not line:
            break
        rows.append(line.split(","))
    return rows


def check_built(trapplan, args, sections, label):
    """The sections --nec made, given back as built: NEC-2 at --nec-density 2 puts every band
    within 0.1 % of its target; the same sections 2 % long are to be cut by about 2 %."""
    failures = []
    for longer in (1.0, 1.02):
        given = ",".join("%.4f" % (s * longer) for s in sections)
        run = subprocess.run([trapplan, "--csv", "--metric", "--nec", "--nec-density", "2",
                              "--sections", given] + args, capture_output=True, text=True,
                             timeout=600)
        if run.returncode != 0:
            return ["%s: trapplan --sections failed: %s" % (label, run.stderr)]
        bands = csv_table(run.stdout, "band,target_mhz,predicted_mhz,resistance_ohm,swr,doubt")
        nec = csv_table(run.stdout, "band,nec_mhz,nec_resistance_ohm,nec_swr")
        cuts = csv_table(run.stdout, "section,cut")
        for row, nec_row, cut, s in zip(bands, nec, cuts, sections):
            target, found = float(row[1]), float(nec_row[1])
            percent = float(cut[1]) / (s * longer * 100) * 100
            print("%s as built%s: band %g MHz: NEC-2 at density 2 %.3f MHz, cut section %s "
                  "%.2f %%" % (label, " 2 % long" if longer > 1 else "", target, found, cut[0],
                               percent))
            if longer == 1.0 and abs(found / target - 1) > 0.001:
                failures.append("%s as built: band %g MHz at %.3f MHz in NEC-2 at density 2"
                                % (label, target, found))
            if longer > 1 and not 1.3 <= percent <= 2.7:
                failures.append("%s 2 %% long: section %s is to be cut %.2f %%, not about 2 %%"
                                % (label, cut[0], percent))
        if len(cuts) != len(sections) or len(nec) != len(sections):
            failures.append("%s as built: the tables lack a band or a section" % label)
    return failures


def trap_voltages(trapplan, args):
    """trapplan's RMS voltage across each trap on each band at 100 W: {(band, trap): V}."""
    out = subprocess.run([trapplan, "--metric"] + args, capture_output=True, text=True,
                         check=True).stdout
    volts = {}
    lines = out.split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("Traps at 100 W"))
    for line in lines[start + 1:]:
        if not line.startswith("  band "):
            break
        band = int(line.split()[1].rstrip(":"))
        for part in line.split(":", 1)[1].split(","):
            words = part.split()
            volts[(band - 1, int(words[1]) - 1)] = float(words[2])
    return volts


def check_trap_voltage(trapplan, args, q, radius, height, label):
    """The voltage across each trap, within 20 % of NEC-2's: the trap segment's current times
    the trap's impedance, scaled to 100 W into the feed."""
    sections, traps, bands, _ = run_plan(trapplan, args)
    volts = trap_voltages(trapplan, args)
    failures = []
    for b, row in enumerate(bands):
        f = row[0]
        text, trap_segs = deck(sections, traps, q, radius, height, f, 0.1, 1, bands[0][0])
        lines = nec_output(text)
        power = None
        currents = {}
        for i, line in enumerate(lines):
            if "ANTENNA INPUT PARAMETERS" in line:
                power = float(lines[i + 3].split()[10])
            if "CURRENTS AND LOCATION" in line:
                for row_text in lines[i + 5:]:
                    v = row_text.split()
                    if len(v) < 10:
                        break
                    currents[int(v[1])] = complex(float(v[6]), float(v[7]))
        scale = math.sqrt(100 / power)
        for t, (l, c) in enumerate(traps):
            w = 2 * math.pi * f * 1e6
            rp = q / math.sqrt(l * c) * l
            z = 1 / (1 / rp + 1 / (1j * w * l) + 1j * w * c)
            tag = trap_segs[t] + 1  # one segment a wire: the segment's number is its tag
            nec_v = abs(currents[tag]) * abs(z) * scale / math.sqrt(2)
            ours = volts[(b, t)]
            print("%s: band %g MHz, trap %d: %.0f V, NEC-2 %.0f V" % (label, f, t + 1, ours,
                                                                      nec_v))
            if t > b:
                continue  # beyond the band's own trap, where almost no current flows
            if abs(ours - nec_v) > 0.2 * nec_v:
                failures.append("%s: band %g MHz, trap %d: %.0f V across the trap, NEC-2 %.0f V"
                                % (label, f, t + 1, ours, nec_v))
    return failures


def converged_ends(sections, t, longest):
    """Segment ends along one arm for a converged deck: the feed and every trap on a segment
    t long with two more of exactly t either side, then growth of at most 1.5 times up to
    longest, the middle of every gap shared out evenly; and each trap's segment index."""
    fixed = [(0.0, 2.5 * t)]
    place = 0.0
    for s in sections[:-1]:
        place += s
        fixed.append((place - 2.5 * t, place + 2.5 * t))
    ends = [0.0, 0.5 * t, 1.5 * t, 2.5 * t]
    trap_segments = []
    for i, (a, b) in enumerate(fixed):
        if i > 0:
            ends += [a + t, a + 2 * t]
            trap_segments.append(len(ends) - 1)
            ends += [a + 3 * t, a + 4 * t, b]
        stop = fixed[i + 1][0] if i + 1 < len(fixed) else sum(sections)
        rest, size, grown = stop - b, t, []
        while True:
            size = min(size * 1.5, longest)
            if rest < 4 * size:
                break
            grown.append(size)
            rest -= 2 * size
            if size >= longest:
                break
        piece = min(longest, max(t, grown[-1] if grown else t) * 1.5)
        middle = max(1, math.ceil(rest / piece - 1e-9))
        at = b
        for g in grown:
            at += g
            ends.append(at)
        for k in range(1, middle + 1):
            ends.append(at + rest * k / middle)
        at += rest
        for g in reversed(grown):
            at += g
            ends.append(at)
        ends[-1] = stop
    return ends, trap_segments


def trap_segment(sections, radius):
    """The trap and feed segments' length for converged_ends: 1 cm, at least 12 wire radii,
    and short enough for five of them to fit in every section; None when that would be
    under 8 radii (a section of a few cm: no deck of this kind holds the plan)."""
    t = min(max(0.01, 12 * radius), min(sections) / 6)
    return t if t >= 8 * radius else None


def converged_deck(sections, traps, q, radius, height, f, t, longest):
    """The plan at one frequency in a deck of converged_ends' segments."""
    ends, trap_segs = converged_ends(sections, t, longest)
    z = height if height > 0 else 0.0
    lines = ["CM trapplan, converged", "CE",
             "GW 1 1 0 %.6f %.6f 0 %.6f %.6f %.6g" % (-ends[1], z, ends[1], z, radius)]
    tag, loads = 2, []
    for side in (1, -1):
        for i in range(1, len(ends) - 1):
            lines.append("GW %d 1 0 %.6f %.6f 0 %.6f %.6f %.6g" % (tag, side * ends[i], z,
                                                                  side * ends[i + 1], z,
                                                                  radius))
            if i in trap_segs:
                l, c = traps[trap_segs.index(i)]
                loads.append("LD 1 %d 1 1 %.6e %.6e %.6e" % (tag, q / math.sqrt(l * c) * l,
                                                            l, c))
            tag += 1
    lines += ["GE 1", "GN 2 0 0 0 13 0.005"] if height > 0 else ["GE 0"]
    lines += ["LD 5 0 0 0 5.8e7"] + loads
    lines += ["EX 0 1 1 0 1 0", "FR 0 1 0 0 %.6f 0" % f, "XQ", "EN"]
    return "\n".join(lines) + "\n"


# The factor within which the model's feed resistance stays of NEC-2's on every band whose
# resistance the plan does not doubt (the README's figure, from a sweep of planned antennas).
RESISTANCE_LOW, RESISTANCE_HIGH = 0.6, 1.65


def check_resistance(trapplan, args, q, radius, height, label):
    """The model's feed resistance on each band against NEC-2's at the band's frequency, in a
    deck shown to have converged: its segments halved (and the trap and feed segments with
    them, down to 8 wire radii) move the resistance by less than 2 %."""
    sections, traps, bands, _ = run_plan(trapplan, args)
    failures = []
    for row in bands:
        f, model, doubt = row[0], row[2], row[4]
        wavelength = C / bands[0][0]
        t = trap_segment(sections, radius)
        coarse = sweep(converged_deck(sections, traps, q, radius, height, f, t,
                                      wavelength / 60))[1][0].real
        fine = sweep(converged_deck(sections, traps, q, radius, height, f,
                                    max(t / 2, 8 * radius), wavelength / 120))[1][0].real
        print("%s: band %g MHz: model R %s (%s), NEC-2 %.1f, halved segments %.1f" %
              (label, f, model, doubt or "trusted", coarse, fine))
        if abs(fine - coarse) > 0.02 * fine:
            failures.append("%s: band %g MHz: NEC-2's resistance moves from %.1f to %.1f with "
                            "halved segments" % (label, f, coarse, fine))
        if doubt:
            continue
        if not RESISTANCE_LOW * fine <= model <= RESISTANCE_HIGH * fine:
            failures.append("%s: band %g MHz: the model's resistance %.1f is not within "
                            "%g..%g times NEC-2's %.1f" % (label, f, model, RESISTANCE_LOW,
                                                           RESISTANCE_HIGH, fine))
    return failures


def awg_radius(n):
    return 0.127e-3 * 92 ** ((36 - n) / 39) / 2


def main():
    if shutil.which("nec2c") is None:
        print("SKIPPED: nec2c is not installed (Debian package nec2c)")
        return 77
    trapplan = sys.argv[1]
    r14 = awg_radius(14)
    # Without --nec: ordinary two- and three-band designs within 0.5 %, a heavily loaded
    # short 160/80/40 m design within 1.5 % (height in metres, with --metric).
    cases = [
        # label, arguments, tolerance %, check the cuts
        ("coax 40/20 m", ["14.15", "7.1"], 0.5, True),
        ("coax 80/40 m", ["3.7", "7.1"], 0.5, True),
        ("coax 80/40 m over ground", ["3.7", "7.1", "--height", "12"], 0.5, False),
        ("coax 20/15/10 m", ["14.15", "21.2", "28.5", "--form", "3.2"], 0.5, False),
        ("coax 20/15/10 m over ground", ["14.15", "21.2", "28.5", "--form", "3.2", "--height",
                                         "10"], 0.5, False),
        ("coax 80/40/20 m", ["3.7", "7.1", "14.15"], 0.5, False),
        ("coax 40/20/15 m", ["7.1", "14.15", "21.2"], 0.5, False),
        ("coax 80/40 m traps 8 % low", ["3.7", "7.1", "--trap-shift", "-8"], 0.5, False),
        ("lumped 80/40 m, 8.3 uH 61 pF", ["3.7", "7.05", "--trap", "8.3,61"], 0.5, False),
        ("lumped 160/80/40 m short", ["7.225", "3.825", "1.865", "--trap", "33,15", "--trap",
                                      "74,24", "--q", "170"], 1.5, False),
        ("lumped 160/80/40 m short over ground", ["7.225", "3.825", "1.865", "--trap", "33,15",
                                                  "--trap", "74,24", "--q", "170", "--height",
                                                  "17"], 1.5, False),
        ("plain dipole 14.2 MHz, 2 mm wire", ["14.2", "--wire-mm", "2"], 0.5, True),
    ]
    failures = []
    for label, args, tolerance, cuts in cases:
        failures += check(trapplan, args, tolerance, label, cuts)
    # After --nec: few NEC-2 frequencies, run side by side, and every band within 0.05 % of
    # NEC-2's converged resonance (the point-trap limit of necdeck's decks of growth 1.1 up
    # to a 240th of the wavelength).
    refined = [
        ("coax 20/15/10 m", ["14.15", "21.2", "28.5", "--form", "3.2"]),
        ("coax 80/40 m over ground", ["3.7", "7.1", "--height", "12"]),
        ("lumped 80/40 m, 8.3 uH 61 pF", ["3.7", "7.05", "--trap", "8.3,61"]),
        ("lumped 160/80/40 m short", ["7.225", "3.825", "1.865", "--trap", "33,15", "--trap",
                                      "74,24", "--q", "170"]),
    ]
    for label, args in refined:
        failures += check_refined(trapplan, args, label + " --nec", 0.05)
    failures += check_trap_voltage(trapplan, ["3.7", "7.1", "--q", "100"], 100, r14, 0,
                                   "coax 80/40 m")
    failures += check_trap_voltage(trapplan, ["14.15", "21.2", "28.5", "--form", "3.2", "--q",
                                              "100"], 100, r14, 0, "coax 20/15/10 m")
    # The feed resistance, where a whole number of half waves lies beyond the band's own
    # trap (1.85/14.2 MHz: 1.5 wavelengths beyond the 14.2 MHz trap), and on ordinary
    # designs; over ground the lowest band's doubt is named (under 0.1 wavelength).
    resistance = [
        ("coax 160/20 m", ["1.85", "14.2"], 100, r14, 0),
        ("coax 160/20 m over ground", ["1.85", "14.2", "--height", "12"], 100, r14, 12),
        ("coax 80/40 m", ["3.7", "7.1"], 100, r14, 0),
        ("coax 20/15/10 m over ground", ["14.15", "21.2", "28.5", "--form", "3.2", "--height",
                                         "10"], 100, r14, 10),
        ("lumped 160/80/40 m short", ["7.225", "3.825", "1.865", "--trap", "33,15", "--trap",
                                      "74,24", "--q", "170"], 170, r14, 0),
    ]
    for label, args, q, radius, height in resistance:
        if "--q" not in args:
            args = args + ["--q", str(q)]
        failures += check_resistance(trapplan, args, q, radius, height, label)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
