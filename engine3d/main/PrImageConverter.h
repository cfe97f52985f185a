#pragma once
// Image converters: read image files into pixel data and convert pixel data
// between formats. The core library installs the plain PrImageConverter, which
// reads images stored as model files (".pmf") and converts only between equal
// formats; the application installs the developer converter
// (PrDevImageConverter.h), which reads the common image files and converts.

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
    // The format test: whether pixel data of format `from` can be converted
    // to `to`. Here only equal formats pass; the developer converter widens it
    // to the conversions it supports.
    virtual bool FormatsEqual(const PrImageFormat& from, const PrImageFormat& to) const { return from == to; }
    // Equal formats only: the source itself (when it is the reuse object), the
    // reuse object filled with a copy (when it has the source's format and
    // level-0 size and no more levels), or a new copy; null for any other
    // format. The mip-map flag is not used here.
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
