// The picture of a plan: one panel per band, the standing-wave ratio against frequency, as
// an SVG document a person would print.
#pragma once

#include <string>
#include <vector>

// One curve: SWR (on 50 Ohm) at frequencies in MHz, in rising order; an SWR that is not
// finite is off the scale.
struct SwrCurve {
    std::vector<double> mhz;
    std::vector<double> swr;
};

struct SwrPanel {
    double target;    // MHz: the band's frequency; the panel spans target +- 3 %
    double predicted; // MHz: the model's resonance; 0 when it has none
    SwrCurve model;   // the model's curve
    // NEC-2's curve and resonance, drawn beside the model's when nec.mhz is not empty.
    SwrCurve nec;
    double necResonance; // MHz, 0 when none
};

// The antenna seen from the side, for the drawing above the panels: each arm's sections (m,
// from the feed outwards; a trap between each two), the legs' droop below the horizontal
// (rad; 0 for a straight dipole) and the feed's height over the ground (m; 0 in free space,
// no ground drawn). Lengths are labelled in unit, perMetre of them to the metre.
struct AntennaSide {
    std::vector<double> sections;
    double droop;
    double height;
    std::string unit;
    double perMetre;
    bool vertical; // one arm standing up from the feed: on the ground, or on radials
    // A vertical's radials, a set for each band (m), drooping radialDroop (rad) from the hub
    // at height; none for a vertical on the ground. With trappedRadials, one set whose
    // radials are these sections with a trap between each two.
    std::vector<double> radialLengths;
    double radialDroop;
    bool trappedRadials = false;
};

// The whole SVG document: title above the panels (plain text; markup characters are
// escaped), the antenna's drawing under the title when side is given, the panels one under
// another.
std::string PlanSvg(const std::string& title, const std::vector<SwrPanel>& panels,
                    const AntennaSide* side = nullptr);
