// Drawing on window surfaces: filled and framed rectangles, lines, polygons, pixels, the
// DC's origins and clipping, and the clipping of child windows to their ancestors.
#include "platform/display/headless/headless.h"
#include "platform/user/window_surface.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 120;
// The tests take the window's background from COLOR_WINDOW to be this white, and Changed compares
// against it in packed form.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(220, 20, 30);
const COLORREF kBlue = RGB(10, 40, 200);

// A shown top-level window whose client area is the whole window, white, with a DC.
class DrawFillTest : public ::testing::Test {
  protected:
    // The class background is COLOR_WINDOW + 1, a system colour index plus one used as a brush.
    // The tests count on the surface being all white after HeadlessPump.
    void SetUp() override {
        HeadlessReset();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "Canvas";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        top = Make(nullptr, 0, 0, kWidth, kHeight);
        ASSERT_NE(top, nullptr);
        HeadlessPump();
        dc = GetDC(top);
        ASSERT_NE(dc, nullptr);
    }
    // Deletes every GDI object Keep collected, after the DC is released.
    void TearDown() override {
        ReleaseDC(top, dc);
        for (HGDIOBJ object : objects)
            DeleteObject(object);
        HeadlessReset();
    }

    // Every window made is visible: a child when a parent is given, a pop-up otherwise, with any
    // extra style bits added.
    static HWND Make(HWND parent, int x, int y, int width, int height, DWORD style = 0) {
        style |= WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP);
        return CreateWindowExA(0, "Canvas", "", style, x, y, width, height, parent, nullptr,
                               nullptr, nullptr);
    }
    // Records a created GDI object for TearDown to delete and returns it unchanged, so a Create
    // call can be wrapped inline.
    template <class T> T Keep(T object) {
        objects.push_back(object);
        return object;
    }
    // Reads the top window's surface row by row, unpacking 0x00RRGGBB into a COLORREF.
    COLORREF At(int x, int y) const {
        const Surface* surface = WindowSurface(top);
        uint32_t p = surface->pixels[(size_t)y * surface->width + x];
        return RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF);
    }
    // How many pixels of the surface differ from white.
    int Changed() const {
        // Scans the whole surface, including pixels that lie under child windows.
        const Surface* surface = WindowSurface(top);
        int count = 0;
        for (uint32_t p : surface->pixels)
            count += p != 0xFFFFFF;
        return count;
    }

    HWND top = nullptr;
    HDC dc = nullptr;
    std::vector<HGDIOBJ> objects;
};

TEST_F(DrawFillTest, FillRectPaintsInsideOnlyWithHandlesAndSystemColours) {
    struct Case {
        const char* name;
        HBRUSH brush;
        COLORREF expected;
    };
    // One brush of each kind: created, stock, a system colour index plus one, and a system colour
    // brush.
    const Case cases[] = {
        {"solid brush", Keep(CreateSolidBrush(kRed)), kRed},
        {"stock brush", (HBRUSH)GetStockObject(BLACK_BRUSH), RGB(0, 0, 0)},
        {"COLOR_BTNFACE + 1", (HBRUSH)(COLOR_BTNFACE + 1), GetSysColor(COLOR_BTNFACE)},
        {"COLOR_HIGHLIGHT + 1", (HBRUSH)(COLOR_HIGHLIGHT + 1), GetSysColor(COLOR_HIGHLIGHT)},
        {"system colour brush", GetSysColorBrush(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW)},
    };
    // Each case first repaints the whole surface white, so Changed counts only this fill. 10,20 to
    // 30,25 is 20 x 5 = 100 pixels, and x = 30 and y = 25 stay white.
    for (const Case& c : cases) {
        RECT white{0, 0, kWidth, kHeight};
        FillRect(dc, &white, (HBRUSH)GetStockObject(WHITE_BRUSH));
        RECT r{10, 20, 30, 25};
        EXPECT_EQ(FillRect(dc, &r, c.brush), 1) << c.name;
        EXPECT_EQ(At(10, 20), c.expected) << c.name;
        EXPECT_EQ(At(29, 24), c.expected) << c.name;
        EXPECT_EQ(At(9, 20), kWhite) << c.name;
        EXPECT_EQ(At(30, 20), kWhite) << c.name;
        EXPECT_EQ(At(10, 19), kWhite) << c.name;
        EXPECT_EQ(At(10, 25), kWhite) << c.name;
        EXPECT_EQ(Changed(), 20 * 5) << c.name;
    }
}

