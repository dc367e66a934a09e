// A cursor that stands in for the system's for as long as it lives; tests derive the cursor
// they need (one that refuses moves, one that cannot be read).
#pragma once

#include "platform/cursor.h"

class TCursorStandIn : public TCursorSource {
public:
    TCursorStandIn() { SetCursorSource(this); }
    ~TCursorStandIn() override { SetCursorSource(nullptr); }
    TCursorStandIn(const TCursorStandIn&) = delete;
    TCursorStandIn& operator=(const TCursorStandIn&) = delete;
};
