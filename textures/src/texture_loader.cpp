// The texture front end: the file name's ending decides which reader gets the file.
#include "textures/texture_loader.h"

#include "textures/bmp_reader.h"
#include "textures/jpeg_reader.h"
#include "textures/tga_reader.h"

bool LoadTextureFile(const std::string& fileName, TTextureName& texture) {
    // ASCII upper case only: bytes of other scripts stay as they are.
    std::string ending = fileName.size() < 4 ? fileName : fileName.substr(fileName.size() - 4);
    for (char& c : ending)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');

    bool loaded = false;
    if (ending == ".BMP")
        loaded = ReadBitmapFile(fileName, texture);
    if (ending == ".JPG")
        loaded = ReadJpegFile(fileName, texture);
    if (ending == ".TGA")
        loaded = ReadTargaFile(fileName, texture);
    return loaded;
}
