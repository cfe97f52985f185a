#pragma once
// Image converters: read image files into pixel data and convert pixel data
// between formats. The core library installs the plain PrImageConverter, which
// reads images stored as model files (".pmf") and converts only between equal
// formats.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrPixelData.h"

class PrStream;

class PrImageReader {
public:
    virtual ~PrImageReader() = default;
    // ext includes its dot.
    virtual bool CanReadFile(const std::string& ext) const = 0;
    virtual PrPointer<PrPixelData> ReadFile(PrBinaryStream& stream, PrPixelData* reuse) = 0;
    virtual bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                            uint32_t& levels) = 0;
};

// Reads a model file whose only top-level object is pixel data.
class PrPMFImageReader : public PrImageReader {
public:
    PrPMFImageReader();
    ~PrPMFImageReader() override;
    bool CanReadFile(const std::string& ext) const override;
    PrPointer<PrPixelData> ReadFile(PrBinaryStream& stream, PrPixelData* reuse) override;
    bool ReadHeader(PrBinaryStream& stream, uint32_t& width, uint32_t& height, PrImageFormat& format,
                    uint32_t& levels) override;

private:
    std::mutex m_kLock;
    std::unique_ptr<PrStream> m_pkStream;
};

class PrImageConverter : public PrRefObject {
public:
    PrImageConverter();
    ~PrImageConverter() override;

    virtual bool ReadImageInfo(const std::string& fileName, uint32_t& width, uint32_t& height, PrImageFormat& format,
                               uint32_t& levels);
    virtual PrPointer<PrPixelData> ReadImageFile(const std::string& fileName, PrPixelData* reuse);
    virtual bool FormatsEqual(const PrImageFormat& a, const PrImageFormat& b) const { return a == b; }
    // Equal formats only: the source itself (when it is the reuse object), the
    // reuse object filled with a copy, or a new copy; otherwise null.
    virtual PrPointer<PrPixelData> ConvertPixelData(PrPixelData* source, const PrImageFormat& target,
                                                    PrPixelData* reuse, bool mipmap);

    // The platform sub-directory inserted into texture file names (none by default).
    static void SetPlatformSubdirectory(const char* subdirectory);
    static const std::string* GetPlatformSubdirectory();
    static std::string MakePlatformFileName(const std::string& fileName);

    static PrImageConverter* GetCurrent();
    static void SetCurrent(PrImageConverter* converter);

protected:
    PrPMFImageReader m_kPMFReader;
};
