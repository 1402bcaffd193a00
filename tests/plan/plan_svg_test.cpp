// The plan's picture: read back as XML by Python's parser, and element by element here.
#include "cli/plan_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// One start tag as Elements reads it: its name, its attributes as written (entities not decoded)
// and the raw text after it.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text; // the character data up to the next tag

    // A missing attribute reads as "", so Number gives 0 for it.
    std::string Get(const std::string& key) const {
        auto found = attributes.find(key);
        return found == attributes.end() ? "" : found->second;
    }
    double Number(const std::string& key) const { return strtod(Get(key).c_str(), nullptr); }
    // Pads the class list with spaces so only a whole word matches: "curve model" matches "model",
    // but "models" would not.
    bool Is(const std::string& tag, const std::string& word) const {
        std::string classes = ' ' + Get("class") + ' ';
        return name == tag && classes.find(' ' + word + ' ') != std::string::npos;
    }
};

// The start tags of a document as PlanSvg writes them: name="value" attributes, no comments.
std::vector<Element> Elements(const std::string& svg) {
    // Scans for '<' and reads each start tag by hand, assuming no spaces around '=' and every
    // value in double quotes.
    std::vector<Element> out;
    size_t at = 0;
    while ((at = svg.find('<', at)) != std::string::npos) {
        ++at;
        // End tags, declarations and comments are skipped, though a comment's text is still
        // scanned for '<'.
        if (svg[at] == '/' || svg[at] == '?' || svg[at] == '!')
            continue;
        Element e;
        // The name ends at a space, a '/' of a self-closing tag, or '>'.
        size_t end = svg.find_first_of(" />", at);
        e.name = svg.substr(at, end - at);
        at = svg.find_first_not_of(' ', end);
        // Reads attributes until the tag closes with '/' or '>'.
        while (at != std::string::npos && svg[at] != '/' && svg[at] != '>') {
            size_t equals = svg.find("=\"", at);
            size_t close = svg.find('"', equals + 2);
            // A tag without a well-formed attribute ends the scan, returning the elements read so
            // far.
            if (equals == std::string::npos || close == std::string::npos)
                return out;
            // A '>' or '/' inside a value does no harm, since the value runs to its closing quote.
            e.attributes[svg.substr(at, equals - at)] = svg.substr(equals + 2, close - equals - 2);
            at = svg.find_first_not_of(' ', close + 1);
        }
        at = svg.find('>', at);
        if (at == std::string::npos)
            break;
        ++at;
        // Text is raw up to the next '<' of any kind, so "&amp;" stays as written and a child's
        // text belongs to that child.
        e.text = svg.substr(at, svg.find('<', at) - at);
        out.push_back(e);
    }
    return out;
}

// In SVG coordinates, y growing downward: top is the smaller y.
struct Box {
    double left, top, right, bottom;
    // Coordinates are written with one decimal.
    bool Holds(double x, double y) const {
        // Coordinates are written with one decimal, so a point on the frame may read up to 0.05
        // outside it.
        return x >= left - 0.05 && x <= right + 0.05 && y >= top - 0.05 && y <= bottom + 0.05;
    }
    double Centre() const { return (left + right) / 2; }
};

// A panel's elements, and its frame and band title picked out of them.
struct Panel {
    std::vector<Element> elements;
    Box frame;
    std::string band; // the band's title

