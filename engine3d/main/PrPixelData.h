#pragma once
// The engine's in-memory image model: PrImageFormat says how pixels are stored
// and carries a packed 64-bit key through which formats are compared;
// PrPixelData holds one image with all its mip levels; PrPalette is a colour
// table for palettised images.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine3d/main/PrObject.h"

class PrImageFormat {
public:
    enum Format : uint32_t {
        PIXFMT_RGB = 0, PIXFMT_RGBA, PIXFMT_PALETTE, PIXFMT_PALETTE_ALPHA, PIXFMT_DXT1, PIXFMT_DXT3, PIXFMT_DXT5,
        PIXFMT_RGB_PLANAR, PIXFMT_BUMP, PIXFMT_BUMP_LUMA, PIXFMT_RENDERER, PIXFMT_COUNT
    };

    // 8-bit palette.
    PrImageFormat();
    // Direct colour: RGBA when the alpha mask is not 0.
    PrImageFormat(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, uint32_t bits);
    // Bump offsets (du, dv) with an optional luminance channel.
    struct BumpTag {};
    PrImageFormat(BumpTag, uint32_t du, uint32_t dv, uint32_t luma, uint32_t bits);
    // Palette of 4 or 8 bits.
    PrImageFormat(bool hasAlpha, uint32_t bits);
    // A standard format by code.
    PrImageFormat(Format format, uint32_t bits);

    bool operator==(const PrImageFormat& o) const { return m_auiKey[0] == o.m_auiKey[0] && m_auiKey[1] == o.m_auiKey[1]; }
    bool operator!=(const PrImageFormat& o) const { return !(*this == o); }

    Format GetFormat() const { return static_cast<Format>(m_uiFormat); }
    uint32_t GetBitsPerPixel() const { return m_uiBitsPerPixel; }
    uint32_t GetMask(int channel) const { return m_auiMask[channel]; }
    uint32_t GetKey(int word) const { return m_auiKey[word]; }
    uint32_t GetStorageWord() const { return m_uiStorageWord; }
    bool IsPalettised() const { return m_uiFormat == PIXFMT_PALETTE || m_uiFormat == PIXFMT_PALETTE_ALPHA; }
    bool IsCompressed() const { return m_uiFormat >= PIXFMT_DXT1 && m_uiFormat <= PIXFMT_DXT5; }
    bool IsColour() const { return m_uiFormat == PIXFMT_RGB || m_uiFormat == PIXFMT_RGBA; }
    bool IsBump() const { return m_uiFormat == PIXFMT_BUMP || m_uiFormat == PIXFMT_BUMP_LUMA; }
    // Bytes of a level of the given size (4-bit levels round up).
    uint64_t GetLevelSize(uint32_t width, uint32_t height, uint32_t bytesPerPixel) const;

    // Stream record: format, four masks, bits, both key words, storage word.
    bool LoadBinary(PrStream& stream);
    void StoreBinary(PrStream& stream) const;

    static uint32_t SizeCode(uint32_t bits);
    // Width and shift of a channel mask (the run of set bits from the lowest).
    static void MaskFields(uint32_t mask, uint32_t& width, uint32_t& shift);

    static const PrImageFormat PD_PAL4, PD_PALA4, PD_PAL8, PD_PALA8, PD_RGB24, PD_RGBA32, PD_BGRA32, PD_RGB565,
        PD_ARGB1555, PD_ABGR1555, PD_ARGB4444, PD_ARGB3444, PD_BUMP16, PD_BUMPLUMA32, PD_DXT1, PD_DXT3, PD_DXT5;

private:
    void ComputeKey(bool channels, uint32_t sizeCode);

    uint32_t m_uiFormat = PIXFMT_PALETTE;
    uint32_t m_uiStorageWord = 0;
    uint32_t m_auiMask[4] = {0, 0, 0, 0};
    uint32_t m_uiBitsPerPixel = 8;
    uint32_t m_auiKey[2] = {0, 0};
};

using PrPixelDescriptor = PrImageFormat;

// The four channels of a format (red, green, blue, alpha) as mask, right shift
// and scale shift, taken from the format's key. Every routine that moves
// pixels channel by channel packs and unpacks through it.
class PrChannelTable {
public:
    explicit PrChannelTable(const PrImageFormat& format);

    uint32_t GetMask(int channel) const { return m_auiMask[channel]; }
    uint32_t GetShift(int channel) const { return m_aucShift[channel]; }
    uint32_t GetWidth(int channel) const { return m_aucWidth[channel]; }
    // ((value >> (8 - width)) << shift) & mask.
    uint32_t Pack(int channel, uint8_t value) const;
    // ((pixel & mask) >> shift) << (8 - width); channels wider than 8 bits
    // keep their top 8 bits.
    uint8_t Unpack(int channel, uint32_t pixel) const;
    // 255 packed into the alpha channel (nothing when it has no mask).
    uint32_t OpaqueAlpha() const { return Pack(3, 255); }

private:
    uint32_t m_auiMask[4];
    uint8_t m_aucShift[4];
    uint8_t m_aucWidth[4];
};

class PrPalette : public PrObject {
    PrDeclareRTTI(PrPalette)
public:
    // Device data the renderer builds for a palette; dropped whenever the
    // entries are replaced, so that the renderer builds it again.
    class RendererData {
    public:
        virtual ~RendererData() = default;
    };

