// A notice the overlay shows for a few seconds at the bottom left: what happened, and the file
// it concerns (where a screenshot went, or which file could not be written).
#pragma once

#include <string>

struct TNotice {
    std::string Text; // "Screenshot saved", "Screenshot not saved: <reason>"
    std::string Path; // the file; empty when there is none

    bool Empty() const { return Text.empty(); }
    // As one line: "<Text>: <Path>", or Text alone.
    std::string Sentence() const { return Path.empty() ? Text : Text + ": " + Path; }
    bool operator==(const TNotice&) const = default;
};
