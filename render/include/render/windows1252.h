// The Windows-1252 code page, in which the overlay's texts are written: byte -> Unicode, and UTF-8
// text into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code point of byte code, or nothing for the five codes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<char32_t> Windows1252ToUnicode(std::uint8_t code);

// UTF-8 text (a file name, say) as the overlay's bytes: each character the code page has as its
// code, every other one (and a malformed sequence) as '?'.
std::string Utf8ToWindows1252(std::string_view text);
