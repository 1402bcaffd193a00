// The picture of a plan as SVG. The layout is fixed in pixels; every curve is clipped to its
// panel's frame here, so that no value, however far off the scale, draws outside it.
#include "cli/plan_svg.h"

#include "calc/numtext.h"

#include <algorithm>
#include <cmath>

namespace {

// The document: its title on top, then one panel a band, one under another.
constexpr double kWidth = 700;
constexpr double kTitleHeight = 44;
constexpr double kPanelHeight = 260;
// Within a panel, from its top: the band's title and the legend, the frame, below the frame
// the frequencies and the axis's title.
constexpr double kFrameLeft = 64;
constexpr double kFrameRight = 680;
constexpr double kFrameTop = 34;
constexpr double kFrameBottom = 214;
// The labels of the marks, one row each, from the top of the frame down.
constexpr double kMarkRow = 14;
// The width a label may need beside its line.
constexpr double kLabelRoom = 110;

// A panel spans its band's frequency +- 3 %, the SWR from 1 to kSwrTop.
constexpr double kSpan = 0.03;
constexpr double kSwrTop = 5;
// The frequencies a panel is drawn for (MHz): 1 kHz to 1 THz.
constexpr double kLowestMhz = 1e-3;
constexpr double kHighestMhz = 1e6;
// An SWR beyond this, or not finite, is drawn as this: far above the frame, yet finite for
// the clipping's arithmetic.
constexpr double kSwrFarOff = 1e6;

// Dark enough to print in grey; the curves differ in their dash as well.
const char* const kModelColour = "#1b4f9c";
const char* const kNecColour = "#b22222";
const char* const kNecDash = "7,4";
const char* const kTargetDash = "2,3";
const char* const kGridColour = "#d0d0d0";

struct Point {
    double x;
    double y;
};

// One panel's frame in pixels and the frequencies it spans.
struct Frame {
    double left, top, right, bottom;
    double low, high; // MHz

    double X(double mhz) const { return left + (mhz - low) / (high - low) * (right - left); }
    double Y(double swr) const {
        if (!std::isfinite(swr) || swr > kSwrFarOff)
            swr = kSwrFarOff;
        else if (swr < 1)
            swr = 1;
        return bottom - (swr - 1) / (kSwrTop - 1) * (bottom - top);
    }
};

// A number with a point whatever the locale, halves rounded away from zero.
std::string Decimal(double value, int decimals) {
    char text[NUMBER_TEXT_SIZE];
    FormatNumber(text, sizeof text, value, decimals);
    return text;
}

// A coordinate in pixels; only finite values within the document come here.
std::string Num(double value) {
    return Decimal(value, 1);
}

// The length of the UTF-8 sequence at text that encodes a character XML allows, or 0.
size_t XmlCharLength(const unsigned char* text, size_t left) {
    unsigned c = text[0];
    if (c < 0x80)
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || length > left)
        return 0;
    unsigned long code = c & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (text[i] & 0x3F);
    }
    static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF)
        return 0;
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
        return 0;
    return length;
}

// Text as XML character data: markup characters escaped; a byte that starts no character
// XML allows (a control character, a byte that is not UTF-8) becomes "?".
std::string Escape(const std::string& text) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t left = text.size();
    while (left > 0) {
        size_t length = XmlCharLength(p, left);
        if (length == 0) {
            out += '?';
            length = 1;
        } else if (*p == '&') {
            out += "&amp;";
        } else if (*p == '<') {
            out += "&lt;";
        } else if (*p == '>') {
            out += "&gt;";
        } else if (*p == '"') {
            out += "&quot;";
        } else if (*p == '\'') {
            out += "&apos;";
        } else {
            out.append(reinterpret_cast<const char*>(p), length);
        }
        p += length;
        left -= length;
    }
    return out;
}

std::string Line(Point a, Point b, const std::string& attributes) {
    return "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" +
           Num(b.y) + "\" " + attributes + "/>\n";
}

// attributes come from this file; text is escaped here.
std::string Text(Point at, const std::string& attributes, const std::string& text) {
    return "<text x=\"" + Num(at.x) + "\" y=\"" + Num(at.y) + "\"" +
           (attributes.empty() ? "" : " " + attributes) + ">" + Escape(text) + "</text>\n";
}

// A round step for about six ticks over width: 1, 2 or 5 times a power of ten, the one
// nearest on a logarithmic scale.
double TickStep(double width) {
    double rough = width / 6;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    double best = power;
    for (double factor : {2.0, 5.0, 10.0}) {
        if (std::fabs(std::log(factor * power / rough)) < std::fabs(std::log(best / rough)))
            best = factor * power;
    }
    return best;
}

