// Where the desktop program keeps its two files, coaxtype.tbl and Quorvin.ini.
#pragma once

#include "start/datadir.h"

#include <string>

struct WorkDirChoice {
    std::string directory; // the directory chosen; empty when none could be made ready
    bool changed = false;  // it is not the current directory, which is left to the caller
    std::string warning;   // one line when something went wrong; the current directory stays
};

// The current directory when here is set or when it holds either file; otherwise the
// configuration directory (ConfigDirectory), made when missing, with installedTable
// copied into it when it holds no cable table yet. Changes no directory itself.
WorkDirChoice ChooseWorkDirectory(bool here, const std::string& installedTable);
