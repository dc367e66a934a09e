// The program's controls, one row per input: the four the overlay's own lines name, in their
// order, with the others after the left drag, so Escape stays last. The --help text and the
// help overlay (F1) are made from this table, and so are the Debian package's description and
// the AppStream metainfo (read at configure time by desktop/CMakeLists.txt, which takes the rows
// as written here, one TControl{"input", "action"} each); a test holds the README's controls
// table to it. So a control added here shows up in all of them.
#pragma once

#include <array>
#include <string_view>

struct TControl {
    std::string_view Input;  // what the user does
    std::string_view Action; // what happens
};

inline constexpr std::array Controls{
    TControl{"Enter", "drop another figure (up to 100, or N with --limit N)"},
    TControl{"Mouse wheel", "zoom in and out"},
    TControl{"Left mouse + drag", "turn the camera"},
    TControl{"Right mouse + drag", "hold a figure and carry it; let go to throw it"},
    TControl{"P", "pause and run the world"},
    TControl{"O", "one step of 1/60 s (pauses first)"},
    TControl{"- and =", "halve and double the time factor (keypad - and + too)"},
    TControl{"T", "real time on and off (time factor 1 at the switch)"},
    TControl{"R", "back to the start-up scene (the camera stays)"},
    TControl{"C", "camera back to the start-up view"},
    TControl{"Left and Right", "while paused: through the last 30 s, faster the longer held"},
    TControl{"Home and End", "while paused: the oldest and the newest moment"},
    TControl{"F1", "the list of controls on and off"},
    TControl{"F2", "statistics on and off"},
    TControl{"F3", "debug view on and off"},
    TControl{"1 to 5", "with F3: its five layers on and off (its legend names them)"},
    TControl{"F11", "full screen on and off"},
    TControl{"F12", "save a screenshot in the pictures folder"},
    TControl{"F5", "save the moment in the videos folder (vorrix FILE goes on from it)"},
    TControl{"F9", "start and stop recording into the videos folder (vorrix FILE plays it)"},
    TControl{"Escape", "quit"},
};
