#pragma once
// Gfx::Win32::PrDDSMipMapReader: a DDS reader of the 3D engine that lowers
// texture quality at load time. For block-compressed files (DXT1, DXT3, DXT5)
// with mip maps whose top level is larger than 64 x 64, it steps over the
// configured number of largest levels, so that the engine builds the texture
// from the smaller ones. The graphics renderer puts one in front of the image
// converter's readers and sets its skip count from the option "MipMap".
//
// ReadHeader answers the file's own size and level count (an image-info
// query is not lowered); reading the file skips. Level sizes below 4 x 4 are
// counted in whole blocks. A file too short for the levels it skips is
// refused.

#include <cstdint>

#include "engine3d/main/PrImageReaders.h"

namespace Gfx::Win32 {

class PrDDSMipMapReader : public PrDDSReader {
public:
    PrDDSMipMapReader() = default;
    ~PrDDSMipMapReader() override = default;

    bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override;

    // Stores the absolute value.
    virtual void SetSkipCount(int32_t count);
    virtual int32_t GetSkipCount() const { return m_iSkipCount; }

    // The bytes of the levels a file of this size, format and level count
    // loses to a skip count (and the levels actually skipped); 0 when the
    // file is read unchanged.
    static uint64_t SkippedBytes(uint32_t width, uint32_t height, uint32_t levels, const PrImageFormat& format,
                                 int32_t skipCount, uint32_t* skippedLevels = nullptr);

protected:
    // The base header, then the skip over the largest levels.
    bool ParseHeader(PrBinaryStream& stream) override;

private:
    int32_t m_iSkipCount = 0;
};

} // namespace Gfx::Win32
