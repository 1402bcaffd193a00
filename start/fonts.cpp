// The dialog's face measured through GDI, exactly as the window will draw it.
#include "start/fonts.h"

#include "platform/winapi.h"

#include <string.h>

bool DialogFontUsable() {
    HDC screen = GetDC(NULL);
    if (screen == NULL)
        return false;
    // The dialog's font: 8 points of "MS Sans Serif".
    LOGFONTA description = {};
    description.lfHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    strncpy(description.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&description);
    bool usable = false;
    if (font != NULL) {
        HGDIOBJ previous = SelectObject(screen, font);
        TEXTMETRICA metrics;
        usable = GetTextMetricsA(screen, &metrics) && metrics.tmHeight > 0;
        SelectObject(screen, previous);
        DeleteObject(font);
    }
    ReleaseDC(NULL, screen);
    return usable;
}

const char* NoFontMessage() {
    return "quorvin: no usable font found (fontconfig lists none that loads); install the "
           "Debian packages fonts-liberation2 and fonts-dejavu-core\n";
}
