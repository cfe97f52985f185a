#pragma once
// The full image converter the game installs: every image reader, tried
// front to back, newest first.

#include <list>
#include <string>

#include "engine3d/main/PrImageReaders.h"

// The full converter: reads model-file images and BMP, DDS, SGI and TGA files.
// Conversion between formats is that of the plain converter.
class PrDevImageConverter : public PrImageConverter {
public:
    PrDevImageConverter();
    ~PrDevImageConverter() override;

    bool ReadImageInfo(const std::string& fileName, uint32_t& width, uint32_t& height, PrImageFormat& format,
                       uint32_t& levels) override;
    PrPointer<PrPixelData> ReadImageFile(const std::string& fileName, PrPixelData* reuse) override;
    // True when the first reader that claims the extension finds the file.
    bool CanReadImageFile(const std::string& fileName);

    // Puts a reader (owned from now on) in front of the others.
    void AddReader(PrImageReader* reader);
    const std::list<PrImageReader*>& GetReaders() const { return m_kReaders; }

private:
    std::list<PrImageReader*> m_kReaders;
};
