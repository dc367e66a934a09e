// Where the user keeps pictures, for the screenshots the program saves: the folder the desktop
// names (XDG_PICTURES_DIR, from the environment or from the user's user-dirs.dirs), else
// ~/Pictures when it exists, else the working directory.
#pragma once

#include <filesystem>

// XDG_PICTURES_DIR when the environment sets it, whether it exists or not (the save then says
// why it failed); else the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs) when it names an existing folder; else $HOME/Pictures when it is a
// folder; else the working directory.
std::filesystem::path PicturesFolder();
