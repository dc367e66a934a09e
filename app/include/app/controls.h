// The program's controls, one row per input: those the overlay lists, in its order, with the
// ones it does not (the right drag, F11) after the left drag. The --help text is made from this
// table, and so are the Debian package's description and the AppStream metainfo (read at
// configure time by desktop/CMakeLists.txt, which takes the rows as written here, one
// TControl{"input", "action"} each); a test holds the README's controls table to it. So a control
// added here shows up in all of them.
#pragma once

#include <array>
#include <string_view>

struct TControl {
    std::string_view Input;  // what the user does
    std::string_view Action; // what happens
};

inline constexpr std::array Controls{
    TControl{"Enter", "drop another figure"},
    TControl{"Mouse wheel", "zoom in and out"},
    TControl{"Left mouse + drag", "turn the camera"},
    TControl{"Right mouse + drag", "hold a figure and carry it; let go to throw it"},
    TControl{"F11", "full screen on and off"},
    TControl{"Escape", "quit"},
};
