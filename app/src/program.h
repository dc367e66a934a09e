// The program body: the command line, the floating-point environment, the application and its
// main window, the message loop, and the exit status.
#pragma once

// Returns the process exit status: 0 after a normal close, non-zero after a start-up error
// (shown in a message box first). Arguments other than none or --limit N are answered without a
// window (see command_line.h).
int RunVorrix(int argc, const char* const* argv);
