// MultiByteToWideChar and WideCharToMultiByte between UTF-8, UTF-16 and the ANSI code page.
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 through UTF-16 to the ANSI code page, as a program reading a UTF-8 file does.
std::string Utf8ToAnsiText(const std::string& utf8, DWORD flags = 0, BOOL* usedDefault = nullptr) {
    WCHAR wide[256];
    int units = MultiByteToWideChar(CP_UTF8, flags, utf8.c_str(), -1, wide, 256);
    if (units == 0)
        return "<failed " + std::to_string(GetLastError()) + ">";
    char ansi[256];
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, nullptr, usedDefault);
    return bytes == 0 ? "<failed>" : std::string(ansi);
}

TEST(CodePageCalls, ConvertUtf8ToTheAnsiCodePage) {
    const struct {
        std::string utf8;
        DWORD flags;
        std::string ansi;
        BOOL usedDefault;
    } cases[] = {
        {"RG-58", 0, "RG-58", FALSE},
        {"\xD0\x9A\xD0\xB0\xD0\xB1\xD0\xB5\xD0\xBB\xD1\x8C", 0, "\xCA\xE0\xE1\xE5\xEB\xFC", FALSE},
        {"\xE2\x84\x96 5 \xC2\xB0", 0, "\xB9 5 \xB0", FALSE}, // numero sign and degree
        {"\xE6\x97\xA5 \xF0\x9F\x93\xA1", 0, "? ?", TRUE},    // one '?' a character
        {"a\xC3\x28", 0, "a?(", TRUE},                        // malformed: U+FFFD
        {"a\xC3\x28", MB_ERR_INVALID_CHARS, "<failed 1113>", FALSE},
        {"\xED\xA0\x80", MB_ERR_INVALID_CHARS, "<failed 1113>", FALSE}, // a surrogate
        {"\xC0\xAF", MB_ERR_INVALID_CHARS, "<failed 1113>", FALSE},     // overlong
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        BOOL used = 2;
        std::string ansi = Utf8ToAnsiText(c.utf8, c.flags, &used);
        EXPECT_EQ(ansi, c.ansi);
        if (ansi[0] != '<') {
            EXPECT_EQ(used, c.usedDefault);
        }
    }
}

TEST(CodePageCalls, CountAskForRoomAndRefuseTooLittle) {
    const char* text = "\xD0\x90\xD0\x91"; // two Cyrillic letters, four bytes
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 4, nullptr, 0), 2);
    WCHAR wide[2];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 4, wide, 2), 2);
    EXPECT_EQ(wide[0], 0x0410);
    EXPECT_EQ(wide[1], 0x0411);
    // Back to UTF-8 and to the ANSI code page, counted first.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 2, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 2, nullptr, 0, nullptr, nullptr), 2);
    char ansi[1];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 2, ansi, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    // A default character of the caller's; UTF-8 takes none.
    WCHAR han[] = {0x65E5, 0};
    char out[4];
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, han, -1, out, sizeof out, "#", &used), 2);
    EXPECT_STREQ(out, "#");
    EXPECT_TRUE(used);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, han, -1, out, sizeof out, "#", nullptr), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetACP(), 1251u);
}

} // namespace
