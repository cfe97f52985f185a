#include "game/Gfx/RendererUserData.h"

#include <squish.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Utility/String.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrPixelData.h"
#include "game/App/Game.h"
#include "game/Gfx/Renderer.h"
#include "game/UserData/UserData.h"

namespace KR {

namespace {

namespace fs = std::filesystem;

// Modification time in the file system's own resolution (its clock's epoch
// may lie in the future: times can be negative); the earliest time when missing.
constexpr int64_t kNoFileTime = std::numeric_limits<int64_t>::min();

int64_t UserDataFileTime(const std::string& path) {
    std::error_code error;
    if (path.empty() || !fs::exists(path, error)) return kNoFileTime;
    const fs::file_time_type time = fs::last_write_time(path, error);
    return error ? kNoFileTime : static_cast<int64_t>(time.time_since_epoch().count());
}

bool UserDataIsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// One RGBA level.
struct SLogoImage {
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    std::vector<uint8_t> m_kPixels;
};

// The area average of the source over each target texel (nearest texel when
// the target is larger).
SLogoImage ScaleLogoImage(const SLogoImage& source, uint32_t width, uint32_t height) {
    SLogoImage out{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    const double sx = double(source.m_uiWidth) / width, sy = double(source.m_uiHeight) / height;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t y0 = std::min<uint32_t>(uint32_t(y * sy), source.m_uiHeight - 1);
        const uint32_t y1 = std::clamp<uint32_t>(uint32_t((y + 1) * sy), y0 + 1, source.m_uiHeight);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t x0 = std::min<uint32_t>(uint32_t(x * sx), source.m_uiWidth - 1);
            const uint32_t x1 = std::clamp<uint32_t>(uint32_t((x + 1) * sx), x0 + 1, source.m_uiWidth);
            std::array<uint32_t, 4> sum{};
            for (uint32_t v = y0; v < y1; ++v)
                for (uint32_t u = x0; u < x1; ++u)
                    for (int c = 0; c < 4; ++c) sum[c] += source.m_kPixels[(size_t(v) * source.m_uiWidth + u) * 4 + c];
            const uint32_t count = (y1 - y0) * (x1 - x0);
            for (int c = 0; c < 4; ++c)
                out.m_kPixels[(size_t(y) * width + x) * 4 + c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

// DXT3 blocks of one level, row by row, one 4 x 4 block at a time (the
// library's whole-image call starts worker threads: not worth it here).
void CompressLogoLevel(const SLogoImage& level, uint8_t* out) {
    for (uint32_t by = 0; by < level.m_uiHeight; by += 4) {
        for (uint32_t bx = 0; bx < level.m_uiWidth; bx += 4) {
            uint8_t texels[16 * 4] = {};
            int mask = 0;
            for (uint32_t py = 0; py < 4; ++py)
                for (uint32_t px = 0; px < 4; ++px) {
                    const uint32_t x = bx + px, y = by + py;
                    if (x >= level.m_uiWidth || y >= level.m_uiHeight) continue;
                    const size_t index = py * 4 + px;
                    std::copy_n(&level.m_kPixels[(size_t(y) * level.m_uiWidth + x) * 4], 4, &texels[index * 4]);
                    mask |= 1 << index;
                }
            squish::CompressMasked(texels, mask, out, squish::kDxt3);
            out += 16;
        }
    }
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The 128-byte header of a DXT3 file with a mip chain.
std::vector<uint8_t> Dxt3Header(uint32_t width, uint32_t height, uint32_t levels, uint32_t topSize) {
    std::vector<uint8_t> header = {'D', 'D', 'S', ' '};
    PutLE32(header, 124);
    PutLE32(header, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x80000);  // caps, size, format, mips, linear size
    PutLE32(header, height);
    PutLE32(header, width);
    PutLE32(header, topSize);
    PutLE32(header, 0);
    PutLE32(header, levels);
    for (int i = 0; i < 11; ++i) PutLE32(header, 0);
    PutLE32(header, 32);
    PutLE32(header, 0x4);  // four-character code
    header.insert(header.end(), {'D', 'X', 'T', '3'});
    for (int i = 0; i < 5; ++i) PutLE32(header, 0);
    PutLE32(header, 0x1000 | 0x400000 | 0x8);  // texture, mip map, complex
    for (int i = 0; i < 4; ++i) PutLE32(header, 0);
    return header;
}

} // namespace

bool CUserDataProcessor::ConvertToDXT3(const std::string& source, const std::string& target, uint32_t size,
                                       uint32_t* sourceWidth) {
    PrDevImageConverter converter;
    PrPointer<PrPixelData> read = converter.ReadImageFile(source, nullptr);
    if (!read || read->GetWidth() == 0 || read->GetHeight() == 0) return false;
    if (sourceWidth) *sourceWidth = read->GetWidth();
    PrPointer<PrPixelData> rgba = read->GetPixelFormat() == PrImageFormat::PD_RGBA32
                                      ? read
                                      : converter.ConvertPixelData(read, PrImageFormat::PD_RGBA32, nullptr, false);
    if (!rgba || rgba->GetPixels(0) == nullptr) return false;
    SLogoImage image{rgba->GetWidth(), rgba->GetHeight(), {}};
    image.m_kPixels.assign(rgba->GetPixels(0), rgba->GetPixels(0) + size_t(image.m_uiWidth) * image.m_uiHeight * 4);

    // Scale by size / width on both axes.
    const double scale = double(size) / image.m_uiWidth;
    const uint32_t height = std::max<uint32_t>(1, uint32_t(image.m_uiHeight * scale + 0.5));
    SLogoImage level = ScaleLogoImage(image, size, height);

    std::vector<uint8_t> blocks;
    uint32_t levels = 0, topSize = 0;
    while (true) {
        const int bytes = squish::GetStorageRequirements(int(level.m_uiWidth), int(level.m_uiHeight), squish::kDxt3);
        const size_t at = blocks.size();
        blocks.resize(at + size_t(bytes));
        CompressLogoLevel(level, blocks.data() + at);
        if (levels++ == 0) topSize = uint32_t(bytes);
        if (level.m_uiWidth == 1 && level.m_uiHeight == 1) break;
        level = ScaleLogoImage(level, std::max<uint32_t>(1, level.m_uiWidth / 2), std::max<uint32_t>(1, level.m_uiHeight / 2));
    }

    Sdk::CreateDirectories(Sdk::CPathName::GetDirectory(target));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::vector<uint8_t> header = Dxt3Header(size, height, levels, topSize);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(blocks.data()), std::streamsize(blocks.size()));
    out.close();
    if (!out) {
        Sdk::RemoveFile(target);
        return false;
    }
    return true;
}

std::vector<std::string> CUserDataProcessor::Walk(const std::string& folder, bool skinFolders) {
    std::vector<std::string> found;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return found;
    std::vector<std::string> stack{folder};
    while (!stack.empty()) {
        const std::string current = stack.back();
        stack.pop_back();
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(current, error), end; !error && it != end; it.increment(error))
            entries.push_back(*it);
        std::sort(entries.begin(), entries.end(),
                  [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
        const bool skinFolder = skinFolders && fs::is_directory(fs::path(current) / "Set_00", error);
        for (const fs::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            const bool isFolder = entry.is_directory(error);
            if (skinFolders) {
                if (skinFolder) {
                    if (!isFolder) found.push_back(entry.path().string());
                } else if (isFolder && name.rfind('.', 0) != 0) {
                    stack.push_back(entry.path().string());
                }
            } else if (isFolder) {
                if (name.rfind('.', 0) != 0) stack.push_back(entry.path().string());
            } else {
                found.push_back(entry.path().string());
            }
        }
    }
    return found;
}

void CUserDataProcessor::LogLine(const std::string& line) const { SDK_LOG(m_kSettings.pLog).WriteLine(line); }

void CUserDataProcessor::ProcessLogos() {
    LogLine("Processing logos");
    const std::vector<std::string> sources = Walk(m_kSettings.strLogosFolder, false);
    if (sources.empty()) return;
    const int64_t regen = UserDataFileTime(m_kSettings.strRegenMarker);

    std::vector<std::string> characterTargets, pitchTargets;
    for (const std::string& source : sources) {
        characterTargets.push_back(m_kSettings.characterTarget ? m_kSettings.characterTarget(source) : std::string());
        pitchTargets.push_back(m_kSettings.pitchTarget ? m_kSettings.pitchTarget(source) : std::string());
    }

    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string& source = sources[i];
        const std::string name = Sdk::CPathName::GetFileName(source);
        const std::string targets[2] = {characterTargets[i], pitchTargets[i]};
        const int64_t sourceTime = UserDataFileTime(source);
        bool upToDate = true;
        for (const std::string& target : targets) {
            const int64_t time = UserDataFileTime(target);
            if (target.empty() || !UserDataIsFile(target) || time < sourceTime || time < regen) upToDate = false;
        }
        if (upToDate) {
            LogLine(name + "(Skip)");
            continue;
        }
        LogLine(name + "(Create)");
        for (const std::string& target : targets)
            if (!target.empty()) Sdk::RemoveFile(target);

        const uint32_t sizes[2] = {kCharacterLogoSize, kPitchLogoSize};
        for (int kind = 0; kind < 2; ++kind) {
            if (targets[kind].empty()) continue;
            uint32_t width = 0;
            const bool converted = ConvertToDXT3(source, targets[kind], sizes[kind], &width);
            if (m_kSettings.strConversionLog.empty()) continue;
            char scale[64] = "";
            if (width > 0) std::snprintf(scale, sizeof(scale), " -rel_scale %f %f", double(sizes[kind]) / width,
                                         double(sizes[kind]) / width);
            std::ofstream log(m_kSettings.strConversionLog, std::ios::app);
            log << "-dxt3" << scale << " -file \"" << source << "\" -output \"" << targets[kind] << "\" : "
                << (converted ? "done" : "failed") << "\n";
            // An image that cannot be read leaves its targets deleted.
            if (width == 0) break;
        }
    }

    // Cached logos whose source is gone.
    const std::pair<const std::string*, const std::vector<std::string>*> kinds[2] = {
        {&m_kSettings.strCharacterFolder, &characterTargets}, {&m_kSettings.strPitchFolder, &pitchTargets}};
    for (const auto& [folder, targets] : kinds) {
        std::vector<std::string> orphans;
        std::error_code error;
        if (folder->empty() || !fs::is_directory(*folder, error)) continue;
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error))
            entries.push_back(it->path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            const std::string name = entry.filename().string();
            const bool kept = std::any_of(targets->begin(), targets->end(), [&](const std::string& target) {
                return Sdk::StrEqualNoCase(Sdk::CPathName::GetFileName(target), name);
            });
            if (!kept) orphans.push_back(entry.string());
        }
        for (auto it = orphans.rbegin(); it != orphans.rend(); ++it) Sdk::RemovePath(*it);
    }
}

void CUserDataProcessor::ProcessSkins() {
    LogLine("Processing skins");
    const std::vector<std::string> removals = Walk(m_kSettings.strCacheFolder, true);
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) Sdk::RemovePath(*it);
}

// ------------------------------------------------------------ the renderer's pass

void CRenderer::ProcessUserData() {
    Sdk::CLogBlock block(m_pLog, "Processing user-data");
    ProcessLogos();
    ProcessSkins();
}

namespace {

CUserDataProcessor::SSettings RendererUserDataSettings(Sdk::CLog* log, const Sdk::CFileSystem* data) {
    CUserDataProcessor::SSettings settings;
    settings.pLog = log;
    CGame* game = CGame::GetInstance();
    const CUserData* user = game ? game->GetUserData() : nullptr;
    if (user == nullptr) return settings;
    settings.strLogosFolder = user->GetLogosPath();
    settings.strCacheFolder = user->GetCachePath();
    settings.characterTarget = [user](const std::string& source) { return user->GetCachedCharacterLogoPath(source); };
    settings.pitchTarget = [user](const std::string& source) { return user->GetCachedPitchLogoPath(source); };
    settings.strCharacterFolder = user->GetCharacterLogosFolder();
    settings.strPitchFolder = user->GetPitchLogosFolder();
    if (data != nullptr && data->Exists("RegenLogos")) settings.strRegenMarker = data->Resolve("RegenLogos");
    settings.strConversionLog = Sdk::CPathName::Join(user->GetRootPath(), "Logos.log");
    return settings;
}

} // namespace

void CRenderer::ProcessLogos() { CUserDataProcessor(RendererUserDataSettings(m_pLog, m_pDataFileSystem)).ProcessLogos(); }

void CRenderer::ProcessSkins() { CUserDataProcessor(RendererUserDataSettings(m_pLog, m_pDataFileSystem)).ProcessSkins(); }

} // namespace KR
