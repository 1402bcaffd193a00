// The resource compiler's read-back check: a dialog whose bytes do not read back as its
// definition is refused, naming the field and the line.
#include "tools/rc/binary.h"
#include "tools/rc/verify.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

rc::Dialog SmallDialog() {
    rc::Dialog dialog;
    dialog.style = 0x80C80040u;
    dialog.cx = 100;
    dialog.cy = 50;
    dialog.caption = u"Trap";
    dialog.hasFont = true;
    dialog.pointSize = 8;
    dialog.typeface = u"MS Sans Serif";
    rc::Control control;
    control.where = {"small.rc", 12};
    control.text = u"Turns";
    control.id = 1001;
    control.windowClass.kind = rc::ClassRef::Ordinal;
    control.windowClass.ordinal = 0x82;
    control.style = 0x50000000u;
    control.x = 4;
    control.cx = 40;
    control.cy = 8;
    dialog.controls.push_back(control);
    return dialog;
}

// The message VerifyDialog gives, "file:line: message", or "" when it takes the dialog.
std::string Verify(const rc::Dialog& dialog, const std::vector<uint8_t>& bytes) {
    try {
        rc::VerifyDialog(dialog, bytes, {"small.rc", 3});
    } catch (const rc::ScriptError& error) {
        return error.where().file + ":" + std::to_string(error.where().line) + ": " + error.what();
    }
    return "";
}

// The same definition must come back unchanged through EncodeDialog and VerifyDialog, both in its
// plain form and with a named control class of non-ASCII letters, an empty control text and an
// ordinal dialog class.
TEST(resRcVerify, TakesWhatReadsBack) {
    rc::Dialog dialog = SmallDialog();
    EXPECT_EQ(Verify(dialog, rc::EncodeDialog(dialog)), "");
    dialog.controls[0].windowClass = {rc::ClassRef::Named, 0, u"Ёж"};
    dialog.controls[0].text = u"";
    dialog.windowClass = {rc::ClassRef::Ordinal, 7, u""};
    EXPECT_EQ(Verify(dialog, rc::EncodeDialog(dialog)), "");
}

TEST(resRcVerify, RefusesWhatReadsBackOtherwise) {
    const std::string lead = ": the encoded template does not read back as written: ";
    struct Case {
        const char* what;
        std::function<void(rc::Dialog&)> define; // a definition the encoder cannot keep
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string message;
    };
    const Case cases[] = {
        {"an empty class name, written as no class",
         [](rc::Dialog& d) {
             // Once encoded this reads back as no class, and the expected message is the reader's
             // refusal rather than a class mismatch.
             d.controls[0].windowClass = {rc::ClassRef::Named, 0, u""};
         },
         nullptr, "small.rc:3" + lead + "the template reader refuses it"},
        {"an empty dialog class name",
         [](rc::Dialog& d) {
             d.windowClass = {rc::ClassRef::Named, 0, u""};
         },
         nullptr, "small.rc:3" + lead + "the dialog's class"},
        {"a NUL in a control text",
         [](rc::Dialog& d) { d.controls[0].text = std::u16string(u"a\0b", 3); }, nullptr,
         "small.rc:3" + lead + "the template reader refuses it"},
        {"a NUL in the caption", [](rc::Dialog& d) { d.caption = std::u16string(u"T\0p", 3); },
         nullptr, "small.rc:3" + lead + "the dialog's caption"},
        {"a text read as an ordinal", [](rc::Dialog& d) { d.controls[0].text = u"\uFFFF\u0001"; },
         nullptr, "small.rc:12" + lead + "control 1's text"},
        {"a changed style", nullptr, [](std::vector<uint8_t>& b) { b[12] ^= 1; },
         "small.rc:3" + lead + "the dialog's help identifier or styles"},
        {"a changed control identifier", nullptr,
         [](std::vector<uint8_t>& b) { b[b.size() - 2 - 12 - 4 - 4] ^= 1; },
         "small.rc:12" + lead + "control 1's identifier"},
        {"a cut template", nullptr, [](std::vector<uint8_t>& b) { b.pop_back(); },
         "small.rc:3" + lead + "the template reader refuses it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rc::Dialog dialog = SmallDialog();
        // Definitions change before encoding and damage comes after it, so a damage case checks
        // bytes that no longer match an otherwise valid dialog.
        if (c.define)
            c.define(dialog);
        std::vector<uint8_t> bytes = rc::EncodeDialog(dialog);
        if (c.damage)
            c.damage(bytes);
        EXPECT_EQ(Verify(dialog, bytes), c.message);
    }
}

} // namespace
