#pragma once
// The full image converter the game installs: every image reader, tried
// front to back, newest first; conversion between pixel formats, mip-map
// generation, bump maps from height maps, alpha scaling, planar RGB, and the
// choice of a device format from a texture's format preferences.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine3d/main/PrDXTDecoder.h"
#include "engine3d/main/PrImageReaders.h"
#include "engine3d/main/PrTexture.h"

class PrDevImageConverter : public PrImageConverter {
public:
    // Converts every level (ConvertLevels).
    static constexpr int32_t ALL_LEVELS = -1;

    // Readers, front to back: model-file images, TGA, SGI, DDS, BMP.
    PrDevImageConverter();
    ~PrDevImageConverter() override;

    bool ReadImageInfo(const std::string& fileName, uint32_t& width, uint32_t& height, PrImageFormat& format,
                       uint32_t& levels) override;
    PrPointer<PrPixelData> ReadImageFile(const std::string& fileName, PrPixelData* reuse) override;

    // The format test, first matching rule wins: equal formats pass; no
    // compressed destination; a 24-bit destination needs green 0xFF00 and red
    // 0xFF or 0xFF0000; 4-bit palettes go to 24/32-bit colour or a 4-bit
    // palette; 8-bit palettes to 16/24/32-bit colour or an 8-bit palette;
    // PD_RGB24, PD_RGBA32 and compressed images to 16/24/32-bit colour or
    // bump formats; bump images to 16/24/32-bit bump formats; the two 1-5-5-5
    // layouts to each other. Everything else fails.
    bool FormatsEqual(const PrImageFormat& from, const PrImageFormat& to) const override;

    // 1. A compressed source of another format is decompressed first.
    // 2. With mipmap set, a source of fewer than 2 levels and a colour or bump
    //    target, BuildMipmaps replaces the source when it succeeds.
    // 3. reuse is answered when it has the target format, enough levels (2
    //    with mipmap) and is the source or takes ConvertLevels of all levels.
    // 4. Otherwise a bump target first turns the source into a bump map
    //    (MakeBumpMap, when it applies), and a new image of the source's
    //    size and levels in the target format is filled by ConvertLevels.
    // Null when no conversion exists.
    PrPointer<PrPixelData> ConvertPixelData(PrPixelData* source, const PrImageFormat& target, PrPixelData* reuse,
                                            bool mipmap) override;

    // True when the first reader that claims the extension finds the file.
    virtual bool CanReadImageFile(const std::string& fileName);
    // ExpandsToRGBA32 or ExpandsToRGB24.
    virtual bool CanBuildMipmaps(const PrImageFormat& format) const;
    // PD_PALA4, PD_PALA8 or PD_RGBA32.
    virtual bool ExpandsToRGBA32(const PrImageFormat& format) const;
    // PD_PAL4, PD_PAL8 or PD_RGB24.
    virtual bool ExpandsToRGB24(const PrImageFormat& format) const;
    // The source's full mip chain in PD_RGB24 or PD_RGBA32 (by its format):
    // level 0 converted, each further level a truncating box filter of the
    // one above (2x2 blocks; pairs when a side has come down to 1). reuse is
    // filled when it has that format and at least 2 levels. Null for other
    // formats or when level 0 cannot be converted.
    virtual PrPointer<PrPixelData> BuildMipmaps(PrPixelData* source, PrPixelData* reuse);
    // An image whose level i is read from fileNames[i] (level 0 may be given
    // as firstImage): the first file's size and format, exactly as many levels
    // as names. Null when a name is empty, a file cannot be read or its
    // level-0 bytes differ in size from the level's.
    virtual PrPointer<PrPixelData> LoadLevelsFromFiles(const std::vector<std::string>& fileNames,
                                                       PrPixelData* firstImage);
    // Moves one level (or ALL_LEVELS: every level of the destination) of the
    // source into the destination, which must have the source's level-0 size.
    // Equal formats copy bytes and palette; palette-to-alpha-palette pairs of
    // one depth copy the indices and rebuild the palette; other pairs use
    // PrFindPixelRoutine. False when the pair has no conversion or the levels
    // do not match; the destination may then hold some converted levels.
    virtual bool ConvertLevels(PrPixelData* destination, const PrPixelData* source, int32_t level);
    // Bump offsets from the first byte (the height) of PD_RGBA32 or PD_RGB24
    // pixels: du = H(x+1, y) - H(x, y), dv = H(x, y+1) - H(x, y) (backward
    // differences in the last column and row, 0 for sides of 1 pixel).
    // PD_RGBA32 sources, and PD_RGB24 sources asked for PD_BUMPLUMA32, give
    // PD_BUMPLUMA32 (luminance = alpha or 255, fourth byte = height); other
    // PD_RGB24 requests give PD_BUMP16. Null for other sources.
    virtual PrPointer<PrPixelData> MakeBumpMap(const PrPixelData* source, const PrImageFormat& target);
    // Puts a reader (owned from now on) in front of the others.
    virtual void AddReader(PrImageReader* reader);
    // The device format that fits the preferences: family 0 answers the
    // reference (PD_RGBA32 for a palettised or 16-bit reference with pixel
    // layout 4), families 1 to 3 their tables, other families the reference.
    // The answer is a standard format, the reference, or null.
    virtual const PrImageFormat* ChooseFormat(uint32_t family, const PrTexture::FormatPrefs& prefs,
                                              const PrImageFormat& current, const PrImageFormat* reference) const;
    // The pixel data in the chosen format: itself when the format is already
    // its own, null when there is no choice or no conversion, else a new image
    // (compressed images are decompressed first).
    virtual PrPointer<PrPixelData> ConvertForPrefs(uint32_t family, const PrTexture::FormatPrefs& prefs,
                                                   PrPixelData* pixels, const PrImageFormat* reference);
    // Multiplies alpha by alpha / 255 (truncating): every pixel of PD_RGBA32,
    // every palette entry of PD_PALA8 and PD_PALA4. 255 changes nothing and
    // answers true; other formats, or a palette image without a palette, false.
    virtual bool ScaleAlpha(PrPixelData* pixels, uint8_t alpha);
    // The image (brought to PD_RGB24 first) as three planes per level: all
    // red bytes, then green, then blue, each value times scale / 255,
    // truncated toward zero and kept within 0..255.
    virtual PrPointer<PrPixelData> MakePlanarRGB(PrPixelData* source, float scale);
    const std::list<PrImageReader*>& GetReaders() const { return m_kReaders; }
    virtual const PrImageFormat* ChooseFormatFamily1(const PrTexture::FormatPrefs& prefs, const PrImageFormat& current,
                                                     const PrImageFormat* reference) const;
    virtual const PrImageFormat* ChooseFormatFamily2(const PrTexture::FormatPrefs& prefs, const PrImageFormat& current,
                                                     const PrImageFormat* reference) const;
    virtual const PrImageFormat* ChooseFormatFamily3(const PrTexture::FormatPrefs& prefs, const PrImageFormat& current,
                                                     const PrImageFormat* reference) const;

private:
    PrDXTDecoder m_kDecoder;
    std::list<PrImageReader*> m_kReaders;
};