// Decimals enough to tell ticks a step apart, within what FormatNumber writes (0 to 3).
int TickDecimals(double step) {
    int decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return decimals < 0 ? 0 : decimals > 3 ? 3 : decimals;
}

Point Clamp(const Frame& f, Point p) {
    p.x = p.x < f.left ? f.left : p.x > f.right ? f.right : p.x;
    p.y = p.y < f.top ? f.top : p.y > f.bottom ? f.bottom : p.y;
    return p;
}

// Clips the segment from a to b to the frame (Liang-Barsky): false when nothing of it is
// inside, else from and to are the ends of the part inside and cut says whether its far end
// was cut off.
bool ClipSegment(const Frame& f, Point a, Point b, Point* from, Point* to, bool* cut) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - f.left, f.right - a.x, a.y - f.top, f.bottom - a.y};
    double t0 = 0;
    double t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0 && t > t0)
            t0 = t;
        else if (p[i] > 0 && t < t1)
            t1 = t;
    }
    if (t0 > t1)
        return false;
    *from = Clamp(f, {a.x + t0 * dx, a.y + t0 * dy});
    *to = Clamp(f, {a.x + t1 * dx, a.y + t1 * dy});
    *cut = t1 < 1;
    return true;
}

std::string Polyline(const std::vector<Point>& points, const std::string& attributes) {
    std::string out = "<polyline points=\"";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += Num(points[i].x) + "," + Num(points[i].y);
    }
    return out + "\" fill=\"none\" " + attributes + "/>\n";
}

// The curve as the polylines of its parts inside the frame. A point whose frequency is not
// finite breaks the curve; an SWR off the scale takes it out through the top.
std::string Curve(const Frame& f, const SwrCurve& curve, const std::string& attributes) {
    size_t count = curve.mhz.size() < curve.swr.size() ? curve.mhz.size() : curve.swr.size();
    std::string out;
    std::vector<Point> part;
    bool open = false; // the part ends where the next segment starts
    for (size_t i = 0; i + 1 < count; ++i) {
        Point a{f.X(curve.mhz[i]), f.Y(curve.swr[i])};
        Point b{f.X(curve.mhz[i + 1]), f.Y(curve.swr[i + 1])};
        Point from, to;
        bool cut = true;
        bool inside =
            std::isfinite(a.x) && std::isfinite(b.x) && ClipSegment(f, a, b, &from, &to, &cut);
        if (inside && open) {
            part.push_back(to);
        } else if (inside) {
            if (part.size() > 1)
                out += Polyline(part, attributes);
            part = {from, to};
        }
        open = inside && !cut;
    }
    if (part.size() > 1)
        out += Polyline(part, attributes);
    return out;
}

std::string FrameRect(const Frame& f) {
    return "<rect class=\"frame\" x=\"" + Num(f.left) + "\" y=\"" + Num(f.top) + "\" width=\"" +
           Num(f.right - f.left) + "\" height=\"" + Num(f.bottom - f.top) +
           "\" fill=\"none\" stroke=\"black\" stroke-width=\"1.2\"/>\n";
}

// The axes: the frame, grid lines at the ticks, the ticks' values and the axes' titles.
std::string Axes(const Frame& f) {
    std::string out;
    const std::string grid = "stroke=\"" + std::string(kGridColour) + "\" stroke-width=\"0.8\"";
    const std::string tick = "stroke=\"black\" stroke-width=\"1\"";
    static const struct {
        double swr;
        const char* text;
    } swrTicks[] = {{1, "1"}, {1.5, "1.5"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}};
    for (const auto& t : swrTicks) {
        double y = f.Y(t.swr);
        out += Line({f.left, y}, {f.right, y}, grid);
        out += Line({f.left - 5, y}, {f.left, y}, tick);
        out += Text({f.left - 8, y + 4}, "text-anchor=\"end\"", t.text);
    }
    double step = TickStep(f.high - f.low);
    int decimals = TickDecimals(step);
    // About six of them; the count is bounded all the same.
    double first = std::ceil(f.low / step);
    for (double k = first; k <= std::floor(f.high / step) && k < first + 20; ++k) {
        double x = Clamp(f, {f.X(k * step), f.top}).x;
        out += Line({x, f.top}, {x, f.bottom}, grid);
        out += Line({x, f.bottom}, {x, f.bottom + 5}, tick);
        out += Text({x, f.bottom + 18}, "class=\"tick\" text-anchor=\"middle\"",
                    Decimal(k * step, decimals));
    }
    out += FrameRect(f);
    out += Text({(f.left + f.right) / 2, f.bottom + 38}, "text-anchor=\"middle\" font-size=\"13\"",
                "Frequency (MHz)");
    double middle = (f.top + f.bottom) / 2;
    out += Text({22, middle},
                "text-anchor=\"middle\" font-size=\"13\" transform=\"rotate(-90 22 " + Num(middle) +
                    ")\"",
                "SWR");
    return out;
}

