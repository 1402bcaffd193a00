// The cable table's rows read from its lines: the rules by which the window and trapplan
// both read "coaxtype.tbl", with the same limits and the same remarks. No window and no
// file calls: the lines come from a DataLines the caller opened.
#pragma once

#include "datafiles/datalines.h"

#include <stddef.h>
#include <stdint.h>

#define CABLE_NAME_SIZE 104 // 103 single-byte characters and the terminating zero
#define CABLE_TABLE_ROWS 500

struct CableType {
    char name[CABLE_NAME_SIZE];
    double capImperial;  // pF per foot, as read
    double diamImperial; // inch, as read
    double capMetric;    // pF per metre, rounded through a three-decimal text
    double diamMetric;   // cm, rounded through a three-decimal text
};

// Row k is item k of the cable list; row 0 is the placeholder for the user's own values.
struct CableTable {
    CableType rows[CABLE_TABLE_ROWS];
    int32_t rowCount;
};

// Removes trailing characters with codes 0 to 32 in place; returns the index of the last
// character left, -1 when none is left.
int TrimRight(char* text);

// Copies as much of from as fits in size bytes with the terminating zero.
void CopyName(char* to, const char* from, size_t size);

// As CopyName; a text that had to be cut also loses the blanks and control characters the
// cut leaves at its end, which the settings file could not give back.
void CutName(char* to, const char* from, size_t size);

// Compares two names, the letters A to Z without regard to case, everything else exactly.
bool SameName(const char* a, const char* b);

// Whether a name and the saved choice name the same cable: the letters A to Z without
// regard to case, and trailing blanks and control characters on either side left out (the
// settings file cannot keep them). An empty or blank choice names none.
bool SameCableChoice(const char* name, const char* choice);

// The value as shown with three decimals and read back.
double RoundThroughText(double value);

// What the rows are read from and where the remarks on its lines go.
struct CableTableSource {
    DataLines* lines;
    // Converts a line in place before it is read (to the window's code page), or NULL.
    void (*convert)(char* line);
    // Takes a remark on line lineNumber: a sentence without the line's number.
    void (*remark)(void* context, int lineNumber, const char* text);
    void* context;
};

// Reads the table's rows, at most CABLE_TABLE_ROWS, into table from its first row (the
// placeholder); rowLines[k] receives the number of row k's line. Comments (';' first),
// blank lines and lines that give no cable are skipped, the last with a remark; so are a
// cut line's rest, a number that does not read whole and a name given twice.
void ReadCableRows(const CableTableSource* source, CableTable* table,
                   int rowLines[CABLE_TABLE_ROWS]);
