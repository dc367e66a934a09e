// The program body: the floating-point environment, the application and its main window, the
// message loop, and the exit status.
#pragma once

// Returns the process exit status: 0 after a normal close, non-zero after a start-up error
// (shown in a message box first).
int RunVorrix();
