#include "datafiles/cabletable.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/trap.h"
#include "datafiles/filename.h"
#include "ui/fields.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

CableTable g_cableTable;

// Lines are read 199 characters at a time; a longer line continues as further lines.
#define TABLE_LINE_SIZE 200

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

// Says on standard error why a line of the table gave no row, or gave one other than it
// seems to: reading stays as it is, but a user who edits the table learns why a cable is
// missing or wrong.
static void ReportLine(const char* fileName, int lineNumber, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    fprintf(stderr, "%s: line %d: ", fileName, lineNumber);
    vfprintf(stderr, format, arguments);
    fputc('\n', stderr);
    va_end(arguments);
}

// Reads a number field; a field that does not read whole (a decimal comma, a unit after
// the number) is reported with what was taken from it.
static double ReadCableNumber(const char* fileName, int lineNumber, const char* what,
                              const char* field) {
    const char* end = NULL;
    double value = ScanNumber(field, &end);
    const char* rest = end;
    while (*rest != '\0' && (unsigned char)*rest <= 32)
        ++rest;
    if (*rest == '\0')
        return value;
    if (end == field) {
        ReportLine(fileName, lineNumber, "the %s '%s' is not a number and is read as 0", what,
                   field);
        return value;
    }
    const char* taken = field;
    while ((unsigned char)*taken <= 32)
        ++taken;
    ReportLine(fileName, lineNumber, "the %s '%s' is read as %.*s", what, field, (int)(end - taken),
               taken);
    return value;
}

// The row a trimmed, non-empty line gives; false when it gives none. text is the line as
// it stands, for the reports.
static bool ReadCableLine(char* line, const char* text, const char* fileName, int lineNumber,
                          CableType* row) {
    char* cursor = line;
    char* name = NextField(&cursor);
    if (name == NULL) {
        ReportLine(fileName, lineNumber, "no cable: the line holds nothing but tabs");
        return false;
    }
    CutName(row->name, name, CABLE_NAME_SIZE);
    // A name whose first 103 characters are all blanks is cut to nothing: no row.
    if (row->name[0] == '\0') {
        ReportLine(fileName, lineNumber, "no cable: the name is blank");
        return false;
    }
    char* capacitance = NextField(&cursor);
    char* diameter = capacitance != NULL ? NextField(&cursor) : NULL;
    if (diameter == NULL) {
        ReportLine(fileName, lineNumber,
                   "no cable: a name, the capacitance (pF/ft) and the diameter (inch) "
                   "separated by tabs are needed; the line has %d field%s: '%s'",
                   capacitance != NULL ? 2 : 1, capacitance != NULL ? "s" : "", text);
        return false;
    }
    if (strlen(name) > CABLE_NAME_SIZE - 1)
        ReportLine(fileName, lineNumber, "the name is cut to its first %d characters: '%s'",
                   CABLE_NAME_SIZE - 1, row->name);
    row->capImperial = ReadCableNumber(fileName, lineNumber, "capacitance", capacitance);
    row->diamImperial = ReadCableNumber(fileName, lineNumber, "diameter", diameter);
    row->diamMetric = RoundThroughText(row->diamImperial * CM_PER_INCH);
    row->capMetric = RoundThroughText(row->capImperial * FEET_PER_METRE);
    return true;
}

void LoadCableTable(HWND list) {
    char fileName[FILE_NAME_SIZE];
    FindDataFile("coaxtype.tbl", fileName);
    FILE* file = fopen(fileName, "r");
    if (file == NULL)
        return;
    g_cableTable.rowCount = 0;

    char line[TABLE_LINE_SIZE];
    char text[TABLE_LINE_SIZE];
    int lineNumber = 0;
    bool lineStart = true; // the next piece read begins a line of the file
    while (fgets(line, sizeof line, file) != NULL) {
        size_t length = strlen(line);
        bool continued = !lineStart;
        if (lineStart)
            ++lineNumber;
        lineStart = length > 0 && line[length - 1] == '\n';
        // The line end, if read, goes with the trailing white space.
        bool comment = line[0] == ';';
        if (TrimRight(line) < 0)
            continue;
        if (continued)
            ReportLine(fileName, lineNumber,
                       "the line is longer than %d characters; what follows them is read as "
                       "a line of its own",
                       TABLE_LINE_SIZE - 1);
        if (comment)
            continue;
        if (g_cableTable.rowCount == CABLE_TABLE_ROWS) {
            ReportLine(fileName, lineNumber,
                       "the table is full at %d cables; this line and those after it are not "
                       "read",
                       CABLE_TABLE_ROWS);
            break;
        }
        memcpy(text, line, sizeof text);
        CableType* row = &g_cableTable.rows[g_cableTable.rowCount];
        if (!ReadCableLine(line, text, fileName, lineNumber, row))
            continue;

        int32_t index = g_cableTable.rowCount++;
        LRESULT position = SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)row->name);
        SendMessageA(list, CB_SETITEMDATA, (WPARAM)position, (LPARAM)index);
        // A choice cut to nothing but blanks is empty: it is no saved choice.
        if (g_design.coaxchoice[0] != '\0' && SameName(row->name, g_design.coaxchoice)) {
            SendMessageA(list, CB_SETCURSEL, (WPARAM)index, 0);
            ApplyCable(index);
        }
    }
    fclose(file);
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
