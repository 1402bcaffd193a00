// A focused single-line edit in a parent that records what the edit tells it, with the keys
// and the mouse driven through the headless display.
#pragma once

#include "platform/display/headless/headless.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The edit's notifications to its parent (the WM_COMMAND codes), in order.
inline std::vector<WORD>& EditNotes() {
    static std::vector<WORD> notes;
    return notes;
}

inline LRESULT CALLBACK EditNoteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        EditNotes().push_back(HIWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

// Modifiers held while a key is pressed.
enum EditModifier { kPlain = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

inline void PressWith(int modifiers, int key) {
    const int held[] = {VK_CONTROL, VK_MENU, VK_SHIFT};
    const int flags[] = {kCtrl, kAlt, kShift};
    for (int i = 0; i < 3; ++i) {
        if (modifiers & flags[i])
            HeadlessKeyDown(held[i]);
    }
    HeadlessKeyPress(key);
    for (int i = 2; i >= 0; --i) {
        if (modifiers & flags[i])
            HeadlessKeyUp(held[i]);
    }
    HeadlessPump();
}

// Puts text on the clipboard as CF_TEXT.
inline void SetClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    EXPECT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    CloseClipboard();
}

// The dialog font the edits are tested in.
inline HFONT CreateEditFont() {
    LOGFONTA log{};
    log.lfHeight = -11;
    strcpy(log.lfFaceName, "MS Sans Serif");
    return CreateFontIndirectA(&log);
}

inline void TypeChars(const std::string& text) {
    HeadlessTypeText(text);
    HeadlessPump();
}

class EditFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        EditNotes().clear();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = EditNoteProc;
        wc.lpszClassName = "EditNotes";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        parent_ = CreateWindowExA(0, "EditNotes", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 100,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        font_ = CreateEditFont();
        edit_ =
            CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                            10, 10, 300, 24, parent_, (HMENU)101, nullptr, nullptr);
        ASSERT_NE(edit_, nullptr);
        SendMessageA(edit_, WM_SETFONT, (WPARAM)font_, FALSE);
        SetFocus(edit_);
        HeadlessPump();
    }
    void TearDown() override {
        HeadlessReset();
        DeleteObject(font_);
    }

    // Sets the text (which empties the undo buffer) and the selection, then forgets what
    // the parent heard.
    void Set(const std::string& text, int anchor, int caret) {
        SendMessageA(edit_, WM_SETTEXT, 0, (LPARAM)text.c_str());
        SendMessageA(edit_, EM_SETSEL, anchor, caret);
        HeadlessPump();
        EditNotes().clear();
    }

    std::string Text() const {
        char buffer[256] = "";
        SendMessageA(edit_, WM_GETTEXT, sizeof buffer, (LPARAM)buffer);
        return buffer;
    }

    std::pair<DWORD, DWORD> Sel() const {
        DWORD start = 99, end = 99;
        SendMessageA(edit_, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return {start, end};
    }

    // The width of the text's first n characters in the edit's font.
    int Width(size_t n) const {
        std::string text = Text().substr(0, n);
        HDC dc = GetDC(edit_);
        HGDIOBJ previous = SelectObject(dc, font_);
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &size);
        SelectObject(dc, previous);
        ReleaseDC(edit_, dc);
        return size.cx;
    }

    // The character boundary the caret stands at, read from where the caret is drawn (the
    // text starts one pixel in and is short enough not to scroll); -1 if it is at none.
    int Caret() const {
        POINT caret{-1, -1};
        GetCaretPos(&caret);
        for (size_t i = 0; i <= Text().size(); ++i) {
            if (caret.x == 1 + Width(i))
                return (int)i;
        }
        return -1;
    }

    // The screen point over the middle of character i.
    POINT OverChar(size_t i) const {
        POINT point{1 + (Width(i) + Width(i + 1)) / 2, 8};
        ClientToScreen(edit_, &point);
        return point;
    }

    HWND parent_ = nullptr;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
};
