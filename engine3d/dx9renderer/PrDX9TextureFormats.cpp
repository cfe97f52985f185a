#include "engine3d/dx9renderer/PrDX9TextureFormats.h"

#include <cstring>
#include <initializer_list>

#include "engine3d/main/PrImageConverter.h"

using namespace Dev;

bool PrDX9GetIndexFormat(uint32_t index, PrImageFormat& format, uint32_t& d3dFormat) {
    switch (index) {
    case 0: format = PrImageFormat(0x7C00, 0x3E0, 0x1F, 0, 16); d3dFormat = D3DFMT_X1R5G5B5; return true;
    case 1: format = PrImageFormat(0xF800, 0x7E0, 0x1F, 0, 16); d3dFormat = D3DFMT_R5G6B5; return true;
    case 2: format = PrImageFormat(0xFF0000, 0xFF00, 0xFF, 0, 32); d3dFormat = D3DFMT_X8R8G8B8; return true;
    case 3: format = PrImageFormat(0x7C00, 0x3E0, 0x1F, 0x8000, 16); d3dFormat = D3DFMT_A1R5G5B5; return true;
    case 4: format = PrImageFormat(0xF00, 0xF0, 0xF, 0xF000, 16); d3dFormat = D3DFMT_A4R4G4B4; return true;
    case 5: format = PrImageFormat(0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 32); d3dFormat = D3DFMT_A8R8G8B8; return true;
    case 8: format = PrImageFormat::PD_DXT1; d3dFormat = D3DFMT_DXT1; return true;
    case 9: format = PrImageFormat::PD_DXT3; d3dFormat = D3DFMT_DXT3; return true;
    case 10: format = PrImageFormat::PD_DXT5; d3dFormat = D3DFMT_DXT5; return true;
    case 11:
        format = PrImageFormat(PrImageFormat::BumpTag{}, 0xFF, 0xFF00, 0, 16);
        d3dFormat = D3DFMT_V8U8;
        return true;
    case 12:
        format = PrImageFormat(PrImageFormat::BumpTag{}, 0x1F, 0x3E0, 0xFC00, 16);
        d3dFormat = D3DFMT_L6V5U5;
        return true;
    case 13:
        format = PrImageFormat(PrImageFormat::BumpTag{}, 0xFF, 0xFF00, 0xFF0000, 32);
        d3dFormat = D3DFMT_X8L8V8U8;
        return true;
    default: return false;
    }
}

uint32_t PrDX9GetD3DFormat(const PrImageFormat& format) {
    const uint32_t bits = format.GetBitsPerPixel(), red = format.GetMask(0), alpha = format.GetMask(3);
    switch (format.GetFormat()) {
    case PrImageFormat::PIXFMT_RGB:
        switch (bits) {
        case 8: return red == 0xE0 ? D3DFMT_R3G3B2 : red == 0 ? D3DFMT_L8 : D3DFMT_UNKNOWN;
        case 16:
            return red == 0xF800 ? D3DFMT_R5G6B5 : red == 0x7C00 ? D3DFMT_X1R5G5B5 : red == 0xF00 ? D3DFMT_X4R4G4B4
                   : red == 0 ? D3DFMT_L16 : D3DFMT_UNKNOWN;
        case 24: return D3DFMT_R8G8B8;
        case 32:
            return red == 0xFF0000 ? D3DFMT_X8R8G8B8 : red == 0xFF ? D3DFMT_X8B8G8R8
                   : red == 0xFFFF0000u ? D3DFMT_G16R16 : D3DFMT_UNKNOWN;
        default: return D3DFMT_UNKNOWN;
        }
    case PrImageFormat::PIXFMT_RGBA:
        switch (bits) {
        case 8: return alpha == 0 ? D3DFMT_A8 : alpha == 0xF ? D3DFMT_A4L4 : D3DFMT_UNKNOWN;
        case 16:
            return red == 0x7C00 ? D3DFMT_A1R5G5B5 : red == 0xF00 ? D3DFMT_A4R4G4B4 : red == 0xE0 ? D3DFMT_A8R3G3B2
                   : red == 0 ? D3DFMT_A8L8 : D3DFMT_UNKNOWN;
        case 32:
            return red == 0xFF0000 ? D3DFMT_A8R8G8B8 : red == 0x3FF ? D3DFMT_A2B10G10R10 : red == 0xFF ? D3DFMT_A8B8G8R8
                   : red == 0x3FF00000 ? D3DFMT_A2R10G10B10 : D3DFMT_UNKNOWN;
        default: return D3DFMT_UNKNOWN;
        }
    case PrImageFormat::PIXFMT_PALETTE:
    case PrImageFormat::PIXFMT_PALETTE_ALPHA: return D3DFMT_P8;
    case PrImageFormat::PIXFMT_DXT1: return D3DFMT_DXT1;
    case PrImageFormat::PIXFMT_DXT3: return D3DFMT_DXT3;
    case PrImageFormat::PIXFMT_DXT5: return D3DFMT_DXT5;
    case PrImageFormat::PIXFMT_BUMP: return D3DFMT_V8U8;
    case PrImageFormat::PIXFMT_BUMP_LUMA:
        return bits == 16 ? D3DFMT_L6V5U5 : bits == 32 ? D3DFMT_X8L8V8U8 : D3DFMT_UNKNOWN;
    case PrImageFormat::PIXFMT_RENDERER: return format.GetStorageWord();
    default: return D3DFMT_UNKNOWN;
    }
}

