// The Windows-1252 code page, in which the overlay's texts are written: byte -> Unicode.
#pragma once

#include <cstdint>
#include <optional>

// The code point of byte code, or nothing for the five codes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<char32_t> Windows1252ToUnicode(std::uint8_t code);
