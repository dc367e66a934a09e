// Saving a picture as a new PNG file: written under a temporary name, renamed once complete,
// never over a file that is there already (TNewFile).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Writes width x height RGB pixels (3 bytes each, top row first, rows packed) as folder/stem.png,
// or, when a file of that name exists, as the first of folder/stem-2.png, stem-3.png, ... that
// does not. Returns the path written. pixels of another size raise std::invalid_argument; a
// folder that cannot be written to (missing, not a folder, no permission, full) raises
// EWriteError naming the file and the system's reason, and leaves no file behind.
std::filesystem::path SaveNewPng(const std::filesystem::path& folder, const std::string& stem,
                                 std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> pixels);