// ---------------------------------------------------------------------------
// Tables

void PrDX9TextureFormatTable::Fill(Factory* factory, uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                   uint32_t usage, uint32_t resourceType) {
    m_pkDefault = nullptr;
    m_spDefaultImage = nullptr;
    for (uint32_t index = 0; index < PR_DX9_TEXTURE_FORMATS; ++index) {
        m_apkEntries[index].reset();
        auto entry = std::make_unique<PrDX9TextureFormatEntry>();
        if (!PrDX9GetIndexFormat(index, entry->m_kFormat, entry->m_uiD3DFormat)) continue;
        entry->m_uiIndex = index;
        if (factory && Succeeded(factory->CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, resourceType,
                                                            entry->m_uiD3DFormat)))
            m_apkEntries[index] = std::move(entry);
    }
}

void PrDX9TextureFormatTable::KeepOnly(uint32_t indexMask) {
    for (uint32_t index = 0; index < PR_DX9_TEXTURE_FORMATS; ++index)
        if (!(indexMask & (1u << index))) {
            if (m_apkEntries[index].get() == m_pkDefault) {
                m_pkDefault = nullptr;
                m_spDefaultImage = nullptr;
            }
            m_apkEntries[index].reset();
        }
}

bool PrDX9TextureFormatTable::ChooseDefault() {
    m_pkDefault = nullptr;
    m_spDefaultImage = nullptr;
    for (uint32_t index : {1u, 0u, 2u, 4u, 3u, 5u})
        if (m_apkEntries[index]) {
            m_pkDefault = m_apkEntries[index].get();
            break;
        }
    if (!m_pkDefault) return false;
    m_spDefaultImage = new PrPixelData(4, 4, m_pkDefault->m_kFormat, 1);
    const uint64_t bytes = m_pkDefault->m_kFormat.GetLevelSize(4, 4, m_pkDefault->m_kFormat.GetBitsPerPixel() / 8);
    std::memset(m_spDefaultImage->GetPixels(0), 0xFF, static_cast<size_t>(bytes));
    return true;
}

