#include "engine3d/main/PrDevImageConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Sdk/Common/Output.h"
#include "engine3d/main/PrPixelConvert.h"
#include "engine3d/main/PrStream.h"

namespace {

using Fmt = PrImageFormat;

bool Is16To32(uint32_t bits) { return bits == 16 || bits == 24 || bits == 32; }

// 24-bit formats are written by byte order: green in the middle byte, red
// in the first or the last.
bool ByteOrdered24(const PrImageFormat& f) {
    return f.GetMask(1) == 0xFF00 && (f.GetMask(0) == 0xFF || f.GetMask(0) == 0xFF0000);
}

bool HasAlpha(const PrImageFormat& f) {
    return f.GetFormat() == Fmt::PIXFMT_PALETTE_ALPHA || ((f.GetKey(0) >> 26) & 0x3F) != 0 || f.IsCompressed();
}

// Bytes a level of the format needs, from its bit count.
uint64_t NeededBytes(const PrImageFormat& f, uint32_t width, uint32_t height) {
    return f.GetLevelSize(width, height, PrFormatBits(f) / 8);
}

uint64_t LevelBytes(const PrPixelData& data, uint32_t level) {
    return data.GetOffset(level + 1) - data.GetOffset(level);
}

// Copies what fits of a level's bytes.
void CopyLevel(PrPixelData& destination, const PrPixelData& source, uint32_t level) {
    const uint64_t bytes = std::min(LevelBytes(source, level), LevelBytes(destination, level));
    if (bytes) std::memcpy(destination.GetPixels(level), source.GetPixels(level), bytes);
}

// The destination's palette takes the source palette's entries.
void CopyPalette(PrPixelData& destination, const PrPalette& palette) {
    if (destination.GetPalette())
        *destination.GetPalette() = palette;
    else
        destination.SetPalette(new PrPalette(palette));
}

} // namespace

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

// ---------------------------------------------------------------------------
// Format test and conversion

bool PrDevImageConverter::FormatsEqual(const PrImageFormat& from, const PrImageFormat& to) const {
    if (from == to) return true;
    if (to.IsCompressed()) return false;
    const uint32_t bits = PrFormatBits(to);
    if (bits == 24 && !ByteOrdered24(to)) return false;
    if (from == Fmt::PD_PAL4 || from == Fmt::PD_PALA4)
        return (to.IsColour() && (bits == 24 || bits == 32)) || to == Fmt::PD_PAL4 || to == Fmt::PD_PALA4;
    if (from == Fmt::PD_PAL8 || from == Fmt::PD_PALA8)
        return (to.IsColour() && Is16To32(bits)) || to == Fmt::PD_PAL8 || to == Fmt::PD_PALA8;
    if (from == Fmt::PD_RGB24 || from == Fmt::PD_RGBA32 || from.IsCompressed())
        return (to.IsColour() || to.IsBump()) && Is16To32(bits);
    if (from == Fmt::PD_BUMP16 || from == Fmt::PD_BUMPLUMA32) return to.IsBump() && Is16To32(bits);
    if (from == Fmt::PD_ABGR1555 || from == Fmt::PD_ARGB1555) {
        const uint32_t red = to.GetMask(0), blue = to.GetMask(2);
        return bits == 16 && to.GetMask(3) == 0x8000 && to.GetMask(1) == 0x3E0 &&
               ((red == 0x1F && blue == 0x7C00) || (red == 0x7C00 && blue == 0x1F));
    }
    return false;
}

