// F12: the frame just drawn, overlay included, saved as a PNG file in the user's pictures folder
// under the date and time, and the notice that says where it went (or why it did not).
#pragma once

#include "app/notice.h"

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

// How long the overlay shows the notice.
inline constexpr std::uint32_t ScreenshotNoticeMs = 3000;

// The file name, without ".png", of a picture taken at time: "vorrix-YYYY-MM-DD-HH-MM-SS" in
// local time.
std::string ScreenshotStem(std::time_t time);

// Saves pixels (width x height RGB, top row first) as a new file in PicturesFolder(), named for
// now, never over another file. Returns the notice in the overlay's code page: "Screenshot saved"
// and the file's path, or "Screenshot not saved: <reason>" and the path it could not be written
// to (nothing else changes then).
TNotice SaveScreenshot(std::int32_t width, std::int32_t height,
                       std::span<const std::uint8_t> pixels);
