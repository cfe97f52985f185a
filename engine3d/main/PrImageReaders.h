#pragma once
// Image readers for the common file formats (BMP, TGA, DDS, SGI). The
// developer image converter offers a file to every reader claiming its
// extension.
//
// Every size, palette index and offset a file gives is checked against the
// image and the bytes the file holds: a truncated or damaged file is refused
// with a warning and a null (or false) answer, never read out of bounds.

#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine3d/main/PrImageConverter.h"

// The frame every file reader shares: each call holds the reader's lock for
// its whole duration, so one reader serves one file at a time; the header
// pass fills the per-file state that the pixel pass then uses. ReadFile always
// reads the header first, so its stream must be at the start of the file.
class PrFileImageReader : public PrImageReader {
public:
    // True for the extensions (compared without case) the reader was made with.
    bool CanReadFile(const std::string& ext) const override;
    PrPointer<PrPixelData> ReadFile(PrBinaryStream& stream, PrPixelData* reuse) override;
    // Answers the file's size, its format and the level count of the image it holds.
    bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override;

protected:
    // The extensions are lower case, with their dot.
    explicit PrFileImageReader(std::initializer_list<const char*> extensions) : m_kExtensions(extensions) {}

    // Reads and checks the header into the per-file state; false refuses the file.
    virtual bool ParseHeader(PrBinaryStream& stream) = 0;
    // Reads the pixels that follow a good header.
    virtual PrPointer<PrPixelData> ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) = 0;
    // The format the header answers: the image's format unless a reader says otherwise.
    virtual const PrImageFormat& GetFileFormat() const { return m_kFormat; }

    std::recursive_mutex m_kLock;
    uint32_t m_uiWidth = 0, m_uiHeight = 0, m_uiLevels = 1;
    PrImageFormat m_kFormat;  // the format of the image a read produces

private:
    std::vector<const char*> m_kExtensions;
};

// Windows bitmaps: 4- and 8-bit palettised (read as 8-bit palette), 24- and
// 32-bit uncompressed.
class PrBMPReader : public PrFileImageReader {
public:
    PrBMPReader() : PrFileImageReader({".bmp"}) {}

protected:
    bool ParseHeader(PrBinaryStream& stream) override;
    PrPointer<PrPixelData> ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) override;

private:
    bool m_bBottomUp = true;
    uint32_t m_uiBitCount = 0;
    uint32_t m_uiColorsUsed = 0;
    uint32_t m_uiDataOffset = 0;
    uint32_t m_uiInfoSize = 40;      // information header size (40, 108, 124, ...)
};

// Truevision TGA: colour-mapped, true-colour and grey images, plain or
// run-length encoded.
class PrTGAReader : public PrFileImageReader {
public:
    PrTGAReader() : PrFileImageReader({".tga", ".targa"}) {}

protected:
    bool ParseHeader(PrBinaryStream& stream) override;
    PrPointer<PrPixelData> ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) override;

private:
    struct Header {
        uint8_t idLength = 0, mapType = 0, imageType = 0;
        uint16_t mapFirst = 0, mapLength = 0;
        uint8_t mapEntrySize = 0;
        uint16_t width = 0, height = 0;
        uint8_t depth = 0, descriptor = 0;
    };

    Header m_kHeader;
    bool m_bMapped = false, m_bRle = false, m_bAlpha = false, m_bBottomUp = true, m_bRightToLeft = false;
    uint32_t m_uiFilePixelBytes = 0;
};

// The images of a DDS file: one 2D image; the six faces of a cube map (in
// the file's order +X, -X, +Y, -Y, +Z, -Z), each with every level; or the
// slices of a volume texture, level by level (level i has max(1, depth >> i)
// slices of that level's size, each a one-level image).
struct PrDDSImageSet {
    enum Kind { IMAGE_2D, IMAGE_CUBE, IMAGE_VOLUME };
    Kind m_eKind = IMAGE_2D;
    uint32_t m_uiWidth = 0, m_uiHeight = 0, m_uiDepth = 1, m_uiLevels = 1;
    // 2D: one image; cube: six faces.
    std::vector<PrPointer<PrPixelData>> m_kImages;
    // Volume: [level][slice].
    std::vector<std::vector<PrPointer<PrPixelData>>> m_kSlices;
};

// DirectDraw surfaces: DXT1/3/5 and 16-, 24- and 32-bit RGB(A), with mip
// maps. The header answers the file's own format (for instance 5-6-5); the
// image read is DXT, PD_RGB24 or PD_RGBA32. ReadFile reads 2D images only;
// ReadImageSet also reads cube maps (all six faces) and volume textures.
class PrDDSReader : public PrFileImageReader {
public:
    PrDDSReader() : PrFileImageReader({".dds"}) { m_kFormat = PrImageFormat::PD_DXT1; }

    // Any DDS image the reader knows (stream at the start of the file);
    // false, with a warning, for a damaged or truncated file.
    bool ReadImageSet(PrBinaryStream& stream, PrDDSImageSet& out);

protected:
    bool ParseHeader(PrBinaryStream& stream) override;
    PrPointer<PrPixelData> ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) override;
    const PrImageFormat& GetFileFormat() const override { return m_kFileFormat; }
    // The header read last was a cube map or a volume texture.
    bool IsImageSet() const { return m_bCube || m_uiDepth > 1; }

private:
    uint32_t m_uiBitCount = 0;
    uint32_t m_auiMask[4] = {0, 0, 0, 0};
    PrImageFormat m_kFileFormat{PrImageFormat::PIXFMT_DXT1, 0};
    // Cube maps and volumes pass the header only while a set is read.
    bool m_bAcceptSets = false;
    bool m_bCube = false;
    uint32_t m_uiDepth = 1;
};

// Silicon Graphics images: 1 to 4 channels of 1 or 2 bytes, plain or
// run-length encoded (values are big-endian).
class PrSGIReader : public PrFileImageReader {
public:
    PrSGIReader() : PrFileImageReader({".sgi", ".rgb", ".rgba", ".int", ".inta"}) {}

protected:
    bool ParseHeader(PrBinaryStream& stream) override;
    PrPointer<PrPixelData> ReadPixels(PrBinaryStream& stream, PrPixelData* reuse) override;

private:
    uint32_t m_uiZSize = 0;
    uint32_t m_uiBytesPerChannel = 1;
    bool m_bRle = false;
};
