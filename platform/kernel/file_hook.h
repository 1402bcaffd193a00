// A way for tests into the file calls: a function called before each call that creates,
// changes, moves, deletes or locks a file, so that a test can stop a program at any step
// of a save, or change the world between two steps. Not part of the API the program sees.
#pragma once

// call is the function's name ("WriteFile", "SetEndOfFile", ...); name is the file name
// the call was given, or nullptr for a call on a handle.
typedef void (*FileCallHook)(const char* call, const char* name);

// Installs hook for this process (nullptr: none).
void SetFileCallHook(FileCallHook hook);
