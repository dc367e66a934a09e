#include "trace.h"

#include <cstdio>
#include <cstdlib>

void TraceLine(std::string_view line) {
    static const char* const path = std::getenv("VORRIX_TRACE_FILE");
    if (!path || !*path)
        return;
    // Opened per line: a handful of lines a run, and nothing is left buffered at exit.
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fclose(f);
    }
}
