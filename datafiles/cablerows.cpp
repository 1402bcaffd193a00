#include "datafiles/cablerows.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/showtext.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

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

// Room for a remark: its words and a line shown in it.
#define REMARK_SIZE (SHOWN_SIZE + 256)

// Passes a remark on the line last read to the source's taker.
__attribute__((format(printf, 2, 3))) static void Remark(const CableTableSource* source,
                                                         const char* format, ...) {
    char text[REMARK_SIZE];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    source->remark(source->context, source->lines->lineNumber, text);
}

bool SameCableChoice(const char* name, const char* choice) {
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
static double ReadCableNumber(const CableTableSource* source, const char* what, const char* field) {
    const char* end = NULL;
    double value = ScanNumber(field, &end);
    const char* rest = end;
    while (*rest != '\0' && (unsigned char)*rest <= 32)
        ++rest;
    if (*rest == '\0')
        return value;
    char shown[SHOWN_SIZE];
    if (end == field) {
        Remark(source, "the %s '%s' is not a number and is read as 0", what,
               ShowText(field, shown, sizeof shown));
        return value;
    }
    const char* taken = field;
    while ((unsigned char)*taken <= 32)
        ++taken;
    Remark(source, "the %s '%s' is read as %.*s", what, ShowText(field, shown, sizeof shown),
           (int)(end - taken), taken);
    return value;
}

// The row a trimmed, non-empty line gives; false when it gives none. text is the line as
// it stands, for the reports.
static bool ReadCableLine(const CableTableSource* source, char* line, const char* text,
                          CableType* row) {
    char shown[SHOWN_SIZE];
    char* cursor = line;
    char* name = NextField(&cursor);
    if (name == NULL) {
        Remark(source, "no cable: the line holds nothing but tabs");
        return false;
    }
    CutName(row->name, name, CABLE_NAME_SIZE);
    // A name whose first 103 characters are all blanks is cut to nothing: no row.
    if (row->name[0] == '\0') {
        Remark(source, "no cable: the name is blank");
        return false;
    }
    char* capacitance = NextField(&cursor);
    char* diameter = capacitance != NULL ? NextField(&cursor) : NULL;
    if (diameter == NULL) {
        Remark(source,
               "no cable: a name, the capacitance (pF/ft) and the diameter (inch) "
               "separated by tabs are needed; the line has %d field%s: '%s'",
               capacitance != NULL ? 2 : 1, capacitance != NULL ? "s" : "",
               ShowText(text, shown, sizeof shown));
        return false;
    }
    if (strlen(name) > CABLE_NAME_SIZE - 1)
        Remark(source, "the name is cut to its first %d characters: '%s'", CABLE_NAME_SIZE - 1,
               ShowText(row->name, shown, sizeof shown));
    row->capImperial = ReadCableNumber(source, "capacitance", capacitance);
    row->diamImperial = ReadCableNumber(source, "diameter", diameter);
    row->diamMetric = RoundThroughText(row->diamImperial * CM_PER_INCH);
    row->capMetric = RoundThroughText(row->capImperial * FEET_PER_METRE);
    return true;
}

void ReadCableRows(const CableTableSource* source, CableTable* table,
                   int rowLines[CABLE_TABLE_ROWS]) {
    table->rowCount = 0;
    char line[DATA_LINE_SIZE];
    char text[DATA_LINE_SIZE];
    char shown[SHOWN_SIZE];
    bool cut;
    while (NextDataLine(source->lines, line, &cut)) {
        if (line[0] == ';')
            continue;
        if (source->convert != NULL)
            source->convert(line);
        if (TrimRight(line) < 0)
            continue;
        if (cut)
            Remark(source, "the line is longer than %d characters; the rest of it is skipped",
                   DATA_LINE_SIZE - 1);
        if (table->rowCount == CABLE_TABLE_ROWS) {
            Remark(source,
                   "the table is full at %d cables; this line and those after it are not read",
                   CABLE_TABLE_ROWS);
            break;
        }
        memcpy(text, line, sizeof text);
        CableType* row = &table->rows[table->rowCount];
        if (!ReadCableLine(source, line, text, row))
            continue;

        int32_t index = table->rowCount++;
        rowLines[index] = source->lines->lineNumber;
        for (int32_t earlier = 0; earlier < index; ++earlier) {
            if (SameCableChoice(table->rows[earlier].name, row->name)) {
                Remark(source,
                       "the name '%s' is already the name of line %d: a saved choice of it "
                       "selects this one",
                       ShowText(row->name, shown, sizeof shown), rowLines[earlier]);
                break;
            }
        }
    }
}
