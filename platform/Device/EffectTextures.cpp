// File textures for effects: DDS files (2D, cube and volume, in the device's
// formats) read straight into device textures. Other image files are the
// engine readers' business.

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Device/Effect.h"

namespace Dev {

namespace {

constexpr uint32_t kDdsCaps2Cube = 0x200;
constexpr uint32_t kDdsCaps2Volume = 0x200000;
constexpr uint32_t kDdpfAlphaOnly = 0x2, kDdpfFourCC = 0x4, kDdpfRGB = 0x40, kDdpfLuminance = 0x20000;

struct DdsImage {
    ImageInfo Info;
    std::string Bytes;    // the whole file
    size_t DataOffset = 0;
    uint32_t Faces = 1;
};

uint32_t DdsWord(const std::string& bytes, size_t offset) {
    uint32_t w = 0;
    std::memcpy(&w, bytes.data() + offset, 4);
    return w;
}

uint32_t DdsFormatOf(const std::string& b) {
    const uint32_t flags = DdsWord(b, 80), fourCC = DdsWord(b, 84), bits = DdsWord(b, 88);
    const uint32_t r = DdsWord(b, 92), g = DdsWord(b, 96), bl = DdsWord(b, 100), a = DdsWord(b, 104);
    if (flags & kDdpfFourCC) {
        switch (fourCC) {
        case D3DFMT_DXT1: case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
            return fourCC;
        default:
            // Formats written by number (float formats and the like).
            return fourCC < 256 && FormatRowBytes(fourCC, 1) ? fourCC : D3DFMT_UNKNOWN;
        }
    }
    if (flags & kDdpfRGB) {
        if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && bl == 0xFF) return a ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        if (bits == 32 && r == 0xFF && g == 0xFF00 && bl == 0xFF0000) return a ? D3DFMT_A8B8G8R8 : D3DFMT_X8B8G8R8;
        if (bits == 24 && r == 0xFF0000) return D3DFMT_R8G8B8;
        if (bits == 16 && r == 0xF800) return D3DFMT_R5G6B5;
        if (bits == 16 && r == 0x7C00) return a ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        if (bits == 16 && r == 0xF00) return a ? D3DFMT_A4R4G4B4 : D3DFMT_X4R4G4B4;
        return D3DFMT_UNKNOWN;
    }
    if (flags & kDdpfLuminance) {
        if (bits == 8) return D3DFMT_L8;
        if (bits == 16) return a ? D3DFMT_A8L8 : D3DFMT_L16;
        return D3DFMT_UNKNOWN;
    }
    if ((flags & kDdpfAlphaOnly) && bits == 8) return D3DFMT_A8;
    return D3DFMT_UNKNOWN;
}

size_t DdsLevelBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t depth) {
    return size_t{FormatRowBytes(format, width)} * FormatRows(format, height) * depth;
}

// Reads and checks a DDS file: header, format, and that every level of every
// face is there.
Result DdsRead(const std::string& path, DdsImage* image, bool headerOnly) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return D3DERR_NOTFOUND;
    std::ostringstream s;
    if (headerOnly) {
        char header[128];
        in.read(header, sizeof header);
        image->Bytes.assign(header, static_cast<size_t>(in.gcount()));
    } else {
        s << in.rdbuf();
        image->Bytes = s.str();
    }
    const std::string& b = image->Bytes;
    if (b.size() < 128 || b.compare(0, 4, "DDS ") != 0 || DdsWord(b, 4) != 124) return D3DERR_INVALIDCALL;
    ImageInfo& info = image->Info;
    info.Height = DdsWord(b, 12);
    info.Width = DdsWord(b, 16);
    const uint32_t caps2 = DdsWord(b, 112);
    info.Depth = (caps2 & kDdsCaps2Volume) ? std::max(1u, DdsWord(b, 24)) : 1;
    info.MipLevels = std::max(1u, DdsWord(b, 28));
    info.Format = DdsFormatOf(b);
    info.ResourceType = (caps2 & kDdsCaps2Volume) ? D3DRTYPE_VOLUMETEXTURE
                        : (caps2 & kDdsCaps2Cube) ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    image->Faces = info.ResourceType == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    image->DataOffset = 128;
    if (!info.Width || !info.Height || info.Width > 16384 || info.Height > 16384 || info.Depth > 2048 ||
        info.MipLevels > 16 || info.Format == D3DFMT_UNKNOWN ||
        (image->Faces == 6 && info.Width != info.Height))
        return D3DERR_INVALIDCALL;
    if (headerOnly) return D3D_OK;
    size_t need = image->DataOffset;
    for (uint32_t face = 0; face < image->Faces; ++face)
        for (uint32_t level = 0; level < info.MipLevels; ++level)
            need += DdsLevelBytes(info.Format, std::max(1u, info.Width >> level), std::max(1u, info.Height >> level),
                                  std::max(1u, info.Depth >> level));
    return b.size() >= need ? D3D_OK : D3DERR_INVALIDCALL;  // a cut file is refused
}

