#include "engine3d/main/PrImageReaders.h"
#include "Sdk/Utility/String.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "Sdk/Common/Output.h"
#include "engine3d/main/PrStream.h"

namespace {

// Largest side accepted from a file; larger values are taken as damage.
constexpr uint32_t kMaxSide = 16384;

void Refuse(const char* reader, const char* why) { SDK_WARNINGF("%s image: %s", reader, why); }

// Reads values from a byte stream and remembers the first short read.
class Input {
public:
    explicit Input(PrBinaryStream& stream) : m_rkStream(stream) {}

    bool Ok() const { return m_bOk; }
    bool Bytes(void* p, uint64_t n) {
        if (!m_bOk) return false;
        if (n > UINT32_MAX || m_rkStream.Read(p, static_cast<uint32_t>(n)) != n) m_bOk = false;
        return m_bOk;
    }
    uint8_t U8() { uint8_t v = 0; Bytes(&v, 1); return v; }
    uint16_t U16() { uint8_t b[2] = {}; Bytes(b, 2); return static_cast<uint16_t>(b[0] | b[1] << 8); }
    uint32_t U32() {
        uint8_t b[4] = {};
        Bytes(b, 4);
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    uint16_t BE16() { uint8_t b[2] = {}; Bytes(b, 2); return static_cast<uint16_t>(b[0] << 8 | b[1]); }
    uint32_t BE32() {
        uint8_t b[4] = {};
        Bytes(b, 4);
        return static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    }
    bool Skip(uint64_t n) {
        if (!Fits(n)) return m_bOk = false;
        uint8_t buffer[512];
        while (n && m_bOk) {
            const uint64_t chunk = std::min<uint64_t>(n, sizeof(buffer));
            Bytes(buffer, chunk);
            n -= chunk;
        }
        return m_bOk;
    }
    // False when the stream knows it holds fewer than n more bytes.
    bool Fits(uint64_t n) const {
        uint64_t left = 0;
        return !m_rkStream.GetBytesLeft(left) || n <= left;
    }
    uint64_t BytesLeftOr(uint64_t fallback) const {
        uint64_t left = 0;
        return m_rkStream.GetBytesLeft(left) ? left : fallback;
    }

private:
    PrBinaryStream& m_rkStream;
    bool m_bOk = true;
};

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return r | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a) << 24;
}

// The reuse object when it has the size and format of the file (and, when
// levels is not 0, that many levels); otherwise a new image.
PrPointer<PrPixelData> ReuseOrCreate(PrPixelData* reuse, uint32_t width, uint32_t height, const PrImageFormat& format,
                                     uint32_t levels) {
    if (reuse && reuse->GetWidth(0) == width && reuse->GetHeight(0) == height && reuse->GetPixelFormat() == format &&
        (!levels || reuse->GetNumMipmapLevels() == levels))
        return reuse;
    return new PrPixelData(width, height, format, levels ? levels : 1);
}

void SwapRedBlue(PrPixelData& image, uint32_t level) {
    const uint32_t stride = image.GetPixelStride();
    uint8_t* p = image.GetPixels(level);
    const uint64_t count = static_cast<uint64_t>(image.GetWidth(level)) * image.GetHeight(level);
    for (uint64_t i = 0; i < count; ++i, p += stride) std::swap(p[0], p[2]);
}

// Widens a channel of the given bit width to 8 bits by repeating its pattern
// (a 5-bit 0x1F and a 1-bit 1 both become 0xFF).
uint8_t Widen(uint32_t value, uint32_t width) {
    if (!width) return 0;
    if (width >= 8) return static_cast<uint8_t>(value >> (width - 8));
    uint32_t out = 0;
    for (int shift = 8 - static_cast<int>(width); shift > -static_cast<int>(width); shift -= static_cast<int>(width))
        out |= shift >= 0 ? value << shift : value >> -shift;
    return static_cast<uint8_t>(out);
}

uint8_t Channel(uint32_t pixel, uint32_t mask) {
    uint32_t width = 0, shift = 0;
    PrImageFormat::MaskFields(mask, width, shift);
    return Widen((pixel & mask) >> shift, width);
}

} // namespace

// ---------------------------------------------------------------------------
// Shared frame

