// What each window is for a screen reader, read with the window calls: its kind from its
// class and style, its name, the labels that name the fields.
#include "platform/access/access_internal.h"

#include "platform/kernel/codepage.h"
#include "platform/user/window_internal.h"

#include <strings.h>

namespace {

// GetClassNameA returns 0 on failure, which gives an empty string here. A class name longer than
// the 64-byte buffer comes back truncated.
std::string ClassOf(HWND window) {
    char name[64];
    int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? (size_t)length : 0);
}

bool ClassIs(HWND window, const char* name) {
    // The comparison ignores case, so a window whose class is registered as "EDIT" still counts as
    // "Edit".
    return strcasecmp(ClassOf(window).c_str(), name) == 0;
}

bool IsChildWindow(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
}

bool IsField(HWND window) {
    AccessKind kind = KindOfWindow(window);
    return kind == AccessKind::Text || kind == AccessKind::Combo;
}

bool IsShownLabel(HWND window) {
    return KindOfWindow(window) == AccessKind::Label && IsWindowVisible(window);
}

RECT ScreenRect(HWND window) {
    RECT rect{0, 0, 0, 0};
    GetWindowRect(window, &rect);
    return rect;
}

// Whether the middle of b's height lies within a's: the two are on one row.
bool SameRow(const RECT& a, const RECT& b) {
    int middle = (b.top + b.bottom) / 2;
    return middle >= a.top && middle < a.bottom;
}

// A label may reach a few pixels into the field it names.
constexpr int kOverlap = 3;

} // namespace

// The order of the tests matters. A handle that is no longer a window is Hidden. Any top-level
// window is Window, except a "ComboLBox", which is the combo's dropped list when it is a pop-up.
// Children are sorted by class name, and an unknown class is Other.
AccessKind KindOfWindow(HWND window) {
    if (!IsWindow(window))
        return AccessKind::Hidden;
    if (!IsChildWindow(window))
        return ClassIs(window, "ComboLBox") ? AccessKind::Hidden : AccessKind::Window;
    DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    if (ClassIs(window, "Edit"))
        return AccessKind::Text;
    if (ClassIs(window, "Static"))
        return AccessKind::Label;
    if (ClassIs(window, "ComboBox"))
        return AccessKind::Combo;
    if (ClassIs(window, "ComboLBox"))
        return AccessKind::Hidden;
    if (ClassIs(window, "Button")) {
        // Only the type bits of the style decide. Every button type not listed here, the push and
        // default push buttons among them, is reported as Button.
        switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX:
            return AccessKind::Group;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return AccessKind::Check;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return AccessKind::Radio;
        default:
            return AccessKind::Button;
        }
    }
    return AccessKind::Other;
}

const char* LanguageOf(HWND window) {
    // The top window is put first, so its caption is tested before the Label children. The answer
    // is "ru" on the first matching byte. A window without such text, or without any text, gives
    // "en".
    HWND top = TopWindowOf(window);
    std::vector<HWND> texts = ChildWindows(top);
    texts.insert(texts.begin(), top);
    for (HWND each : texts) {
        if (each != top && KindOfWindow(each) != AccessKind::Label)
            continue;
        std::string utf8 = AnsiToUtf8(WindowText(each));
        // Cyrillic letters (U+0400 to U+04FF) start with the bytes D0 to D3 in UTF-8.
        for (unsigned char c : utf8) {
            if (c >= 0xD0 && c <= 0xD3)
                return "ru";
        }
    }
    return "en";
}

HWND TopWindowOf(HWND window) {
    // The climb stops at the first window without WS_CHILD. A pop-up is never followed to its
    // owner, even though GetParent would return one.
    while (IsChildWindow(window) && GetParent(window))
        window = GetParent(window);
    return window;
}

std::string WindowText(HWND window) {
    // The length reported can exceed what is actually copied, so the string is cut to the count
    // GetWindowTextA returns.
    int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return std::string();
    std::string text((size_t)length + 1, '\0');
    int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(copied > 0 ? (size_t)copied : 0);
    return text;
}

std::string CaptionUtf8(HWND window) {
    std::string text = WindowText(window);
    AccessKind kind = KindOfWindow(window);
    DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    // Labels with SS_NOPREFIX keep their '&'. Traced: "&Save" becomes "Save", "A&&B" becomes
    // "A&B", and a trailing "x&" stays "x&" because no character follows the '&'.
    bool mnemonics = kind == AccessKind::Button || kind == AccessKind::Check ||
                     kind == AccessKind::Radio || kind == AccessKind::Group ||
                     (kind == AccessKind::Label && !(style & SS_NOPREFIX));
    if (mnemonics) {
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '&' && i + 1 < text.size())
                ++i; // "&&" is one '&'; "&x" is x
            plain += text[i];
        }
        text = plain;
    }
    return AnsiToUtf8(text);
}

