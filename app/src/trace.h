// Lifecycle lines for watching the running program from outside (end-to-end tests): when the
// environment variable VORRIX_TRACE_FILE names a file, each line is appended to it and flushed
// at once, so the lines survive however the process ends. Unset, nothing is written.
#pragma once

#include <string_view>

// Appends line and a line break to the file VORRIX_TRACE_FILE names, as AppendTraceLine does.
void TraceLine(std::string_view line);

// Whether VORRIX_TRACE_FILE names a file: lines that cost something to find are looked for then
// only.
bool Tracing();

// Appends line and a line break to the regular file at path, creating it when it is missing.
// Anything else there (a FIFO, a device, a directory) or a file that cannot be opened gets
// nothing, and the program never waits for it.
void AppendTraceLine(const char* path, std::string_view line);
