// The name a data file really has in the current directory. Files copied from Windows,
// where names ignore case, often come as "COAXTYPE.TBL" or "quorvin.ini".
#pragma once

#include <stddef.h>

// Room for a file name of the current directory and its terminating zero.
#define FILE_NAME_SIZE 260

// Stores in found the name of the file called name, its ASCII letters taken without regard
// to case: name itself when that file exists, otherwise the first matching name in byte
// order, otherwise name itself (the file to create). found has FILE_NAME_SIZE bytes.
void FindDataFile(const char* name, char* found);