// Returns the visible sibling label on the field's row whose right edge is nearest on the left,
// allowing kOverlap. With the field's left edge at 100, a label ending at 103 qualifies but one
// ending at 104 does not. Of labels ending at 60 and 90, the one at 90 wins. On a tie, the first
// in ChildWindows order stays.
HWND NamingLabel(HWND field) {
    HWND parent = GetParent(field);
    if (!parent)
        return nullptr;
    RECT place = ScreenRect(field);
    HWND best = nullptr;
    int bestRight = 0;
    for (HWND sibling : ChildWindows(parent)) {
        if (sibling == field || !IsShownLabel(sibling))
            continue;
        RECT label = ScreenRect(sibling);
        if (label.right > place.left + kOverlap || !SameRow(place, label))
            continue;
        if (!best || label.right > bestRight) {
            best = sibling;
            bestRight = label.right;
        }
    }
    return best;
}

// Finds the nearest visible label to the right on the same row, starting no earlier than 3 pixels
// before the field's right edge. It rejects that label in two cases: when a visible field on the
// row starts before it, or when it is the naming label of some field.
HWND UnitLabel(HWND field) {
    HWND parent = GetParent(field);
    if (!parent)
        return nullptr;
    RECT place = ScreenRect(field);
    std::vector<HWND> siblings = ChildWindows(parent);
    HWND best = nullptr;
    int bestLeft = 0;
    for (HWND sibling : siblings) {
        if (sibling == field || !IsShownLabel(sibling))
            continue;
        RECT label = ScreenRect(sibling);
        if (label.left < place.right - kOverlap || !SameRow(place, label))
            continue;
        if (!best || label.left < bestLeft) {
            best = sibling;
            bestLeft = label.left;
        }
    }
    if (!best)
        return nullptr;
    // Another field between them, or a label that names a field: not this field's unit.
    for (HWND sibling : siblings) {
        if (sibling == field || !IsField(sibling) || !IsWindowVisible(sibling))
            continue;
        RECT other = ScreenRect(sibling);
        if (SameRow(place, other) && other.left >= place.right - kOverlap && other.left < bestLeft)
            return nullptr;
    }
    // FieldsNamedBy runs NamingLabel for every sibling field, so this check costs time in
    // proportion to the square of the sibling count.
    return FieldsNamedBy(best).empty() ? best : nullptr;
}

// The result is empty for a parentless window or one that is not a Label. One label can name
// several fields on its row.
std::vector<HWND> FieldsNamedBy(HWND label) {
    std::vector<HWND> fields;
    HWND parent = GetParent(label);
    if (!parent || KindOfWindow(label) != AccessKind::Label)
        return fields;
    for (HWND sibling : ChildWindows(parent)) {
        if (IsField(sibling) && NamingLabel(sibling) == label)
            fields.push_back(sibling);
    }
    return fields;
}

// Only Hidden children are dropped, which removes a child "ComboLBox" and handles that are no
// longer windows.
std::vector<HWND> PublishedChildren(HWND window) {
    std::vector<HWND> children;
    for (HWND child : ChildWindows(window)) {
        if (KindOfWindow(child) != AccessKind::Hidden)
            children.push_back(child);
    }
    return children;
}

// Only windows of kind Window are kept, so a pop-up "ComboLBox" list is left out.
std::vector<HWND> PublishedTopLevels() {
    std::vector<HWND> windows;
    for (HWND window : TopLevelWindows()) {
        if (KindOfWindow(window) == AccessKind::Window)
            windows.push_back(window);
    }
    return windows;
}

std::string ComboItemText(HWND combo, int item) {
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)item, 0);
    // CB_ERR and an empty item both give an empty string.
    if (length == CB_ERR || length <= 0)
        return std::string();
    std::string text((size_t)length + 1, '\0');
    LRESULT copied = SendMessageA(combo, CB_GETLBTEXT, (WPARAM)item, (LPARAM)text.data());
    // A reply claiming more characters than the length asked for is discarded, giving an empty
    // string rather than reading past the text.
    text.resize(copied > 0 && copied <= length ? (size_t)copied : 0);
    return text;
}
