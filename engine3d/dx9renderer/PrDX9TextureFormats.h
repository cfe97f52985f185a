#pragma once
// The renderer's texture formats: fourteen engine pixel formats by texture
// format index (14 means none), the device format of an engine pixel format,
// and the four tables of formats the device accepts (plain textures,
// render-target textures, cube textures, render-target cube textures), filled
// at creation and after every reset. Also the format choices: for a source
// image and a texture's preferences, for a rendered texture, and the closest
// pixel format to a set of preferences.

#include <cstdint>
#include <memory>

#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrTexture.h"
#include "platform/Device/Device.h"

class PrImageConverter;

constexpr uint32_t PR_DX9_TEXTURE_FORMATS = 14;
constexpr uint32_t PR_DX9_NO_TEXTURE_FORMAT = 14;

// One supported format of a table.
struct PrDX9TextureFormatEntry {
    PrImageFormat m_kFormat;
    uint32_t m_uiIndex = PR_DX9_NO_TEXTURE_FORMAT;
    uint32_t m_uiD3DFormat = Dev::D3DFMT_UNKNOWN;
};

class PrDX9TextureFormatTable {
public:
    enum Kind : uint32_t { PLAIN, RENDER_TARGET, CUBE, RENDER_TARGET_CUBE, KINDS };

    // Keeps each indexed format the factory accepts for the usage and resource
    // type; the previous entries go.
    void Fill(Dev::Factory* factory, uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
              uint32_t resourceType);
    // Leaves exactly the given indices (a test hook for devices of other profiles).
    void KeepOnly(uint32_t indexMask);
    // The first present of 1, 0, 2, 4, 3, 5, with a 4 x 4 white image in it.
    bool ChooseDefault();

    const PrDX9TextureFormatEntry* Get(uint32_t index) const {
        return index < PR_DX9_TEXTURE_FORMATS ? m_apkEntries[index].get() : nullptr;
    }
    const PrDX9TextureFormatEntry* GetDefault() const { return m_pkDefault; }
    PrPixelData* GetDefaultImage() const { return m_spDefaultImage; }
    bool IsEmpty() const;

private:
    std::unique_ptr<PrDX9TextureFormatEntry> m_apkEntries[PR_DX9_TEXTURE_FORMATS];
    const PrDX9TextureFormatEntry* m_pkDefault = nullptr;
    PrPointer<PrPixelData> m_spDefaultImage;
};

// The engine pixel format of a texture format index; false for the empty
// indices (6, 7) and beyond.
bool PrDX9GetIndexFormat(uint32_t index, PrImageFormat& format, uint32_t& d3dFormat);
// The device format of an engine pixel format (D3DFMT_UNKNOWN when none).
uint32_t PrDX9GetD3DFormat(const PrImageFormat& format);
// The table entry a source image of that format is stored in, given the
// texture's preferences; null when none fits. The converter's format test
// decides which entries the image can be turned into.
const PrDX9TextureFormatEntry* PrDX9ChooseTextureFormat(const PrImageFormat& source,
                                                        const PrTexture::FormatPrefs& prefs,
                                                        const PrDX9TextureFormatTable& table,
                                                        const PrImageConverter* converter);
// The render-target entry of a rendered texture or cube map.
const PrDX9TextureFormatEntry* PrDX9ChooseRenderedFormat(const PrTexture::FormatPrefs& prefs,
                                                         const PrDX9TextureFormatTable& table);
// The pixel format of the plain table closest to the preferences; null when none.
const PrImageFormat* PrDX9FindClosestPixelFormat(const PrTexture::FormatPrefs& prefs,
                                                 const PrDX9TextureFormatTable& table);
