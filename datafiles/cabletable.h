// The cable table: the cables the user can pick instead of typing a cable's diameter and
// capacitance, read once at start-up from "coaxtype.tbl".
#pragma once

#include "datafiles/cablerows.h"
#include "platform/winapi.h"

extern CableTable g_cableTable;

// Reads "coaxtype.tbl" (or the file whose name differs from it only in case) into the
// table and the cable list, selecting and applying the row whose name is the saved cable
// choice.
void LoadCableTable(HWND list);

// Copies row's diameter and capacitance into the design in its unit system, recalculates
// and shows the fields. Row 0 (and anything not a row) changes nothing.
void ApplyCable(int32_t row);