// A vertical mark at mhz with its label in the given row, on the left of its line when
// leftward (away from the target's), unless the frame's edge is near. Outside the span there
// is no line, only the label at the frame's edge with an arrow to where the mark would be.
// With no frequency (0) the label says so.
std::string Mark(const Frame& f, double mhz, int row, bool leftward, const std::string& name,
                 const std::string& label, const std::string& style) {
    // Labels over the grid and the curves keep a white edge.
    const std::string left = "class=\"label\" paint-order=\"stroke\" stroke=\"white\" "
                             "stroke-width=\"3\"";
    const std::string right = left + " text-anchor=\"end\"";
    double y = f.top + kMarkRow * (row + 1);
    if (!(mhz > 0) || !std::isfinite(mhz))
        return Text({f.left + 4, y}, left, name + ": no resonance");
    if (mhz < f.low)
        return Text({f.left + 4, y}, left, "\xE2\x86\x90 " + label);
    if (mhz > f.high)
        return Text({f.right - 4, y}, right, label + " \xE2\x86\x92");
    double x = f.X(mhz);
    std::string out = Line({x, f.top}, {x, f.bottom}, "class=\"mark\" " + style);
    if (x > f.right - kLabelRoom)
        leftward = true;
    else if (x < f.left + kLabelRoom)
        leftward = false;
    if (leftward)
        return out + Text({x - 4, y}, right, label);
    return out + Text({x + 4, y}, left, label);
}

// The legend beside the band's title: a piece of each curve and its name.
std::string Legend(double top) {
    double y = top + 22;
    std::string out;
    out += Line({500, y - 4}, {530, y - 4},
                "stroke=\"" + std::string(kModelColour) + "\" stroke-width=\"2\"");
    out += Text({536, y}, "", "model");
    out += Line({590, y - 4}, {620, y - 4},
                "stroke=\"" + std::string(kNecColour) +
                    "\" stroke-width=\"2\" stroke-dasharray=\"" + kNecDash + "\"");
    out += Text({626, y}, "", "NEC-2");
    return out;
}

std::string Panel(const SwrPanel& panel, double top) {
    Frame f{kFrameLeft,
            top + kFrameTop,
            kFrameRight,
            top + kFrameBottom,
            panel.target * (1 - kSpan),
            panel.target * (1 + kSpan)};
    std::string out = "<g class=\"panel\">\n";
    // A band without a frequency, or with one no antenna has, keeps its place: its title says
    // so, its frame is empty.
    bool valid = panel.target >= kLowestMhz && panel.target <= kHighestMhz;
    std::string title = valid ? Decimal(panel.target, 3) + " MHz" : "(no frequency)";
    out += Text({f.left, top + 22}, "class=\"band\" font-size=\"15\" font-weight=\"bold\"", title);
    if (!valid)
        return out + FrameRect(f) + "</g>\n";
    bool nec = !panel.nec.mhz.empty();
    out += Axes(f);
    out += Mark(f, panel.target, 0, false, "target", "target",
                "stroke=\"black\" stroke-width=\"1.2\" stroke-dasharray=\"" +
                    std::string(kTargetDash) + "\"");
    out += Mark(f, panel.predicted, 1, panel.predicted < panel.target, "model",
                "model " + Decimal(panel.predicted, 3),
                "stroke=\"" + std::string(kModelColour) + "\" stroke-width=\"1.2\"");
    if (nec) {
        out += Mark(f, panel.necResonance, 2, panel.necResonance < panel.target, "NEC-2",
                    "NEC-2 " + Decimal(panel.necResonance, 3),
                    "stroke=\"" + std::string(kNecColour) +
                        "\" stroke-width=\"1.2\" stroke-dasharray=\"" + kNecDash + "\"");
        out += Curve(f, panel.nec,
                     "class=\"curve nec\" stroke=\"" + std::string(kNecColour) +
                         "\" stroke-width=\"2\" stroke-dasharray=\"" + kNecDash + "\"");
        out += Legend(top);
    }
    out += Curve(f, panel.model,
                 "class=\"curve model\" stroke=\"" + std::string(kModelColour) +
                     "\" stroke-width=\"2\" stroke-linejoin=\"round\"");
    return out + "</g>\n";
}

