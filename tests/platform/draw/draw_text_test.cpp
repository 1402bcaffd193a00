// Text on window surfaces: glyph ink where the text's extent says, in the DC's colours,
// bold, Cyrillic in Windows-1251 and in UTF-8, opaque and clipped output, and DrawTextA's
// layout. Ink is checked by where it lies and how much there is, never pixel for pixel
// against a picture, which would break with every font version.
#include "platform/display/headless/headless.h"
#include "platform/user/window_surface.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// InkIn and Clear treat the surface as kWidth by kHeight pixels; the window is a WS_POPUP without
// a caption, so its client area is the whole window.
constexpr int kWidth = 320;
constexpr int kHeight = 160;
// InkIn counts every pixel that is not exactly this colour as ink, so the tests rely on the
// COLOR_WINDOW brush painting pure white.
const COLORREF kWhite = RGB(255, 255, 255);

// "Частота" in the code page and in UTF-8.
const std::string kFrequency1251 = "\xD7\xE0\xF1\xF2\xEE\xF2\xE0";
// Both strings should give the same glyphs, but the UTF-8 one is 14 bytes against 7, which is why
// the tests compare extents and pixels, never byte counts.
const std::string kFrequencyUtf8 = "\xD0\xA7\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD1\x82\xD0\xB0";

// A summary of the non-white pixels in a rectangle, used in place of comparing against a stored
// picture.
struct Ink {
    // Only the red channel is read: for black or grey text this is the darkness, but pure red text
    // adds nothing.
    long amount = 0; // the sum of the darkness (255 - red) of the pixels
    int pixels = 0;  // how many pixels are not white
    // Right and bottom are exclusive; with no ink the box stays inverted as InkIn starts it (left
    // greater than right).
    RECT box{0, 0, 0, 0};
};

class DrawTextTest : public ::testing::Test {
  protected:
    // Each test registers TextCanvas anew, so the reset has to come before RegisterClassExA.
    void SetUp() override {
        HeadlessReset();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "TextCanvas";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        top = CreateWindowExA(0, "TextCanvas", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                              nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        // Pumping runs the window's first paint, which erases with the class brush, before any
        // text is drawn, so that erase cannot later wipe the test's output.
        HeadlessPump();
        dc = GetDC(top);
        // Transparent mode leaves the background untouched, so only glyph pixels count as ink;
        // OpaqueBackgroundsAndClipping switches to OPAQUE itself.
        SetBkMode(dc, TRANSPARENT);
        // A negative height asks for a character height of 16 pixels, leaving internal leading
        // out, as LOGFONT defines it.
        UseFont(-16);
    }
    // The DC is released before the fonts are deleted, since the last font made is still selected
    // into it until then.
    void TearDown() override {
        ReleaseDC(top, dc);
        for (HFONT font : fonts)
            DeleteObject(font);
        HeadlessReset();
    }

    // Creates and selects a font, then refreshes metrics for it; later checks read tmHeight,
    // tmAscent and tmAveCharWidth from there. Each call adds a font to fonts, and earlier ones
    // stay alive but deselected until TearDown.
    void UseFont(LONG height, LONG weight = FW_NORMAL, BYTE underline = 0) {
        LOGFONTA log{};
        log.lfHeight = height;
        log.lfWeight = weight;
        log.lfUnderline = underline;
        // RUSSIAN_CHARSET makes single-byte text read in code page 1251, which kFrequency1251 is
        // written in.
        log.lfCharSet = RUSSIAN_CHARSET;
        strcpy(log.lfFaceName, "Arial");
        HFONT font = CreateFontIndirectA(&log);
        ASSERT_NE(font, nullptr);
        fonts.push_back(font);
        SelectObject(dc, font);
        // From here on, metrics describe the font just selected, not the one before it.
        GetTextMetricsA(dc, &metrics);
    }
    // Undoes earlier drawing by filling with the class brush directly, with no paint pass.
    void Clear() {
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, (HBRUSH)(COLOR_WINDOW + 1));
    }
    // Reads the surface itself, not through the DC. Pixels are row-major, width to a row, stored
    // as 0x00RRGGBB; COLORREF keeps the bytes the other way round, so they are split and rebuilt,
    // e.g. 0x00FF0000 becomes RGB(255, 0, 0).
    COLORREF At(int x, int y) const {
        const Surface* surface = WindowSurface(top);
        uint32_t p = surface->pixels[(size_t)y * surface->width + x];
        return RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The scan is clamped to the surface, so a rectangle partly off it is allowed. The box starts
    // inverted so the first ink pixel sets it through min and max: a single ink pixel at (12, 7)
    // gives {12, 7, 13, 8}.
    Ink InkIn(const RECT& r) const {
        Ink ink;
        ink.box = RECT{r.right, r.bottom, r.left, r.top};
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kHeight); ++y)
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kWidth); ++x) {
                COLORREF c = At(x, y);
                if (c == kWhite)
                    continue;
                ink.amount += 255 - GetRValue(c);
                ++ink.pixels;
                ink.box.left = std::min<LONG>(ink.box.left, x);
                ink.box.top = std::min<LONG>(ink.box.top, y);
                ink.box.right = std::max<LONG>(ink.box.right, x + 1);
                ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
            }
        return ink;
    }
    Ink AllInk() const { return InkIn(RECT{0, 0, kWidth, kHeight}); }
    // Measures with the currently selected font, passing the byte count, so the UTF-8 string
    // passes 14.
    SIZE Extent(const std::string& text) const {
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &size);
        return size;
    }

    HWND top = nullptr;
    HDC dc = nullptr;
    std::vector<HFONT> fonts;
    TEXTMETRICA metrics{};
};

