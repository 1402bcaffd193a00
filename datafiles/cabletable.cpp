#include "datafiles/cabletable.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/trap.h"
#include "datafiles/datafile.h"
#include "ui/fields.h"

#include <stdio.h>
#include <string.h>

CableTable g_cableTable;

// Whether the table is written in UTF-8, as Linux editors write it: every line well-formed
// UTF-8 and at least one with a character beyond ASCII. Otherwise its bytes are taken as
// they are, in the window's code page.
static bool IsUtf8Table(DataFile* data) {
    char line[DATA_LINE_SIZE];
    bool cut;
    bool utf8 = false;
    while (ReadDataLine(data, line, &cut)) {
        if (IsUtf8Text(line, cut)) {
            utf8 = true;
            continue;
        }
        for (const char* c = line; *c != '\0'; ++c) {
            if ((unsigned char)*c >= 0x80)
                return false;
        }
    }
    return utf8;
}

// Says a remark on a line of the table on standard error, as for every data file.
static void RemarkOnTable(void* context, int lineNumber, const char* text) {
    fprintf(stderr, "%s: line %d: %s\n", ((const DataFile*)context)->name, lineNumber, text);
}

void LoadCableTable(HWND list) {
    DataFile data;
    if (!OpenDataFile(&data, "coaxtype.tbl"))
        return;
    bool utf8 = IsUtf8Table(&data);
    RewindDataFile(&data);
    static int rowLines[CABLE_TABLE_ROWS];
    CableTableSource source = {&data.lines, utf8 ? Utf8ToAnsiText : NULL, RemarkOnTable, &data};
    ReadCableRows(&source, &g_cableTable, rowLines);
    CloseDataFile(&data);

    // The saved choice as the window's code page has it, and as it reads if it was saved
    // from a table in UTF-8.
    char choice[COAXCHOICE_SIZE];
    CopyName(choice, g_design.coaxchoice, COAXCHOICE_SIZE);
    char choiceFromUtf8[COAXCHOICE_SIZE];
    CopyName(choiceFromUtf8, choice, COAXCHOICE_SIZE);
    if (IsUtf8Text(choiceFromUtf8, false))
        Utf8ToAnsiText(choiceFromUtf8);

    for (int32_t index = 0; index < g_cableTable.rowCount; ++index) {
        const CableType* row = &g_cableTable.rows[index];
        LRESULT position = SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)row->name);
        SendMessageA(list, CB_SETITEMDATA, (WPARAM)position, (LPARAM)index);
        // A choice cut to nothing but blanks is empty: it is no saved choice.
        if (SameCableChoice(row->name, choice) || SameCableChoice(row->name, choiceFromUtf8)) {
            SendMessageA(list, CB_SETCURSEL, (WPARAM)index, 0);
            ApplyCable(index);
        }
    }
}

void ApplyCable(int32_t row) {
    if (row <= 0 || row >= g_cableTable.rowCount)
        return;
    g_design.selectedCable = row;
    g_design.coaxdiam = g_cableTable.rows[row].diamImperial;
    g_design.capunit = g_cableTable.rows[row].capImperial;
    if (g_design.metric) {
        g_design.coaxdiam = g_design.coaxdiam * CM_PER_INCH;
        g_design.capunit = g_design.capunit * FEET_PER_METRE;
    }
    SolveTrap();
    ShowInputs();
    ShowResults();
}