// The antenna's drawing: its height, and the room around the wire within it.
constexpr double kSideHeight = 260;
constexpr double kSideMargin = 70;

// The antenna from the side: the wire's sections in turn in two colours, each trap a box,
// the feed a circle, each section's number over the right arm and its length in the row
// below the drawing, the ground a line with the heights of the feed and the ends. The wire
// is to scale; the ground is too where it fits, else drawn at the bottom with the support
// broken. Every figure is drawn from finite numbers or not at all.
std::string Side(const AntennaSide& side, double top) {
    double arm = 0;
    for (double s : side.sections)
        arm += s;
    if (!(arm > 0) || !std::isfinite(arm) || !std::isfinite(side.droop) ||
        !std::isfinite(side.height))
        return "";
    double across = std::cos(side.droop), down = std::sin(side.droop);
    bool ground = side.height > 0;
    const double roomX = kWidth - 2 * kSideMargin, roomZ = kSideHeight - 140;
    double scale = roomX / (2 * arm * across);
    if (arm * down * scale > roomZ)
        scale = roomZ / (arm * down);
    Point feed{kWidth / 2, top + 50};
    bool onRadials = side.vertical && !side.radialLengths.empty();
    // Each set's radials' length: trapped radials are one set, their sections end to end.
    std::vector<double> radialSets = side.radialLengths;
    if (side.trappedRadials && !radialSets.empty()) {
        double whole = 0;
        for (double r : side.radialLengths)
            whole += r;
        radialSets = {whole};
    }
    double longestRadial = 0;
    for (double r : radialSets)
        longestRadial = std::isfinite(r) && r > longestRadial ? r : longestRadial;
    double radialAcross = std::cos(side.radialDroop), radialDown = std::sin(side.radialDroop);
    if (side.vertical) {
        // Standing up from the feed: the arm and the radials' drop fill the room's height,
        // the radials its width.
        double drop = onRadials ? longestRadial * radialDown : 0;
        scale = (roomZ + 35) / (arm + drop);
        if (onRadials && longestRadial * radialAcross * scale > roomX / 2)
            scale = roomX / 2 / (longestRadial * radialAcross);
        feed.y = top + 50 + arm * scale;
        across = 0;
        down = -1;
    }
    auto at = [&](double d, int sideSign) {
        return Point{feed.x + sideSign * d * across * scale, feed.y + d * down * scale};
    };
    std::string out = "<g class=\"antenna\">\n";
    out += Text({kSideMargin / 2, top + 16}, "class=\"caption\" font-size=\"12\"",
                "Each arm from the feed, to scale: sections, traps (boxes) between them");
    if (side.vertical && !onRadials)
        out += Line({kSideMargin / 2, feed.y}, {kWidth - kSideMargin / 2, feed.y},
                    "class=\"ground\" stroke=\"#7a5c2e\" stroke-width=\"2\"");
    // The radials, each set's two seen side on, drooping from the hub.
    const char* radialColours[] = {"#6a3d9a", "#b15928", "#1f78b4", "#33a02c"};
    auto radialAt = [&](double d, int s) {
        return Point{feed.x + s * d * radialAcross * scale, feed.y + d * radialDown * scale};
    };
    for (size_t k = 0; onRadials && k < radialSets.size(); ++k) {
        double r = radialSets[k];
        if (!(r > 0) || !std::isfinite(r))
            continue;
        for (int s = -1; s <= 1; s += 2)
            out += Line(feed, radialAt(r, s),
                        "class=\"radial\" stroke=\"" + std::string(radialColours[k % 4]) +
                            "\" stroke-width=\"2\"");
    }
    // A trapped radial's traps, where its sections meet.
    double along = 0;
    for (size_t k = 0; onRadials && side.trappedRadials && k + 1 < side.radialLengths.size(); ++k) {
        along += side.radialLengths[k];
        if (!std::isfinite(along))
            break;
        for (int s = -1; s <= 1; s += 2) {
            Point trap = radialAt(along, s);
            out += "<rect class=\"trap\" x=\"" + Num(trap.x - 3) + "\" y=\"" + Num(trap.y - 3) +
                   "\" width=\"6\" height=\"6\" fill=\"#b22222\"/>\n";
        }
    }
    if (ground && (!side.vertical || onRadials)) {
        const double roomGround = std::max(top + 50 + roomZ + 35 - feed.y, 12.0);
        bool fits = side.height * scale <= roomGround;
        double y = feed.y + (fits ? side.height * scale : roomGround);
        out += Line({kSideMargin / 2, y}, {kWidth - kSideMargin / 2, y},
                    "class=\"ground\" stroke=\"#7a5c2e\" stroke-width=\"2\"");
        out += Line(feed, {feed.x, y},
                    "class=\"support\" stroke=\"#888888\" stroke-dasharray=\"4,3\"");
        if (!fits) {
            // The support broken: the ground is further down than drawn.
            double middle = (feed.y + y) / 2;
            for (double dy : {-3.0, 3.0})
                out += Line({feed.x - 7, middle + dy + 3}, {feed.x + 7, middle + dy - 3},
                            "class=\"break\" stroke=\"#555555\" stroke-width=\"1.5\"");
        }
        out += Text({feed.x + 6, y - 6}, "class=\"height\" font-size=\"11\"",
                    "feed " + Decimal(side.height * side.perMetre, 2) + " " + side.unit + " up");
        if (down > 0 && !side.vertical) {
            Point tip = at(arm, 1);
            out += Text({tip.x, tip.y + 16},
                        "class=\"height\" text-anchor=\"middle\" font-size=\"11\"",
                        "end " + Decimal((side.height - arm * down) * side.perMetre, 2) + " " +
                            side.unit + " up");
        }
    }
    const char* colours[] = {"#1b4f9c", "#2e8b57"};
    double from = 0;
    std::string lengths;
    for (size_t i = 0; i < side.sections.size(); ++i) {
        double to = from + side.sections[i];
        for (int s = side.vertical ? 1 : -1; s <= 1; s += 2)
            out += Line(at(from, s), at(to, s),
                        "class=\"section\" stroke=\"" + std::string(colours[i % 2]) +
                            "\" stroke-width=\"3\" stroke-linecap=\"round\"");
        Point middle = at((from + to) / 2, 1);
        if (side.vertical)
            middle = {middle.x + 16 + 12 * (i % 2), middle.y + 13};
        out += Text({middle.x, middle.y - 9 - 12 * (i % 2)},
                    "class=\"number\" text-anchor=\"middle\" font-size=\"11\" fill=\"" +
                        std::string(colours[i % 2]) + "\"",
                    std::to_string(i + 1));
        lengths += (i > 0 ? ", " : "") + std::to_string(i + 1) + ": " +
                   Decimal(side.sections[i] * side.perMetre, 2) + " " + side.unit;
        if (i + 1 < side.sections.size()) {
            for (int s = side.vertical ? 1 : -1; s <= 1; s += 2) {
                Point trap = at(to, s);
                out += "<rect class=\"trap\" x=\"" + Num(trap.x - 4) + "\" y=\"" + Num(trap.y - 4) +
                       "\" width=\"8\" height=\"8\" fill=\"#b22222\"/>\n";
            }
        }
        from = to;
    }
    out += "<circle class=\"feed\" cx=\"" + Num(feed.x) + "\" cy=\"" + Num(feed.y) +
           "\" r=\"4\" fill=\"black\"/>\n";
    out +=
        Text({kWidth / 2, top + kSideHeight - 12},
             "class=\"lengths\" text-anchor=\"middle\" font-size=\"12\"", "Sections: " + lengths);
    return out + "</g>\n";
}

