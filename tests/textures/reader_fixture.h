// A GL window and a message-box sink that records what a reader shows, for the reader tests.
#pragma once

#include "gl_test_window.h"
#include "platform/message_box.h"

#include <GL/gl.h>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct TShownMessage {
    std::string Caption;
    std::string Text;
    bool operator==(const TShownMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TShownMessage& m) {
    return out << '[' << m.Caption << "] " << m.Text;
}

class ReaderFixture {
protected:
    ReaderFixture() {
        previousSink_ =
            SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
                messages.push_back({caption, text});
            });
    }
    ~ReaderFixture() { SetMessageBoxSink(previousSink_); }
    ReaderFixture(const ReaderFixture&) = delete;
    ReaderFixture& operator=(const ReaderFixture&) = delete;

    GLTestWindow window;
    std::vector<TShownMessage> messages;

private:
    MessageBoxSink previousSink_;
};

// Red, green, blue pixels with alpha 255 added, as GL gives back an RGB texture.
inline std::vector<std::uint8_t> WithOpaqueAlpha(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return rgba;
}
