#include "engine3d/main/PrPixelData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <list>
#include <mutex>

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrPalette, PrObject);
PrImplementRTTI(PrPixelData, PrObject);

// ---------------------------------------------------------------------------
// Image formats

const PrImageFormat PrImageFormat::PD_PAL4(false, 4);
const PrImageFormat PrImageFormat::PD_PALA4(true, 4);
const PrImageFormat PrImageFormat::PD_PAL8(false, 8);
const PrImageFormat PrImageFormat::PD_PALA8(true, 8);
const PrImageFormat PrImageFormat::PD_RGB24(0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0u, 24);
const PrImageFormat PrImageFormat::PD_RGBA32(0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u, 32);
const PrImageFormat PrImageFormat::PD_BGRA32(0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u, 32);
const PrImageFormat PrImageFormat::PD_RGB565(0xF800u, 0x07E0u, 0x001Fu, 0u, 16);
const PrImageFormat PrImageFormat::PD_ARGB1555(0x7C00u, 0x03E0u, 0x001Fu, 0x8000u, 16);
const PrImageFormat PrImageFormat::PD_ABGR1555(0x001Fu, 0x03E0u, 0x7C00u, 0x8000u, 16);
const PrImageFormat PrImageFormat::PD_ARGB4444(0x0F00u, 0x00F0u, 0x000Fu, 0xF000u, 16);
const PrImageFormat PrImageFormat::PD_ARGB3444(0x0F00u, 0x00F0u, 0x000Fu, 0x7000u, 16);
const PrImageFormat PrImageFormat::PD_BUMP16(PrImageFormat::BumpTag{}, 0x00FFu, 0xFF00u, 0u, 16);
const PrImageFormat PrImageFormat::PD_BUMPLUMA32(PrImageFormat::BumpTag{}, 0x0000FFu, 0x00FF00u, 0xFF0000u, 32);
const PrImageFormat PrImageFormat::PD_DXT1(PrImageFormat::PIXFMT_DXT1, 0);
const PrImageFormat PrImageFormat::PD_DXT3(PrImageFormat::PIXFMT_DXT3, 0);
const PrImageFormat PrImageFormat::PD_DXT5(PrImageFormat::PIXFMT_DXT5, 0);

uint32_t PrImageFormat::SizeCode(uint32_t bits) {
    switch (bits) {
    case 4: return 5;
    case 8: return 1;
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    case 64: return 6;
    case 128: return 7;
    default: return 0;
    }
}

void PrImageFormat::MaskFields(uint32_t mask, uint32_t& width, uint32_t& shift) {
    if (!mask) {
        width = shift = 0;
        return;
    }
    shift = static_cast<uint32_t>(std::countr_zero(mask));
    width = static_cast<uint32_t>(std::countr_one(mask >> shift));
}

void PrImageFormat::ComputeKey(bool channels, uint32_t sizeCode) {
    m_auiKey[0] = (m_uiFormat & 0x1F) | ((sizeCode & 7) << 5);
    m_auiKey[1] = 0;
    if (!channels) return;
    for (int i = 0; i < 4; ++i) {
        uint32_t width, shift;
        MaskFields(m_auiMask[i], width, shift);
        m_auiKey[0] |= (width & 0x3F) << (8 + 6 * i);
        m_auiKey[1] |= (shift & 0xFF) << (8 * i);
    }
}

PrImageFormat::PrImageFormat() { ComputeKey(false, SizeCode(8)); }

PrImageFormat::PrImageFormat(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, uint32_t bits)
    : m_uiFormat(alpha ? PIXFMT_RGBA : PIXFMT_RGB), m_auiMask{red, green, blue, alpha}, m_uiBitsPerPixel(bits) {
    ComputeKey(true, SizeCode(bits));
}

PrImageFormat::PrImageFormat(BumpTag, uint32_t du, uint32_t dv, uint32_t luma, uint32_t bits)
    : m_uiFormat(luma ? PIXFMT_BUMP_LUMA : PIXFMT_BUMP), m_auiMask{du, dv, 0, luma}, m_uiBitsPerPixel(bits) {
    ComputeKey(true, bits == 4 || bits == 16 || bits == 24 || bits == 32 ? SizeCode(bits) : 0);
}

PrImageFormat::PrImageFormat(bool hasAlpha, uint32_t bits)
    : m_uiFormat(hasAlpha ? PIXFMT_PALETTE_ALPHA : PIXFMT_PALETTE), m_uiBitsPerPixel(bits == 4 ? 4 : 8) {
    ComputeKey(false, SizeCode(m_uiBitsPerPixel));
}