bool PrFileImageReader::CanReadFile(const std::string& ext) const {
    const std::string e = Sdk::StrLowerCopy(ext);
    return std::any_of(m_kExtensions.begin(), m_kExtensions.end(), [&](const char* a) { return e == a; });
}

PrPointer<PrPixelData> PrFileImageReader::ReadFile(PrBinaryStream& stream, PrPixelData* reuse) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    if (!ParseHeader(stream)) return nullptr;
    return ReadPixels(stream, reuse);
}

bool PrFileImageReader::ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                                   uint32_t& levels) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    if (!ParseHeader(stream)) return false;
    width = m_uiWidth;
    height = m_uiHeight;
    format = GetFileFormat();
    levels = m_uiLevels;
    return true;
}

// ---------------------------------------------------------------------------
// BMP

bool PrBMPReader::ParseHeader(PrBinaryStream& stream) {
    Input in(stream);
    char signature[2] = {};
    in.Bytes(signature, 2);
    if (!in.Ok() || signature[0] != 'B' || signature[1] != 'M') {
        Refuse("BMP", "not a bitmap file");
        return false;
    }
    in.U32();                        // file size
    in.U16();                        // reserved
    in.U16();
    m_uiDataOffset = in.U32();
    // The information header is read as its first 40 bytes; longer headers
    // (108 and 124 bytes) add fields the reader does not use, and the
    // palette follows the header whatever its size.
    m_uiInfoSize = in.U32();
    const auto width = static_cast<int32_t>(in.U32());
    const auto height = static_cast<int32_t>(in.U32());
    in.U16();                        // planes
    m_uiBitCount = in.U16();
    const uint32_t compression = in.U32();
    in.Skip(12);                     // image size, resolutions
    m_uiColorsUsed = in.U32();
    in.U32();                        // important colours
    if (!in.Ok()) {
        Refuse("BMP", "truncated header");
        return false;
    }
    if (m_uiInfoSize < 40 || !in.Fits(m_uiInfoSize - 40ull)) {
        Refuse("BMP", "unsupported information header size");
        return false;
    }
    switch (m_uiBitCount) {
    case 4:
    case 8: m_kFormat = PrImageFormat::PD_PAL8; break;
    case 24: m_kFormat = PrImageFormat::PD_RGB24; break;
    case 32: m_kFormat = PrImageFormat::PD_RGBA32; break;
    default: Refuse("BMP", "unsupported bit count"); return false;
    }
    if (compression == 1 || compression == 2) {
        Refuse("BMP", "run-length encoded bitmaps are not supported");
        return false;
    }
    m_bBottomUp = height > 0;
    const int64_t absHeight = height < 0 ? -static_cast<int64_t>(height) : height;
    if (width <= 0 || absHeight == 0 || static_cast<uint32_t>(width) > kMaxSide || absHeight > kMaxSide) {
        Refuse("BMP", "bad image size");
        return false;
    }
    m_uiWidth = static_cast<uint32_t>(width);
    m_uiHeight = static_cast<uint32_t>(absHeight);
    if (m_uiColorsUsed == 0 && m_uiBitCount < 24) m_uiColorsUsed = 1u << m_uiBitCount;
    return true;
}

