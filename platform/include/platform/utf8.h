// UTF-8, the encoding of SDL's text input and of the texts the program shows in its own windows.
#pragma once

#include <string>
#include <string_view>

// Decodes text; a malformed sequence yields U+FFFD and decoding resumes after it.
std::u32string DecodeUtf8(std::string_view text);