TEST_F(DrawFillTest, FillRectRefusesWhatIsNoBrushAndHollowPaintsNothing) {
    RECT r{10, 10, 20, 20};
    // NULL_BRUSH succeeds but paints nothing. The other calls return 0: index 26, a pen handle, a
    // null rectangle, a null DC.
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(NULL_BRUSH)), 1);
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)(uintptr_t)(25 + 1)), 0) << "25 is no system colour";
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_PEN)), 0) << "a pen is no brush";
    EXPECT_EQ(FillRect(dc, nullptr, (HBRUSH)(COLOR_WINDOWTEXT + 1)), 0);
    EXPECT_EQ(FillRect(nullptr, &r, (HBRUSH)(COLOR_WINDOWTEXT + 1)), 0);
    EXPECT_EQ(Changed(), 0);
}

TEST_F(DrawFillTest, FrameRectDrawsOnePixelInsideTheRectangle) {
    // A 10 x 6 frame one pixel wide: two rows of 10 plus two columns of 4 between them, 28 pixels.
    RECT r{10, 10, 20, 16};
    EXPECT_EQ(FrameRect(dc, &r, Keep(CreateSolidBrush(kRed))), 1);
    for (POINT p :
         {POINT{10, 10}, POINT{19, 10}, POINT{10, 15}, POINT{19, 15}, POINT{15, 10}, POINT{10, 13}})
        EXPECT_EQ(At(p.x, p.y), kRed) << p.x << "," << p.y;
    EXPECT_EQ(At(11, 11), kWhite);
    EXPECT_EQ(At(20, 10), kWhite);
    EXPECT_EQ(Changed(), 2 * 10 + 2 * 4);
}

TEST_F(DrawFillTest, FocusRectangleIsDottedAndGoesAwayWhenDrawnAgain) {
    RECT r{10, 10, 30, 20};
    EXPECT_TRUE(DrawFocusRect(dc, &r));
    // Every other pixel of the frame: about half of its 56 pixels.
    int dots = Changed();
    EXPECT_GE(dots, 26);
    EXPECT_LE(dots, 30);
    EXPECT_EQ(At(15, 15), kWhite) << "the inside stays";
    EXPECT_NE(At(10, 10) == kWhite, At(11, 10) == kWhite) << "neighbours alternate";
    // Drawing the same focus rectangle again turns every pixel white once more.
    EXPECT_TRUE(DrawFocusRect(dc, &r));
    EXPECT_EQ(Changed(), 0);
}

TEST_F(DrawFillTest, LinesLeaveOutTheirLastPointAndUseThePen) {
    HPEN red = Keep(CreatePen(PS_SOLID, 1, kRed));
    HGDIOBJ old = SelectObject(dc, red);
    POINT previous{-1, -1};
    // A new DC's current position is 0,0, and MoveToEx reports it.
    EXPECT_TRUE(MoveToEx(dc, 10, 10, &previous));
    EXPECT_EQ(previous.x, 0);
    // 10,10 to 30,10 colours x = 10 to 29, 20 pixels; the downward line adds 10 and the diagonal
    // 10, for 40 in all, none of them at 20,30.
    EXPECT_TRUE(LineTo(dc, 30, 10));
    EXPECT_TRUE(LineTo(dc, 30, 20));
    EXPECT_TRUE(LineTo(dc, 20, 30));
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(29, 10), kRed);
    EXPECT_EQ(At(30, 10), kRed) << "the second line starts there";
    EXPECT_EQ(At(30, 19), kRed);
    EXPECT_EQ(At(25, 25), kRed) << "the diagonal";
    EXPECT_EQ(At(20, 30), kWhite) << "the last point is left out";
    EXPECT_EQ(Changed(), 20 + 10 + 10);

    // The null pen moves the position without drawing.
    SelectObject(dc, GetStockObject(NULL_PEN));
    // LineTo still moves the current position to 50,50, which the next MoveToEx reports, while the
    // count stays at 40.
    EXPECT_TRUE(LineTo(dc, 50, 50));
    EXPECT_EQ(Changed(), 40);
    EXPECT_TRUE(MoveToEx(dc, 0, 0, &previous));
    EXPECT_EQ(previous.x, 50);
    EXPECT_EQ(previous.y, 50);
    SelectObject(dc, old);
}

