// Reading a whole file into memory, the one way the image readers get at their files: the name
// is mapped to a path by NativeFileName, only regular files count, and a size cap keeps an
// oversized file from being read at all.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A file that exists but cannot be opened or read, or is larger than the reader accepts; also a
// file that cannot be written (png_file.h). The message names the file and says why.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// There is no regular file of that name: it is missing, or a directory, FIFO, socket or device.
class EFileNotFound : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// The whole content of the regular file fileName. Raises EFileNotFound when there is no regular
// file of that name, and EInOutError when it cannot be opened or read or holds more than
// maxBytes bytes (refused from its size, before anything is read). Never blocks on a FIFO.
std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName, std::uintmax_t maxBytes);