    std::vector<Element> All(const std::string& tag, const std::string& word) const {
        std::vector<Element> out;
        for (const Element& e : elements)
            if (e.Is(tag, word))
                out.push_back(e);
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Element& e : elements)
            if (e.name == "text")
                out.push_back(e.text);
        return out;
    }
    // True only for a text element whose whole text is exactly the given string.
    bool HasText(const std::string& text) const {
        auto texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

// The panels of a document in order, each with its frame.
std::vector<Panel> Panels(const std::string& svg) {
    // Every element after a panel group's start tag goes to the most recent panel, because end
    // tags are not tracked. Elements before the first panel (the root, the titles, the antenna)
    // belong to none.
    std::vector<Panel> panels;
    for (const Element& e : Elements(svg)) {
        if (e.Is("g", "panel"))
            panels.emplace_back();
        else if (!panels.empty())
            panels.back().elements.push_back(e);
        if (panels.empty())
            continue;
        Panel& p = panels.back();
        // The frame comes from x, y, width and height; if a panel had two frames, the last one
        // would win.
        if (e.Is("rect", "frame"))
            p.frame = {e.Number("x"), e.Number("y"), e.Number("x") + e.Number("width"),
                       e.Number("y") + e.Number("height")};
        if (e.Is("text", "band"))
            p.band = e.text;
    }
    return panels;
}

struct Point {
    double x, y;
};

// Reads the "x,y x,y …" list of a polyline and stops at the first pair that is not two numbers
// joined by a comma.
std::vector<Point> Points(const Element& polyline) {
    std::vector<Point> out;
    std::string points = polyline.Get("points");
    const char* p = points.c_str();
    char* end;
    while (*p) {
        double x = strtod(p, &end);
        if (end == p || *end != ',')
            break;
        double y = strtod(end + 1, &end);
        out.push_back({x, y});
        p = end;
        while (*p == ' ')
            ++p;
    }
    return out;
}

// What Python's XML parser makes of a document: the title element's text, then the visible
// title's, on lines of their own.
struct XmlRead {
    // 127 is the shell's status for a command it cannot find; -1 is mkdtemp failing or python3
    // killed by a signal.
    int status; // 0 when it parsed, 127 when there is no python3
    std::string out;
    std::string err;
};

// Writes the document to a new temporary directory and runs Python's minidom over it. It prints
// the first title element's text, a newline, then the text of the first text element whose class
// is exactly "title", or "-" if there is none.
XmlRead ReadWithPython(const std::string& svg) {
    // mkdtemp replaces the trailing XXXXXX in place, so the name must be a writable array.
    char dir[] = "/tmp/plan_svg_testXXXXXX";
    if (!mkdtemp(dir))
        return {-1, "", "mkdtemp failed"};
    std::string base(dir);
    // Binary, so the bytes reach the parser exactly as PlanSvg wrote them.
    std::ofstream(base + "/plan.svg", std::ios::binary) << svg;
    // The script sits in single quotes. It joins only the data of an element's child nodes, so an
    // element child inside the title would make the script fail, and the test with it.
    std::string command =
        "python3 -c 'import sys, xml.dom.minidom as m\n"
        "d = m.parse(sys.argv[1])\n"
        "def text(e): return \"\".join(n.data for n in e.childNodes)\n"
        "t = d.getElementsByTagName(\"title\")[0]\n"
        "shown = [e for e in d.getElementsByTagName(\"text\") if e.getAttribute(\"class\") == "
        "\"title\"]\n"
        "sys.stdout.buffer.write((text(t) + \"\\n\" + (text(shown[0]) if shown else \"-\")"
        ").encode(\"utf-8\"))' " +
        base + "/plan.svg >" + base + "/out 2>" + base + "/err";
    // system returns a wait status, decoded below.
    int status = system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    XmlRead read{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(base + "/out"),
                 slurp(base + "/err")};
    // The directory is removed after both files are read; a failure is only noted in err.
    std::string cleanup = "rm -rf " + base;
    if (system(cleanup.c_str()) != 0)
        read.err += "(cleanup failed)";
    return read;
}

// Skips the whole test when python3 is missing: GTEST_SKIP returns from the test body, so a loop's
// later cases are skipped too. The do-while makes the macro one statement.
#define EXPECT_WELL_FORMED(svg)                                                                    \
    do {                                                                                           \
        XmlRead read = ReadWithPython(svg);                                                        \
        if (read.status == 127)                                                                    \
            GTEST_SKIP() << "no python3 to read the document as XML";                              \
        EXPECT_EQ(read.status, 0) << read.err;                                                     \
    } while (0)

// "nan" or "inf" as a word of its own, as printf writes a number that is not finite.
bool HasNanOrInf(const std::string& svg) {
    // Letters only bound a word, so "-nan" or "1e+inf" count, but "infinite" or "Info" do not.
    // Case is ignored, so "NaN" and "INF" count.
    auto letter = [](char c) { return isalpha(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = 0; at + 3 <= svg.size(); ++at) {
        std::string word = svg.substr(at, 3);
        std::transform(word.begin(), word.end(), word.begin(), tolower);
        if ((word == "nan" || word == "inf") && (at == 0 || !letter(svg[at - 1])) &&
            (at + 3 == svg.size() || !letter(svg[at + 3])))
            return true;
    }
    return false;
}

class PlanSvgTest : public ::testing::Test {
  protected:
    // A dipole's SWR near its resonance, about: rising with the square of the detuning, off
    // the scale of 5 at 3 % from it. count points from (1 - spread) to (1 + spread) times
    // the resonance.
    static SwrCurve Curve(double resonance, double spread, int count) {
        // count points, evenly spaced; count must be at least 2. SWR is 1.2 + 5000·d²: 1 % off
        // gives 1.7, and 3 % off gives 5.7, above the scale's 5.
        SwrCurve curve;
        for (int i = 0; i < count; ++i) {
            double mhz = resonance * (1 - spread + 2 * spread * i / (count - 1));
            double detuning = mhz / resonance - 1;
            curve.mhz.push_back(mhz);
            curve.swr.push_back(1.2 + 5000 * detuning * detuning);
        }
        return curve;
    }
    // A band whose model curve reaches beyond the panel's span on either side; with nec,
    // NEC-2's resonance 0.2 % above the model's.
    static SwrPanel Band(double target, double predicted, bool nec) {
        // Spread 0.035 with 71 points is one point every 0.1 % across ±3.5 %. A predicted value of
        // 0 or less centres the curve on the target instead.
        SwrPanel panel = {};
        panel.target = target;
        panel.predicted = predicted;
        panel.model = Curve(predicted > 0 ? predicted : target, 0.035, 71);
        if (nec) {
            // NEC-2's curve covers ±3 % in 25 points around a resonance 1.002 times the model's.
            panel.necResonance = (predicted > 0 ? predicted : target) * 1.002;
            panel.nec = Curve(panel.necResonance, 0.03, 25);
        }
        return panel;
    }
    static std::vector<SwrPanel> Bands(const std::vector<double>& targets, bool nec) {
        std::vector<SwrPanel> panels;
        for (double target : targets)
            panels.push_back(Band(target, target * 0.999, nec));
        return panels;
    }
};

// Each case gives the bands' targets and the titles the panels must show, in order.
TEST_F(PlanSvgTest, OnePanelPerBandUnderEachOther) {
    const struct {
        const char* name;
        std::vector<double> targets;
        bool nec;
        std::vector<std::string> titles;
    } cases[] = {
        {"two bands", {7.1, 3.7}, false, {"7.100 MHz", "3.700 MHz"}},
        {"three bands with NEC-2",
         {28.5, 21.2, 14.15},
         true,
         {"28.500 MHz", "21.200 MHz", "14.150 MHz"}},
        {"160 m", {1.8125}, false, {"1.813 MHz"}},
        {"no band", {}, false, {}},
        {"bands without a frequency",
         {NAN, 7.1, 0, INFINITY, -7.1, 1e-300, 1e300},
         true,
         {"(no frequency)", "7.100 MHz", "(no frequency)", "(no frequency)", "(no frequency)",
          "(no frequency)", "(no frequency)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string svg = PlanSvg("Trap dipole", Bands(c.targets, c.nec));
        EXPECT_WELL_FORMED(svg);
        // Non-finite targets also produce non-finite predictions and curve values here; none may
        // reach the text.
        EXPECT_FALSE(HasNanOrInf(svg));
        std::vector<Element> elements = Elements(svg);
        ASSERT_FALSE(elements.empty());
        const Element& root = elements[0];
        ASSERT_EQ(root.name, "svg");
        double height = root.Number("height");
        // The width is compared as text: "700.0", one decimal.
        EXPECT_EQ(root.Get("width"), "700.0");
        // The view box must reuse the height exactly as written in the height attribute.
        EXPECT_EQ(root.Get("viewBox"), "0 0 700.0 " + root.Get("height"));
        EXPECT_NE(root.Get("font-family").find("sans-serif"), std::string::npos);

        std::vector<Panel> panels = Panels(svg);
        ASSERT_EQ(panels.size(), c.titles.size());
        // Each panel's top must lie below this: 30 for the document's title, then 40 under the
        // panel before it for its axis labels.
        double below = 30; // the document's title above the first panel
        for (size_t i = 0; i < panels.size(); ++i) {
            const Panel& p = panels[i];
            EXPECT_EQ(p.band, c.titles[i]);
            EXPECT_GT(p.frame.top, below) << "panel " << i;
            EXPECT_GT(p.frame.right - p.frame.left, 500) << "panel " << i;
            EXPECT_GT(p.frame.bottom - p.frame.top, 150) << "panel " << i;
            below = p.frame.bottom + 40; // the axis's labels
            EXPECT_LE(below, height) << "panel " << i;
            // A panel without a frequency has no axis titles, no target and no model curve.
            bool band = p.band != "(no frequency)";
            EXPECT_EQ(p.HasText("Frequency (MHz)"), band) << "panel " << i;
            EXPECT_EQ(p.HasText("SWR"), band) << "panel " << i;
            EXPECT_EQ(p.HasText("target"), band) << "panel " << i;
            EXPECT_EQ(p.All("polyline", "model").empty(), !band) << "panel " << i;
        }
    }
}

// Every curve and mark inside its panel's frame, whatever the values; the document never
// shows "nan" or "inf".
// The antenna drawn above the panels: two lines a section (both arms), a box for each trap in
// each arm, the feed at the apex, the lengths in the unit given; a V's tips below its feed,
// a dipole's level with it; the ground only over ground; all inside the document; and
// nothing at all for lengths that are no lengths.
TEST_F(PlanSvgTest, AntennaIsDrawnFromTheSideAboveThePanels) {
    // Each case is an antenna and whether anything is drawn: zero, NaN or infinite lengths draw
    // nothing.
    const struct {
        const char* name;
        AntennaSide side;
        bool drawn;
    } cases[] = {
        {"dipole, free space", {{5.05}, 0, 0, "m", 1, false, {}, 0}, true},
        {"three bands over ground", {{2.57, 0.48, 0.82}, 0, 12, "ft", 3.2808, false, {}, 0}, true},
        {"inverted V", {{10.2, 6.1}, 0.5236, 12, "m", 1, false, {}, 0}, true},
        {"steep V in free space", {{10.5, 6.3}, 1.0472, 0, "m", 1, false, {}, 0}, true},
        {"no length", {{0.0}, 0, 0, "m", 1, false, {}, 0}, false},
        {"not a number", {{NAN, 3}, 0.3, 10, "m", 1, false, {}, 0}, false},
        {"infinite", {{INFINITY}, 0.3, 10, "m", 1, false, {}, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string svg = PlanSvg("Trap", Bands({7.1}, false), &c.side);
        EXPECT_WELL_FORMED(svg);
        EXPECT_FALSE(HasNanOrInf(svg));
        std::vector<Element> elements = Elements(svg);
        auto count = [&](const char* tag, const char* word) {
            return std::count_if(elements.begin(), elements.end(),
                                 [&](const Element& e) { return e.Is(tag, word); });
        };
        size_t sections = c.side.sections.size();
        // Two lines per section (one per arm), and one trap box per arm between each pair of
        // sections.
        EXPECT_EQ(count("line", "section"), c.drawn ? (long)(2 * sections) : 0);
        EXPECT_EQ(count("rect", "trap"), c.drawn ? (long)(2 * (sections - 1)) : 0);
        // A ground line only when the height is above 0.
        EXPECT_EQ(count("line", "ground"), c.drawn && c.side.height > 0 ? 1 : 0);
        if (!c.drawn)
            continue;
        const Element* feed = nullptr;
        for (const Element& e : elements) {
            if (e.Is("circle", "feed"))
                feed = &e;
            if (e.Is("line", "section") || e.Is("line", "ground"))
                for (const char* x : {"x1", "x2"}) {
                    EXPECT_GE(e.Number(x), 0);
                    EXPECT_LE(e.Number(x), 700);
                }
            if (e.Is("text", "lengths")) {
                // The lengths row numbers the sections from "1: " and shows the case's unit after
                // each length.
                EXPECT_NE(e.text.find("1: "), std::string::npos) << e.text;
                EXPECT_NE(e.text.find(" " + c.side.unit), std::string::npos) << e.text;
            }
        }
        ASSERT_NE(feed, nullptr);
        // The right arm's tip: the largest x of the section lines.
        double tipX = 0, tipY = 0;
        for (const Element& e : elements) {
            if (e.Is("line", "section") && e.Number("x2") > tipX) {
                tipX = e.Number("x2");
                tipY = e.Number("y2");
            }
        }
        // y grows downward: a drooping arm's tip is more than 10 below the feed, while a level one
        // is exactly at its height.
        if (c.side.droop > 0)
            EXPECT_GT(tipY, feed->Number("cy") + 10);
        else
            EXPECT_EQ(tipY, feed->Number("cy"));
        // Below the drawing, the first panel: its title under every part of the antenna.
        double lowest = 0, band = 0;
        for (const Element& e : elements) {
            if (e.Is("line", "section") || e.Is("line", "ground"))
                lowest = std::max({lowest, e.Number("y1"), e.Number("y2")});
            if (e.Is("text", "lengths"))
                lowest = std::max(lowest, e.Number("y"));
            // Only the first band title counts, the top panel's.
            if (e.Is("text", "band") && band == 0)
                band = e.Number("y");
        }
        EXPECT_GT(band, lowest + 10);
    }
    // 3 ft sections for a drawing in feet: the length as given, in the lengths' row.
    AntennaSide feet = {{1.0}, 0, 0, "ft", 3.2808, false, {}, 0};
    std::string svg = PlanSvg("Trap", Bands({7.1}, false), &feet);
    EXPECT_NE(svg.find("Sections: 1: 3.28 ft"), std::string::npos);
}

TEST_F(PlanSvgTest, ValuesOffTheScaleStayInsideTheFrame) {
    const struct {
        const char* name;
        std::function<void(SwrCurve&)> change;
        // A NaN or infinity mid-curve splits the model into two polylines, all off the scale
        // leaves none, and one point or none draws none. -1 skips the count where it depends on
        // clipping.
        int modelParts; // the model's polylines in the panel, -1 for any
    } cases[] = {
        {"rising out at the top", [](SwrCurve&) {}, 1},
        {"1e9 at the ends",
         [](SwrCurve& c) {
             for (size_t i = 0; i < c.swr.size(); ++i)
                 if (i < 20 || i + 20 >= c.swr.size())
                     c.swr[i] = 1e9;
         },
         1},
        {"infinite at the middle", [](SwrCurve& c) { c.swr[c.swr.size() / 2] = INFINITY; }, 2},
        {"not a number at the middle", [](SwrCurve& c) { c.swr[c.swr.size() / 2] = NAN; }, 2},
        {"every other not a number",
         [](SwrCurve& c) {
             for (size_t i = 0; i < c.swr.size(); i += 2)
                 c.swr[i] = NAN;
         },
         -1},
        {"all off the scale", [](SwrCurve& c) { std::fill(c.swr.begin(), c.swr.end(), 1e300); }, 0},
        {"below 1",
         [](SwrCurve& c) {
             c.swr[c.swr.size() / 2] = 0.2;
             c.swr[c.swr.size() / 2 + 1] = -3;
         },
         1},
        {"negative infinite", [](SwrCurve& c) { c.swr[c.swr.size() / 2] = -INFINITY; }, 2},
        {"a frequency not a number", [](SwrCurve& c) { c.mhz[c.mhz.size() / 2] = NAN; }, 2},
        {"frequencies beyond the span",
         [](SwrCurve& c) {
             std::fill(c.swr.begin(), c.swr.end(), 2);
             c.mhz.front() = 1;
             c.mhz.back() = 100;
         },
         1},
        {"frequencies beyond a double's pixels",
         [](SwrCurve& c) {
             std::fill(c.swr.begin(), c.swr.end(), 2);
             c.mhz.front() = -1e308;
             c.mhz.back() = 1e308;
         },
         1},
        {"fewer SWR than frequencies", [](SwrCurve& c) { c.swr.resize(c.swr.size() / 2); }, 1},
        {"one point",
         [](SwrCurve& c) {
             c = {{7.1}, {1.5}};
         },
         0},
        {"empty", [](SwrCurve& c) { c = {}; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two panels, one with a NEC-2 curve and one without, so each change reaches both kinds of
        // curve.
        std::vector<SwrPanel> panels = {Band(7.1, 7.1, true), Band(3.7, 3.7, false)};
        for (SwrPanel& panel : panels) {
            c.change(panel.model);
            // The NEC-2 curve gets the same change when there is one.
            if (!panel.nec.mhz.empty())
                c.change(panel.nec);
        }
        // Marks off the scale as well: the resonances' labels must not carry them.
        panels[1].predicted = INFINITY;
        std::string svg = PlanSvg("Off the scale", panels);
        EXPECT_WELL_FORMED(svg);
        EXPECT_FALSE(HasNanOrInf(svg)) << svg;
        std::vector<Panel> read = Panels(svg);
        ASSERT_EQ(read.size(), 2u);
        for (const Panel& p : read) {
            SCOPED_TRACE(p.band);
            if (c.modelParts >= 0) {
                EXPECT_EQ(p.All("polyline", "model").size(), size_t(c.modelParts));
            }
            for (const Element& e : p.All("polyline", "curve")) {
                std::vector<Point> points = Points(e);
                std::string text = e.Get("points");
                // A polyline of one point draws nothing, so none may be written.
                EXPECT_GE(points.size(), 2u) << text;
                // Every pair read: none of them is a word.
                EXPECT_EQ(points.size(), size_t(std::count(text.begin(), text.end(), ','))) << text;
                for (const Point& q : points)
                    EXPECT_TRUE(p.frame.Holds(q.x, q.y)) << q.x << "," << q.y;
            }
            for (const Element& e : p.All("line", "mark")) {
                EXPECT_TRUE(p.frame.Holds(e.Number("x1"), e.Number("y1")));
                EXPECT_TRUE(p.frame.Holds(e.Number("x2"), e.Number("y2")));
            }
            for (const Element& e : p.All("text", "label"))
                EXPECT_TRUE(p.frame.Holds(e.Number("x"), e.Number("y"))) << e.text;
        }
    }
}

TEST_F(PlanSvgTest, CurvePointsAtTheirValues) {
    SwrPanel panel = Band(7.1, 7.1, false);
    // At the band's frequency, 1 % and 2 % above it; the SWR from the foot of the scale to
    // its top.
    panel.model = {{7.1, 7.1 * 1.01, 7.1 * 1.02}, {1, 3, 5}};
    std::vector<Panel> read = Panels(PlanSvg("", {panel}));
    ASSERT_EQ(read.size(), 1u);
    const Box& f = read[0].frame;
    std::vector<Element> lines = read[0].All("polyline", "model");
    ASSERT_EQ(lines.size(), 1u);
    std::vector<Point> points = Points(lines[0]);
    ASSERT_EQ(points.size(), 3u);
    double width = f.right - f.left;
    // The span is ±3 % around the target, 6 % in all (as the ticks test shows), so 1 % above is
    // width / 6 right of centre and 2 % above is width / 3.
    const Point expected[] = {{f.Centre(), f.bottom},
                              {f.Centre() + width / 6, (f.top + f.bottom) / 2},
                              {f.Centre() + width / 3, f.top}};
    for (int i = 0; i < 3; ++i) {
        // 0.051: one decimal of rounding, plus a little slack.
        EXPECT_NEAR(points[i].x, expected[i].x, 0.051) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 0.051) << i;
    }
}

TEST_F(PlanSvgTest, MarksAtTheirFrequencies) {
    const struct {
        double predicted;
        // Frame fractions: 0.99 × target gives 0.5 − 1/6 and 1.02 × target gives 0.5 + 1/3. Past
        // ±3 % there is no line.
        double at;          // where its line is, as the part of the frame's width; -1 none
        const char* label;  // the predicted resonance's
        const char* anchor; // "end" when the label is left of where it points
    } cases[] = {
        {7.1, 0.5, "model 7.100", ""},
        // Away from the target's line, unless the frame's edge is near.
        {7.1 * 0.99, 0.5 - 1.0 / 6, "model 7.029", "end"},
        {7.1 * 1.01, 0.5 + 1.0 / 6, "model 7.171", ""},
        {7.1 * 1.02, 0.5 + 1.0 / 3, "model 7.242", "end"},
        {7.1 * 0.98, 0.5 - 1.0 / 3, "model 6.958", ""},
        {7.1 * 1.05, -1, "model 7.455 \u2192", "end"},
        {7.1 * 0.9, -1, "\u2190 model 6.390", ""},
        {0, -1, "model: no resonance", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Panel> read = Panels(PlanSvg("", {Band(7.1, c.predicted, false)}));
        ASSERT_EQ(read.size(), 1u);
        const Panel& p = read[0];
        const Box& f = p.frame;
        std::vector<Element> target = p.All("line", "mark");
        // The target's line always comes first, then the prediction's when it falls inside the
        // span.
        ASSERT_EQ(target.size(), c.at < 0 ? 1u : 2u);
        // The band's frequency at the middle of the frame, top to bottom.
        EXPECT_NEAR(target[0].Number("x1"), f.Centre(), 0.051);
        // Both lines are vertical, compared as written text.
        EXPECT_EQ(target[0].Get("x1"), target[0].Get("x2"));
        EXPECT_NEAR(target[0].Number("y1"), f.top, 0.051);
        EXPECT_NEAR(target[0].Number("y2"), f.bottom, 0.051);
        EXPECT_TRUE(p.HasText("target"));
        if (c.at >= 0) {
            EXPECT_NEAR(target[1].Number("x1"), f.left + c.at * (f.right - f.left), 0.051);
            EXPECT_EQ(target[1].Get("x1"), target[1].Get("x2"));
        }
        std::vector<Element> labels = p.All("text", "label");
        auto label = std::find_if(labels.begin(), labels.end(),
                                  [&](const Element& e) { return e.text == c.label; });
        ASSERT_NE(label, labels.end()) << "no label " << c.label;
        // A missing text-anchor reads as "", so an absent attribute matches the cases with "".
        EXPECT_EQ(label->Get("text-anchor"), c.anchor);
        // Room for the label on its side.
        double x = label->Number("x");
        // At least 100 of the frame's width on the side the label runs to: right of x for a start
        // anchor, left of x for "end".
        EXPECT_TRUE(*c.anchor ? x > f.left + 100 : x < f.right - 100) << x;
    }
}

TEST_F(PlanSvgTest, NecCurveAndLegendOnlyWithNecData) {
    // Only the first band has NEC-2 data; its resonance is 7.09 × 1.002 = 7.10418, shown as "NEC-2
    // 7.104".
    std::vector<SwrPanel> panels = {Band(7.1, 7.09, true), Band(3.7, 3.69, false)};
    std::string svg = PlanSvg("With NEC-2", panels);
    EXPECT_WELL_FORMED(svg);
    std::vector<Panel> read = Panels(svg);
    ASSERT_EQ(read.size(), 2u);

    const Panel& nec = read[0];
    std::vector<Element> necCurve = nec.All("polyline", "nec");
    std::vector<Element> modelCurve = nec.All("polyline", "model");
    ASSERT_EQ(necCurve.size(), 1u);
    ASSERT_EQ(modelCurve.size(), 1u);
    // Told apart in grey too: by dash, not only by colour.
    EXPECT_NE(necCurve[0].Get("stroke-dasharray"), modelCurve[0].Get("stroke-dasharray"));
    EXPECT_NE(necCurve[0].Get("stroke"), modelCurve[0].Get("stroke"));
    for (const char* text : {"model", "NEC-2", "model 7.090", "NEC-2 7.104", "target"})
        EXPECT_TRUE(nec.HasText(text)) << text;
    // Three marks with NEC-2 data: the target, the model's and NEC-2's; the plain panel has two.
    EXPECT_EQ(nec.All("line", "mark").size(), 3u);

    const Panel& plain = read[1];
    EXPECT_TRUE(plain.All("polyline", "nec").empty());
    EXPECT_EQ(plain.All("line", "mark").size(), 2u);
    for (const std::string& text : plain.Texts())
        EXPECT_EQ(text.find("NEC-2"), std::string::npos) << text;
    EXPECT_TRUE(plain.HasText("model 3.690"));
    // The legend's "model" entry appears only when there are two curves to tell apart; the label
    // "model 3.690" is a different text.
    EXPECT_FALSE(plain.HasText("model")) << "a legend of one curve";

    // Without NEC-2's data no word of it; its resonance alone draws nothing.
    panels[0].nec = {};
    std::string model = PlanSvg("Model alone", panels);
    EXPECT_EQ(model.find("NEC-2"), std::string::npos);
    // Not even a lowercase "nec" anywhere, class names included.
    EXPECT_EQ(model.find("nec"), std::string::npos);
}

TEST_F(PlanSvgTest, FrequencyTicksAreRoundAndWhereTheySay) {
    // Targets from 0.1375 to 144.3 MHz, across several powers of ten, to try the choice of round
    // steps.
    for (double target : {0.1375, 1.8375, 3.7, 7.1, 14.15, 28.5, 50.1, 144.3}) {
        SCOPED_TRACE(target);
        std::vector<Panel> read = Panels(PlanSvg("", {Band(target, target, false)}));
        ASSERT_EQ(read.size(), 1u);
        const Box& f = read[0].frame;
        std::vector<Element> ticks = read[0].All("text", "tick");
        ASSERT_GE(ticks.size(), 3u);
        EXPECT_LE(ticks.size(), 10u);
        std::vector<double> values;
        for (const Element& tick : ticks) {
            double value = strtod(tick.text.c_str(), nullptr);
            values.push_back(value);
            EXPECT_GE(value, target * 0.97);
            EXPECT_LE(value, target * 1.03);
            // The frame spans 0.97 to 1.03 times the target, so a tick's x is its share of that 6
            // % of the width.
            double x = f.left + (value - target * 0.97) / (target * 0.06) * (f.right - f.left);
            EXPECT_NEAR(tick.Number("x"), x, 0.051) << tick.text;
        }
        // One round step between them: 1, 2 or 5 times a power of ten.
        double step = values[1] - values[0];
        // 1e-9 keeps a step like 0.1 whose log10 lands just under an integer from reading as
        // mantissa 10 of the power below.
        double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                    std::fabs(mantissa - 5) < 1e-6)
            << step;
        // Every gap between neighbouring ticks equals the first one.
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_NEAR(values[i] - values[i - 1], step, step * 1e-6) << ticks[i].text;
    }
}

TEST_F(PlanSvgTest, TitleIsTextWhateverItHolds) {
    const struct {
        const char* title;
        // The text the parser returns for the title element; the visible title must read the same.
        const char* read; // as an XML parser reads it back
    } cases[] = {
        {"Trap dipole <80 & 40 m> \"attic\"", "Trap dipole <80 & 40 m> \"attic\""},
        {"it's ]]> &amp;", "it's ]]> &amp;"},
        {"</title><script>x</script>", "</title><script>x</script>"},
        {"50 \xCE\xA9, \xE2\x86\x92 \xF0\x9F\x93\xBB",
         "50 \xCE\xA9, \xE2\x86\x92 \xF0\x9F\x93\xBB"},
        // Bytes no XML text may hold: control characters, Latin-1, cut and overlong UTF-8,
        // a surrogate, U+FFFE.
        {"bell\x07 tab\t", "bell? tab\t"},
        {"caf\xE9", "caf?"},
        {"cut \xE2\x86", "cut ??"},
        {"overlong \xC0\xAF", "overlong ??"},
        {"surrogate \xED\xA0\x80", "surrogate ???"},
        {"not a character \xEF\xBF\xBE", "not a character ???"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::string svg = PlanSvg(c.title, {Band(7.1, 7.1, false)});
        XmlRead read = ReadWithPython(svg);
        if (read.status == 127)
            GTEST_SKIP() << "no python3 to read the document as XML";
        // ASSERT ends the test at the first case the parser rejects.
        ASSERT_EQ(read.status, 0) << read.err;
        // An empty title draws no visible title, so the script prints "-" for it.
        std::string shown = *c.title ? c.read : "-"; // an empty title is not drawn
        EXPECT_EQ(read.out, std::string(c.read) + "\n" + shown);
    }
}

TEST_F(PlanSvgTest, IgnoresTheLocale) {
    std::vector<SwrPanel> panels = Bands({7.1, 3.7}, true);
    // The document in the default C locale, before anything is changed.
    std::string plain = PlanSvg("Locale", panels);
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // The string setlocale returns may be overwritten by the next call, so it is copied before the
    // locale is changed.
    std::string saved = old ? old : "C";
    if (setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr &&
        setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // If neither locale is installed, the locale was never changed, so there is nothing to
        // restore.
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    std::string comma = PlanSvg("Locale", panels);
    // Restored before comparing, so a failure cannot leave a decimal comma in place for later
    // tests.
    setlocale(LC_NUMERIC, saved.c_str());
    // Byte for byte: a decimal comma would break coordinates such as "700.0".
    EXPECT_EQ(comma, plain);
}

} // namespace
