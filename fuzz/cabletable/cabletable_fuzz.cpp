// The cable table file: whatever its lines, the table never holds more than its 500 rows,
// every name fits its 103 characters, every row's metric figures are its imperial ones
// converted and rounded to three decimals, and the saved choice selects a row that bears
// its name.
#include "calc/design.h"
#include "calc/numtext.h"
#include "datafiles/cabletable.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Whether a row's name is the saved choice "RG-58": letters without regard to case, and
// trailing blanks and control characters left out, as the settings file cannot keep them.
bool NamesTheChoice(const char* name) {
    size_t length = strlen(name);
    while (length > 0 && (unsigned char)name[length - 1] <= 32)
        --length;
    return length == 5 && strncasecmp(name, "RG-58", 5) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchDirectory("cabletable");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteScratchFile("coaxtype.tbl", data, size);
    memset(&g_cableTable, 0, sizeof g_cableTable);
    memset(&g_design, 0, sizeof g_design);
    StoreDefaultDesign();
    CopyName(g_design.coaxchoice, "RG-58", COAXCHOICE_SIZE);
    // Rows beyond the count are marked, so that a row written past the count shows.
    for (CableType& row : g_cableTable.rows)
        memset(row.name, 0x7F, sizeof row.name);

    LoadCableTable(NULL);

    const CableTable& table = g_cableTable;
    FUZZ_CHECK(table.rowCount >= 0 && table.rowCount <= CABLE_TABLE_ROWS, "%d rows",
               (int)table.rowCount);
    bool matched = false;
    for (int k = 0; k < table.rowCount; ++k) {
        const CableType& row = table.rows[k];
        const void* zero = memchr(row.name, '\0', CABLE_NAME_SIZE);
        FUZZ_CHECK(zero != nullptr, "row %d: the name is not terminated", k);
        size_t length = strlen(row.name);
        FUZZ_CHECK(length >= 1 && length <= 103, "row %d: a name of %zu characters", k, length);
        FUZZ_CHECK(strchr(row.name, '\t') == nullptr, "row %d: '%s' holds a tab", k, row.name);
        FUZZ_CHECK(Same(row.diamMetric, RoundThroughText(row.diamImperial * CM_PER_INCH)) &&
                       Same(row.capMetric, RoundThroughText(row.capImperial * FEET_PER_METRE)),
                   "row %d: metric figures", k);
        matched |= k > 0 && NamesTheChoice(row.name);
    }
    // The slot after the last row may hold a line that had a name but no figures.
    for (int k = table.rowCount + 1; k < CABLE_TABLE_ROWS; ++k)
        FUZZ_CHECK((unsigned char)table.rows[k].name[0] == 0x7F, "row %d beyond the count is used",
                   k);
    // A row named as the choice is applied (row 0 never is: it is the placeholder).
    if (matched) {
        int32_t applied = g_design.selectedCable;
        FUZZ_CHECK(applied > 0 && applied < table.rowCount &&
                       NamesTheChoice(table.rows[applied].name),
                   "row %d applied", (int)applied);
    }
    return 0;
}
