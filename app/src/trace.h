// Lifecycle lines for watching the running program from outside (end-to-end tests): when the
// environment variable VORRIX_TRACE_FILE names a file, each line is appended to it and flushed
// at once, so the lines survive however the process ends. Unset, nothing is written.
#pragma once

#include <string_view>

void TraceLine(std::string_view line);
