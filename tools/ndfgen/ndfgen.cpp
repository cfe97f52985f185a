// ndfgen <data folder>: writes 3d/Shaders/Data/Textures/KrunballNDF.dds, the
// lookup volume of the NDF material: 32 x 32 x 8 texels A8R8G8B8, one level.
//   u (x): N.H from 0 to 1;  v (y): N.L from 0 to 1;  w (z): roughness m from
//   0.1 to 0.8 in eight steps.
//   red:   the Beckmann distribution D(N.H, m), scaled by its peak 1/(pi m^2);
//   green: Schlick's Fresnel term (1 - N.H)^5 (independent of v and w);
//   blue:  D times N.L (a specular lobe ready to add);
//   alpha: 255.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/Device/Effect.h"

namespace {

constexpr uint32_t kNdfSize = 32, kNdfDepth = 8;

uint8_t NdfByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ndfgen <data folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "3d" / "Shaders" / "Data" / "Textures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<uint8_t> texels(size_t{kNdfSize} * kNdfSize * kNdfDepth * 4);
    const double pi = 3.14159265358979323846;
    for (uint32_t z = 0; z < kNdfDepth; ++z) {
        const double m = 0.1 + 0.1 * z;
        for (uint32_t y = 0; y < kNdfSize; ++y) {
            const double nl = (y + 0.5) / kNdfSize;
            for (uint32_t x = 0; x < kNdfSize; ++x) {
                const double nh = std::max((x + 0.5) / kNdfSize, 1e-4);
                const double nh2 = nh * nh;
                const double d = std::exp((nh2 - 1.0) / (m * m * nh2)) / (pi * m * m * nh2 * nh2);
                const double peak = 1.0 / (pi * m * m);
                const double fresnel = std::pow(1.0 - nh, 5.0);
                uint8_t* t = &texels[((size_t{z} * kNdfSize + y) * kNdfSize + x) * 4];
                // A8R8G8B8 in memory: blue, green, red, alpha.
                t[0] = NdfByte(d / peak * nl);
                t[1] = NdfByte(fresnel);
                t[2] = NdfByte(d / peak);
                t[3] = 255;
            }
        }
    }
    Dev::ImageInfo info;
    info.Width = info.Height = kNdfSize;
    info.Depth = kNdfDepth;
    info.MipLevels = 1;
    info.Format = Dev::D3DFMT_A8R8G8B8;
    info.ResourceType = Dev::D3DRTYPE_VOLUMETEXTURE;
    const std::string path = (folder / "KrunballNDF.dds").string();
    if (!Dev::WriteDdsFile(path, info, texels.data(), texels.size())) {
        std::fprintf(stderr, "ndfgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