PrPointer<PrPixelData> PrDevImageConverter::ConvertPixelData(PrPixelData* source, const PrImageFormat& target,
                                                             PrPixelData* reuse, bool mipmap) {
    if (!source) return nullptr;
    PrPointer<PrPixelData> from = source;
    if (from->GetPixelFormat().IsCompressed() && from->GetPixelFormat() != target) {
        from = m_kDecoder.Decode(from);
        if (!from) {
            SDK_WARNINGF("Image converter: compressed image could not be decoded");
            return nullptr;
        }
    }
    const bool bumpTarget = target.IsBump();
    if (mipmap && from->GetNumMipmapLevels() < 2 && (target.IsColour() || bumpTarget)) {
        if (PrPointer<PrPixelData> mipmapped = BuildMipmaps(from, reuse)) from = mipmapped;
    }
    if (reuse && reuse->GetPixelFormat() == target && (!mipmap || reuse->GetNumMipmapLevels() >= 2) &&
        (reuse == from || ConvertLevels(reuse, from, ALL_LEVELS)))
        return reuse;
    if (bumpTarget) {
        if (PrPointer<PrPixelData> bump = MakeBumpMap(from, target)) from = bump;
    }
    // An image made on the way that is already in the target format needs no copy.
    if (from != source && from != reuse && from->GetPixelFormat() == target) return from;
    const uint32_t levels = from->GetNumMipmapLevels();
    if (!levels) return nullptr;
    PrPointer<PrPixelData> result = new PrPixelData(from->GetWidth(0), from->GetHeight(0), target, levels);
    if (result->GetNumMipmapLevels() != levels || !ConvertLevels(result, from, ALL_LEVELS)) return nullptr;
    return result;
}

