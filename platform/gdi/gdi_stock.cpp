// Stock objects: the brushes, pens and fonts that GetStockObject hands out. They are made
// on first use and live for the whole run; DeleteObject leaves them alone.
#include "platform/gdi/gdi_objects.h"

#include <array>
#include <cstring>

namespace {

// The stock indices run from 0 to DEFAULT_GUI_FONT, so the array has one slot for each of them,
// including the indices that MakeStock makes nothing for.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

struct StockTable {
    // One reference for each object made, kept for the whole run, so a stock object outlives every
    // other holder; an empty slot means the object has not been made yet.
    std::array<GdiRef, kStockCount> objects;
    // The DPI that DEFAULT_GUI_FONT is sized for. It is read when that font is first made and is
    // changed by GdiSetStockFontDpi.
    int guiFontDpi = 96;
};

StockTable& Stock() {
    static StockTable table;
    return table;
}

GdiRef StockBrush(UINT style, COLORREF color) {
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BRUSH;
    object->brush = LOGBRUSH{style, color, 0};
    return object;
}

GdiRef StockPen(UINT style, COLORREF color) {
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PEN;
    // NULL_PEN gets width 0; every other stock pen is one pixel wide.
    object->pen = LOGPEN{style, POINT{style == PS_NULL ? 0 : 1, 0}, color};
    return object;
}

GdiRef StockFont(LONG height, LONG weight, BYTE charSet, BYTE pitchAndFamily, const char* face) {
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_FONT;
    object->font.lfHeight = height;
    object->font.lfWeight = weight;
    object->font.lfCharSet = charSet;
    object->font.lfPitchAndFamily = pitchAndFamily;
    // At most LF_FACESIZE - 1 characters are copied; the value-initialised LOGFONTA supplies the
    // terminating zero.
    strncpy(object->font.lfFaceName, face, LF_FACESIZE - 1);
    return object;
}

// Eight points at dpi, given as a negative LOGFONT height, which by that convention means
// character height. MulDiv rounds, so 96 dpi gives -MulDiv(8, 96, 72) = -11 and 120 dpi gives -13.
LONG GuiFontHeight(int dpi) {
    return -MulDiv(8, dpi, 72);
}

GdiRef MakeStock(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return StockBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return StockBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return StockBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return StockBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return StockBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return StockBrush(BS_NULL, 0);
    case WHITE_PEN:
        return StockPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return StockPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return StockPen(PS_NULL, 0);
    case OEM_FIXED_FONT:
        return StockFont(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    case ANSI_FIXED_FONT:
        return StockFont(12, FW_NORMAL, RUSSIAN_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    case ANSI_VAR_FONT:
        return StockFont(12, FW_NORMAL, RUSSIAN_CHARSET, VARIABLE_PITCH | FF_SWISS,
                         "MS Sans Serif");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return StockFont(16, FW_BOLD, RUSSIAN_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    case SYSTEM_FIXED_FONT:
        return StockFont(15, FW_NORMAL, RUSSIAN_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case DEFAULT_GUI_FONT:
        return StockFont(GuiFontHeight(Stock().guiFontDpi), FW_NORMAL, RUSSIAN_CHARSET,
                         VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    default:
        return nullptr; // 9 and 15 are no objects of ours
    }
}

} // namespace

GdiRef GdiStock(int index) {
    if (index < 0 || index >= kStockCount)
        return nullptr;
    // A reference to the slot itself, so that filling it below keeps the object for later calls.
    GdiRef& slot = Stock().objects[index];
    if (!slot) {
        GdiRef object = MakeStock(index);
        if (!object)
            return nullptr;
        // It is marked before it gets a handle, so DeleteObject leaves it alone from the start.
        object->stock = true;
        // When the handles are used up, the slot stays empty and nullptr is returned; a later call
        // tries again with a new object.
        if (!GdiInsert(object))
            return nullptr;
        slot = object;
    }
    return slot;
}

// nullptr for an index outside the table, for an index that MakeStock makes nothing for, or when
// no handle is left.
HGDIOBJ WINAPI GetStockObject(int index) {
    GdiRef object = GdiStock(index);
    return object ? object->handle : nullptr;
}

// A DPI of zero or less is ignored.
void GdiSetStockFontDpi(int dpi) {
    if (dpi <= 0)
        return;
    StockTable& stock = Stock();
    stock.guiFontDpi = dpi;
    // A font that has already been made is changed in place. Its handle stays the same, and every
    // DC state that has it selected holds this same object, so each one sees the new height. A
    // font not yet made takes guiFontDpi when it is first asked for.
    if (GdiRef& font = stock.objects[DEFAULT_GUI_FONT]) {
        font->font.lfHeight = GuiFontHeight(dpi);
        font->realised = false; // realised again at the new size
        font->instance = nullptr;
    }
}

int GdiStockFontDpi() {
    return Stock().guiFontDpi;
}
