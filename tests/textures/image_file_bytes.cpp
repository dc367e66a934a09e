// Small BMP and TGA files built byte by byte, and the odd files a reader must refuse, for the
// reader and decode tests.
#include "image_file_bytes.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lays out BMP and TGA files in memory, computes the pixels a decoder should return for them, and
// puts files and FIFOs on disk for the readers. The builders write header fields as given, even
// contradictory ones, so a test can describe a broken file. Everything on disk goes through
// WriteTestFile, whose static folder is made at the first call and shared by the whole process.
void PutU16(TBytes& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Low half first: 0x12345678 is stored as 78 56 34 12.
void PutU32(TBytes& bytes, std::size_t at, std::uint32_t value) {
    PutU16(bytes, at, value);
    PutU16(bytes, at + 2, value >> 16);
}

} // namespace

TBytes BuildBmp(const TBmpFields& f, const TBytes& pixelData) {
    // Five colours give 14 + 40 + 4 x 5 = 74. The fixed offsets below reach byte 49, so headers
    // and table together must take at least 50 bytes.
    const std::size_t tableEnd = 14 + f.InfoSize + 4 * std::size_t{f.ColoursUsed};
    TBytes bytes(tableEnd, 0);
    bytes[0] = static_cast<std::uint8_t>(f.Signature[0]);
    bytes[1] = static_cast<std::uint8_t>(f.Signature[1]);
    PutU32(bytes, 2, static_cast<std::uint32_t>(tableEnd + pixelData.size()));
    // OffBits changes only this field; pixelData still follows the table directly. A caller who
    // wants a gap puts the filler into pixelData.
    PutU32(bytes, 10, f.OffBits != 0 ? f.OffBits : static_cast<std::uint32_t>(tableEnd));
    PutU32(bytes, 14, f.InfoSize);
    PutU32(bytes, 18, static_cast<std::uint32_t>(f.Width));
    // A negative height is stored in two's complement: -4 becomes 0xFFFFFFFC.
    PutU32(bytes, 22, static_cast<std::uint32_t>(f.Height));
    PutU16(bytes, 26, 1);
    PutU16(bytes, 28, f.BitCount);
    PutU32(bytes, 30, f.Compression);
    PutU32(bytes, 34, f.SizeImage);
    PutU32(bytes, 46, f.ColoursUsed);
    // Nonzero filler from 0xA0 to 0xA6, so table bytes taken for pixels show up in a comparison.
    for (std::size_t at = 14 + f.InfoSize; at < tableEnd; ++at)
        bytes[at] = static_cast<std::uint8_t>(0xA0 + at % 7); // a table nobody may use
    bytes.insert(bytes.end(), pixelData.begin(), pixelData.end());
    return bytes;
}

TBytes BmpRows(int width, int height, int bytesPerPixel, const TPixelAt& pixel) {
    TBytes bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TStoredPixel p = pixel(x, y);
            bytes.insert(bytes.end(), p.begin(), p.begin() + bytesPerPixel);
        }
        // Testing the total length is enough, because every earlier row ended on a multiple of 4:
        // rows of 15 bytes end at 16, 32 and so on.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    return bytes;
}

TBytes BuildTga(const TTgaFields& f, const TBytes& data) {
    TBytes bytes(18, 0);
    bytes[0] = f.IdLength;
    bytes[1] = f.ColourMapType;
    bytes[2] = f.ImageType;
    PutU16(bytes, 12, f.Width);
    PutU16(bytes, 14, f.Height);
    bytes[16] = f.Depth;
    bytes[17] = f.Descriptor;
    // The ID sits between header and data, so a reader that does not skip IdLength bytes takes
    // these for pixels.
    for (int i = 0; i < f.IdLength; ++i)
        bytes.push_back(static_cast<std::uint8_t>('I'));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

TBytes ExpectedPixels(int width, int height, int channels, const TPixelAt& pixel) {
    TBytes bytes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TStoredPixel p = pixel(x, y);
            // Stored order is blue, green, red: DistinctPixel(1, 2) is 11, 102, 203 and comes out
            // as 203, 102, 11.
            bytes.insert(bytes.end(), {p[2], p[1], p[0]});
            if (channels == 4)
                bytes.push_back(p[3]);
        }
    return bytes;
}

TStoredPixel DistinctPixel(int x, int y) {
    // Blue alone tells x and green alone tells y while both stay below 256. Red wraps from x + y =
    // 56 on, which does no harm to that.
    return {static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(100 + y),
            static_cast<std::uint8_t>(200 + x + y), static_cast<std::uint8_t>(50 + x * y)};
}

namespace {

// A folder of this process's own, removed with everything in it when the process ends.
struct TTestFolder {
    // The process ID keeps test programs running at the same time out of each other's files.
    std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                 ("vorrix-reader-test-" + std::to_string(::getpid()));
    TTestFolder() { std::filesystem::create_directories(Path); }
    ~TTestFolder() {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

} // namespace

std::string WriteTestFile(const std::string& name, const TBytes& bytes) {
    static const TTestFolder folder;
    const auto path = folder.Path / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, since writing to such a stream fails.
    if (!out)
        throw std::runtime_error("cannot write test file " + path.string());
    return path.string();
}

std::string WriteSparseTestFile(const std::string& name, const TBytes& bytes, std::uintmax_t size) {
    const std::string path = WriteTestFile(name, bytes);
    // A size below bytes.size() would cut the file instead of adding a hole.
    std::filesystem::resize_file(path, size);
    return path;
}

std::string MakeTestFifo(const std::string& name) {
    const std::string path =
        (std::filesystem::path(WriteTestFile(name, {})).parent_path() / name).string();
    // WriteTestFile was called only to learn the folder, but it left an empty file of this name,
    // and mkfifo fails if the name exists.
    std::filesystem::remove(path);
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make FIFO " + path);
    return path;
}

std::uint64_t BytesReadByProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    // Each line is a name with its colon, then a number. Reading this file adds to rchar as well,
    // so the difference between two calls includes a little of its own.
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    throw std::runtime_error("/proc/self/io has no rchar");
}