// Copies one level's rows into a locked level.
void DdsCopyRows(const char* from, uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint8_t* to,
                 size_t rowPitch, size_t slicePitch) {
    const size_t rowBytes = FormatRowBytes(format, width), rows = FormatRows(format, height);
    for (uint32_t z = 0; z < depth; ++z)
        for (size_t y = 0; y < rows; ++y)
            std::memcpy(to + z * slicePitch + y * rowPitch, from + (z * rows + y) * rowBytes, rowBytes);
}

// The levels a texture gets: the file's, fewer when fewer are asked for.
uint32_t DdsLevels(const ImageInfo& info, uint32_t requested) {
    return requested == 0 ? info.MipLevels : std::min(requested, info.MipLevels);
}

void DdsPut(std::string& b, size_t offset, uint32_t w) { std::memcpy(&b[offset], &w, 4); }

} // namespace

bool WriteDdsFile(const std::string& path, const ImageInfo& info, const void* data, size_t bytes) {
    std::string h(128, '\0');
    h.replace(0, 4, "DDS ");
    DdsPut(h, 4, 124);
    const bool compressed = IsCompressedFormat(info.Format);
    const bool volume = info.ResourceType == D3DRTYPE_VOLUMETEXTURE, cube = info.ResourceType == D3DRTYPE_CUBETEXTURE;
    // Caps, height, width, pixel format; mip count; depth; linear size or pitch.
    DdsPut(h, 8, 0x1007 | (info.MipLevels > 1 ? 0x20000u : 0u) | (volume ? 0x800000u : 0u) |
                     (compressed ? 0x80000u : 0x8u));
    DdsPut(h, 12, info.Height);
    DdsPut(h, 16, info.Width);
    DdsPut(h, 20, compressed ? static_cast<uint32_t>(DdsLevelBytes(info.Format, info.Width, info.Height, 1))
                             : FormatRowBytes(info.Format, info.Width));
    DdsPut(h, 24, volume ? info.Depth : 0);
    DdsPut(h, 28, info.MipLevels);
    DdsPut(h, 76, 32);
    struct Mask {
        uint32_t Format, Flags, Bits, R, G, B, A;
    };
    static const Mask masks[] = {
        {D3DFMT_A8R8G8B8, 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
        {D3DFMT_X8R8G8B8, 0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0},
        {D3DFMT_A8B8G8R8, 0x41, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u},
        {D3DFMT_X8B8G8R8, 0x40, 32, 0xFF, 0xFF00, 0xFF0000, 0},
        {D3DFMT_R8G8B8, 0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0},
        {D3DFMT_R5G6B5, 0x40, 16, 0xF800, 0x7E0, 0x1F, 0},
        {D3DFMT_A1R5G5B5, 0x41, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
        {D3DFMT_X1R5G5B5, 0x40, 16, 0x7C00, 0x3E0, 0x1F, 0},
        {D3DFMT_A4R4G4B4, 0x41, 16, 0xF00, 0xF0, 0xF, 0xF000},
        {D3DFMT_X4R4G4B4, 0x40, 16, 0xF00, 0xF0, 0xF, 0},
        {D3DFMT_L8, kDdpfLuminance, 8, 0xFF, 0, 0, 0},
        {D3DFMT_A8L8, kDdpfLuminance | 1, 16, 0xFF, 0, 0, 0xFF00},
        {D3DFMT_L16, kDdpfLuminance, 16, 0xFFFF, 0, 0, 0},
        {D3DFMT_A8, kDdpfAlphaOnly, 8, 0, 0, 0, 0xFF},
    };
    if (compressed) {
        DdsPut(h, 80, kDdpfFourCC);
        DdsPut(h, 84, info.Format);
    } else {
        const Mask* m = nullptr;
        for (const Mask& x : masks)
            if (x.Format == info.Format) m = &x;
        if (!m) return false;
        DdsPut(h, 80, m->Flags);
        DdsPut(h, 88, m->Bits);
        DdsPut(h, 92, m->R);
        DdsPut(h, 96, m->G);
        DdsPut(h, 100, m->B);
        DdsPut(h, 104, m->A);
    }
    DdsPut(h, 108, 0x1000 | (info.MipLevels > 1 || cube || volume ? 0x400008u : 0u));
    DdsPut(h, 112, cube ? kDdsCaps2Cube | 0xFC00u : volume ? kDdsCaps2Volume : 0u);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(h.data(), static_cast<std::streamsize>(h.size()));
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    return static_cast<bool>(out);
}

Result GetImageInfoFromFile(const std::string& path, ImageInfo* info) {
    if (!info) return D3DERR_INVALIDCALL;
    DdsImage image;
    const Result r = DdsRead(path, &image, true);
    if (Succeeded(r)) *info = image.Info;
    return r;
}

Result CreateTextureFromFile(Device* device, const std::string& path, uint32_t levels, uint32_t pool,
                             Texture** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    DdsImage image;
    if (!device) return D3DERR_INVALIDCALL;
    Result r = DdsRead(path, &image, false);
    if (Failed(r)) return r;
    const ImageInfo& info = image.Info;
    if (info.ResourceType != D3DRTYPE_TEXTURE) return D3DERR_WRONGTEXTUREFORMAT;
    const uint32_t count = DdsLevels(info, levels);
    Ref<Texture> made;
    r = device->CreateTexture(info.Width, info.Height, count, 0, info.Format, pool, made.Put());
    if (Failed(r)) return r;
    size_t offset = image.DataOffset;
    for (uint32_t level = 0; level < count && level < made->GetLevelCount(); ++level) {
        const uint32_t w = std::max(1u, info.Width >> level), h = std::max(1u, info.Height >> level);
        LockedRect locked;
        if (Failed(made->LockRect(level, &locked, nullptr, 0))) return E_FAIL;
        DdsCopyRows(image.Bytes.data() + offset, info.Format, w, h, 1, static_cast<uint8_t*>(locked.pBits),
                    static_cast<size_t>(locked.Pitch), 0);
        made->UnlockRect(level);
        offset += DdsLevelBytes(info.Format, w, h, 1);
    }
    *texture = made.Get();
    made->AddRef();
    return D3D_OK;
}

Result CreateCubeTextureFromFile(Device* device, const std::string& path, uint32_t levels, uint32_t pool,
                                 CubeTexture** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device) return D3DERR_INVALIDCALL;
    DdsImage image;
    Result r = DdsRead(path, &image, false);
    if (Failed(r)) return r;
    const ImageInfo& info = image.Info;
    if (info.ResourceType != D3DRTYPE_CUBETEXTURE) return D3DERR_WRONGTEXTUREFORMAT;
    const uint32_t count = DdsLevels(info, levels);
    Ref<CubeTexture> made;
    r = device->CreateCubeTexture(info.Width, count, 0, info.Format, pool, made.Put());
    if (Failed(r)) return r;
    size_t offset = image.DataOffset;
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t level = 0; level < info.MipLevels; ++level) {
            const uint32_t edge = std::max(1u, info.Width >> level);
            if (level < count && level < made->GetLevelCount()) {
                LockedRect locked;
                if (Failed(made->LockRect(face, level, &locked, nullptr, 0))) return E_FAIL;
                DdsCopyRows(image.Bytes.data() + offset, info.Format, edge, edge, 1,
                            static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch), 0);
                made->UnlockRect(face, level);
            }
            offset += DdsLevelBytes(info.Format, edge, edge, 1);
        }
    *texture = made.Get();
    made->AddRef();
    return D3D_OK;
}

