#include "engine3d/main/PrImageConverter.h"
#include "Sdk/Utility/String.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine3d/main/PrStream.h"

namespace {

std::unique_ptr<std::string> g_pkSubdirectory;
PrPointer<PrImageConverter> g_spCurrent;

} // namespace

PrPMFImageReader::PrPMFImageReader() : m_pkStream(std::make_unique<PrStream>()) {}
PrPMFImageReader::~PrPMFImageReader() = default;

bool PrPMFImageReader::CanReadFile(const std::string& ext) const { return Sdk::StrLowerCopy(ext) == ".pmf"; }

PrPointer<PrPixelData> PrPMFImageReader::ReadFile(PrBinaryStream& stream, PrPixelData* reuse) {
    (void)reuse;
    std::lock_guard<std::mutex> lock(m_kLock);
    m_pkStream->RemoveAllTopObjects();
    PrPointer<PrPixelData> result;
    if (m_pkStream->LoadBinaryStream(&stream) && m_pkStream->GetTopObjectCount() == 1)
        result = PrObject::CastTo<PrPixelData>(m_pkStream->GetTopObjectAt(0));
    m_pkStream->RemoveAllTopObjects();
    return result;
}

bool PrPMFImageReader::ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                                  uint32_t& levels) {
    PrPointer<PrPixelData> pixels = ReadFile(stream, nullptr);
    if (!pixels) return false;
    width = pixels->GetWidth(0);
    height = pixels->GetHeight(0);
    format = pixels->GetPixelFormat();
    levels = pixels->GetNumMipmapLevels();
    return true;
}

// ---------------------------------------------------------------------------

PrImageConverter::PrImageConverter() = default;

PrImageConverter::~PrImageConverter() { g_pkSubdirectory.reset(); }

bool PrImageConverter::ReadImageInfo(const std::string& fileName, uint32_t& width, uint32_t& height,
                                     PrImageFormat& format, uint32_t& levels) {
    if (!m_kPMFReader.CanReadFile(PrSplitPath(fileName).m_strExt)) return false;
    std::unique_ptr<PrBinaryStream> file = PrCreateFile(fileName.c_str(), PrFile::READ_ONLY, PrStream::FILE_BUFFER_SIZE);
    if (!file || !file->IsReady()) return false;
    return m_kPMFReader.ReadHeader(*file, width, height, format, levels);
}

PrPointer<PrPixelData> PrImageConverter::ReadImageFile(const std::string& fileName, PrPixelData* reuse) {
    if (!m_kPMFReader.CanReadFile(PrSplitPath(fileName).m_strExt)) return nullptr;
    std::unique_ptr<PrBinaryStream> file = PrCreateFile(fileName.c_str(), PrFile::READ_ONLY, PrStream::FILE_BUFFER_SIZE);
    if (!file || !file->IsReady()) return nullptr;
    return m_kPMFReader.ReadFile(*file, reuse);
}

PrPointer<PrPixelData> PrImageConverter::ConvertPixelData(PrPixelData* source, const PrImageFormat& target,
                                                          PrPixelData* reuse, bool mipmap) {
    (void)mipmap;
    if (!source || source->GetPixelFormat() != target) return nullptr;
    if (reuse == source) return reuse;
    if (reuse && reuse->GetPixelFormat() == target && reuse->GetWidth(0) == source->GetWidth(0) &&
        reuse->GetHeight(0) == source->GetHeight(0) && reuse->GetNumMipmapLevels() <= source->GetNumMipmapLevels()) {
        for (uint32_t level = 0; level < reuse->GetNumMipmapLevels(); ++level) {
            const uint32_t bytes = std::min(source->GetOffset(level + 1) - source->GetOffset(level),
                                            reuse->GetOffset(level + 1) - reuse->GetOffset(level));
            std::memcpy(reuse->GetPixels(level), source->GetPixels(level), bytes);
        }
        if (PrPalette* palette = source->GetPalette()) {
            if (reuse->GetPalette())
                *reuse->GetPalette() = *palette;
            else
                reuse->SetPalette(new PrPalette(*palette));
        }
        return reuse;
    }
    return new PrPixelData(*source);
}

void PrImageConverter::SetPlatformSubdirectory(const char* subdirectory) {
    g_pkSubdirectory = subdirectory ? std::make_unique<std::string>(subdirectory) : nullptr;
}

const std::string* PrImageConverter::GetPlatformSubdirectory() { return g_pkSubdirectory.get(); }

std::string PrImageConverter::MakePlatformFileName(const std::string& fileName) {
    if (!g_pkSubdirectory) return PrNormalizeSeparators(fileName);
    const PrPathParts parts = PrSplitPath(fileName);
    std::string dir = parts.m_strDir;
    if (!g_pkSubdirectory->empty()) dir = PrJoinPath(dir, PrNormalizeSeparators(*g_pkSubdirectory));
    return PrJoinPath(dir, parts.m_strTitle + parts.m_strExt).substr(0, 259);
}

PrImageConverter* PrImageConverter::GetCurrent() { return g_spCurrent; }
void PrImageConverter::SetCurrent(PrImageConverter* converter) { g_spCurrent = converter; }
