// The cable trapplan --cable names, from the cable table the desktop program reads, found
// where that program finds it and read by the same rules.
#pragma once

#include "datafiles/cablerows.h"

// The row whose name begins with prefix (letters in either case), the first row (the
// user's own values) left out; the one row named so exactly wins over longer names. False,
// with the message on standard error, when the table cannot be read or no row or more than
// one is named so. The table's remarks on its lines are said as warnings.
bool FindCable(const char* prefix, CableType* cable);
