// Which face a font description gets: stand-ins for the usual Windows faces, style words
// in the face name, weights and italics, as FreeType sees the face that was loaded.
#include "platform/gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Realise builds a zeroed LOGFONTA with a 16-pixel em (a negative height asks for the em, not the
// cell), the given face, weight, italic flag and family bits, and hands back the FontInstance that
// the HFONT resolved to.
const FontInstance* Realise(const char* face, LONG weight, BYTE italic, BYTE pitchAndFamily = 0) {
    LOGFONTA log{};
    log.lfHeight = -16;
    log.lfWeight = weight;
    log.lfItalic = italic;
    log.lfPitchAndFamily = pitchAndFamily;
    // strncpy writes at most LF_FACESIZE - 1 bytes into a zeroed array, so the face name always
    // keeps a terminator, even when a long name is cut short.
    strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&log);
    const FontInstance* instance = GdiFontInstance(font);
    DeleteObject(font); // instances outlive the fonts that asked for them
    return instance;
}

// Each row gives a description and the face it must land on. Style words are matched without
// regard to case, order, doubled or trailing spaces ("Arial  Italic  Bold " gives bold italic).
// The weight field can also pick the bold face: "Arial Regular" at FW_BOLD is bold. FW_SEMIBOLD is
// the lowest weight that does so, since one less stays regular.
TEST(FontMatch, FacesAndStyleWordsGiveTheExpectedFace) {
    struct Case {
        const char* face;
        LONG weight;
        BYTE italic;
        const char* family;
        bool bold;
        bool italicFace;
    };
    const Case cases[] = {
        {"MS Sans Serif", 0, 0, "Liberation Sans", false, false},
        {"MS Shell Dlg", FW_NORMAL, 0, "Liberation Sans", false, false},
        {"Arial", 0, 0, "Liberation Sans", false, false},
        {"helvetica", 0, 0, "Liberation Sans", false, false},
        {"ARIAL BOLD", 0, 0, "Liberation Sans", true, false},
        {"Arial Italic", 0, 0, "Liberation Sans", false, true},
        {"arial bold italic", 0, 0, "Liberation Sans", true, true},
        {"Arial  Italic  Bold ", 0, 0, "Liberation Sans", true, true},
        {"Arial Regular", FW_BOLD, 0, "Liberation Sans", true, false},
        {"Arial", FW_BOLD, 0, "Liberation Sans", true, false},
        {"Arial", FW_SEMIBOLD, 0, "Liberation Sans", true, false},
        {"Arial", FW_SEMIBOLD - 1, 0, "Liberation Sans", false, false},
        {"Arial", 0, 1, "Liberation Sans", false, true},
        {"Times New Roman", 0, 0, "Liberation Serif", false, false},
        {"Times New Roman Bold", 0, 1, "Liberation Serif", true, true},
        {"Courier New", 0, 0, "Liberation Mono", false, false},
        {"COURIER NEW BOLD ITALIC", 0, 0, "Liberation Mono", true, true},
        {"DejaVu Sans", FW_BOLD, 1, "DejaVu Sans", true, true},
        {"Liberation Serif", 0, 0, "Liberation Serif", false, false},
        // No face named: the family bits choose.
        {"", 0, 0, "Liberation Sans", false, false},
        // A face nobody has: fontconfig's own choice, which here is DejaVu Sans.
        {"No Such Face 123", 0, 0, "DejaVu Sans", false, false},
        {"No Such Face Bold", 0, 0, "DejaVu Sans", true, false},
        // A face name that is nothing but a style word is a face name.
        {"Bold", 0, 0, "DejaVu Sans", false, false},
    };
    // SCOPED_TRACE puts the face and weight on any failure, as one loop runs every row.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.face << "\" weight " << c.weight);
        const FontInstance* font = Realise(c.face, c.weight, c.italic);
        // ASSERT_NE ends the whole test at the first null instance, because the checks below
        // dereference it.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->family, c.family);
        EXPECT_EQ(font->faceBold, c.bold);
        EXPECT_EQ(font->faceItalic, c.italicFace);
        // Every style asked for here exists as a face of its own: nothing is simulated.
        EXPECT_FALSE(font->fakeBold);
        EXPECT_FALSE(font->fakeItalic);
    }
}

// With an empty face name, the family and pitch bits alone choose. FIXED_PITCH without any family
// still gives the monospaced face, as FF_MODERN does.
TEST(FontMatch, FamilyBitsChooseTheFaceWhenNoneIsNamed) {
    struct Case {
        BYTE pitchAndFamily;
        const char* family;
    };
    const Case cases[] = {
        {FF_DONTCARE, "Liberation Sans"},
        {VARIABLE_PITCH | FF_SWISS, "Liberation Sans"},
        {VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"},
        {FF_MODERN, "Liberation Mono"},
        {FIXED_PITCH, "Liberation Mono"},
    };
    for (const Case& c : cases) {
        const FontInstance* font = Realise("", 0, 0, c.pitchAndFamily);
        ASSERT_NE(font, nullptr);
        // The cast makes the byte print as a number instead of as a character.
        EXPECT_EQ(font->family, c.family) << (int)c.pitchAndFamily;
    }
}

// Instances are shared per description: the face name is compared without regard to case, and
// weight 0 counts as FW_NORMAL, so the first two calls return the same pointer. A different weight
// gives a different instance.
TEST(FontMatch, EqualDescriptionsShareOneInstance) {
    const FontInstance* first = Realise("Arial", 0, 0);
    const FontInstance* second = Realise("arial", FW_NORMAL, 0);
    const FontInstance* bold = Realise("Arial", FW_BOLD, 0);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, bold);
}

TEST(FontMatch, StockFontsUseSansFaces) {
    struct Case {
        int index;
        const char* family;
        LONG weight;
    };
    const Case cases[] = {
        {SYSTEM_FONT, "Liberation Sans", FW_BOLD},
        {DEFAULT_GUI_FONT, "Liberation Sans", FW_NORMAL},
        {ANSI_VAR_FONT, "Liberation Sans", FW_NORMAL},
        {ANSI_FIXED_FONT, "Liberation Mono", FW_NORMAL},
    };
    for (const Case& c : cases) {
        // GetStockObject returns an HGDIOBJ, so it is cast to HFONT for GdiFontInstance.
        // SYSTEM_FONT is the one stock font expected bold.
        const FontInstance* font = GdiFontInstance((HFONT)GetStockObject(c.index));
        ASSERT_NE(font, nullptr) << c.index;
        EXPECT_EQ(font->family, c.family) << c.index;
        EXPECT_EQ(font->metrics.tmWeight, c.weight) << c.index;
    }
}

} // namespace
