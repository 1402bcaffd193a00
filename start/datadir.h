// Where Quorvin's files are, besides the current directory. Used by the desktop program
// and by trapplan, which reads the same cable table.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/quorvin when that variable is an absolute path, else
// $HOME/.config/quorvin (the home directory from the user database when HOME is not
// set); empty when there is no home directory.
std::string ConfigDirectory();

// The cable table installed with the program: share/quorvin/coaxtype.tbl beside the
// folder that holds the running executable; empty when the executable cannot be found.
std::string InstalledTablePath();
