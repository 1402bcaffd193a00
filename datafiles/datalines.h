// The lines of a data file, whatever its bytes: at most 199 characters of each line, the rest
// of a longer one skipped, a UTF-8 byte-order mark at the start dropped. The bytes come from
// a function the caller gives, so that the window and trapplan read their files alike.
#pragma once

// Room for a line of a data file: 199 characters and the terminating zero.
#define DATA_LINE_SIZE 200

// Reads at most size bytes into buffer; returns how many, 0 at the end, -1 on an error.
typedef long (*DataReadFunction)(void* source, char* buffer, unsigned long size);

// Where reading stands in a file.
struct DataLines {
    DataReadFunction read;
    void* source;
    int lineNumber;    // the number of the line last read, from 1
    char buffer[4096]; // bytes read ahead: buffer[next] to buffer[filled - 1]
    unsigned long next;
    unsigned long filled;
};

// Reads source with read from its start (again, after the caller rewound it).
void StartDataLines(DataLines* lines, DataReadFunction read, void* source);

// Reads the next line into line, without its line end: at most DATA_LINE_SIZE - 1
// characters; the rest of a longer line is skipped, and *cut says so. False at the end of
// the file or on a read error.
bool NextDataLine(DataLines* lines, char line[DATA_LINE_SIZE], bool* cut);
