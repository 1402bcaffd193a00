// The check that an encoded dialog template reads back, through the window manager's own
// template reader, as the dialog the script describes.
#pragma once

#include "tools/rc/script.h"

#include <cstdint>
#include <vector>

namespace rc {

// Throws ScriptError when bytes, read as a dialog template, differ from dialog in any
// field the reader gives back: the dialog's location names the dialog, a control's names
// the control.
void VerifyDialog(const Dialog& dialog, const std::vector<uint8_t>& bytes, const Location& where);

} // namespace rc
