// Snapshots of window surfaces as PNG files, read back with libpng.
#include "platform/display/headless/headless.h"
#include "platform/user/window_surface.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A decoded PNG as packed 8-bit RGB, three bytes a pixel with no row padding; read is false if the
// file could not be opened or decoded as RGB.
struct Picture {
    bool read = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    COLORREF At(int x, int y) const {
        // e.g. pixel (2, 1) in a picture 40 wide starts at byte (1 * 40 + 2) * 3 = 126.
        const unsigned char* p = rgb.data() + ((size_t)y * width + x) * 3;
        return RGB(p[0], p[1], p[2]);
    }
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    // The file's own format is checked before it is overwritten: a grey file, or one with alpha,
    // counts as unread even though libpng could convert it, so the writer's format is checked too.
    bool rgb = (image.format & PNG_FORMAT_FLAG_COLOR) && !(image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGB;
    picture.width = (int)image.width;
    picture.height = (int)image.height;
    // PNG_IMAGE_SIZE uses the format set just above, so it has to come after that line.
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng work it out from the width and the format.
    picture.read = rgb && png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr);
    png_image_free(&image);
    return picture;
}

bool Exists(const std::string& path) {
    if (FILE* file = fopen(path.c_str(), "rb")) {
        fclose(file);
        return true;
    }
    return false;
}

// Fills the whole client area black on every paint; BeginPaint and EndPaint validate it, so the
// paint is not asked for again.
LRESULT CALLBACK RedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class PngTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        // Snap windows are erased with COLOR_BTNFACE. Dark windows have no class brush, so only
        // RedProc's fill colours them.
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = "Snap";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        // The same wc is reused, and only the fields set here change.
        wc.lpfnWndProc = RedProc;
        wc.hbrBackground = nullptr;
        wc.lpszClassName = "Dark";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        // Tests run in parallel processes: each writes its own file.
        path = ::testing::TempDir() + "quorvin_snap_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid()) + ".png";
        // Any leftover file is removed, so the Exists checks see only this test's output.
        std::remove(path.c_str());
    }
    void TearDown() override {
        std::remove(path.c_str());
        HeadlessReset();
    }
    std::string path;
};

TEST_F(PngTest, ASnapshotHoldsTheWindowsSizeAndColoursAfterAPaintPass) {
    HWND top = CreateWindowExA(0, "Snap", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                               nullptr, nullptr);
    HWND child = CreateWindowExA(0, "Dark", "", WS_CHILD | WS_VISIBLE, 5, 6, 10, 8, top, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // Nothing pumped: the snapshot paints what is pending first. The caret is in it.
    ASSERT_TRUE(CreateCaret(top, nullptr, 1, 4));
    SetCaretPos(30, 20);
    ShowCaret(top);
    ASSERT_TRUE(SnapWindowPng(top, path.c_str()));
    Picture picture = ReadPng(path);
    ASSERT_TRUE(picture.read);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(picture.At(0, 0), face);
    EXPECT_EQ(picture.At(39, 29), face);
    // The child at (5, 6), 10 by 8, covers x 5 to 14 and y 6 to 13, so (14, 13) is black and (15,
    // 13) is not.
    EXPECT_EQ(picture.At(5, 6), RGB(0, 0, 0));
    EXPECT_EQ(picture.At(14, 13), RGB(0, 0, 0));
    EXPECT_EQ(picture.At(15, 13), face);
    // Inverting each channel turns 192 into 63, so this value holds while the face colour is
    // RGB(192, 192, 192).
    EXPECT_EQ(picture.At(30, 20), RGB(63, 63, 63)) << "the caret inverts the face colour";
    // The caret is 4 high and covers rows 20 to 23, so row 24 is the face again.
    EXPECT_EQ(picture.At(30, 24), face);
}

TEST_F(PngTest, NoSnapshotWithoutAWindowOrAPlaceToWrite) {
    HWND top = CreateWindowExA(0, "Snap", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                               nullptr, nullptr);
    HWND child = CreateWindowExA(0, "Snap", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, nullptr,
                                 nullptr, nullptr);
    HWND empty = CreateWindowExA(0, "Snap", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_FALSE(SnapWindowPng(nullptr, path.c_str()));
    EXPECT_FALSE(SnapWindowPng(child, path.c_str())) << "a child has no surface of its own";
    EXPECT_FALSE(SnapWindowPng(empty, path.c_str())) << "no pixels to write";
    EXPECT_FALSE(Exists(path));
    // A folder that does not exist: the file cannot be created.
    std::string nowhere = ::testing::TempDir() + "no-such-folder-quorvin/snap.png";
    EXPECT_FALSE(SnapWindowPng(top, nowhere.c_str()));
    EXPECT_FALSE(SnapWindowPng(top, nullptr));
    DestroyWindow(top);
    // A destroyed handle fails like a null one.
    EXPECT_FALSE(SnapWindowPng(top, path.c_str()));
    EXPECT_FALSE(Exists(path));
}

} // namespace