PrImageFormat::PrImageFormat(Format format, uint32_t bits) {
    switch (format) {
    case PIXFMT_RGB: *this = PD_RGB24; break;
    case PIXFMT_RGBA: *this = PD_RGBA32; break;
    case PIXFMT_PALETTE: *this = PD_PAL8; break;
    case PIXFMT_PALETTE_ALPHA: *this = PD_PALA8; break;
    case PIXFMT_DXT1:
    case PIXFMT_DXT3:
    case PIXFMT_DXT5:
        m_uiFormat = format;
        m_uiBitsPerPixel = 0;
        ComputeKey(false, 0);
        break;
    case PIXFMT_RGB_PLANAR:
        m_uiFormat = format;
        m_uiBitsPerPixel = 24;
        ComputeKey(false, 3);
        break;
    case PIXFMT_BUMP: *this = PD_BUMP16; break;
    case PIXFMT_BUMP_LUMA: *this = PD_BUMPLUMA32; break;
    case PIXFMT_RENDERER:
        m_uiFormat = format;
        m_uiBitsPerPixel = bits;
        ComputeKey(false, SizeCode(bits));
        break;
    default: ComputeKey(false, SizeCode(8)); break;
    }
}

uint64_t PrImageFormat::GetLevelSize(uint32_t width, uint32_t height, uint32_t bytesPerPixel) const {
    const uint64_t w = width, h = height;
    if (IsCompressed()) return ((w + 3) / 4) * ((h + 3) / 4) * (m_uiFormat == PIXFMT_DXT1 ? 8 : 16);
    if ((m_uiBitsPerPixel & 0xFF) < 8) return (w * h + 1) / 2;
    return w * h * bytesPerPixel;
}

bool PrImageFormat::LoadBinary(PrStream& stream) {
    const uint32_t v = stream.GetFileVersion();
    stream.ReadValue(m_uiFormat);
    stream.Read(m_auiMask, sizeof(m_auiMask));
    stream.ReadValue(m_uiBitsPerPixel);
    stream.Read(m_auiKey, sizeof(m_auiKey));
    m_uiStorageWord = 0;
    if (v > PR_VERSION(10, 0, 1, 10)) {
        stream.ReadValue(m_uiStorageWord);
    } else if (v == PR_VERSION(10, 0, 1, 0) && (m_uiFormat & 0x10000)) {
        m_uiStorageWord = 1;
        m_uiFormat &= ~0x10000u;
    }
    if (v < PR_VERSION(10, 1, 0, 103)) {
        const uint32_t k = m_auiKey[1];
        m_auiKey[1] = (k & 0x1F) | (((k >> 5) & 0x1F) << 8) | (((k >> 10) & 0x1F) << 16) | (((k >> 15) & 0x1F) << 24);
    }
    if (!stream.HasFailed() && m_uiFormat >= PIXFMT_COUNT) {
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Unknown pixel format.");
        return false;
    }
    return !stream.HasFailed();
}

void PrImageFormat::StoreBinary(PrStream& stream) const {
    stream.WriteValue(m_uiFormat);
    stream.Write(m_auiMask, sizeof(m_auiMask));
    stream.WriteValue(m_uiBitsPerPixel);
    stream.Write(m_auiKey, sizeof(m_auiKey));
    stream.WriteValue(m_uiStorageWord);
}

// ---------------------------------------------------------------------------
// Channel table

PrChannelTable::PrChannelTable(const PrImageFormat& format) {
    for (int i = 0; i < 4; ++i) {
        m_auiMask[i] = format.GetMask(i);
        m_aucShift[i] = static_cast<uint8_t>(format.GetKey(1) >> (8 * i));
        m_aucWidth[i] = static_cast<uint8_t>((format.GetKey(0) >> (8 + 6 * i)) & 0x3F);
    }
}

uint32_t PrChannelTable::Pack(int channel, uint8_t value) const {
    const uint32_t width = m_aucWidth[channel];
    const uint32_t scaled = width >= 8 ? value : value >> (8 - width);
    return m_aucShift[channel] < 32 ? (scaled << m_aucShift[channel]) & m_auiMask[channel] : 0;
}