    // No alpha and no entries (the stream's creation function).
    PrPalette();
    // Entries are the bytes R, G, B, A.
    PrPalette(bool hasAlpha, std::vector<uint32_t> entries);
    PrPalette(bool hasAlpha, uint32_t count, const uint32_t* entries);
    PrPalette(const PrPalette& other);
    ~PrPalette() override;
    // Replaces alpha flag and entries, drops the renderer data and marks the palette changed.
    PrPalette& operator=(const PrPalette& other);

    bool GetAlpha() const { return m_bAlpha; }
    uint32_t GetNumEntries() const { return static_cast<uint32_t>(m_kEntries.size()); }
    const std::vector<uint32_t>& GetEntries() const { return m_kEntries; }
    uint32_t GetRevision() const { return m_uiRevision; }
    // 1 after construction and assignment; the renderer clears it once it has the entries.
    uint32_t GetChanged() const { return m_uiChanged; }
    void SetChanged(uint32_t changed) { m_uiChanged = changed; }
    RendererData* GetRendererData() const { return m_pkRendererData.get(); }
    void SetRendererData(std::unique_ptr<RendererData> data) { m_pkRendererData = std::move(data); }

    // Every live palette, oldest first (under the palette-list lock).
    static void ForEachPalette(const std::function<void(PrPalette*)>& visit);
    static uint32_t GetPaletteCount();

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    void Link();

    bool m_bAlpha = false;
    std::vector<uint32_t> m_kEntries;
    uint32_t m_uiRevision = 1;
    uint32_t m_uiChanged = 1;
    std::unique_ptr<RendererData> m_pkRendererData;
};

class PrPixelData : public PrObject {
    PrDeclareRTTI(PrPixelData)
public:
    static constexpr uint32_t MAX_LEVELS = 16;

    PrPixelData() = default;
    // Levels 0 means the full chain (1 for sides that are not powers of two).
    PrPixelData(uint32_t width, uint32_t height, const PrImageFormat& format, uint32_t levels = 0);
    PrPixelData(const PrPixelData& other);

    const PrImageFormat& GetPixelFormat() const { return m_kFormat; }
    PrPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(PrPalette* palette) { m_spPalette = palette; }
    uint32_t GetNumMipmapLevels() const { return static_cast<uint32_t>(m_kWidths.size()); }
    uint32_t GetPixelStride() const { return m_uiBytesPerPixel; }
    uint32_t GetWidth(uint32_t level = 0) const { return level < m_kWidths.size() ? m_kWidths[level] : 0; }
    uint32_t GetHeight(uint32_t level = 0) const { return level < m_kHeights.size() ? m_kHeights[level] : 0; }
    uint32_t GetOffset(uint32_t level) const { return level < m_kOffsets.size() ? m_kOffsets[level] : 0; }
    uint32_t GetTotalSizeInBytes() const { return m_kOffsets.empty() ? 0 : m_kOffsets.back(); }
    uint8_t* GetPixels(uint32_t level = 0) { return level < m_kWidths.size() ? m_kPixels.data() + m_kOffsets[level] : nullptr; }
    const uint8_t* GetPixels(uint32_t level = 0) const {
        return level < m_kWidths.size() ? m_kPixels.data() + m_kOffsets[level] : nullptr;
    }
    // Address of a pixel; null for compressed formats or outside the level.
    uint8_t* PixelAddress(uint32_t x, uint32_t y, uint32_t level);
    // Revision of the pixels (1 when made): whoever changes the pixels of an
    // image in use calls MarkAsChanged, so a renderer uploads them again.
    uint32_t GetRevision() const { return m_uiRevision; }
    void MarkAsChanged() { ++m_uiRevision; }

    static uint32_t ComputeLevelCount(uint32_t width, uint32_t height);

    // Placeholder images shown in place of a texture whose image cannot be
    // used. An 8x8 single-level checker board: colour A in the top-left and
    // bottom-right 4x4 squares, colour B elsewhere; colours are r, g, b, a in
    // 0..1, each channel scaled by 255 (truncated) into the format's masks.
    using Colour = std::array<float, 4>;
    static PrPointer<PrPixelData> MakeCheckerPixelData(const Colour& a, const Colour& b, const PrImageFormat& format);
    // The shared placeholder of an error code 0x80000001-0x80000006, made once
    // in the placeholder format; any other code answers null.
    static PrPointer<PrPixelData> MakeErrorImage(uint32_t code);
    static PrPointer<PrPixelData> GetPlaceholderPixelData(uint32_t code) { return MakeErrorImage(code); }
    // Sets the placeholder format (PD_RGBA32 by default) and drops the cached placeholders.
    static void SetPlaceholderDescriptor(const PrImageFormat& format);
    static PrImageFormat GetPlaceholderDescriptor();

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrPixelData)
    static PrObject* CreateObject();

private:
    void Allocate(uint32_t width, uint32_t height, uint32_t levels);

    PrImageFormat m_kFormat;
    PrPointer<PrPalette> m_spPalette;
    // Pixel bytes of all levels; the level tables beside them.
    std::vector<uint8_t> m_kPixels;
    std::vector<uint32_t> m_kWidths;
    std::vector<uint32_t> m_kHeights;
    std::vector<uint32_t> m_kOffsets;  // one more entry than levels: the total size
    uint32_t m_uiBytesPerPixel = 0;
    uint32_t m_uiExtraWord = 1;
    uint32_t m_uiRevision = 1;
};
