// Reading an encoded dialog back and comparing it field by field with its definition.
#include "tools/rc/verify.h"

#include "platform/kernel/codepage.h"
#include "platform/user/dialog_template.h"

#include <string>

namespace rc {
namespace {

// A ClassRef matches the class the reader gives back when None reads back as an empty, non-ordinal
// name, Ordinal reads back as the same ordinal, and Named reads back as the same text after
// conversion from UTF-16 to ANSI. An empty Named reference never matches.
bool SameName(const ClassRef& ref, const TemplateName& name) {
    switch (ref.kind) {
    case ClassRef::None:
        return !name.isOrdinal && name.text.empty();
    case ClassRef::Ordinal:
        return name.isOrdinal && name.ordinal == ref.ordinal;
    case ClassRef::Named:
        return !name.isOrdinal && !ref.name.empty() && name.text == Utf16ToAnsi(ref.name);
    }
    // Reached only when kind holds none of the three enumerators.
    return false;
}

// Control text must read back as a string, never as an ordinal, and is compared in ANSI, as the
// reader returns it.
bool SameText(const std::u16string& text, const TemplateName& name) {
    return !name.isOrdinal && name.text == Utf16ToAnsi(text);
}

// Always throws, so each check in VerifyDialog stops at the first field that differs.
[[noreturn]] void Differs(const Location& where, const std::string& what) {
    throw ScriptError(where, "the encoded template does not read back as written: " + what);
}

} // namespace

// Checks the dialog's own fields first and then each control in order; the first difference
// throws, at the dialog's location or at the control's.
void VerifyDialog(const Dialog& dialog, const std::vector<uint8_t>& bytes, const Location& where) {
    DialogTemplate read;
    if (!ParseDialogTemplate(bytes.data(), bytes.size(), read))
        Differs(where, "the template reader refuses it");
    if (!read.extended)
        Differs(where, "it is not an extended template");
    if (read.helpId != dialog.helpId || read.exStyle != dialog.exStyle ||
        read.style != dialog.style)
        Differs(where, "the dialog's help identifier or styles");
    if (read.x != dialog.x || read.y != dialog.y || read.cx != dialog.cx || read.cy != dialog.cy)
        Differs(where, "the dialog's rectangle");
    // A menu is never compared with the definition: the template must read back with an empty,
    // non-ordinal menu.
    if (read.menu.isOrdinal || !read.menu.text.empty())
        Differs(where, "the dialog's menu");
    if (!SameName(dialog.windowClass, read.windowClass))
        Differs(where, "the dialog's class");
    if (read.title != Utf16ToAnsi(dialog.caption))
        Differs(where, "the dialog's caption");
    if (read.hasFont != dialog.hasFont)
        Differs(where, "the dialog's font");
    // The font fields are compared only when the dialog has a font; the hasFont check above
    // already makes both sides agree on that.
    if (dialog.hasFont && (read.pointSize != dialog.pointSize || read.weight != dialog.weight ||
                           read.italic != dialog.italic || read.charSet != dialog.charset ||
                           read.typeface != Utf16ToAnsi(dialog.typeface)))
        Differs(where, "the dialog's font");
    // Checked before the loop so that dialog.controls[k] stays in range for every k.
    if (read.items.size() != dialog.controls.size())
        Differs(where, "the number of controls");
    for (size_t k = 0; k < read.items.size(); ++k) {
        const DialogItemTemplate& item = read.items[k];
        const Control& control = dialog.controls[k];
        // Controls are numbered from 1 in messages: the third control gives "control 3's text".
        const std::string which = "control " + std::to_string(k + 1) + "'s ";
        if (item.helpId != control.helpId || item.exStyle != control.exStyle ||
            item.style != control.style)
            Differs(control.where, which + "help identifier or styles");
        if (item.x != control.x || item.y != control.y || item.cx != control.cx ||
            item.cy != control.cy)
            Differs(control.where, which + "rectangle");
        if (item.id != control.id)
            Differs(control.where, which + "identifier");
        if (!SameName(control.windowClass, item.windowClass))
            Differs(control.where, which + "class");
        if (!SameText(control.text, item.title))
            Differs(control.where, which + "text");
        // A control must read back with no creation data at all.
        if (!item.creationData.empty())
            Differs(control.where, which + "creation data");
    }
}

} // namespace rc