PrPointer<PrPixelData> PrBMPReader::ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) {
    Input in(stream);

    const uint64_t paletteBytes = static_cast<uint64_t>(m_uiColorsUsed) * 4;
    const uint64_t fileRow = m_uiBitCount == 4 ? (m_uiWidth + 1) / 2 : static_cast<uint64_t>(m_uiWidth) * (m_uiBitCount / 8);
    const uint64_t paddedRow = (fileRow + 3) & ~uint64_t(3);
    const uint64_t headerRest = m_uiInfoSize - 40ull;
    if (!in.Fits(headerRest + paletteBytes + paddedRow * m_uiHeight)) {
        Refuse("BMP", "file too short for its palette and pixels");
        return nullptr;
    }
    if (!in.Skip(headerRest)) {
        Refuse("BMP", "truncated header");
        return nullptr;
    }

    PrPointer<PrPixelData> image = ReuseOrCreate(reuse, m_uiWidth, m_uiHeight, m_kFormat, 0);
    if (m_kFormat == PrImageFormat::PD_PAL8) {
        // The table holds 256 entries; further entries a file declares are skipped.
        std::vector<uint32_t> table(256, 0);
        const uint32_t kept = std::min(m_uiColorsUsed, 256u);
        for (uint32_t i = 0; i < kept; ++i) {
            uint8_t bgr[4] = {};
            in.Bytes(bgr, 4);
            table[i] = Rgba(bgr[2], bgr[1], bgr[0], 255);
        }
        in.Skip(paletteBytes - kept * 4ull);
        image->SetPalette(new PrPalette(false, std::move(table)));
    } else {
        in.Skip(paletteBytes);
    }
    // The pixels start at the data offset, counted from the file's start.
    const int64_t paletteEnd = 14 + static_cast<int64_t>(m_uiInfoSize) + static_cast<int64_t>(paletteBytes);
    const int64_t gap = static_cast<int64_t>(m_uiDataOffset) - paletteEnd;
    if (gap > 0) in.Skip(static_cast<uint64_t>(gap));

    std::vector<uint8_t> row(paddedRow);
    const uint32_t stride = image->GetPixelStride();
    for (uint32_t r = 0; r < m_uiHeight && in.Ok(); ++r) {
        if (!in.Bytes(row.data(), paddedRow)) break;
        const uint32_t y = m_bBottomUp ? m_uiHeight - 1 - r : r;
        uint8_t* dest = image->PixelAddress(0, y, 0);
        if (m_uiBitCount == 4) {
            for (uint32_t x = 0; x < m_uiWidth; ++x) dest[x] = (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
        } else {
            std::memcpy(dest, row.data(), static_cast<size_t>(m_uiWidth) * stride);
        }
    }
    if (!in.Ok()) {
        Refuse("BMP", "truncated pixel data");
        return nullptr;
    }
    if (m_kFormat != PrImageFormat::PD_PAL8) SwapRedBlue(*image, 0);
    return image;
}

// ---------------------------------------------------------------------------
// TGA

bool PrTGAReader::ParseHeader(PrBinaryStream& stream) {
    Input in(stream);
    Header& h = m_kHeader;
    h.idLength = in.U8();
    h.mapType = in.U8();
    h.imageType = in.U8();
    h.mapFirst = in.U16();
    h.mapLength = in.U16();
    h.mapEntrySize = in.U8();
    in.U16();                        // origin
    in.U16();
    h.width = in.U16();
    h.height = in.U16();
    h.depth = in.U8();
    h.descriptor = in.U8();
    in.Skip(h.idLength);
    if (!in.Ok()) {
        Refuse("TGA", "truncated header");
        return false;
    }
    m_bBottomUp = !(h.descriptor & 0x20);
    m_bRightToLeft = (h.descriptor & 0x10) != 0;
    switch (h.imageType) {
    case 1: case 2: case 3: case 9: case 10: case 11: break;
    default: Refuse("TGA", "unsupported image type"); return false;
    }
    m_bMapped = h.imageType == 1 || h.imageType == 9;
    m_bRle = h.imageType >= 9;
    m_bAlpha = (m_bMapped ? h.mapEntrySize : h.depth) == 32;
    if (!h.width || !h.height || h.width > kMaxSide || h.height > kMaxSide) {
        Refuse("TGA", "bad image size");
        return false;
    }
    m_uiWidth = h.width;
    m_uiHeight = h.height;
    // A colour map may come with any image type; its entries must have a known size.
    if (m_bMapped || h.mapType) {
        switch (h.mapEntrySize) {
        case 8: case 15: case 16: case 24: case 32: break;
        default: Refuse("TGA", "unsupported colour-map entry size"); return false;
        }
    }
    switch (h.depth) {
    case 4:
        // 4-bit indices pack two to a byte: kept packed only for a 16-entry
        // map and an even width, otherwise widened to one index a byte.
        if (!m_bMapped || m_bRle) {
            Refuse("TGA", "4-bit pixels need an uncompressed colour map");
            return false;
        }
        m_uiFilePixelBytes = 0;
        if (h.mapLength == 16 && h.width % 2 == 0)
            m_kFormat = m_bAlpha ? PrImageFormat::PD_PALA4 : PrImageFormat::PD_PAL4;
        else
            m_kFormat = m_bAlpha ? PrImageFormat::PD_PALA8 : PrImageFormat::PD_PAL8;
        break;
    case 8:
        m_uiFilePixelBytes = 1;
        if (m_bMapped)
            m_kFormat = m_bAlpha ? PrImageFormat::PD_PALA8 : PrImageFormat::PD_PAL8;
        else
            m_kFormat = PrImageFormat::PD_RGB24;
        break;
    case 15:
    case 16:
        m_uiFilePixelBytes = 2;
        m_kFormat = m_bAlpha ? PrImageFormat::PD_RGBA32 : PrImageFormat::PD_RGB24;
        break;
    case 24:
    case 32:
        if (m_bMapped) {
            Refuse("TGA", "colour-mapped pixels deeper than 16 bits");
            return false;
        }
        m_uiFilePixelBytes = h.depth / 8;
        m_kFormat = m_bAlpha ? PrImageFormat::PD_RGBA32 : PrImageFormat::PD_RGB24;
        break;
    default: Refuse("TGA", "unsupported pixel depth"); return false;
    }
    return true;
}

PrPointer<PrPixelData> PrTGAReader::ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) {
    Input in(stream);
    const Header& h = m_kHeader;

    std::vector<uint32_t> map;
    if (h.mapType) {
        if (static_cast<uint32_t>(h.mapFirst) + h.mapLength > 16382) {
            Refuse("TGA", "colour map too large");
            return nullptr;
        }
        const uint32_t entryBytes = (h.mapEntrySize + 7u) / 8u;
        if (!in.Fits(static_cast<uint64_t>(entryBytes) * h.mapLength)) {
            Refuse("TGA", "truncated colour map");
            return nullptr;
        }
        map.resize(h.mapLength);
        for (uint32_t& entry : map) {
            uint8_t b[4] = {};
            in.Bytes(b, entryBytes);
            switch (h.mapEntrySize) {
            case 8: entry = Rgba(b[0], b[0], b[0], 255); break;
            case 15:
            case 16: {
                const uint32_t v = b[0] | b[1] << 8;
                entry = Rgba(static_cast<uint8_t>(((v >> 10) & 31) << 3), static_cast<uint8_t>(((v >> 5) & 31) << 3),
                             static_cast<uint8_t>((v & 31) << 3), 255);
                break;
            }
            case 24: entry = Rgba(b[2], b[1], b[0], 255); break;
            default: entry = Rgba(b[2], b[1], b[0], b[3]); break;
            }
        }
    }
    if (m_bMapped && map.empty()) {
        Refuse("TGA", "colour-mapped image without a colour map");
        return nullptr;
    }

    const uint32_t width = h.width, height = h.height;
    const uint64_t fileRow = h.depth == 4 ? (width + 1) / 2 : static_cast<uint64_t>(width) * m_uiFilePixelBytes;
    // A run packet of at least two bytes gives at most 128 pixels.
    if (m_bRle ? static_cast<uint64_t>(width) * height > 64 * in.BytesLeftOr(UINT64_MAX / 128)
               : !in.Fits(fileRow * height)) {
        Refuse("TGA", "file too short for its pixels");
        return nullptr;
    }

    PrPointer<PrPixelData> image = ReuseOrCreate(reuse, width, height, m_kFormat, 0);
    if (m_kFormat.IsPalettised()) image->SetPalette(new PrPalette(m_bAlpha, map));
    const bool packed4 = m_kFormat.GetBitsPerPixel() == 4;
    const uint32_t stride = image->GetPixelStride();
    const uint32_t first = h.mapFirst;
    const uint32_t mapSize = static_cast<uint32_t>(map.size());
    auto index = [&](uint32_t raw, uint32_t& out) {
        if (raw < first || raw - first >= mapSize) return false;
        out = raw - first;
        return true;
    };

    std::vector<uint8_t> row(fileRow);
    uint32_t runLeft = 0;
    bool isRun = false;
    uint8_t runPixel[4] = {};
    for (uint32_t r = 0; r < height; ++r) {
        if (m_bRle) {
            for (uint32_t x = 0; x < width && in.Ok();) {
                if (!runLeft) {
                    const uint8_t packet = in.U8();
                    isRun = packet & 0x80;
                    runLeft = (packet & 0x7Fu) + 1;
                    if (isRun) in.Bytes(runPixel, m_uiFilePixelBytes);
                }
                const uint32_t n = std::min(runLeft, width - x);
                for (uint32_t i = 0; i < n; ++i, ++x) {
                    uint8_t* at = row.data() + static_cast<size_t>(x) * m_uiFilePixelBytes;
                    if (isRun)
                        std::memcpy(at, runPixel, m_uiFilePixelBytes);
                    else
                        in.Bytes(at, m_uiFilePixelBytes);
                }
                runLeft -= n;
            }
        } else {
            in.Bytes(row.data(), fileRow);
        }
        if (!in.Ok()) {
            Refuse("TGA", "truncated pixel data");
            return nullptr;
        }

        const uint32_t y = m_bBottomUp ? height - 1 - r : r;
        uint8_t* dest = packed4 ? image->GetPixels(0) + static_cast<size_t>(y) * (width / 2)
                                : image->PixelAddress(0, y, 0);
        bool good = true;
        for (uint32_t x = 0; x < width && good; ++x) {
            // File pixel x lands in column c: right-to-left files fill each row from its end.
            const uint32_t c = m_bRightToLeft ? width - 1 - x : x;
            uint32_t i = 0;
            switch (h.depth) {
            case 4: {
                const uint32_t nibble = (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
                good = index(nibble, i);
                if (!packed4)
                    dest[c] = static_cast<uint8_t>(i);
                else if (c & 1)
                    dest[c / 2] = static_cast<uint8_t>((dest[c / 2] & 0xF0) | i);
                else
                    dest[c / 2] = static_cast<uint8_t>((dest[c / 2] & 0x0F) | i << 4);
                break;
            }
            case 8:
                if (m_bMapped) {
                    good = index(row[x], i);
                    dest[c] = static_cast<uint8_t>(i);
                } else {
                    std::memset(dest + static_cast<size_t>(c) * 3, row[x], 3);
                }
                break;
            case 15:
            case 16: {
                const uint32_t v = row[2 * x] | row[2 * x + 1] << 8;
                uint8_t* px = dest + static_cast<size_t>(c) * stride;
                if (m_bMapped) {
                    good = index(v, i);
                    if (good) std::memcpy(px, &map[i], stride);
                } else {
                    px[0] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
                    px[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
                    px[2] = static_cast<uint8_t>((v & 31) << 3);
                }
                break;
            }
            default: {
                const uint8_t* src = row.data() + static_cast<size_t>(x) * m_uiFilePixelBytes;
                uint8_t* px = dest + static_cast<size_t>(c) * stride;
                px[0] = src[2];
                px[1] = src[1];
                px[2] = src[0];
                if (m_uiFilePixelBytes == 4) px[3] = src[3];
                break;
            }
            }
        }
        if (!good) {
            Refuse("TGA", "colour index outside the colour map");
            return nullptr;
        }
    }
    return image;
}

// ---------------------------------------------------------------------------
// DDS

bool PrDDSReader::ParseHeader(PrBinaryStream& stream) {
    Input in(stream);
    const uint32_t magic = in.U32();
    const uint32_t size = in.U32();
    const uint32_t flags = in.U32();
    if (!in.Ok() || magic != 0x20534444u || size != 124 || (flags & 0x1007u) != 0x1007u) {
        Refuse("DDS", "not a surface file");
        return false;
    }
    m_uiHeight = in.U32();
    m_uiWidth = in.U32();
    in.U32();                        // pitch
    const uint32_t depth = in.U32();
    const uint32_t mipCount = in.U32();
    in.Skip(44);
    in.U32();                        // pixel-format size
    const uint32_t pfFlags = in.U32();
    const uint32_t fourCC = in.U32();
    if (!in.Ok()) {
        Refuse("DDS", "truncated header");
        return false;
    }
    m_bCube = false;
    m_uiDepth = 1;
    if ((flags & 0x800000u) && depth) {
        if (!m_bAcceptSets) {
            Refuse("DDS", "volume textures are not supported");
            return false;
        }
        if (depth > kMaxSide) {
            Refuse("DDS", "bad volume depth");
            return false;
        }
        m_uiDepth = depth;
    }
    m_uiBitCount = 0;
    if (pfFlags & 4) {
        switch (fourCC) {
        case 0x31545844u: m_kFileFormat = PrImageFormat::PD_DXT1; break;
        case 0x33545844u: m_kFileFormat = PrImageFormat::PD_DXT3; break;
        case 0x35545844u: m_kFileFormat = PrImageFormat::PD_DXT5; break;
        default: Refuse("DDS", "unsupported compression"); return false;
        }
        m_kFormat = m_kFileFormat;
        in.Skip(20);
    } else {
        if (!(pfFlags & 0x40)) {
            Refuse("DDS", "pixel format is neither compressed nor RGB");
            return false;
        }
        m_uiBitCount = in.U32();
        for (uint32_t& mask : m_auiMask) mask = in.U32();
        if (!(pfFlags & 1)) m_auiMask[3] = 0;
        if (m_uiBitCount != 16 && m_uiBitCount != 24 && m_uiBitCount != 32) {
            Refuse("DDS", "unsupported bit count");
            return false;
        }
        m_kFileFormat = PrImageFormat(m_auiMask[0], m_auiMask[1], m_auiMask[2], m_auiMask[3], m_uiBitCount);
        const bool alpha = m_uiBitCount == 32 || (m_uiBitCount == 16 && m_auiMask[3]);
        m_kFormat = alpha ? PrImageFormat::PD_RGBA32 : PrImageFormat::PD_RGB24;
    }
    const uint32_t caps1 = in.U32();
    const uint32_t caps2 = in.U32();
    in.Skip(12);
    if (!in.Ok()) {
        Refuse("DDS", "truncated header");
        return false;
    }
    if (!(caps1 & (8u | 0x1000u | 0x400000u))) {
        Refuse("DDS", "surface is not a texture");
        return false;
    }
    if (caps2 & (0x200u | 0x200000u)) {
        if (!m_bAcceptSets) {
            Refuse("DDS", "cube maps and volume textures are not supported");
            return false;
        }
        if (caps2 & 0x200u) {
            // Only complete cube maps: all six faces present.
            if ((caps2 & 0xFC00u) != 0xFC00u || m_uiDepth != 1) {
                Refuse("DDS", "cube map without all six faces");
                return false;
            }
            m_bCube = true;
        } else if (m_uiDepth == 1 && !(flags & 0x800000u)) {
            Refuse("DDS", "volume texture without a depth");
            return false;
        }
    } else if (m_uiDepth != 1) {
        Refuse("DDS", "volume depth without the volume caps");
        return false;
    }
    if (!m_uiWidth || !m_uiHeight || m_uiWidth > kMaxSide || m_uiHeight > kMaxSide) {
        Refuse("DDS", "bad image size");
        return false;
    }
    // A chain never has more levels than halving the larger side allows.
    const uint32_t fullChain = std::min<uint32_t>(std::bit_width(std::max(m_uiWidth, m_uiHeight)), PrPixelData::MAX_LEVELS);
    m_uiLevels = 1;
    if ((caps1 & 8) && (caps1 & 0x400000u) && mipCount != 1) {
        m_uiLevels = mipCount ? mipCount : PrPixelData::ComputeLevelCount(m_uiWidth, m_uiHeight);
        if (m_uiLevels > fullChain) {
            Refuse("DDS", "more mip levels than the image size allows");
            return false;
        }
    }
    return true;
}

bool PrDDSReader::ReadImageSet(PrBinaryStream& stream, PrDDSImageSet& out) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    out = PrDDSImageSet();
    m_bAcceptSets = true;
    const bool parsed = ParseHeader(stream);
    m_bAcceptSets = false;
    if (!parsed) return false;
    out.m_uiWidth = m_uiWidth;
    out.m_uiHeight = m_uiHeight;
    out.m_uiDepth = m_uiDepth;
    out.m_uiLevels = m_uiLevels;
    if (m_uiDepth > 1) {
        out.m_eKind = PrDDSImageSet::IMAGE_VOLUME;
        const uint32_t width = m_uiWidth, height = m_uiHeight, levels = m_uiLevels;
        bool ok = true;
        m_uiLevels = 1;
        for (uint32_t level = 0; level < levels && ok; ++level) {
            m_uiWidth = std::max(1u, width >> level);
            m_uiHeight = std::max(1u, height >> level);
            const uint32_t slices = std::max(1u, m_uiDepth >> level);
            out.m_kSlices.emplace_back();
            for (uint32_t slice = 0; slice < slices && ok; ++slice) {
                PrPointer<PrPixelData> image = ReadPixels(stream, nullptr);
                ok = image != nullptr;
                out.m_kSlices.back().push_back(image);
            }
        }
        m_uiWidth = width;
        m_uiHeight = height;
        m_uiLevels = levels;
        if (!ok) out.m_kSlices.clear();
        return ok;
    }
    const uint32_t faces = m_bCube ? 6 : 1;
    out.m_eKind = m_bCube ? PrDDSImageSet::IMAGE_CUBE : PrDDSImageSet::IMAGE_2D;
    for (uint32_t face = 0; face < faces; ++face) {
        PrPointer<PrPixelData> image = ReadPixels(stream, nullptr);
        if (!image) {
            out.m_kImages.clear();
            return false;
        }
        out.m_kImages.push_back(image);
    }
    return true;
}

PrPointer<PrPixelData> PrDDSReader::ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) {
    Input in(stream);

    const bool direct = m_kFileFormat == m_kFormat;
    uint64_t needed = 0;
    for (uint32_t level = 0, w = m_uiWidth, h = m_uiHeight; level < m_uiLevels; ++level) {
        needed += direct ? m_kFormat.GetLevelSize(w, h, m_uiBitCount / 8) : static_cast<uint64_t>(w) * h * (m_uiBitCount / 8);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    if (!in.Fits(needed)) {
        Refuse("DDS", "file too short for its levels");
        return nullptr;
    }

    PrPointer<PrPixelData> image = ReuseOrCreate(reuse, m_uiWidth, m_uiHeight, m_kFormat, m_uiLevels);
    std::vector<uint8_t> buffer;
    for (uint32_t level = 0; level < m_uiLevels && in.Ok(); ++level) {
        uint8_t* pixels = image->GetPixels(level);
        const uint64_t count = static_cast<uint64_t>(image->GetWidth(level)) * image->GetHeight(level);
        if (direct) {
            in.Bytes(pixels, image->GetOffset(level + 1) - image->GetOffset(level));
            continue;
        }
        const uint32_t stride = image->GetPixelStride();
        switch (m_uiBitCount) {
        case 16:
            buffer.resize(count * 2);
            if (!in.Bytes(buffer.data(), buffer.size())) break;
            for (uint64_t i = 0; i < count; ++i) {
                const uint32_t v = buffer[2 * i] | buffer[2 * i + 1] << 8;
                uint8_t* px = pixels + i * stride;
                for (int c = 0; c < 3; ++c) px[c] = Channel(v, m_auiMask[c]);
                if (stride == 4) px[3] = Channel(v, m_auiMask[3]);
            }
            break;
        case 24:
            if (in.Bytes(pixels, count * 3) && m_auiMask[0] == 0xFF0000u) SwapRedBlue(*image, level);
            break;
        default:
            if (!in.Bytes(pixels, count * 4)) break;
            for (uint64_t i = 0; i < count; ++i) {
                uint8_t* px = pixels + i * 4;
                const uint32_t v = px[0] | px[1] << 8 | px[2] << 16 | static_cast<uint32_t>(px[3]) << 24;
                for (int c = 0; c < 3; ++c) px[c] = Channel(v, m_auiMask[c]);
                px[3] = m_auiMask[3] ? Channel(v, m_auiMask[3]) : 255;
            }
            break;
        }
    }
    if (!in.Ok()) {
        Refuse("DDS", "truncated pixel data");
        return nullptr;
    }
    return image;
}

// ---------------------------------------------------------------------------
// SGI

bool PrSGIReader::ParseHeader(PrBinaryStream& stream) {
    Input in(stream);
    if (in.BE16() != 474 || !in.Ok()) {
        Refuse("SGI", "not an SGI image");
        return false;
    }
    const uint8_t storage = in.U8();
    m_uiBytesPerChannel = in.U8();
    in.BE16();                       // dimension
    m_uiWidth = in.BE16();
    m_uiHeight = in.BE16();
    m_uiZSize = in.BE16();
    in.BE32();                       // minimum and maximum pixel values
    in.BE32();
    in.Skip(84);
    in.BE32();                       // colour map
    in.Skip(404);
    if (!in.Ok()) {
        Refuse("SGI", "truncated header");
        return false;
    }
    if (storage > 1 || (m_uiBytesPerChannel != 1 && m_uiBytesPerChannel != 2)) {
        Refuse("SGI", "unsupported storage");
        return false;
    }
    m_bRle = storage == 1;
    if (!m_uiWidth || !m_uiHeight || !m_uiZSize || m_uiZSize > 4) {
        Refuse("SGI", "bad image size or channel count");
        return false;
    }
    m_kFormat = (m_uiZSize == 2 || m_uiZSize == 4) ? PrImageFormat::PD_RGBA32 : PrImageFormat::PD_RGB24;
    return true;
}

PrPointer<PrPixelData> PrSGIReader::ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) {
    Input in(stream);
    const uint32_t xs = m_uiWidth, ys = m_uiHeight, zs = m_uiZSize, bpc = m_uiBytesPerChannel;
    const uint64_t rows = static_cast<uint64_t>(ys) * zs;

    PrPointer<PrPixelData> image;
    const uint32_t stride = m_kFormat.GetBitsPerPixel() / 8;
    auto put = [&](uint32_t channel, uint32_t fileRow, uint32_t x, uint8_t value) {
        image->GetPixels(0)[(static_cast<size_t>(ys - 1 - fileRow) * xs + x) * stride + channel] = value;
    };

    if (!m_bRle) {
        if (!in.Fits(rows * xs * bpc)) {
            Refuse("SGI", "file too short for its pixels");
            return nullptr;
        }
        image = ReuseOrCreate(reuse, xs, ys, m_kFormat, 0);
        std::vector<uint8_t> row(static_cast<size_t>(xs) * bpc);
        for (uint32_t c = 0; c < zs; ++c)
            for (uint32_t r = 0; r < ys; ++r) {
                if (!in.Bytes(row.data(), row.size())) {
                    Refuse("SGI", "truncated pixel data");
                    return nullptr;
                }
                for (uint32_t x = 0; x < xs; ++x) put(c, r, x, row[x * bpc]);
            }
    } else {
        if (!in.Fits(rows * 8)) {
            Refuse("SGI", "truncated run-length tables");
            return nullptr;
        }
        std::vector<uint32_t> starts(rows), lengths(rows);
        for (uint32_t& s : starts) s = in.BE32();
        uint64_t total = 0;
        for (uint32_t& l : lengths) total += l = in.BE32();
        if (!in.Ok() || !in.Fits(total)) {
            Refuse("SGI", "file too short for its run-length data");
            return nullptr;
        }
        std::vector<uint8_t> block(total);
        if (!in.Bytes(block.data(), total)) {
            Refuse("SGI", "truncated run-length data");
            return nullptr;
        }
        image = ReuseOrCreate(reuse, xs, ys, m_kFormat, 0);
        const uint64_t dataStart = 512 + 8 * rows;
        for (uint32_t c = 0; c < zs; ++c)
            for (uint32_t r = 0; r < ys; ++r) {
                const uint64_t i = static_cast<uint64_t>(c) * ys + r;
                if (starts[i] < dataStart || starts[i] - dataStart >= total) {
                    Refuse("SGI", "run-length row outside the data");
                    return nullptr;
                }
                uint64_t at = starts[i] - dataStart;
                const uint64_t end = std::min<uint64_t>(total, at + lengths[i]);
                auto next = [&](uint32_t& value) {
                    if (at + bpc > end) return false;
                    value = bpc == 1 ? block[at] : (block[at] << 8 | block[at + 1]);
                    at += bpc;
                    return true;
                };
                uint32_t x = 0;
                while (x < xs) {
                    uint32_t count = 0, value = 0;
                    if (!next(count)) {
                        Refuse("SGI", "run-length row ends early");
                        return nullptr;
                    }
                    const uint32_t n = count & 0x7F;
                    if (!n) break;
                    if (!(count & 0x80) && !next(value)) {
                        Refuse("SGI", "run-length row ends early");
                        return nullptr;
                    }
                    for (uint32_t k = 0; k < n && x < xs; ++k, ++x) {
                        if ((count & 0x80) && !next(value)) {
                            Refuse("SGI", "run-length row ends early");
                            return nullptr;
                        }
                        put(c, r, x, static_cast<uint8_t>(bpc == 1 ? value : value >> 8));
                    }
                }
            }
    }

    uint8_t* p = image->GetPixels(0);
    for (uint64_t i = 0, count = static_cast<uint64_t>(xs) * ys; i < count; ++i, p += stride) {
        if (zs == 2) p[3] = p[1];
        if (zs <= 2) p[1] = p[2] = p[0];
    }
    return image;
}
