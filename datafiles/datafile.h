// Reading the program's text files, the cable table and the settings file, line by line.
#pragma once

#include "calc/showtext.h"
#include "datafiles/datalines.h"
#include "datafiles/filename.h"

#include "platform/winapi.h"

// An open data file and where reading stands in it.
struct DataFile {
    HANDLE file;
    char name[FILE_NAME_SIZE]; // the file's name, as found in the current directory
    DataLines lines;           // the lines read from it
};

// Opens the data file called name (found as FindDataFile finds it) for reading. False when
// there is no such file, said on standard error when there is one that cannot be read or
// that is no file (a pipe would keep the start waiting, a device such as /dev/zero would
// never end, a folder holds no lines).
bool OpenDataFile(DataFile* data, const char* name);

// Whether the open file is a file: not a device, a pipe or a folder, which are neither
// read nor written.
bool IsPlainDataFile(HANDLE file);

// Why a file call failed, in words, from the error it left.
const char* DataFileErrorText(DWORD error);

// Reads the next line into line, without its line end: at most DATA_LINE_SIZE - 1
// characters; the rest of a longer line is skipped, and *cut says so. A UTF-8 byte-order
// mark at the start of the file is not part of its first line. False at the end of the
// file or on a read error.
bool ReadDataLine(DataFile* data, char line[DATA_LINE_SIZE], bool* cut);

// Reads the file again from its start.
void RewindDataFile(DataFile* data);

void CloseDataFile(DataFile* data);

// Whether text is well-formed UTF-8 with at least one character beyond ASCII: a text that
// is certainly UTF-8 rather than ASCII or the ANSI code page. With cut, a sequence cut
// short at the end of text is allowed.
bool IsUtf8Text(const char* text, bool cut);

// Converts text from UTF-8 to the window's ANSI code page in place (the text never grows);
// a character the code page lacks becomes '?'. A sequence cut short at the end is dropped.
void Utf8ToAnsiText(char* text);

// Says on standard error, "NAME: line N: " and the message, something about the line last
// read.
void ReportDataLine(const DataFile* data, const char* format, ...);