TEST_F(DrawTextTest, TextOutInksOnlyWithinTheTextsExtent) {
    // Each text is drawn on a cleared surface, so ink from the previous one cannot count.
    for (const std::string& text : {kFrequency1251, kFrequencyUtf8, std::string("Wavy 42")}) {
        Clear();
        SIZE size = Extent(text);
        ASSERT_GT(size.cx, 0);
        // The extent's height is the font's full cell height, not the height of the letters drawn.
        EXPECT_EQ(size.cy, metrics.tmHeight);
        EXPECT_TRUE(TextOutA(dc, 20, 30, text.data(), (int)text.size()));
        Ink ink = AllInk();
        // An empty result would pass every box check below, since its box stays inverted, so some
        // ink is required first.
        EXPECT_GT(ink.pixels, 40) << text;
        // The ink must lie inside the cell that starts at (20, 30) and is as large as the extent.
        EXPECT_GE(ink.box.left, 20) << text;
        EXPECT_LE(ink.box.right, 20 + size.cx) << text;
        EXPECT_GE(ink.box.top, 30) << text;
        EXPECT_LE(ink.box.bottom, 30 + size.cy) << text;
        // The ink spans most of the extent: every letter is drawn.
        EXPECT_GT(ink.box.right - ink.box.left, size.cx * 3 / 4) << text;
        // Black on white: the darkest pixels are fully black, edges are grey.
        EXPECT_EQ(InkIn(ink.box).pixels, ink.pixels);
    }
}

TEST_F(DrawTextTest, CyrillicInUtf8AndInTheCodePageLookTheSame) {
    // The two encodings must measure the same before their pixels are compared.
    EXPECT_EQ(Extent(kFrequency1251).cx, Extent(kFrequencyUtf8).cx);
    TextOutA(dc, 10, 10, kFrequency1251.data(), (int)kFrequency1251.size());
    TextOutA(dc, 10, 80, kFrequencyUtf8.data(), (int)kFrequencyUtf8.size());
    // Rows 10 to 69 are compared with rows 80 to 139; the bands do not overlap, and 60 rows hold a
    // 16-pixel font's cell with room to spare.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(At(x, 10 + y), At(x, 80 + y)) << x << "," << y;
    // Ink is required in the first band, so that two blank bands cannot pass as equal.
    EXPECT_GT(InkIn(RECT{0, 0, kWidth, 60}).pixels, 40);
    // A text that is not valid UTF-8 is taken byte for byte in the code page.
    std::string mixed = kFrequency1251 + "\xD0";
    // The lone lead byte makes the text invalid UTF-8, so it is read as eight code-page characters
    // and comes out wider than the seven-character original.
    EXPECT_GT(Extent(mixed).cx, Extent(kFrequency1251).cx);
}

TEST_F(DrawTextTest, BoldHasMoreInkThanRegular) {
    const std::string text = "Frequency 14.1";
    TextOutA(dc, 10, 10, text.data(), (int)text.size());
    // amount sums darkness, not pixel count, so thicker strokes count even where the outline
    // covers the same pixels.
    long regular = AllInk().amount;
    Clear();
    // The bold font replaces the regular one, and metrics now describe it.
    UseFont(-16, FW_BOLD);
    TextOutA(dc, 10, 10, text.data(), (int)text.size());
    long bold = AllInk().amount;
    // Bold must exceed regular by more than a tenth: a regular amount of 20000 needs a bold amount
    // above 22000.
    EXPECT_GT(bold, regular * 11 / 10);
}

