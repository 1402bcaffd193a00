// MultiByteToWideChar, WideCharToMultiByte and GetACP over the layer's code page.
#include "platform/kernel/codepage.h"
#include "platform/winapi.h"

#include <cstring>
#include <string>

namespace {

// GetACP reports this number, and the conversion calls accept it as well as CP_ACP.
constexpr UINT kAnsiCodePage = 1251;

// Both values mean the layer's own code page. CP_UTF8 is the only other code page the calls
// accept.
bool IsAnsi(UINT codePage) {
    return codePage == CP_ACP || codePage == kAnsiCodePage;
}

// Copies units into out of size units, or with size 0 only counts them; the count, or 0
// with ERROR_INSUFFICIENT_BUFFER when they do not fit.
template <typename Unit, typename Text> int Deliver(const Text& units, Unit* out, int size) {
    if (size == 0)
        return (int)units.size();
    if ((size_t)size < units.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Each unit is cast to the caller's type: char16_t to WCHAR, or char to char.
    for (size_t i = 0; i < units.size(); ++i)
        out[i] = (Unit)units[i];
    return (int)units.size();
}

} // namespace

UINT WINAPI GetACP(void) {
    return kAnsiCodePage;
}

// Of the flags, only MB_ERR_INVALID_CHARS is read, and it only matters for UTF-8. A Windows-1251
// conversion cannot fail, because 0x98 becomes U+FFFD either way.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                               int wideSize) {
    if (text == nullptr || length < -1 || wideSize < 0 || (wideSize > 0 && wide == nullptr) ||
        !(IsAnsi(codePage) || codePage == CP_UTF8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminating zero is converted too.
    std::string_view bytes(text, length == -1 ? strlen(text) + 1 : (size_t)length);
    // The view is built before this check, but for a length of 0 it is empty and never used.
    if (length == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string units;
    if (codePage == CP_UTF8) {
        bool wellFormed;
        units = Utf8ToUtf16(bytes, &wellFormed);
        if (!wellFormed && (flags & MB_ERR_INVALID_CHARS)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else {
        units = AnsiToUtf16(bytes);
    }
    // With -1 the count includes the terminating zero, so "ab" gives 3.
    return Deliver(units, wide, wideSize);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR wide, int wideLength,
                               LPSTR text, int size, LPCSTR defaultChar, LPBOOL usedDefault) {
    // For UTF-8, defaultChar and usedDefault must both be null. The flags are ignored.
    if (wide == nullptr || wideLength < -1 || wideLength == 0 || size < 0 ||
        (size > 0 && text == nullptr) || !(IsAnsi(codePage) || codePage == CP_UTF8) ||
        (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefault != nullptr))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t count = 0;
    // With -1 the text is counted up to its zero, and the zero is included.
    if (wideLength == -1) {
        while (wide[count] != 0)
            ++count;
        ++count;
    } else {
        count = (size_t)wideLength;
    }
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        units[i] = (char16_t)wide[i];
    std::string bytes;
    if (codePage == CP_UTF8) {
        bytes = Utf16ToUtf8(units);
    } else {
        // Every character outside the code page becomes the caller's default character, or '?'
        // when none is given; used records whether this happened at least once.
        char fallback = defaultChar != nullptr ? *defaultChar : '?';
        bool used = false;
        for (size_t i = 0; i < units.size(); ++i) {
            char16_t unit = units[i];
            int byte = -1;
            // A pair is consumed whole and leaves byte at -1, so it gives one fallback. A lone
            // surrogate also stays at -1.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
                units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
                ++i; // a pair: one character outside the code page
            else if (unit < 0xD800 || unit > 0xDFFF)
                byte = UnicodeToAnsiChar(unit);
            if (byte < 0) {
                bytes += fallback;
                used = true;
            } else {
                bytes += (char)(unsigned char)byte;
            }
        }
        if (usedDefault != nullptr)
            *usedDefault = used ? TRUE : FALSE;
    }
    return Deliver(bytes, text, size);
}
