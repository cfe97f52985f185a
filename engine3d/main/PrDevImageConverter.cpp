#include "engine3d/main/PrDevImageConverter.h"

#include <memory>

#include "engine3d/main/PrStream.h"

// ---------------------------------------------------------------------------
// Developer image converter

PrDevImageConverter::PrDevImageConverter() {
    AddReader(new PrBMPReader);
    AddReader(new PrDDSReader);
    AddReader(new PrSGIReader);
    AddReader(new PrTGAReader);
    AddReader(new PrPMFImageReader);
}

PrDevImageConverter::~PrDevImageConverter() {
    for (PrImageReader* reader : m_kReaders) delete reader;
}

void PrDevImageConverter::AddReader(PrImageReader* reader) {
    if (reader) m_kReaders.push_front(reader);
}

bool PrDevImageConverter::ReadImageInfo(const std::string& fileName, uint32_t& width, uint32_t& height,
                                        PrImageFormat& format, uint32_t& levels) {
    const std::string ext = PrSplitPath(fileName).m_strExt;
    for (PrImageReader* reader : m_kReaders) {
        if (!reader->CanReadFile(ext)) continue;
        std::unique_ptr<PrBinaryStream> file = PrCreateFile(fileName.c_str(), PrFile::READ_ONLY, PrStream::FILE_BUFFER_SIZE);
        if (!file || !file->IsReady()) return false;
        if (reader->ReadHeader(*file, width, height, format, levels)) return true;
    }
    return false;
}

PrPointer<PrPixelData> PrDevImageConverter::ReadImageFile(const std::string& fileName, PrPixelData* reuse) {
    const std::string ext = PrSplitPath(fileName).m_strExt;
    for (PrImageReader* reader : m_kReaders) {
        if (!reader->CanReadFile(ext)) continue;
        std::unique_ptr<PrBinaryStream> file = PrCreateFile(fileName.c_str(), PrFile::READ_ONLY, PrStream::FILE_BUFFER_SIZE);
        if (!file || !file->IsReady()) return nullptr;
        if (PrPointer<PrPixelData> image = reader->ReadFile(*file, reuse)) return image;
    }
    return nullptr;
}

bool PrDevImageConverter::CanReadImageFile(const std::string& fileName) {
    const std::string ext = PrSplitPath(fileName).m_strExt;
    for (PrImageReader* reader : m_kReaders)
        if (reader->CanReadFile(ext)) return PrFileAccess(fileName.c_str(), PrFile::READ_ONLY);
    return false;
}