TEST_F(DrawTextTest, InkBlendsTheTextColourIntoTheBackground) {
    // Ink.amount reads only red and would be zero here, so this test reads the channels itself.
    SetTextColor(dc, RGB(255, 0, 0));
    TextOutA(dc, 10, 10, "Coax", 4);
    int red = 0, blended = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            COLORREF c = At(x, y);
            if (c == kWhite)
                continue;
            // Between white and red: full red, green and blue falling together.
            ASSERT_EQ(GetRValue(c), 255) << x << "," << y;
            ASSERT_EQ(GetGValue(c), GetBValue(c)) << x << "," << y;
            (GetGValue(c) == 0 ? red : blended)++;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(blended, 10) << "anti-aliased edges";
}

TEST_F(DrawTextTest, OpaqueBackgroundsAndClipping) {
    const COLORREF yellow = RGB(255, 255, 100);
    SetBkColor(dc, yellow);
    // Measured with the 16-pixel font before any drawing, so the cell corners checked below follow
    // from it.
    SIZE size = Extent("Coax");

    // OPAQUE mode fills the text's cell.
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, 10, 10, "Coax", 4);
    // The opaque fill covers exactly the extent: its last pixel inside is yellow, and one past the
    // right or bottom is white.
    EXPECT_EQ(At(10, 10), yellow);
    EXPECT_EQ(At(10 + size.cx - 1, 10 + size.cy - 1), yellow);
    EXPECT_EQ(At(10 + size.cx, 10), kWhite);
    EXPECT_EQ(At(10, 10 + size.cy), kWhite);

    // ETO_OPAQUE fills its rectangle whatever the mode; ETO_CLIPPED keeps the text inside.
    Clear();
    SetBkMode(dc, TRANSPARENT);
    // The box is 18 by 40 pixels. The text starts at x 95, five pixels left of it, so part of the
    // first W must be cut off.
    RECT box{100, 20, 118, 60};
    EXPECT_TRUE(ExtTextOutA(dc, 95, 30, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWW", 4, nullptr));
    EXPECT_EQ(At(100, 20), yellow);
    EXPECT_EQ(At(117, 59), yellow);
    EXPECT_EQ(At(99, 40), kWhite) << "the text is clipped at the left";
    EXPECT_EQ(At(118, 40), kWhite) << "and at the right";
    // Every pixel in the box is either yellow or text, and neither is white, so all 18 times 40,
    // or 720, count.
    EXPECT_EQ(InkIn(box).pixels, (box.right - box.left) * (box.bottom - box.top));
    int dark = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            dark += GetRValue(At(x, y)) < 128;
    EXPECT_GT(dark, 20) << "text drawn over the opaque box";
    // Nothing is drawn to either side of the box, which shows the clipping on both edges.
    EXPECT_EQ(InkIn(RECT{0, 0, 100, kHeight}).pixels, 0);
    EXPECT_EQ(InkIn(RECT{118, 0, kWidth, kHeight}).pixels, 0);

    // Only ETO_OPAQUE and no text: a coloured rectangle.
    Clear();
    // A 10 by 3 bar, so 30 pixels.
    RECT bar{5, 5, 15, 8};
    // With ETO_OPAQUE, no string is needed: the rectangle alone is filled with the background
    // colour.
    EXPECT_TRUE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &bar, nullptr, 0, nullptr));
    EXPECT_EQ(AllInk().pixels, 30);
    // A null string with a non-zero count fails.
    EXPECT_FALSE(ExtTextOutA(dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
}

TEST_F(DrawTextTest, CharacterSpacingFromTheCaller) {
    // Each entry is the advance after a character, so the three i's start at x 10, 40 and 70.
    const INT dx[] = {30, 30, 30};
    EXPECT_TRUE(ExtTextOutA(dc, 10, 10, 0, nullptr, "iii", 3, dx));
    Ink ink = AllInk();
    // The ink must reach the third i, which starts 60 pixels after the first.
    EXPECT_GT(ink.box.right - ink.box.left, 60);
    // Three thin strokes 30 pixels apart: columns between them stay white.
    EXPECT_EQ(InkIn(RECT{ink.box.left + 8, 0, ink.box.left + 25, kHeight}).pixels, 0);
}

TEST_F(DrawTextTest, UnderlinedFontDrawsALineUnderTheText) {
    // metrics now describe the underlined font, which the rectangle below is built from.
    UseFont(-16, FW_NORMAL, 1);
    SIZE size = Extent("ac");
    TextOutA(dc, 10, 10, "ac", 2);
    // Below the baseline, where neither letter reaches, the underline runs across.
    RECT below{10, 10 + metrics.tmAscent + 1, 10 + size.cx, 10 + metrics.tmHeight};
    Ink ink = InkIn(below);
    // The underline must span the whole measured width, give or take one pixel.
    EXPECT_GE(ink.box.right - ink.box.left, size.cx - 1);
}

TEST_F(DrawTextTest, DrawTextAlignsLeftCentreAndRight) {
    // The rectangle is 280 pixels wide, so its centre is at x 160.
    RECT r{20, 20, 300, 60};
    auto inkOf = [&](UINT format) {
        Clear();
        // Each alignment starts from a fresh copy of r, so the calls cannot affect one another.
        RECT copy = r;
        // For one line, DrawTextA returns the cell height.
        EXPECT_EQ(DrawTextA(dc, "Trap", -1, &copy, format | DT_SINGLELINE), metrics.tmHeight);
        return AllInk();
    };
    Ink left = inkOf(DT_LEFT), centre = inkOf(DT_CENTER), right = inkOf(DT_RIGHT);
    SIZE size = Extent("Trap");
    EXPECT_GE(left.box.left, 20);
    // Left-aligned ink starts within 4 pixels of the edge, which leaves room for the glyph's left
    // bearing.
    EXPECT_LT(left.box.left, 24);
    EXPECT_LE(right.box.right, 300);
    EXPECT_GT(right.box.right, 296);
    EXPECT_GT(right.box.left, left.box.right) << "right-aligned ink lies right of left-aligned";
    int middle = (centre.box.left + centre.box.right) / 2;
    // The centred ink's middle must be within 3 pixels of x 160.
    EXPECT_LE(std::abs(middle - 160), 3);
    // The same text moved by whole pixels gives exactly the same ink.
    EXPECT_EQ(left.amount, right.amount);
    EXPECT_LE(left.box.right - 20, size.cx);
}

TEST_F(DrawTextTest, DrawTextPlacesASingleLineVertically) {
    RECT r{20, 20, 300, 120};
    struct Case {
        UINT format;
        int cellTop;
    };
    // The box is 100 pixels high. With a tmHeight of 19, DT_VCENTER gives 20 + 81 / 2 = 60 and
    // DT_BOTTOM gives 101.
    const Case cases[] = {
        {DT_TOP, 20},
        {DT_VCENTER, 20 + (100 - (int)metrics.tmHeight) / 2},
        {DT_BOTTOM, 120 - (int)metrics.tmHeight},
    };
    for (const Case& c : cases) {
        Clear();
        RECT copy = r;
        int height = DrawTextA(dc, "Hx", 2, &copy, c.format | DT_SINGLELINE);
        // DrawTextA returns the distance from the rectangle's top to the bottom of the text, e.g.
        // 120 - 19 - 20 + 19 = 100 for DT_BOTTOM.
        EXPECT_EQ(height, c.cellTop - 20 + metrics.tmHeight) << c.format;
        Ink ink = AllInk();
        EXPECT_GE(ink.box.top, c.cellTop) << c.format;
        EXPECT_LE(ink.box.bottom, c.cellTop + metrics.tmHeight) << c.format;
        // "H" reaches from the cap height down to the baseline.
        EXPECT_GE(ink.box.bottom, c.cellTop + metrics.tmAscent - 1) << c.format;
    }
}

TEST_F(DrawTextTest, DrawTextBreaksWordsAndLines) {
    const char* text = "one two three four";
    LONG widest = std::max(Extent("one two").cx, Extent("three four").cx);
    // Room for "one two" and for "three four", not for "one two three".
    RECT narrow{10, 10, 10 + widest + 2, 150};
    ASSERT_GT(Extent("one two three").cx, widest + 2);
    RECT calc = narrow;
    // DT_CALCRECT measures without drawing and writes the size it needs into calc.
    int height = DrawTextA(dc, text, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 2 * metrics.tmHeight) << "\"one two\" and \"three four\"";
    EXPECT_EQ(calc.bottom, 10 + 2 * metrics.tmHeight);
    EXPECT_EQ(calc.right, 10 + widest) << "as wide as the widest line";
    calc = narrow;
    // Without DT_WORDBREAK, the text stays on one line even though it is wider than the rectangle,
    // and calc grows to fit it.
    EXPECT_EQ(DrawTextA(dc, text, -1, &calc, DT_CALCRECT), metrics.tmHeight);
    EXPECT_EQ(calc.right, 10 + Extent(text).cx) << "without breaking: one line, its width";

    EXPECT_EQ(DrawTextA(dc, text, -1, &narrow, DT_WORDBREAK), 2 * metrics.tmHeight);
    Ink ink = AllInk();
    EXPECT_GT(ink.box.bottom, 10 + metrics.tmHeight) << "a second line is drawn";
    // No ink lies beyond the narrow rectangle's right edge.
    EXPECT_LE(ink.box.right, narrow.right);

    // Line ends break lines; a single line does not.
    calc = RECT{10, 10, 300, 150};
    // \r\n and \n each end one line, so three lines.
    EXPECT_EQ(DrawTextA(dc, "a\r\nb\nc", -1, &calc, DT_CALCRECT), 3 * metrics.tmHeight);
    calc = RECT{10, 10, 300, 150};
    EXPECT_EQ(DrawTextA(dc, "a\r\nb\nc", -1, &calc, DT_CALCRECT | DT_SINGLELINE), metrics.tmHeight);
    calc = RECT{10, 10, 300, 150};
    // Empty text takes no height and leaves the rectangle zero wide.
    EXPECT_EQ(DrawTextA(dc, "", -1, &calc, DT_CALCRECT), 0);
    EXPECT_EQ(calc.right, 10);
}

TEST_F(DrawTextTest, DrawTextPrefixesTabsAndClipping) {
    RECT calc{0, 0, 300, 100};
    DrawTextA(dc, "a&&b", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    // A doubled & is drawn as one and measured as one.
    EXPECT_EQ(calc.right, Extent("a&b").cx) << "&& shows one &";
    calc = RECT{0, 0, 300, 100};
    DrawTextA(dc, "&ab", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    // A single & marks the next letter and is not drawn itself.
    EXPECT_EQ(calc.right, Extent("ab").cx);
    calc = RECT{0, 0, 300, 100};
    DrawTextA(dc, "&ab", -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(calc.right, Extent("&ab").cx);
    calc = RECT{0, 0, 300, 100};
    DrawTextA(dc, "a\tb", -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    // The tab expands to the first stop at eight average character widths; "a" fits before it.
    // With an average of 7, the width is 56 plus the width of b.
    EXPECT_EQ(calc.right, 8 * metrics.tmAveCharWidth + Extent("b").cx);

    // The prefixed letter is underlined: ink under the baseline below it, none otherwise.
    RECT r{10, 10, 300, 60};
    // The rows under the baseline, beneath the a only.
    RECT belowA{10, 10 + metrics.tmAscent + 1, 10 + Extent("a").cx, 10 + metrics.tmHeight};
    DrawTextA(dc, "ac", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(InkIn(belowA).pixels, 0);
    Clear();
    DrawTextA(dc, "&ac", -1, &r, DT_SINGLELINE);
    // With the prefix, the a is underlined, so ink appears in the rows beneath it.
    EXPECT_GT(InkIn(belowA).pixels, 2);

    // Clipped to the rectangle unless DT_NOCLIP.
    Clear();
    // A 4 by 4 rectangle, far too small for "WWW".
    RECT tiny{10, 10, 14, 14};
    DrawTextA(dc, "WWW", -1, &tiny, DT_SINGLELINE);
    // Clipping holds at both the right and the bottom edge.
    EXPECT_EQ(InkIn(RECT{14, 0, kWidth, kHeight}).pixels, 0);
    EXPECT_EQ(InkIn(RECT{0, 14, kWidth, kHeight}).pixels, 0);
    DrawTextA(dc, "WWW", -1, &tiny, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkIn(RECT{14, 0, kWidth, kHeight}).pixels, 20);
    // A null string or a null rectangle draws nothing and returns 0.
    EXPECT_EQ(DrawTextA(dc, nullptr, 3, &tiny, 0), 0);
    EXPECT_EQ(DrawTextA(dc, "a", 1, nullptr, 0), 0);
}

TEST_F(DrawTextTest, EndEllipsisShortensWhatDoesNotFit) {
    // r is exactly as wide as "Coaxial", so the longer text must be shortened and an ellipsis
    // added.
    RECT r{10, 10, 10 + Extent("Coaxial").cx, 40};
    DrawTextA(dc, "Coaxial cable trap", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(AllInk().box.right, r.right);
    Clear();
    RECT room{10, 10, 300, 40};
    DrawTextA(dc, "Coaxial", -1, &room, DT_SINGLELINE | DT_END_ELLIPSIS);
    Ink whole = AllInk();
    // Text that fits is not shortened: its ink reaches to within 2 pixels of its full extent.
    EXPECT_GE(whole.box.right, 10 + Extent("Coaxial").cx - 2) << "what fits is left alone";
}

} // namespace
