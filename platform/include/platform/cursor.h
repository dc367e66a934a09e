// The mouse cursor's position in screen pixels, read and set. A replaceable source lets tests
// stand in for the system's cursor, as they do for the clocks.
#pragma once

#include <cstdint>

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

class TCursorSource {
public:
    virtual ~TCursorSource() = default;
    // Raises EOSError when the position cannot be read.
    virtual TPoint Position() = 0;
    // Asks for the cursor at p; false when the system refused (Wayland refuses every warp).
    virtual bool MoveTo(TPoint p) = 0;
};

// Raises EOSError when the position cannot be read.
TPoint GetCursorPos();
// Moves the cursor. A refused move is ignored: the cursor stays where it was, and whoever reads
// the position next sees that.
void SetCursorPos(std::int32_t x, std::int32_t y);

// Installs source (not owned; null restores the system cursor) and returns the previous one.
TCursorSource* SetCursorSource(TCursorSource* source);