uint8_t PrChannelTable::Unpack(int channel, uint32_t pixel) const {
    const uint32_t width = m_aucWidth[channel];
    const uint32_t shift = m_aucShift[channel];
    const uint32_t raw = shift < 32 ? (pixel & m_auiMask[channel]) >> shift : 0;
    if (width < 8) return static_cast<uint8_t>(raw << (8 - width));
    return static_cast<uint8_t>(width - 8 < 32 ? raw >> (width - 8) : 0);
}

// ---------------------------------------------------------------------------
// Palette

namespace {

// Every live palette, under its own recursive lock. Never destroyed, so that
// palettes released during shut-down still find it.
std::recursive_mutex& PaletteListLock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

std::list<PrPalette*>& PaletteList() {
    static auto* list = new std::list<PrPalette*>;
    return *list;
}

} // namespace

PrObject* PrPalette::CreateObject() { return new PrPalette; }

void PrPalette::Link() {
    std::lock_guard<std::recursive_mutex> lock(PaletteListLock());
    PaletteList().push_back(this);
}

PrPalette::PrPalette() { Link(); }

PrPalette::PrPalette(bool hasAlpha, std::vector<uint32_t> entries) : m_bAlpha(hasAlpha), m_kEntries(std::move(entries)) {
    Link();
}

PrPalette::PrPalette(bool hasAlpha, uint32_t count, const uint32_t* entries)
    : m_bAlpha(hasAlpha), m_kEntries(entries ? std::vector<uint32_t>(entries, entries + count) : std::vector<uint32_t>(count)) {
    Link();
}

PrPalette::PrPalette(const PrPalette& other) : PrObject(), m_bAlpha(other.m_bAlpha), m_kEntries(other.m_kEntries) {
    Link();
}

PrPalette::~PrPalette() {
    m_pkRendererData.reset();
    std::lock_guard<std::recursive_mutex> lock(PaletteListLock());
    PaletteList().remove(this);
}

PrPalette& PrPalette::operator=(const PrPalette& other) {
    if (this != &other) {
        m_pkRendererData.reset();
        m_bAlpha = other.m_bAlpha;
        m_kEntries = other.m_kEntries;
        m_uiChanged = 1;
        ++m_uiRevision;
    }
    return *this;
}

void PrPalette::ForEachPalette(const std::function<void(PrPalette*)>& visit) {
    std::lock_guard<std::recursive_mutex> lock(PaletteListLock());
    const std::list<PrPalette*> items = PaletteList();
    for (PrPalette* item : items) visit(item);
}

uint32_t PrPalette::GetPaletteCount() {
    std::lock_guard<std::recursive_mutex> lock(PaletteListLock());
    return static_cast<uint32_t>(PaletteList().size());
}

PrObject* PrPalette::CreateClone(PrCloneContext& context) {
    auto* clone = new PrPalette(*this);
    CopyMembers(clone, context);
    return clone;
}

void PrPalette::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    stream.ReadBool(m_bAlpha);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 4)) return;
    m_kEntries.resize(count);
    stream.ReadArray(m_kEntries.data(), count);
}

void PrPalette::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteBool(m_bAlpha);
    stream.WriteValue(GetNumEntries());
    stream.Write(m_kEntries.data(), 4 * GetNumEntries());
}

bool PrPalette::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrPalette>(other);
    return o && m_bAlpha == o->m_bAlpha && m_kEntries == o->m_kEntries;
}

void PrPalette::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrPalette"));
}

// ---------------------------------------------------------------------------
// Pixel data

PrObject* PrPixelData::CreateObject() { return new PrPixelData; }

uint32_t PrPixelData::ComputeLevelCount(uint32_t width, uint32_t height) {
    if (!width || !height) return 0;
    if (!std::has_single_bit(width) || !std::has_single_bit(height)) return 1;
    return 1 + static_cast<uint32_t>(std::bit_width(std::max(width, height)) - 1);
}

PrPixelData::PrPixelData(uint32_t width, uint32_t height, const PrImageFormat& format, uint32_t levels)
    : m_kFormat(format), m_uiBytesPerPixel((format.GetBitsPerPixel() & 0xFF) / 8) {
    if (!levels) levels = ComputeLevelCount(width, height);
    Allocate(width, height, std::min(levels, MAX_LEVELS));
}

PrPixelData::PrPixelData(const PrPixelData& other)
    : PrObject(),
      m_kFormat(other.m_kFormat),
      m_spPalette(other.m_spPalette ? new PrPalette(*other.m_spPalette) : nullptr),
      m_kPixels(other.m_kPixels),
      m_kWidths(other.m_kWidths),
      m_kHeights(other.m_kHeights),
      m_kOffsets(other.m_kOffsets),
      m_uiBytesPerPixel(other.m_uiBytesPerPixel),
      m_uiExtraWord(other.m_uiExtraWord) {}

