#include "datafiles/cabletable.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/trap.h"
#include "datafiles/datafile.h"
#include "ui/fields.h"

#include <stdio.h>
#include <string.h>

CableTable g_cableTable;

int TrimRight(char* text) {
    int last = (int)strlen(text) - 1;
    while (last >= 0 && (unsigned char)text[last] <= 32) {
        text[last] = '\0';
        --last;
    }
    return last;
}

void CopyName(char* to, const char* from, size_t size) {
    size_t length = strlen(from);
    if (length > size - 1)
        length = size - 1;
    memcpy(to, from, length);
    to[length] = '\0';
}

void CutName(char* to, const char* from, size_t size) {
    CopyName(to, from, size);
    if (strlen(from) > size - 1)
        TrimRight(to);
}

static char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

bool SameName(const char* a, const char* b) {
    while (*a != '\0' && LowerAscii(*a) == LowerAscii(*b)) {
        ++a;
        ++b;
    }
    return LowerAscii(*a) == LowerAscii(*b);
}

double RoundThroughText(double value) {
    char text[NUMBER_TEXT_SIZE];
    FormatNumber(text, sizeof text, value, 3);
    return ReadNumber(text);
}

// The next tab-separated field of *cursor, or NULL when none is left. Leading tabs are
// skipped and a run of tabs is one separator, so a field is never empty.
static char* NextField(char** cursor) {
    char* field = *cursor;
    while (*field == '\t')
        ++field;
    if (*field == '\0')
        return NULL;
    char* end = field;
    while (*end != '\0' && *end != '\t')
        ++end;
    if (*end == '\t')
        *end++ = '\0';
    *cursor = end;
    return field;
}

// Room for a line shown in a message, every byte of it perhaps as "\xNN".
#define SHOWN_SIZE (4 * DATA_LINE_SIZE)

// Whether a name and the saved choice name the same cable: the letters A to Z without
// regard to case, and trailing blanks and control characters on either side left out (the
// settings file cannot keep them).
static bool SameChoice(const char* name, const char* choice) {
    size_t nameLength = strlen(name);
    while (nameLength > 0 && (unsigned char)name[nameLength - 1] <= 32)
        --nameLength;
    size_t choiceLength = strlen(choice);
    while (choiceLength > 0 && (unsigned char)choice[choiceLength - 1] <= 32)
        --choiceLength;
    if (nameLength != choiceLength || nameLength == 0)
        return false;
    for (size_t i = 0; i < nameLength; ++i) {
        if (LowerAscii(name[i]) != LowerAscii(choice[i]))
            return false;
    }
    return true;
}

// Reads a number field; a field that does not read whole (a decimal comma, a unit after
// the number) is reported with what was taken from it.
static double ReadCableNumber(const DataFile* data, const char* what, const char* field) {
    const char* end = NULL;
    double value = ScanNumber(field, &end);
    const char* rest = end;
    while (*rest != '\0' && (unsigned char)*rest <= 32)
        ++rest;
    if (*rest == '\0')
        return value;
    char shown[SHOWN_SIZE];
    if (end == field) {
        ReportDataLine(data, "the %s '%s' is not a number and is read as 0", what,
                       ShowText(field, shown, sizeof shown));
        return value;
    }
    const char* taken = field;
    while ((unsigned char)*taken <= 32)
        ++taken;
    ReportDataLine(data, "the %s '%s' is read as %.*s", what, ShowText(field, shown, sizeof shown),
                   (int)(end - taken), taken);
    return value;
}