TEST_F(DrawFillTest, LinesFarOutsideCostNothingAndDrawOnlyWhatCrosses) {
    // The line is clipped to the surface, so only the 200 pixels of row 60 change, drawn with the
    // DC's default black pen.
    EXPECT_TRUE(MoveToEx(dc, -2000000000, 60, nullptr));
    EXPECT_TRUE(LineTo(dc, 2000000000, 60));
    EXPECT_EQ(Changed(), kWidth);
    EXPECT_EQ(At(0, 60), RGB(0, 0, 0));
    EXPECT_EQ(At(kWidth - 1, 60), RGB(0, 0, 0));
}

TEST_F(DrawFillTest, PensAreObjectsAndTheNullPenIsTheStockOne) {
    // A pen of width 0 is still created, and GetObjectA fills the whole LOGPEN with its style and
    // colour.
    HPEN pen = CreatePen(PS_SOLID, 0, kBlue);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(GetObjectType(pen), (DWORD)OBJ_PEN);
    LOGPEN log{};
    EXPECT_EQ(GetObjectA(pen, sizeof log, &log), (int)sizeof log);
    EXPECT_EQ(log.lopnStyle, (UINT)PS_SOLID);
    EXPECT_EQ(log.lopnColor, kBlue);
    EXPECT_TRUE(DeleteObject(pen));
    // Once deleted, the handle has object type 0.
    EXPECT_EQ(GetObjectType(pen), 0u);
    // Asking for PS_NULL returns the stock NULL_PEN, whatever the width and colour.
    EXPECT_EQ(CreatePen(PS_NULL, 3, kBlue), GetStockObject(NULL_PEN));
}

TEST_F(DrawFillTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    HGDIOBJ oldPen = SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, kRed)));
    HGDIOBJ oldBrush = SelectObject(dc, Keep(CreateSolidBrush(kBlue)));
    // The outline sits on 10 and 19, the fill is inside, and 20,20 is left out.
    EXPECT_TRUE(Rectangle(dc, 10, 10, 20, 20));
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(19, 19), kRed);
    EXPECT_EQ(At(15, 15), kBlue);
    EXPECT_EQ(At(20, 20), kWhite);
    // Without an outline the figure is a pixel smaller each way.
    SelectObject(dc, GetStockObject(NULL_PEN));
    // With the null pen, 40,10 to 50,20 fills 40 to 48 each way and leaves 49 white.
    EXPECT_TRUE(Rectangle(dc, 40, 10, 50, 20));
    EXPECT_EQ(At(40, 10), kBlue);
    EXPECT_EQ(At(48, 18), kBlue);
    EXPECT_EQ(At(49, 19), kWhite);
    // Without a brush only the outline.
    SelectObject(dc, oldPen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Restoring the DC's first pen gives a black outline, and the null brush leaves the inside
    // white.
    EXPECT_TRUE(Rectangle(dc, 60, 10, 70, 20));
    EXPECT_EQ(At(60, 10), RGB(0, 0, 0));
    EXPECT_EQ(At(65, 15), kWhite);
    SelectObject(dc, oldBrush);
}

