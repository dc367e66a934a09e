/*
 * Saves the pixels it is given as a new PNG in the pictures folder, named by the local time, and
 * tells the outcome in a notice. Paths and reasons are turned into Windows-1252 for that notice.
 */
#include "app/screenshot.h"

#include "platform/new_file.h"
#include "platform/pictures_folder.h"
#include "platform/png_file.h"
#include "render/windows1252.h"

#include <array>

std::string ScreenshotStem(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    std::array<char, 64> text{};
    // Largest unit first and padded with zeros, so the names sort by time.
    std::strftime(text.data(), text.size(), "vorrix-%Y-%m-%d-%H-%M-%S", &local);
    return text.data();
}

TNotice SaveScreenshot(std::int32_t width, std::int32_t height,
                       std::span<const std::uint8_t> pixels) {
    // Checked before the casts below, which would turn a negative side into a huge one.
    if (width <= 0 || height <= 0 || pixels.empty())
        return {"Screenshot not saved: the window has no pixels to save", {}};
    try {
        const auto path = SaveNewPng(PicturesFolder(), ScreenshotStem(std::time(nullptr)),
                                     static_cast<std::uint32_t>(width),
                                     static_cast<std::uint32_t>(height), pixels);
        return {"Screenshot saved", Utf8ToWindows1252(path.string())};
    } catch (const EWriteError& error) {
        return {Utf8ToWindows1252("Screenshot not saved: " + error.Reason()),
                Utf8ToWindows1252(error.Path().string())};
    }
}
