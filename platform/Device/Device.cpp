#include "platform/Device/Device.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/Device/GLDevice.h"
#include "platform/Device/NullDevice.h"

namespace Dev {

uint32_t FVFStride(uint32_t fvf) {
    uint32_t bytes = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: bytes = 12; break;
    case D3DFVF_XYZRHW: bytes = 16; break;
    case D3DFVF_XYZB1: bytes = 16; break;
    case D3DFVF_XYZB2: bytes = 20; break;
    case D3DFVF_XYZB3: bytes = 24; break;
    case D3DFVF_XYZB4: bytes = 28; break;
    case D3DFVF_XYZB5: bytes = 32; break;
    default: break;
    }
    if (fvf & D3DFVF_NORMAL) bytes += 12;
    if (fvf & D3DFVF_PSIZE) bytes += 4;
    if (fvf & D3DFVF_DIFFUSE) bytes += 4;
    if (fvf & D3DFVF_SPECULAR) bytes += 4;
    bytes += 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    return bytes;
}

uint32_t FormatBitsPerPixel(uint32_t format) {
    switch (format) {
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_A2B10G10R10: case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8: case D3DFMT_G16R16: case D3DFMT_A2R10G10B10: case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8: case D3DFMT_V16U16: case D3DFMT_A2W10V10U10: case D3DFMT_D32: case D3DFMT_D24S8:
    case D3DFMT_D24X8: case D3DFMT_D24X4S4: case D3DFMT_D32F_LOCKABLE: case D3DFMT_D24FS8:
    case D3DFMT_G16R16F: case D3DFMT_R32F: case D3DFMT_INDEX32:
        return 32;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2: case D3DFMT_X4R4G4B4: case D3DFMT_A8P8: case D3DFMT_A8L8: case D3DFMT_V8U8:
    case D3DFMT_L6V5U5: case D3DFMT_D16_LOCKABLE: case D3DFMT_D15S1: case D3DFMT_D16: case D3DFMT_L16:
    case D3DFMT_INDEX16: case D3DFMT_R16F: case D3DFMT_CxV8U8: case D3DFMT_DF16:
        return 16;
    case D3DFMT_R3G3B2: case D3DFMT_A8: case D3DFMT_P8: case D3DFMT_L8: case D3DFMT_A4L4:
        return 8;
    case D3DFMT_A16B16G16R16: case D3DFMT_Q16W16V16U16: case D3DFMT_A16B16G16R16F: case D3DFMT_G32R32F:
        return 64;
    case D3DFMT_A32B32G32R32F: return 128;
    case D3DFMT_DF24: return 32;
    default: return 0;
    }
}

bool IsCompressedFormat(uint32_t format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

uint32_t FormatRowBytes(uint32_t format, uint32_t width) {
    if (IsCompressedFormat(format)) return (width + 3) / 4 * (format == D3DFMT_DXT1 ? 8u : 16u);
    return (FormatBitsPerPixel(format) * width + 7) / 8;
}

uint32_t FormatRows(uint32_t format, uint32_t height) {
    return IsCompressedFormat(format) ? (height + 3) / 4 : height;
}

bool CopyImageArea(const SurfaceDesc& fromDesc, const uint8_t* from, uint32_t fromPitch, const Rect* area,
                   const SurfaceDesc& toDesc, uint8_t* to, uint32_t toPitch, int32_t x, int32_t y, Rect* written) {
    if (fromDesc.Format != toDesc.Format || IsCompressedFormat(toDesc.Format)) return false;
    Rect a{0, 0, static_cast<int32_t>(fromDesc.Width), static_cast<int32_t>(fromDesc.Height)};
    if (area) a = *area;
    const int32_t w = a.x2 - a.x1, h = a.y2 - a.y1;
    if (a.x1 < 0 || a.y1 < 0 || w < 0 || h < 0 || a.x2 > static_cast<int32_t>(fromDesc.Width) ||
        a.y2 > static_cast<int32_t>(fromDesc.Height) || x < 0 || y < 0 ||
        x + w > static_cast<int32_t>(toDesc.Width) || y + h > static_cast<int32_t>(toDesc.Height))
        return false;
    const uint32_t bpp = FormatBitsPerPixel(toDesc.Format) / 8;
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(to + static_cast<size_t>(y + row) * toPitch + static_cast<size_t>(x) * bpp,
                    from + static_cast<size_t>(a.y1 + row) * fromPitch + static_cast<size_t>(a.x1) * bpp,
                    static_cast<size_t>(w) * bpp);
    if (written) *written = {x, y, x + w, y + h};
    return true;
}

static std::string DevLowerName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ChooseBackend(const std::string& setting, const std::string& commandLine, bool headless) {
    if (headless) return "null";
    if (!commandLine.empty()) return DevLowerName(commandLine);
    if (!setting.empty()) return DevLowerName(setting);
    return "opengl";
}

Factory* CreateFactory(const std::string& backend) {
    const std::string name = DevLowerName(backend);
    if (name == "null") return new NullFactory();
    if (name == "opengl") return CreateGLFactory();
    return nullptr;
}

} // namespace Dev
