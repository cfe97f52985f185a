#include "Gfx/Win32/PrDDSMipMapReader.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "Sdk/Common/Output.h"

namespace Gfx::Win32 {

namespace {

// Only images larger than this on both sides lose levels.
constexpr uint32_t kMinSkippedSide = 64;

bool IsSkippableFormat(const PrImageFormat& format) {
    return format == PrImageFormat::PD_DXT1 || format == PrImageFormat::PD_DXT3 || format == PrImageFormat::PD_DXT5;
}

// Reads and drops bytes; false when the stream ends first.
bool DiscardBytes(PrBinaryStream& stream, uint64_t bytes) {
    uint64_t left = 0;
    if (stream.GetBytesLeft(left) && left < bytes) return false;
    uint8_t buffer[4096];
    while (bytes > 0) {
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(bytes, sizeof(buffer)));
        if (stream.Read(buffer, chunk) != chunk) return false;
        bytes -= chunk;
    }
    return true;
}

} // namespace

void PrDDSMipMapReader::SetSkipCount(int32_t count) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    // The absolute value (the lowest integer has none and stays the largest).
    m_iSkipCount = count == INT32_MIN ? INT32_MAX : std::abs(count);
}

uint64_t PrDDSMipMapReader::SkippedBytes(uint32_t width, uint32_t height, uint32_t levels,
                                         const PrImageFormat& format, int32_t skipCount, uint32_t* skippedLevels) {
    if (skippedLevels) *skippedLevels = 0;
    if (levels <= 1 || width <= kMinSkippedSide || height <= kMinSkippedSide || skipCount == 0 ||
        !IsSkippableFormat(format))
        return 0;
    // Never all levels: at least one stays.
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(std::abs(skipCount)), levels - 1);
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < n; ++i) {
        bytes += format.GetLevelSize(width, height, 0);  // whole 4 x 4 blocks
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
    if (skippedLevels) *skippedLevels = n;
    return bytes;
}

bool PrDDSMipMapReader::ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height,
                                   PrImageFormat& format, uint32_t& levels) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    if (!PrDDSReader::ParseHeader(stream)) return false;
    width = m_uiWidth;
    height = m_uiHeight;
    format = GetFileFormat();
    levels = m_uiLevels;
    return true;
}

bool PrDDSMipMapReader::ParseHeader(PrBinaryStream& stream) {
    if (!PrDDSReader::ParseHeader(stream)) return false;
    // Cube maps and volumes keep every level: their faces and slices each
    // hold a chain of their own.
    if (IsImageSet()) return true;
    uint32_t skipped = 0;
    const uint64_t bytes = SkippedBytes(m_uiWidth, m_uiHeight, m_uiLevels, GetFileFormat(), m_iSkipCount, &skipped);
    if (skipped == 0) return true;
    if (!DiscardBytes(stream, bytes)) {
        SDK_WARNINGF("DDS image: file too short for the %u mip levels it skips", skipped);
        return false;
    }
    for (uint32_t i = 0; i < skipped; ++i) {
        m_uiWidth = std::max(1u, m_uiWidth / 2);
        m_uiHeight = std::max(1u, m_uiHeight / 2);
    }
    m_uiLevels -= skipped;
    return true;
}

} // namespace Gfx::Win32