void PrPixelData::Allocate(uint32_t width, uint32_t height, uint32_t levels) {
    m_kWidths.clear();
    m_kHeights.clear();
    m_kOffsets.assign(1, 0);
    uint64_t total = 0;
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < levels; ++i) {
        m_kWidths.push_back(w);
        m_kHeights.push_back(h);
        total += m_kFormat.GetLevelSize(w, h, m_uiBytesPerPixel);
        m_kOffsets.push_back(static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX)));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    m_kPixels.assign((GetTotalSizeInBytes() + 3u) & ~3u, 0);
}

uint8_t* PrPixelData::PixelAddress(uint32_t x, uint32_t y, uint32_t level) {
    if (m_kFormat.IsCompressed() || level >= m_kWidths.size() || x >= m_kWidths[level] || y >= m_kHeights[level])
        return nullptr;
    const uint64_t at = m_kOffsets[level] + (static_cast<uint64_t>(y) * m_kWidths[level] + x) * m_uiBytesPerPixel;
    return at < m_kPixels.size() ? m_kPixels.data() + at : nullptr;
}

PrObject* PrPixelData::CreateClone(PrCloneContext& context) {
    auto* clone = new PrPixelData(*this);
    CopyMembers(clone, context);
    return clone;
}

void PrPixelData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    if (!m_kFormat.LoadBinary(stream)) return;
    stream.ReadLinkID();
    uint32_t levels = 0;
    stream.ReadValue(levels);
    stream.ReadValue(m_uiBytesPerPixel);
    if (stream.HasFailed()) return;
    if (levels > MAX_LEVELS || m_uiBytesPerPixel > 16) {
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Pixel data level count or pixel size out of range.");
        return;
    }
    m_kWidths.resize(levels);
    m_kHeights.resize(levels);
    m_kOffsets.resize(levels + 1);
    for (uint32_t i = 0; i < levels; ++i) {
        stream.ReadValue(m_kWidths[i]);
        stream.ReadValue(m_kHeights[i]);
        stream.ReadValue(m_kOffsets[i]);
    }
    stream.ReadValue(m_kOffsets[levels]);
    const uint32_t total = m_kOffsets[levels];
    if (!stream.CheckBytes(total, 1)) return;
    // Every level must lie inside the pixel bytes, in order.
    for (uint32_t i = 0; i < levels; ++i) {
        const uint64_t pixels = static_cast<uint64_t>(m_kWidths[i]) * m_kHeights[i];
        uint64_t size = pixels > UINT32_MAX ? UINT64_MAX : m_kFormat.GetLevelSize(m_kWidths[i], m_kHeights[i], m_uiBytesPerPixel);
        // Files may store 4-bit levels rounded down.
        if (!m_kFormat.IsCompressed() && (m_kFormat.GetBitsPerPixel() & 0xFF) < 8 && size != UINT64_MAX) size = pixels / 2;
        if (size == UINT64_MAX || m_kOffsets[i] > m_kOffsets[i + 1] || m_kOffsets[i] + size > m_kOffsets[i + 1]) {
            stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Pixel data levels out of range.");
            return;
        }
    }
    // Padded so that a 4-bit level read with its size rounded up stays inside.
    m_kPixels.assign(((static_cast<uint64_t>(total) + 3u) & ~3ull) + 4, 0);
    stream.Read(m_kPixels.data(), total);
}

void PrPixelData::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    m_spPalette = stream.GetNextLinkAs<PrPalette>();
}

bool PrPixelData::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    if (m_spPalette) m_spPalette->RegisterStreamables(stream);
    return true;
}

void PrPixelData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    m_kFormat.StoreBinary(stream);
    stream.WriteLinkReference(m_spPalette);
    stream.WriteValue(GetNumMipmapLevels());
    stream.WriteValue(m_uiBytesPerPixel);
    for (uint32_t i = 0; i < GetNumMipmapLevels(); ++i) {
        stream.WriteValue(m_kWidths[i]);
        stream.WriteValue(m_kHeights[i]);
        stream.WriteValue(m_kOffsets[i]);
    }
    const uint32_t total = GetTotalSizeInBytes();
    stream.WriteValue(total);
    stream.Write(m_kPixels.data(), std::min<uint32_t>(total, static_cast<uint32_t>(m_kPixels.size())));
}

