// cursorgen: writes the mouse cursor images of the data folder, Cursors under
// the folder given, as 32-bit uncompressed TGA (top-left origin, alpha):
//   Normal.tga       the pointer (an arrow, gold on a dark outline),
//   NormalHoard.tga  the same pointer in the Hoard edition's silver,
//   Empty.tga        a fully transparent overlay (layer 1 shows nothing).
// The hot spot of every cursor is its top-left pixel.
//
// Usage: cursorgen <data folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kCursorSize = 32;

struct SPixel {
    uint8_t b, g, r, a;
};

using CImage = std::vector<SPixel>;

bool WriteCursorTga(const std::filesystem::path& path, const CImage& image) {
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, kCursorSize, 0, kCursorSize, 0, 32, 0x28};
    for (const SPixel& p : image) bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// An arrow with its tip at (0, 0): the left edge runs straight down, the
// right edge slanting away, with a short tail; a one-pixel outline.
CImage MakeArrow(SPixel fill) {
    const SPixel outline{20, 20, 20, 255};
    CImage image(kCursorSize * kCursorSize, SPixel{0, 0, 0, 0});
    auto inside = [](int x, int y) {
        if (x < 0 || y < 0) return false;
        if (y < 18) return x <= y * 2 / 3;  // the head
        return y < 26 && x >= 2 && x <= 5;  // the tail
    };
    for (int y = 0; y < kCursorSize; ++y) {
        for (int x = 0; x < kCursorSize; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            image[y * kCursorSize + x] = edge ? outline : fill;
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cursorgen <data folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Cursors";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cursorgen: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    const bool written = WriteCursorTga(folder / "Normal.tga", MakeArrow(SPixel{40, 190, 235, 255})) &&
                         WriteCursorTga(folder / "NormalHoard.tga", MakeArrow(SPixel{215, 210, 200, 255})) &&
                         WriteCursorTga(folder / "Empty.tga", CImage(kCursorSize * kCursorSize, SPixel{0, 0, 0, 0}));
    if (!written) {
        std::fprintf(stderr, "cursorgen: cannot write the cursors in %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
