// The settings file "Quorvin.ini": the design, its unit system and the chosen cable,
// carried from one run to the next.
#pragma once

#define SETTINGS_FILE "Quorvin.ini"

// Reads the settings file into the design; a missing file changes nothing. The file may
// be named in another case ("quorvin.ini") when the exact name is missing.
void LoadSettings();

// Writes the design to the settings file, unless no cable has been chosen. A file the
// user may not write is left alone. Otherwise the new settings are written beside the
// file (a link's target) and replace it once written whole, keeping its permissions; a
// file with several names, or one in a folder where no new file may be made, is written
// in place. A failed save leaves the previous settings as they were.
void SaveSettings();