bool PrDX9TextureFormatTable::IsEmpty() const {
    for (const auto& entry : m_apkEntries)
        if (entry) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Choices

namespace {

// Tries indices in order; the first present entry the source can be turned
// into wins.
class PrDX9FormatTrial {
public:
    PrDX9FormatTrial(const PrImageFormat& source, const PrDX9TextureFormatTable& table,
                     const PrImageConverter* converter)
        : m_kSource(source), m_kTable(table), m_pkConverter(converter) {}
    const PrDX9TextureFormatEntry* Try(std::initializer_list<uint32_t> order) const {
        for (uint32_t index : order) {
            const PrDX9TextureFormatEntry* entry = m_kTable.Get(index);
            if (!entry) continue;
            const bool fits = m_pkConverter ? m_pkConverter->FormatsEqual(m_kSource, entry->m_kFormat)
                                            : m_kSource == entry->m_kFormat;
            if (fits) return entry;
        }
        return nullptr;
    }

private:
    const PrImageFormat& m_kSource;
    const PrDX9TextureFormatTable& m_kTable;
    const PrImageConverter* m_pkConverter;
};

const PrDX9TextureFormatEntry* PrDX9FirstPresent(const PrDX9TextureFormatTable& table,
                                                 std::initializer_list<uint32_t> order) {
    for (uint32_t index : order)
        if (const PrDX9TextureFormatEntry* entry = table.Get(index)) return entry;
    return nullptr;
}

} // namespace

// Layout 4 is the engine's 32-bit RGBA layout (bump maps are chosen by their
// source kind); the palettised layouts have no device palettes and count as
// no preference.
const PrDX9TextureFormatEntry* PrDX9ChooseTextureFormat(const PrImageFormat& source,
                                                        const PrTexture::FormatPrefs& prefs,
                                                        const PrDX9TextureFormatTable& table,
                                                        const PrImageConverter* converter) {
    if (source.GetStorageWord() != 0) return nullptr;
    const PrDX9FormatTrial trial(source, table, converter);
    const uint32_t layout = prefs.m_ePixelLayout, alpha = prefs.m_eAlphaFmt;
    const PrDX9TextureFormatEntry* entry = nullptr;
    auto rgba = [&]() -> const PrDX9TextureFormatEntry* {
        if (layout == PrTexture::COMPRESSED) {
            if ((entry = alpha == 1 ? trial.Try({8, 9, 10}) : trial.Try({9, 10, 8}))) return entry;
        }
        if (layout == PrTexture::HIGH_COLOR_16) return alpha == 1 ? trial.Try({3, 4, 5}) : trial.Try({4, 5, 3});
        if ((entry = trial.Try({5}))) return entry;
        return alpha == 1 ? trial.Try({3, 4}) : trial.Try({4, 3});
    };
    switch (source.GetFormat()) {
    case PrImageFormat::PIXFMT_RGB:
    case PrImageFormat::PIXFMT_PALETTE:
        if (layout == PrTexture::COMPRESSED && (entry = trial.Try({8, 9, 10}))) return entry;
        if (layout == PrTexture::TRUE_COLOR_RGBA32 && (entry = trial.Try({5}))) return entry;
        if ((entry = layout == PrTexture::HIGH_COLOR_16 ? trial.Try({1, 0, 2, 5}) : trial.Try({2, 5, 1, 0})))
            return entry;
        return trial.Try({3, 4});
    case PrImageFormat::PIXFMT_DXT1:
    case PrImageFormat::PIXFMT_DXT3:
    case PrImageFormat::PIXFMT_DXT5:
        if (layout != PrTexture::HIGH_COLOR_16 && layout != PrTexture::TRUE_COLOR_32 &&
            layout != PrTexture::TRUE_COLOR_RGBA32) {
            const uint32_t own = 8 + (source.GetFormat() - PrImageFormat::PIXFMT_DXT1);
            if ((entry = trial.Try({own}))) return entry;
        }
        return rgba();
    case PrImageFormat::PIXFMT_RGBA:
    case PrImageFormat::PIXFMT_PALETTE_ALPHA: return rgba();
    case PrImageFormat::PIXFMT_BUMP: return trial.Try({11, 13, 12});
    case PrImageFormat::PIXFMT_BUMP_LUMA: return trial.Try({12, 13, 11});
    default: return nullptr;
    }
}

const PrDX9TextureFormatEntry* PrDX9ChooseRenderedFormat(const PrTexture::FormatPrefs& prefs,
                                                         const PrDX9TextureFormatTable& table) {
    if (prefs.m_ePixelLayout == PrTexture::HIGH_COLOR_16) return PrDX9FirstPresent(table, {1, 0});
    if (prefs.m_eAlphaFmt == 1 || prefs.m_eAlphaFmt == 2) return PrDX9FirstPresent(table, {5, 4, 3, 2, 1, 0});
    return PrDX9FirstPresent(table, {2, 5, 1, 0, 4, 3});
}

const PrImageFormat* PrDX9FindClosestPixelFormat(const PrTexture::FormatPrefs& prefs,
                                                 const PrDX9TextureFormatTable& table) {
    uint32_t layout = prefs.m_ePixelLayout;
    const uint32_t alpha = prefs.m_eAlphaFmt;
    if (layout == PrTexture::PIX_DEFAULT) layout = PrTexture::TRUE_COLOR_32;
    if (layout == PrTexture::PALETTIZED_4) layout = PrTexture::PALETTIZED_8;
    const PrDX9TextureFormatEntry* entry = nullptr;
    auto found = [&]() { return entry ? &entry->m_kFormat : nullptr; };
    if (layout == PrTexture::TRUE_COLOR_RGBA32) {
        entry = PrDX9FirstPresent(table, {5, 3, 4});
        return found();
    }
    if (layout > PrTexture::COMPRESSED) return nullptr;
    if (layout == PrTexture::PALETTIZED_8) {
        // The palettised indices 6 and 7 are never present.
        entry = PrDX9FirstPresent(table, {(alpha == 1 || alpha == 2) ? 7u : 6u});
        if (entry) return found();
    }
    if (layout == PrTexture::PALETTIZED_8 || layout == PrTexture::COMPRESSED) {
        if (alpha == 0 || alpha == 1) entry = PrDX9FirstPresent(table, {8});
        else if (alpha == 2) entry = PrDX9FirstPresent(table, {9});
        if (entry) return found();
        layout = PrTexture::HIGH_COLOR_16;
    }
    if (layout == PrTexture::HIGH_COLOR_16) {
        switch (alpha) {
        case 0: entry = PrDX9FirstPresent(table, {1, 0, 2, 5, 3, 4}); break;
        case 1: entry = PrDX9FirstPresent(table, {3, 4, 5}); break;
        case 2: entry = PrDX9FirstPresent(table, {4, 5}); break;
        default: break;
        }
    } else {
        switch (alpha) {
        case 0: entry = PrDX9FirstPresent(table, {2, 5, 1, 0, 3, 4}); break;
        case 1: entry = PrDX9FirstPresent(table, {5, 3, 4}); break;
        case 2: entry = PrDX9FirstPresent(table, {5, 4}); break;
        default: break;
        }
    }
    return found();
}
