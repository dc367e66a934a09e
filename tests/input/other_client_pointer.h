// Moves the X pointer from a second client of the X server, as a user's mouse (or any other
// program) does, so that the program under test can only learn of it by asking the server.
#pragma once

#include <cstdint>

struct _XDisplay;

class OtherClientPointer {
public:
    OtherClientPointer(); // raises std::runtime_error when the X display cannot be opened
    ~OtherClientPointer();
    OtherClientPointer(const OtherClientPointer&) = delete;
    OtherClientPointer& operator=(const OtherClientPointer&) = delete;

    // Puts the pointer at (x, y) in screen pixels and waits until the server has done so.
    void MoveTo(std::int32_t x, std::int32_t y);

private:
    _XDisplay* display_;
};