bool PrPixelData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrPixelData>(other);
    if (!o || m_kFormat != o->m_kFormat) return false;
    if ((m_spPalette == nullptr) != (o->m_spPalette == nullptr)) return false;
    if (m_spPalette && !m_spPalette->MatchesObject(o->m_spPalette)) return false;
    if (m_kWidths != o->m_kWidths || m_kHeights != o->m_kHeights || m_uiBytesPerPixel != o->m_uiBytesPerPixel)
        return false;
    // Offsets by level (an image without levels may hold no offset at all,
    // or only the zero total a load gives it).
    for (uint32_t i = 0; i < GetNumMipmapLevels(); ++i)
        if (GetOffset(i) != o->GetOffset(i)) return false;
    const uint32_t total = GetTotalSizeInBytes();
    if (total != o->GetTotalSizeInBytes()) return false;
    return total <= m_kPixels.size() && total <= o->m_kPixels.size() &&
           std::equal(m_kPixels.begin(), m_kPixels.begin() + total, o->m_kPixels.begin());
}

void PrPixelData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrPixelData"));
}

// ---------------------------------------------------------------------------
// Placeholder images

namespace {

constexpr uint32_t kErrorImageFirst = 0x80000001u;
constexpr uint32_t kErrorImageCount = 6;

struct PlaceholderCache {
    std::mutex lock;
    PrImageFormat format = PrImageFormat::PD_RGBA32;
    PrPointer<PrPixelData> images[kErrorImageCount];
};

PlaceholderCache& Placeholders() {
    static PlaceholderCache cache;
    return cache;
}

} // namespace

PrPointer<PrPixelData> PrPixelData::MakeCheckerPixelData(const Colour& a, const Colour& b, const PrImageFormat& format) {
    constexpr uint32_t kSide = 8;
    PrPointer<PrPixelData> image = new PrPixelData(kSide, kSide, format, 1);
    const PrChannelTable channels(format);
    auto pack = [&](const Colour& colour) {
        uint32_t value = 0;
        for (int c = 0; c < 4; ++c) {
            const float v = std::clamp(colour[c], 0.0f, 1.0f) * 255.0f;
            if (channels.GetShift(c) < 32) value |= (static_cast<uint32_t>(v) << channels.GetShift(c)) & channels.GetMask(c);
        }
        return value;
    };
    const uint32_t valueA = pack(a), valueB = pack(b);
    const uint32_t bytes = std::min(image->GetPixelStride(), 4u);
    for (uint32_t row = 0; row < kSide; ++row)
        for (uint32_t column = 0; column < kSide; ++column) {
            uint8_t* at = image->PixelAddress(column, row, 0);
            if (!at) continue;
            const uint32_t value = row / 4 == column / 4 ? valueA : valueB;
            for (uint32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
        }
    return image;
}

PrPointer<PrPixelData> PrPixelData::MakeErrorImage(uint32_t code) {
    if (code < kErrorImageFirst || code - kErrorImageFirst >= kErrorImageCount) return nullptr;
    static constexpr Colour kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1},
        kCyan{0, 1, 1, 1}, kMagenta{1, 0, 1, 1};
    static constexpr Colour kColours[kErrorImageCount][2] = {
        {kBlue, kYellow}, {kGreen, kRed}, {kCyan, kYellow}, {kRed, kYellow}, {kMagenta, kMagenta}, {kCyan, kCyan},
    };
    PlaceholderCache& cache = Placeholders();
    std::lock_guard<std::mutex> lock(cache.lock);
    const uint32_t slot = code - kErrorImageFirst;
    if (!cache.images[slot]) cache.images[slot] = MakeCheckerPixelData(kColours[slot][0], kColours[slot][1], cache.format);
    return cache.images[slot];
}

void PrPixelData::SetPlaceholderDescriptor(const PrImageFormat& format) {
    PlaceholderCache& cache = Placeholders();
    PrPointer<PrPixelData> dropped[kErrorImageCount];
    {
        std::lock_guard<std::mutex> lock(cache.lock);
        cache.format = format;
        for (uint32_t i = 0; i < kErrorImageCount; ++i) dropped[i] = std::move(cache.images[i]);
    }
}

PrImageFormat PrPixelData::GetPlaceholderDescriptor() {
    PlaceholderCache& cache = Placeholders();
    std::lock_guard<std::mutex> lock(cache.lock);
    return cache.format;
}
