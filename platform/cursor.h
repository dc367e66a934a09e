// The mouse cursor's position in screen pixels, read and set.
#pragma once

#include <cstdint>

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Raises EOSError when the position cannot be read.
TPoint GetCursorPos();
// Moves the cursor; raises EOSError when the system refuses.
void SetCursorPos(std::int32_t x, std::int32_t y);
