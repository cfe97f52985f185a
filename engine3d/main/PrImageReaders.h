#pragma once
// Image readers for the common file formats (BMP, TGA, DDS, SGI) and the
// developer image converter that offers a file to every reader claiming its
// extension.
//
// Every size, palette index and offset a file gives is checked against the
// image and the bytes the file holds: a truncated or damaged file is refused
// with a warning and a null (or false) answer, never read out of bounds.

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine3d/main/PrImageConverter.h"

// Windows bitmaps: 4- and 8-bit palettised (read as 8-bit palette), 24- and
// 32-bit uncompressed.
class PrBMPReader : public PrImageReader {
public:
    bool CanReadFile(const std::string& ext) const override;
    PrPointer<PrPixelData> ReadFile(PrBinaryStream& stream, PrPixelData* reuse) override;
    bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override;

private:
    bool ReadHeaderLocked(PrBinaryStream& stream);

    std::recursive_mutex m_kLock;
    uint32_t m_uiWidth = 0, m_uiHeight = 0;
    bool m_bBottomUp = true;
    PrImageFormat m_kFormat;
    uint32_t m_uiBitCount = 0;
    uint32_t m_uiColorsUsed = 0;
    uint32_t m_uiDataOffset = 0;
};

// Truevision TGA: colour-mapped, true-colour and grey images, plain or
// run-length encoded.
class PrTGAReader : public PrImageReader {
public:
    bool CanReadFile(const std::string& ext) const override;
    PrPointer<PrPixelData> ReadFile(PrBinaryStream& stream, PrPixelData* reuse) override;
    bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override;

private:
    struct Header {
        uint8_t idLength = 0, mapType = 0, imageType = 0;
        uint16_t mapFirst = 0, mapLength = 0;
        uint8_t mapEntrySize = 0;
        uint16_t width = 0, height = 0;
        uint8_t depth = 0, descriptor = 0;
    };
    bool ReadHeaderLocked(PrBinaryStream& stream);

    std::recursive_mutex m_kLock;
    Header m_kHeader;
    bool m_bMapped = false, m_bRle = false, m_bAlpha = false, m_bBottomUp = true;
    uint32_t m_uiFilePixelBytes = 0;
    PrImageFormat m_kFormat;
};

// DirectDraw surfaces: DXT1/3/5 and 16-, 24- and 32-bit RGB(A), with mip maps.
class PrDDSReader : public PrImageReader {
public:
    bool CanReadFile(const std::string& ext) const override;
    PrPointer<PrPixelData> ReadFile(PrBinaryStream& stream, PrPixelData* reuse) override;
    bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override;

private:
    bool ReadHeaderLocked(PrBinaryStream& stream);

    std::recursive_mutex m_kLock;
    uint32_t m_uiWidth = 0, m_uiHeight = 0, m_uiLevels = 1;
    uint32_t m_uiBitCount = 0;
    uint32_t m_auiMask[4] = {0, 0, 0, 0};
    PrImageFormat m_kFileFormat{PrImageFormat::PIXFMT_DXT1, 0};
    PrImageFormat m_kFormat{PrImageFormat::PIXFMT_DXT1, 0};
};

// Silicon Graphics images: 1 to 4 channels of 1 or 2 bytes, plain or
// run-length encoded (values are big-endian).
class PrSGIReader : public PrImageReader {
public:
    bool CanReadFile(const std::string& ext) const override;
    PrPointer<PrPixelData> ReadFile(PrBinaryStream& stream, PrPixelData* reuse) override;
    bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override;

private:
    bool ReadHeaderLocked(PrBinaryStream& stream);

    std::recursive_mutex m_kLock;
    uint32_t m_uiXSize = 0, m_uiYSize = 0, m_uiZSize = 0;
    uint32_t m_uiBytesPerChannel = 1;
    bool m_bRle = false;
    PrImageFormat m_kFormat;
};