TEST_F(DrawFillTest, PolygonFillsItsInsideAndOutlinesIt) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, Keep(CreateSolidBrush(kBlue)));
    // The triangle has legs of 40, so its area is about 800; the bounds allow for rounding along
    // the slanted side.
    const POINT triangle[] = {{10, 10}, {50, 10}, {10, 50}};
    EXPECT_TRUE(Polygon(dc, triangle, 3));
    EXPECT_EQ(At(12, 12), kBlue);
    EXPECT_EQ(At(25, 20), kBlue);
    EXPECT_EQ(At(40, 40), kWhite) << "beyond the slanted side";
    int filled = Changed();
    EXPECT_GT(filled, 700); // about half of 40 x 40
    EXPECT_LT(filled, 900);
    SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, kRed)));
    EXPECT_TRUE(Polygon(dc, triangle, 3));
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(30, 10), kRed);
    EXPECT_EQ(At(10, 30), kRed);
    EXPECT_EQ(At(30, 30), kRed) << "the closing side";
    // A single point is not a polygon, and the call fails.
    EXPECT_FALSE(Polygon(dc, triangle, 1));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

TEST_F(DrawFillTest, PixelsAreSetAndReadInsideTheClientAreaOnly) {
    // SetPixel returns the colour it set. Points at x = -1 or x = kWidth give CLR_INVALID and
    // change nothing, so only one pixel differs.
    EXPECT_EQ(SetPixel(dc, 5, 6, kRed), kRed);
    EXPECT_EQ(At(5, 6), kRed);
    EXPECT_EQ(GetPixel(dc, 5, 6), kRed);
    EXPECT_EQ(GetPixel(dc, 6, 6), kWhite);
    EXPECT_EQ(GetPixel(dc, -1, 6), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, kWidth, 6), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, kWidth, 6, kRed), CLR_INVALID);
    EXPECT_EQ(Changed(), 1);
}

TEST_F(DrawFillTest, ViewportAndWindowOriginsMoveTheDrawing) {
    // Logical x maps to x - 5 + 50 and y to y - 5 + 40, so 5,5 to 10,10 lands on 50,40 to 55,45,
    // which is 25 pixels. GetPixel maps the same way.
    SetViewportOrgEx(dc, 50, 40, nullptr);
    SetWindowOrgEx(dc, 5, 5, nullptr);
    RECT r{5, 5, 10, 10};
    FillRect(dc, &r, (HBRUSH)(COLOR_WINDOWTEXT + 1));
    EXPECT_EQ(At(50, 40), RGB(0, 0, 0));
    EXPECT_EQ(At(54, 44), RGB(0, 0, 0));
    EXPECT_EQ(Changed(), 25);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
}

TEST_F(DrawFillTest, IntersectClipRectNarrowsDrawingAndSaveDCKeepsIt) {
    // The box starts with values GetClipBox must overwrite; a new DC's clip covers the whole 200 x
    // 120 client area.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, kWidth);
    EXPECT_EQ(box.bottom, kHeight);

    // SaveDC comes before the clip is narrowed so RestoreDC can undo it. The intersections add up:
    // 10,10,40,30 with 20,0,100,100 gives 20,10,40,30, which is 20 x 20 = 400 pixels.
    int saved = SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 10, 10, 40, 30), SIMPLEREGION);
    EXPECT_EQ(IntersectClipRect(dc, 20, 0, 100, 100), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, (HBRUSH)(COLOR_WINDOWTEXT + 1));
    EXPECT_EQ(Changed(), 20 * 20);
    EXPECT_EQ(At(19, 15), kWhite);
    EXPECT_EQ(At(20, 10), RGB(0, 0, 0));

    // A disjoint rectangle empties the clip region; RestoreDC brings back the full one. A null DC
    // gives ERROR.
    EXPECT_EQ(IntersectClipRect(dc, 100, 100, 110, 110), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    RestoreDC(dc, saved);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, kWidth);
    EXPECT_EQ(IntersectClipRect(nullptr, 0, 0, 1, 1), ERROR);
}