// The title's font size: 17 pixels, less for a title that would not fit the width. A
// character of DejaVu Sans takes about 0.55 of the size on average.
double TitleSize(const std::string& title) {
    size_t characters = 0;
    for (unsigned char c : title)
        characters += (c & 0xC0) != 0x80;
    double fits = (kWidth - 40) / (0.55 * characters);
    return fits < 17 ? fits : 17;
}

} // namespace

std::string PlanSvg(const std::string& title, const std::vector<SwrPanel>& panels,
                    const AntennaSide* side) {
    double sideHeight = side != nullptr ? kSideHeight : 0;
    double height = kTitleHeight + sideHeight + kPanelHeight * panels.size();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
           Num(height) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) +
           "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    out += "<title>" + Escape(title) + "</title>\n";
    out += "<rect width=\"" + Num(kWidth) + "\" height=\"" + Num(height) + "\" fill=\"white\"/>\n";
    if (!title.empty())
        out += Text({kWidth / 2, 28},
                    "class=\"title\" text-anchor=\"middle\" font-size=\"" + Num(TitleSize(title)) +
                        "\"",
                    title);
    if (side != nullptr)
        out += Side(*side, kTitleHeight);
    for (size_t i = 0; i < panels.size(); ++i)
        out += Panel(panels[i], kTitleHeight + sideHeight + kPanelHeight * i);
    return out + "</svg>\n";
}
