#pragma once
// Cursor image files for the hardware cursor's tests: uncompressed 32-bit
// TGA files of one colour.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace CursorTest {

// Bytes blue, green, red, alpha.
struct SColour {
    uint8_t b, g, r, a;
};

inline std::string WriteCursorImage(const std::filesystem::path& path, SColour colour, uint16_t size = 4) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Type 2 (true colour), 32 bits, 8 alpha bits, rows top first.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                uint8_t(size), uint8_t(size >> 8), uint8_t(size), uint8_t(size >> 8), 32, 0x28};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (uint32_t i = 0; i < uint32_t(size) * size; ++i)
        out.put(char(colour.b)).put(char(colour.g)).put(char(colour.r)).put(char(colour.a));
    return path.string();
}

} // namespace CursorTest