Result CreateVolumeTextureFromFile(Device* device, const std::string& path, uint32_t levels, uint32_t pool,
                                   BaseTexture** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device) return D3DERR_INVALIDCALL;
    DdsImage image;
    Result r = DdsRead(path, &image, false);
    if (Failed(r)) return r;
    const ImageInfo& info = image.Info;
    if (info.ResourceType != D3DRTYPE_VOLUMETEXTURE) return D3DERR_WRONGTEXTUREFORMAT;
    const uint32_t count = DdsLevels(info, levels);
    Ref<VolumeTexture> made;
    r = device->CreateVolumeTexture(info.Width, info.Height, info.Depth, count, 0, info.Format, pool, made.Put());
    if (Failed(r)) return r;
    size_t offset = image.DataOffset;
    for (uint32_t level = 0; level < count && level < made->GetLevelCount(); ++level) {
        const uint32_t w = std::max(1u, info.Width >> level), h = std::max(1u, info.Height >> level),
                       d = std::max(1u, info.Depth >> level);
        LockedBox locked;
        if (Failed(made->LockBox(level, &locked, 0))) return E_FAIL;
        DdsCopyRows(image.Bytes.data() + offset, info.Format, w, h, d, static_cast<uint8_t*>(locked.pBits),
                    static_cast<size_t>(locked.RowPitch), static_cast<size_t>(locked.SlicePitch));
        made->UnlockBox(level);
        offset += DdsLevelBytes(info.Format, w, h, d);
    }
    *texture = made.Get();
    made->AddRef();
    return D3D_OK;
}

} // namespace Dev
