// Keys pressed and released through the X server's XTest extension, from a connection of its
// own: the program under test learns of them as of a real keyboard's, through its X connection.
#pragma once

#include <X11/X.h>
#include <vector>

struct _XDisplay;

class XTestKeys {
public:
    XTestKeys();  // raises std::runtime_error without a display or the XTest extension
    ~XTestKeys(); // lets go of every key still down
    XTestKeys(const XTestKeys&) = delete;
    XTestKeys& operator=(const XTestKeys&) = delete;

    // Each returns once the server has done it.
    void Press(KeySym key);
    void Release(KeySym key);

private:
    _XDisplay* display_;
    std::vector<KeySym> down_;
};
