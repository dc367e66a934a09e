// vorrix --video: the command that renders a recording into a video, for the terminal: the
// arguments checked, a progress bar while it renders (when the error stream is a terminal),
// Ctrl+C (and SIGTERM) stopping it cleanly, and one line at the end.
#pragma once

#include <ostream>
#include <span>

// The exit status of the video the arguments (those after the program's name, --video first)
// ask for: 0 once written (a line on out says where and how it replayed); 2 for a usage error,
// a recording that cannot be read or played, or a video name that cannot be written; 130 when
// stopped by SIGINT or SIGTERM; 1 for any other failure (no offscreen GL, the encoder, the
// disk). Each failure is one line on err; none leaves a file under the video's name.
int RunVideoCommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err);
