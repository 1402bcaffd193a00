// The desktop gone under the running program.
#pragma once

// Closes every captioned window as its close box would, with nothing more sent to the
// desktop: the display stands down first (the stand-in display takes its place), so that
// the window procedures, which save what they hold, run without it.
void CloseWindowsOfLostDisplay();