bool PrDevImageConverter::ConvertLevels(PrPixelData* destination, const PrPixelData* source, int32_t level) {
    if (!destination || !source) return false;
    if (destination->GetWidth(0) != source->GetWidth(0) || destination->GetHeight(0) != source->GetHeight(0))
        return false;
    const uint32_t destinationLevels = destination->GetNumMipmapLevels(), sourceLevels = source->GetNumMipmapLevels();
    uint32_t first = 0, last = destinationLevels;
    if (level == ALL_LEVELS) {
        if (sourceLevels < destinationLevels) return false;
    } else {
        if (level < 0 || static_cast<uint32_t>(level) >= destinationLevels ||
            static_cast<uint32_t>(level) >= sourceLevels)
            return false;
        first = static_cast<uint32_t>(level);
        last = first + 1;
    }
    for (uint32_t i = first; i < last; ++i) {
        if (destination->GetWidth(i) != source->GetWidth(i) || destination->GetHeight(i) != source->GetHeight(i))
            return false;
    }

    const PrImageFormat& from = source->GetPixelFormat();
    const PrImageFormat& to = destination->GetPixelFormat();
    if (from == to) {
        for (uint32_t i = first; i < last; ++i) CopyLevel(*destination, *source, i);
        if (const PrPalette* palette = source->GetPalette()) CopyPalette(*destination, *palette);
        return true;
    }
    if (to.IsCompressed() || (PrFormatBits(to) == 24 && !ByteOrdered24(to))) return false;

    // Palette to palette of one depth: the indices stay, the palette is rebuilt.
    const bool addAlpha = (from == Fmt::PD_PAL4 && to == Fmt::PD_PALA4) || (from == Fmt::PD_PAL8 && to == Fmt::PD_PALA8);
    const bool dropAlpha = (from == Fmt::PD_PALA4 && to == Fmt::PD_PAL4) || (from == Fmt::PD_PALA8 && to == Fmt::PD_PAL8);
    if (addAlpha || dropAlpha) {
        const PrPalette* palette = source->GetPalette();
        if (!palette) return false;
        for (uint32_t i = first; i < last; ++i) CopyLevel(*destination, *source, i);
        std::vector<uint32_t> entries = palette->GetEntries();
        if (addAlpha) {
            for (uint32_t& e : entries) e |= 0xFF000000u;
            destination->SetPalette(new PrPalette(true, std::move(entries)));
        } else {
            entries.resize(PrFormatBits(from) == 4 ? 16 : 256, 0);
            destination->SetPalette(new PrPalette(false, std::move(entries)));
        }
        return true;
    }

    const PrPixelRoutine routine = PrFindPixelRoutine(from, to);
    if (!routine || (from.IsPalettised() && !source->GetPalette())) return false;
    const PrChannelTable sourceChannels(from), destinationChannels(to);
    std::vector<uint8_t> padded;
    for (uint32_t i = first; i < last; ++i) {
        const uint32_t w = source->GetWidth(i), h = source->GetHeight(i);
        const uint64_t need = NeededBytes(from, w, h), have = LevelBytes(*source, i);
        const uint8_t* pixels = source->GetPixels(i);
        if (have < need) {
            // 4-bit levels stored rounded down lack the last half byte.
            if (PrFormatBits(from) != 4 || have + 1 < need) {
                SDK_WARNINGF("Image converter: level %u of the source is shorter than its size", i);
                return false;
            }
            padded.assign(need, 0);
            if (have) std::memcpy(padded.data(), pixels, have);
            pixels = padded.data();
        }
        if (LevelBytes(*destination, i) < NeededBytes(to, w, h)) {
            SDK_WARNINGF("Image converter: level %u of the destination is shorter than its size", i);
            return false;
        }
        if (w && h) routine(w, h, destination->GetPixels(i), source->GetPalette(), destinationChannels, pixels,
                            sourceChannels);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Mip maps, level files and bump maps

bool PrDevImageConverter::CanBuildMipmaps(const PrImageFormat& format) const {
    return ExpandsToRGBA32(format) || ExpandsToRGB24(format);
}

bool PrDevImageConverter::ExpandsToRGBA32(const PrImageFormat& format) const {
    return format == Fmt::PD_PALA4 || format == Fmt::PD_PALA8 || format == Fmt::PD_RGBA32;
}

bool PrDevImageConverter::ExpandsToRGB24(const PrImageFormat& format) const {
    return format == Fmt::PD_PAL4 || format == Fmt::PD_PAL8 || format == Fmt::PD_RGB24;
}

PrPointer<PrPixelData> PrDevImageConverter::BuildMipmaps(PrPixelData* source, PrPixelData* reuse) {
    if (!source) return nullptr;
    const PrImageFormat* working = ExpandsToRGB24(source->GetPixelFormat())    ? &Fmt::PD_RGB24
                                   : ExpandsToRGBA32(source->GetPixelFormat()) ? &Fmt::PD_RGBA32
                                                                               : nullptr;
    if (!working) return nullptr;
    PrPointer<PrPixelData> result;
    if (reuse && reuse->GetPixelFormat() == *working && reuse->GetNumMipmapLevels() >= 2)
        result = reuse;
    else
        result = new PrPixelData(source->GetWidth(0), source->GetHeight(0), *working);
    if (result != source && !ConvertLevels(result, source, 0)) return nullptr;

    const uint32_t channels = *working == Fmt::PD_RGB24 ? 3 : 4;
    for (uint32_t level = 1; level < result->GetNumMipmapLevels(); ++level) {
        const uint32_t pw = result->GetWidth(level - 1), ph = result->GetHeight(level - 1);
        const uint32_t w = result->GetWidth(level), h = result->GetHeight(level);
        if (LevelBytes(*result, level - 1) < uint64_t{pw} * ph * channels ||
            LevelBytes(*result, level) < uint64_t{w} * h * channels || w > std::max(1u, pw / 2) ||
            h > std::max(1u, ph / 2)) {
            SDK_WARNINGF("Image converter: mip level %u does not fit the level above", level);
            return nullptr;
        }
        const uint8_t* above = result->GetPixels(level - 1);
        uint8_t* out = result->GetPixels(level);
        auto at = [&](uint64_t x, uint64_t y, uint32_t c) -> uint32_t { return above[(y * pw + x) * channels + c]; };
        for (uint64_t y = 0; y < h; ++y) {
            for (uint64_t x = 0; x < w; ++x) {
                for (uint32_t c = 0; c < channels; ++c) {
                    uint32_t v;
                    if (pw == 1 && ph == 1)
                        v = at(0, 0, c);
                    else if (pw == 1)
                        v = (at(0, 2 * y, c) + at(0, 2 * y + 1, c)) >> 1;
                    else if (ph == 1)
                        v = (at(2 * x, 0, c) + at(2 * x + 1, 0, c)) >> 1;
                    else
                        v = (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                             at(2 * x + 1, 2 * y + 1, c)) >> 2;
                    *out++ = static_cast<uint8_t>(v);
                }
            }
        }
    }
    return result;
}

PrPointer<PrPixelData> PrDevImageConverter::LoadLevelsFromFiles(const std::vector<std::string>& fileNames,
                                                                PrPixelData* firstImage) {
    if (fileNames.empty() || fileNames[0].empty()) return nullptr;
    uint32_t width = 0, height = 0, levels = 0;
    PrImageFormat format;
    if (!ReadImageInfo(fileNames[0], width, height, format, levels)) return nullptr;
    if (fileNames.size() > PrPixelData::MAX_LEVELS) {
        SDK_WARNINGF("Image converter: %zu level files, at most %u levels", fileNames.size(), PrPixelData::MAX_LEVELS);
        return nullptr;
    }
    const uint32_t count = static_cast<uint32_t>(fileNames.size());
    PrPointer<PrPixelData> result = new PrPixelData(width, height, format, count);
    if (result->GetNumMipmapLevels() != count) return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (fileNames[i].empty()) return nullptr;
        PrPointer<PrPixelData> image = i == 0 && firstImage ? PrPointer<PrPixelData>(firstImage)
                                                            : ReadImageFile(fileNames[i], nullptr);
        if (!image || !image->GetNumMipmapLevels() || LevelBytes(*image, 0) != LevelBytes(*result, i)) return nullptr;
        if (LevelBytes(*result, i)) std::memcpy(result->GetPixels(i), image->GetPixels(0), LevelBytes(*result, i));
        if (i == 0 && format.IsPalettised()) result->SetPalette(image->GetPalette());
    }
    return result;
}

PrPointer<PrPixelData> PrDevImageConverter::MakeBumpMap(const PrPixelData* source, const PrImageFormat& target) {
    if (!source) return nullptr;
    const PrImageFormat& from = source->GetPixelFormat();
    uint32_t sourceBytes;
    bool luma;
    if (from == Fmt::PD_RGBA32) {
        sourceBytes = 4;
        luma = true;
    } else if (from == Fmt::PD_RGB24) {
        sourceBytes = 3;
        luma = target == Fmt::PD_BUMPLUMA32;
    } else {
        return nullptr;
    }
    const uint32_t levels = source->GetNumMipmapLevels();
    if (!levels) return nullptr;
    PrPointer<PrPixelData> result = new PrPixelData(source->GetWidth(0), source->GetHeight(0),
                                                    luma ? Fmt::PD_BUMPLUMA32 : Fmt::PD_BUMP16, levels);
    if (result->GetNumMipmapLevels() != levels) return nullptr;
    const uint32_t outBytes = luma ? 4 : 2;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t w = source->GetWidth(level), h = source->GetHeight(level);
        if (result->GetWidth(level) != w || result->GetHeight(level) != h ||
            LevelBytes(*source, level) < uint64_t{w} * h * sourceBytes ||
            LevelBytes(*result, level) < uint64_t{w} * h * outBytes) {
            SDK_WARNINGF("Image converter: level %u of the height map does not match its size", level);
            return nullptr;
        }
        const uint8_t* s = source->GetPixels(level);
        uint8_t* d = result->GetPixels(level);
        auto height = [&](uint64_t x, uint64_t y) -> int { return s[(y * w + x) * sourceBytes]; };
        for (uint64_t y = 0; y < h; ++y) {
            for (uint64_t x = 0; x < w; ++x, d += outBytes) {
                const int here = height(x, y);
                int du = 0, dv = 0;
                if (w > 1) du = x + 1 < w ? height(x + 1, y) - here : here - height(x - 1, y);
                if (h > 1) dv = y + 1 < h ? height(x, y + 1) - here : here - height(x, y - 1);
                d[0] = static_cast<uint8_t>(du);
                d[1] = static_cast<uint8_t>(dv);
                if (luma) {
                    d[2] = sourceBytes == 4 ? s[(y * w + x) * 4 + 3] : 255;
                    d[3] = static_cast<uint8_t>(here);
                }
            }
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Format choice from preferences

namespace {

// Pixel layouts of the format preferences as the tables read them.
enum : uint32_t { LAYOUT_PAL8 = 0, LAYOUT_16, LAYOUT_32, LAYOUT_COMPRESSED, LAYOUT_RGBA, LAYOUT_PAL4, LAYOUT_AS_SOURCE };

} // namespace

const PrImageFormat* PrDevImageConverter::ChooseFormat(uint32_t family, const PrTexture::FormatPrefs& prefs,
                                                       const PrImageFormat& current,
                                                       const PrImageFormat* reference) const {
    switch (family) {
    case 0:
        if (reference && (reference->IsPalettised() || PrFormatBits(*reference) == 16) &&
            prefs.m_ePixelLayout == LAYOUT_RGBA)
            return &Fmt::PD_RGBA32;
        return reference;
    case 1: return ChooseFormatFamily1(prefs, current, reference);
    case 2: return ChooseFormatFamily2(prefs, current, reference);
    case 3: return ChooseFormatFamily3(prefs, current, reference);
    default: return reference;
    }
}

const PrImageFormat* PrDevImageConverter::ChooseFormatFamily1(const PrTexture::FormatPrefs& prefs,
                                                              const PrImageFormat& current,
                                                              const PrImageFormat* reference) const {
    const PrImageFormat* trueColour = HasAlpha(current) ? &Fmt::PD_RGBA32 : &Fmt::PD_RGB24;
    switch (prefs.m_ePixelLayout) {
    case LAYOUT_PAL8: return &Fmt::PD_PALA8;
    case LAYOUT_16: return &Fmt::PD_ABGR1555;
    case LAYOUT_PAL4: return &Fmt::PD_PALA4;
    case LAYOUT_AS_SOURCE:
        if (!reference) return nullptr;
        switch (PrFormatBits(*reference)) {
        case 4: return &Fmt::PD_PALA4;
        case 8: return &Fmt::PD_PALA8;
        case 16: return &Fmt::PD_ABGR1555;
        default: return trueColour;
        }
    default: return trueColour;
    }
}

const PrImageFormat* PrDevImageConverter::ChooseFormatFamily2(const PrTexture::FormatPrefs& prefs,
                                                              const PrImageFormat& current,
                                                              const PrImageFormat* reference) const {
    const bool alpha = HasAlpha(current);
    const PrImageFormat* palette = alpha ? &Fmt::PD_PALA8 : &Fmt::PD_PAL8;
    switch (prefs.m_ePixelLayout) {
    case LAYOUT_PAL8:
    case LAYOUT_PAL4: return palette;
    case LAYOUT_16:
        if (!alpha) return &Fmt::PD_RGB565;
        return prefs.m_eAlphaFmt == PrTexture::BINARY ? &Fmt::PD_ARGB1555 : &Fmt::PD_ARGB4444;
    case LAYOUT_COMPRESSED: return alpha && prefs.m_eAlphaFmt == PrTexture::SMOOTH ? &Fmt::PD_DXT5 : &Fmt::PD_DXT1;
    case LAYOUT_RGBA: return &Fmt::PD_RGBA32;
    case LAYOUT_AS_SOURCE:
        if (!reference) return nullptr;
        if (reference->IsPalettised()) return palette;
        if (reference->IsCompressed()) return reference;
        if (PrFormatBits(*reference) == 16) {
            if (!alpha) return &Fmt::PD_RGB565;
            return current.GetMask(3) == 0x8000 ? &Fmt::PD_ARGB1555 : &Fmt::PD_ARGB4444;
        }
        return &Fmt::PD_BGRA32;
    default: return &Fmt::PD_BGRA32;
    }
}

const PrImageFormat* PrDevImageConverter::ChooseFormatFamily3(const PrTexture::FormatPrefs& prefs,
                                                              const PrImageFormat& current,
                                                              const PrImageFormat* reference) const {
    const bool alpha = HasAlpha(current);
    const PrImageFormat* palette = alpha ? &Fmt::PD_PALA8 : &Fmt::PD_PAL8;
    const PrImageFormat* highColour = alpha ? &Fmt::PD_ARGB3444 : &Fmt::PD_RGB565;
    switch (prefs.m_ePixelLayout) {
    case LAYOUT_PAL8:
    case LAYOUT_PAL4: return palette;
    case LAYOUT_16: return highColour;
    case LAYOUT_COMPRESSED: return &Fmt::PD_DXT1;
    case LAYOUT_AS_SOURCE:
        if (!reference) return nullptr;
        if (reference->IsPalettised()) return palette;
        if (PrFormatBits(*reference) == 16) return highColour;
        if (reference->IsCompressed()) return &Fmt::PD_DXT1;
        return &Fmt::PD_RGBA32;
    default: return &Fmt::PD_RGBA32;
    }
}

PrPointer<PrPixelData> PrDevImageConverter::ConvertForPrefs(uint32_t family, const PrTexture::FormatPrefs& prefs,
                                                            PrPixelData* pixels, const PrImageFormat* reference) {
    if (!pixels) return nullptr;
    const PrImageFormat* chosen = ChooseFormat(family, prefs, pixels->GetPixelFormat(), reference);
    if (!chosen) return nullptr;
    const PrImageFormat target = *chosen;
    if (chosen == &pixels->GetPixelFormat() || target == pixels->GetPixelFormat()) return pixels;
    if (!FormatsEqual(pixels->GetPixelFormat(), target)) return nullptr;
    PrPointer<PrPixelData> from = pixels;
    // Compressed images have no level routine: they are decompressed first.
    if (from->GetPixelFormat().IsCompressed()) {
        from = m_kDecoder.Decode(from);
        if (!from) return nullptr;
        if (from->GetPixelFormat() == target) return from;
    }
    const uint32_t levels = from->GetNumMipmapLevels();
    if (!levels) return nullptr;
    PrPointer<PrPixelData> result = new PrPixelData(from->GetWidth(0), from->GetHeight(0), target, levels);
    if (result->GetNumMipmapLevels() != levels || !ConvertLevels(result, from, ALL_LEVELS)) return nullptr;
    return result;
}

// ---------------------------------------------------------------------------
// Alpha scaling and planar RGB

bool PrDevImageConverter::ScaleAlpha(PrPixelData* pixels, uint8_t alpha) {
    if (!pixels) return false;
    if (alpha == 255) return true;
    const PrImageFormat& format = pixels->GetPixelFormat();
    if (format == Fmt::PD_RGBA32) {
        for (uint32_t level = 0; level < pixels->GetNumMipmapLevels(); ++level) {
            uint8_t* p = pixels->GetPixels(level);
            for (uint64_t i = 3, n = LevelBytes(*pixels, level); i < n; i += 4)
                p[i] = static_cast<uint8_t>(p[i] * alpha / 255u);
        }
        return true;
    }
    if (format == Fmt::PD_PALA8 || format == Fmt::PD_PALA4) {
        PrPalette* palette = pixels->GetPalette();
        if (!palette) return false;
        std::vector<uint32_t> entries = palette->GetEntries();
        for (uint32_t& e : entries) e = (e & 0x00FFFFFFu) | (((e >> 24) * alpha / 255u) << 24);
        *palette = PrPalette(palette->GetAlpha(), std::move(entries));
        return true;
    }
    return false;
}

PrPointer<PrPixelData> PrDevImageConverter::MakePlanarRGB(PrPixelData* source, float scale) {
    if (!source || !FormatsEqual(source->GetPixelFormat(), Fmt::PD_RGB24)) return nullptr;
    PrPointer<PrPixelData> rgb = source;
    if (source->GetPixelFormat() != Fmt::PD_RGB24)
        rgb = ConvertPixelData(source, Fmt::PD_RGB24, nullptr, source->GetNumMipmapLevels() >= 2);
    if (!rgb) return nullptr;
    const uint32_t levels = rgb->GetNumMipmapLevels();
    if (!levels) return nullptr;
    PrPointer<PrPixelData> result =
        new PrPixelData(rgb->GetWidth(0), rgb->GetHeight(0), PrImageFormat(Fmt::PIXFMT_RGB_PLANAR, 24), levels);
    if (result->GetNumMipmapLevels() != levels) return nullptr;
    uint8_t scaled[256];
    for (uint32_t v = 0; v < 256; ++v) {
        const double value = std::trunc(static_cast<double>(v) * scale / 255.0);
        scaled[v] = std::isnan(value) ? 0 : static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    }
    for (uint32_t level = 0; level < levels; ++level) {
        const uint64_t n = uint64_t{rgb->GetWidth(level)} * rgb->GetHeight(level);
        if (result->GetWidth(level) != rgb->GetWidth(level) || result->GetHeight(level) != rgb->GetHeight(level) ||
            LevelBytes(*rgb, level) < 3 * n || LevelBytes(*result, level) < 3 * n)
            return nullptr;
        const uint8_t* s = rgb->GetPixels(level);
        uint8_t* d = result->GetPixels(level);
        for (uint64_t i = 0; i < n; ++i) {
            d[i] = scaled[s[3 * i]];
            d[n + i] = scaled[s[3 * i + 1]];
            d[2 * n + i] = scaled[s[3 * i + 2]];
        }
    }
    return result;
}