TEST_F(DrawFillTest, ChildDrawingStaysInsideItsClientAreaAndItsAncestors) {
    // A child at 20,20 (40 x 30) and a grandchild reaching past its right and bottom edges.
    HWND child = Make(top, 20, 20, 40, 30);
    // The grandchild sits at 30,20 inside the child, which is 50,40 on the top window. Its 40 x 40
    // size would reach 89,79, but the child limits it to 50..59 and 40..49.
    HWND grandchild = Make(child, 30, 20, 40, 40);
    ASSERT_NE(grandchild, nullptr);
    HeadlessPump();
    RECT huge{-1000, -1000, 1000, 1000};

    HDC childDc = GetDC(child);
    FillRect(childDc, &huge, Keep(CreateSolidBrush(kRed)));
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(59, 49), kRed);
    EXPECT_EQ(At(19, 20), kWhite);
    EXPECT_EQ(At(60, 49), kWhite);
    EXPECT_EQ(At(59, 50), kWhite);
    EXPECT_EQ(Changed(), 40 * 30);
    RECT box;
    // The child's clip box is in its own coordinates, 0,0 to 40,30.
    EXPECT_EQ(GetClipBox(childDc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);
    ReleaseDC(child, childDc);

    HDC inner = GetDC(grandchild);
    FillRect(inner, &huge, Keep(CreateSolidBrush(kBlue)));
    EXPECT_EQ(At(50, 40), kBlue) << "the grandchild's corner";
    EXPECT_EQ(At(59, 49), kBlue);
    EXPECT_EQ(At(49, 40), kRed);
    // 60,45 lies inside the grandchild's own rectangle but outside the child, so it stays white.
    EXPECT_EQ(At(60, 45), kWhite) << "outside the child";
    EXPECT_EQ(At(55, 50), kWhite);
    ReleaseDC(grandchild, inner);
}

TEST_F(DrawFillTest, HiddenWindowsAndScreenDCsDrawNothing) {
    HWND child = Make(top, 20, 20, 40, 30);
    ShowWindow(child, SW_HIDE);
    HeadlessPump();
    RECT all{0, 0, kWidth, kHeight};
    HDC hidden = GetDC(child);
    // A hidden window's DC still returns 1 from FillRect but paints nothing, reads CLR_INVALID and
    // has an empty clip region.
    EXPECT_EQ(FillRect(hidden, &all, (HBRUSH)(COLOR_WINDOWTEXT + 1)), 1);
    EXPECT_EQ(GetPixel(hidden, 1, 1), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(hidden, &box), NULLREGION);
    ReleaseDC(child, hidden);
    HDC screen = GetDC(nullptr);
    // The screen DC clips to the screen's size, and its drawing leaves the top window's surface
    // unchanged.
    EXPECT_EQ(FillRect(screen, &all, (HBRUSH)(COLOR_WINDOWTEXT + 1)), 1);
    EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, GetSystemMetrics(SM_CXSCREEN));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(Changed(), 0);
}

TEST_F(DrawFillTest, SiblingsWithClipSiblingsKeepOutOfTheOnesAbove) {
    // below overlaps above at 30..49 on both axes; with WS_CLIPSIBLINGS its fill leaves that
    // overlap white but paints 55,55 and 30,55.
    HWND above = Make(top, 10, 10, 40, 40);
    HWND below = Make(top, 30, 30, 40, 40, WS_CLIPSIBLINGS);
    HeadlessPump();
    RECT all{0, 0, 100, 100};
    HDC belowDc = GetDC(below);
    FillRect(belowDc, &all, Keep(CreateSolidBrush(kRed)));
    ReleaseDC(below, belowDc);
    EXPECT_EQ(At(45, 45), kWhite) << "the sibling above covers this";
    EXPECT_EQ(At(55, 55), kRed);
    EXPECT_EQ(At(30, 55), kRed);
    (void)above;
}

} // namespace
