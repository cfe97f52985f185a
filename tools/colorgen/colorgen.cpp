// colorgen: writes the team colour palettes of the data folder,
// Manager/Colors under the folder given:
//   Colors.tga   the default palette (every race without its own image),
//   <Race>.tga   the palettes of the races that have their own colours,
//   Colors.xml   the default colour index of each race key.
// A palette image is 32-bit uncompressed TGA, top-left origin; its pixels are
// the colours in row order, pure magenta (255, 0, 255) pixels are holes that
// the game skips (so a palette need not fill its rectangle).
//
// Usage: colorgen <data folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SColorRgb {
    uint8_t r, g, b;
};

constexpr SColorRgb kHole{255, 0, 255};

struct SPalette {
    const char* m_szName;  // file name without ".tga"
    int m_iWidth;
    std::vector<SColorRgb> m_colors;  // row by row; holes included
};

bool WriteTga(const std::filesystem::path& path, const SPalette& palette) {
    const int width = palette.m_iWidth;
    const int height = static_cast<int>((palette.m_colors.size() + width - 1) / width);
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                                  static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8),
                                  32, 0x28};
    for (int i = 0; i < width * height; ++i) {
        const SColorRgb c = static_cast<size_t>(i) < palette.m_colors.size() ? palette.m_colors[i] : kHole;
        bytes.insert(bytes.end(), {c.b, c.g, c.r, 255});
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The default palette: twelve kit colours in a 4 x 3 image.
const SPalette kDefault = {"Colors", 4,
                           {{178, 34, 34}, {30, 60, 160}, {34, 139, 34}, {218, 165, 32},
                            {90, 40, 130}, {240, 240, 240}, {30, 30, 30}, {230, 110, 20},
                            {0, 128, 128}, {128, 0, 32}, {112, 128, 144}, {160, 82, 45}}};

// Races with colours of their own. A hole closes the Orc palette's last row.
const SPalette kRaces[] = {
    {"Human", 3, {{25, 70, 170}, {200, 30, 40}, {235, 235, 225}, {210, 170, 40}, {40, 110, 60}, {70, 70, 80}}},
    {"Orc", 3, {{60, 90, 30}, {120, 20, 20}, {20, 20, 20}, {150, 110, 40}, kHole, kHole}},
    {"Dwarf", 2, {{110, 70, 30}, {160, 40, 30}, {40, 60, 120}, {180, 150, 60}}},
    {"Elf", 2, {{30, 120, 80}, {220, 220, 240}, {60, 80, 160}, {190, 160, 60}}},
};

// Default colour index of each race key (missing keys take 0).
const std::pair<const char*, int> kDefaultIndices[] = {
    {"Human", 0},    {"Dwarf", 1},       {"Verminar", 6},  {"Orc", 0},      {"Lizardman", 2}, {"Goblin", 7},
    {"WoodElf", 2},  {"Chaos", 0},       {"DarkElf", 4},   {"Undead", 6},   {"Halfling", 3},  {"Norse", 1},
    {"Amazon", 3},   {"Elf", 0},         {"HighElf", 5},   {"Tombara", 3},  {"Necromantic", 4}, {"Morbrax", 2},
    {"Ogre", 11},    {"Vampire", 9},     {"ChaosDwarf", 6}, {"Underworld", 8}, {"Gorvath", 0},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: colorgen <data folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Manager" / "Colors";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = !error && WriteTga(folder / "Colors.tga", kDefault);
    for (const SPalette& race : kRaces) ok = ok && WriteTga(folder / (std::string(race.m_szName) + ".tga"), race);
    std::ofstream xml(folder / "Colors.xml");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Default team colour index of each race. -->\n<Colors>\n";
    for (const auto& [key, index] : kDefaultIndices) xml << "  <" << key << ">" << index << "</" << key << ">\n";
    xml << "</Colors>\n";
    ok = ok && static_cast<bool>(xml);
    if (!ok) std::fprintf(stderr, "colorgen: could not write %s\n", folder.string().c_str());
    return ok ? 0 : 1;
}
