// The settings file "Quorvin.ini": the design, its unit system and the chosen cable,
// carried from one run to the next.
#pragma once

#define SETTINGS_FILE "Quorvin.ini"

// Reads the settings file into the design; a missing file, or a name that is no file (a
// pipe, a device, a folder), changes nothing. The file may be named in another case
// ("quorvin.ini") when the exact name is missing.
void LoadSettings();

// Writes the design to the settings file, unless no cable has been chosen; a number that
// is not finite leaves its line out. A read-only file, and a name that is no file, are left
// alone. Otherwise the new settings are written beside the file (a link's target) and
// replace it once written whole, keeping its permissions; a file with several names, one in
// a folder where no new file may be made, and one the new file may not replace are written
// in place, locked, so that the file never holds a mix of old and new lines. A failed save
// leaves the previous settings as they were and says why on standard error.
void SaveSettings();
