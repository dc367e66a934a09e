// The program body: the command line, the floating-point environment, the application and its
// main window, the message loop, and the exit status.
#pragma once

// Returns the process exit status: 0 after a normal close, 2 for a file named on the command
// line that cannot be opened (one line on stderr; when neither stdin nor stderr is a terminal,
// as when the desktop opened it, also a message box over the window), non-zero after a start-up
// error (shown in a message box first). Arguments other than none, --limit N or a file are
// answered without a window (see command_line.h).
int RunVorrix(int argc, const char* const* argv);