// The row a trimmed, non-empty line gives; false when it gives none. text is the line as
// it stands, for the reports.
static bool ReadCableLine(const DataFile* data, char* line, const char* text, CableType* row) {
    char shown[SHOWN_SIZE];
    char* cursor = line;
    char* name = NextField(&cursor);
    if (name == NULL) {
        ReportDataLine(data, "no cable: the line holds nothing but tabs");
        return false;
    }
    CutName(row->name, name, CABLE_NAME_SIZE);
    // A name whose first 103 characters are all blanks is cut to nothing: no row.
    if (row->name[0] == '\0') {
        ReportDataLine(data, "no cable: the name is blank");
        return false;
    }
    char* capacitance = NextField(&cursor);
    char* diameter = capacitance != NULL ? NextField(&cursor) : NULL;
    if (diameter == NULL) {
        ReportDataLine(data,
                       "no cable: a name, the capacitance (pF/ft) and the diameter (inch) "
                       "separated by tabs are needed; the line has %d field%s: '%s'",
                       capacitance != NULL ? 2 : 1, capacitance != NULL ? "s" : "",
                       ShowText(text, shown, sizeof shown));
        return false;
    }
    if (strlen(name) > CABLE_NAME_SIZE - 1)
        ReportDataLine(data, "the name is cut to its first %d characters: '%s'",
                       CABLE_NAME_SIZE - 1, ShowText(row->name, shown, sizeof shown));
    row->capImperial = ReadCableNumber(data, "capacitance", capacitance);
    row->diamImperial = ReadCableNumber(data, "diameter", diameter);
    row->diamMetric = RoundThroughText(row->diamImperial * CM_PER_INCH);
    row->capMetric = RoundThroughText(row->capImperial * FEET_PER_METRE);
    return true;
}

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

void LoadCableTable(HWND list) {
    DataFile data;
    if (!OpenDataFile(&data, "coaxtype.tbl"))
        return;
    g_cableTable.rowCount = 0;
    bool utf8 = IsUtf8Table(&data);
    RewindDataFile(&data);

    // The saved choice as the window's code page has it, and as it reads if it was saved
    // from a table in UTF-8.
    char choice[COAXCHOICE_SIZE];
    CopyName(choice, g_design.coaxchoice, COAXCHOICE_SIZE);
    char choiceFromUtf8[COAXCHOICE_SIZE];
    CopyName(choiceFromUtf8, choice, COAXCHOICE_SIZE);
    if (IsUtf8Text(choiceFromUtf8, false))
        Utf8ToAnsiText(choiceFromUtf8);

    static int rowLines[CABLE_TABLE_ROWS];
    char line[DATA_LINE_SIZE];
    char text[DATA_LINE_SIZE];
    char shown[SHOWN_SIZE];
    bool cut;
    while (ReadDataLine(&data, line, &cut)) {
        if (line[0] == ';')
            continue;
        if (utf8)
            Utf8ToAnsiText(line);
        if (TrimRight(line) < 0)
            continue;
        if (cut)
            ReportDataLine(&data,
                           "the line is longer than %d characters; the rest of it is skipped",
                           DATA_LINE_SIZE - 1);
        if (g_cableTable.rowCount == CABLE_TABLE_ROWS) {
            ReportDataLine(&data,
                           "the table is full at %d cables; this line and those after it are "
                           "not read",
                           CABLE_TABLE_ROWS);
            break;
        }
        memcpy(text, line, sizeof text);
        CableType* row = &g_cableTable.rows[g_cableTable.rowCount];
        if (!ReadCableLine(&data, line, text, row))
            continue;

        int32_t index = g_cableTable.rowCount++;
        rowLines[index] = data.lineNumber;
        for (int32_t earlier = 0; earlier < index; ++earlier) {
            if (SameChoice(g_cableTable.rows[earlier].name, row->name)) {
                ReportDataLine(&data,
                               "the name '%s' is already the name of line %d: a saved choice "
                               "of it selects this one",
                               ShowText(row->name, shown, sizeof shown), rowLines[earlier]);
                break;
            }
        }
        LRESULT position = SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)row->name);
        SendMessageA(list, CB_SETITEMDATA, (WPARAM)position, (LPARAM)index);
        // A choice cut to nothing but blanks is empty: it is no saved choice.
        if (SameChoice(row->name, choice) || SameChoice(row->name, choiceFromUtf8)) {
            SendMessageA(list, CB_SETCURSEL, (WPARAM)index, 0);
            ApplyCable(index);
        }
    }
    CloseDataFile(&data);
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
