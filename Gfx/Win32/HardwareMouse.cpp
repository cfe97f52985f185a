#include "Gfx/Win32/HardwareMouse.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Gfx/GfxLog.h"
#include "Gfx/Win32/TextureCompositor.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "platform/Cursor.h"

namespace Gfx::Win32 {

namespace {

// The four characters are a start time written with four digits.
bool ReadCursorFrameTime(const std::string& text, int32_t& time) {
    if (text.size() != 4) return false;
    int32_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    char written[16];
    std::snprintf(written, sizeof written, "%04d", value);
    if (text != written) return false;
    time = value;
    return true;
}

const std::string& EmptyCursorName() {
    static const std::string empty;
    return empty;
}

} // namespace

CHardwareMouse::CHardwareMouse() = default;

CHardwareMouse::~CHardwareMouse() {
    if (m_bCursorHandedOver) Platform::UseSystemCursor();
}

bool CHardwareMouse::Init() {
    m_pRenderer = nullptr;
    m_iHotX = m_iHotY = 0;
    m_pComposite.reset();
    m_uiAnimationTime = 0;
    for (std::string& name : m_astrLayers) name.clear();
    m_strAnimationKey.clear();
    return true;
}

void CHardwareMouse::Release() {
    m_kImages.clear();
    m_pComposite.reset();
    m_pRenderer = nullptr;
    m_iHotX = m_iHotY = 0;
    m_uiAnimationTime = 0;
    for (std::string& name : m_astrLayers) name.clear();
    m_strAnimationKey.clear();
}

const std::string& CHardwareMouse::GetLayerName(int32_t layer) const {
    return layer >= 0 && layer < kLayerCount ? m_astrLayers[layer] : EmptyCursorName();
}

const std::vector<CursorFrame>& CHardwareMouse::GetFrames(const std::string& key) const {
    static const std::vector<CursorFrame> none;
    const auto it = m_kAnimations.find(key);
    return it != m_kAnimations.end() ? it->second : none;
}

std::string CHardwareMouse::AnimationKey(const std::string& path, bool stripFrame) {
    const std::filesystem::path file(path);
    std::string stem = file.stem().string();
    if (stripFrame && stem.size() > 5 && stem[stem.size() - 5] == '_') stem.resize(stem.size() - 5);
    const std::string folder = file.parent_path().string();
    return folder.empty() ? stem : folder + "/" + stem;
}

CTextureD3D* CHardwareMouse::FindOrLoadImage(const std::string& path, int32_t layer) {
    if (path.empty()) return nullptr;
    const auto it = m_kImages.find(path);
    if (it != m_kImages.end()) return it->second.get();
    auto image = std::make_unique<CTextureD3D>(m_pRenderer);
    if (!image->LoadFromFile(path, 0) || !image->IsLoaded()) {
        if (m_kReportedFailures.insert(path).second)
            Gfx::LogFormat(layer == 0 ? "Hardware cursor : could not load \"%s\", the system cursor is shown"
                                      : "Hardware cursor : could not load the overlay \"%s\", it is left out",
                           path.c_str());
        return nullptr;
    }
    m_kReportedFailures.erase(path);
    CTextureD3D* loaded = image.get();
    m_kImages[path] = std::move(image);
    return loaded;
}

void CHardwareMouse::FallBackToSystemCursor() {
    Platform::UseSystemCursor();
    m_bCursorHandedOver = false;
    // Nothing of ours is shown: the next request of any base image, the
    // previous one too, sets it again, and no animation runs meanwhile.
    m_astrLayers[0].clear();
    m_strAnimationKey.clear();
}

bool CHardwareMouse::SetCursorImage(PrDX9Renderer* renderer, const std::string& path, int32_t hotX, int32_t hotY,
                                    int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return false;
    m_pRenderer = renderer;
    if (renderer == nullptr || renderer->GetD3DDevice() == nullptr || path.empty()) return false;

    const std::string names[kLayerCount] = {layer == 0 ? path : m_astrLayers[0], layer == 1 ? path : m_astrLayers[1]};
    CTextureD3D* base = FindOrLoadImage(names[0], 0);
    CTextureD3D* overlay = FindOrLoadImage(names[1], 1);

    // Without its base image the cursor would show a stale or empty picture:
    // the system cursor stands in.
    if (base == nullptr) {
        FallBackToSystemCursor();
        return false;
    }

    // The composite takes the size of the base image.
    if (!m_pComposite || m_pComposite->GetWidth() != base->GetWidth() ||
        m_pComposite->GetHeight() != base->GetHeight()) {
        m_pComposite = std::make_unique<CTextureD3D>(renderer);
        m_pComposite->SetPixels(base->GetWidth(), base->GetHeight(), base->GetPixels());
    } else {
        m_pComposite->CopyFrom(*base);
    }
    if (overlay != nullptr) m_pComposite->BlendFrom(*overlay);

    if (!Platform::SetColorCursor(m_pComposite->GetPixels().data(), m_pComposite->GetWidth(),
                                  m_pComposite->GetHeight(), hotX, hotY))
        return false;
    m_bCursorHandedOver = true;

    m_iHotX = hotX;
    m_iHotY = hotY;
    if (m_astrLayers[layer] == path) return true;
    m_astrLayers[layer] = path;
    if (layer == 0) m_strAnimationKey = AnimationKey(path, true);
    return true;
}

bool CHardwareMouse::SetCursor(PrDX9Renderer* renderer, const std::string& path, int32_t hotX, int32_t hotY,
                               int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return false;
    if (path == m_astrLayers[layer]) return true;
    return SetCursorImage(renderer, path, hotX, hotY, layer);
}

bool CHardwareMouse::RegisterAnimatedCursor(const std::string& path) {
    const std::string key = AnimationKey(path, false);
    std::vector<CursorFrame>& frames = m_kAnimations[key];
    frames.clear();
    frames.push_back({path, 0});

    const std::filesystem::path file(path);
    const std::string base = file.stem().string();
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        if (it->is_directory(kindError)) continue;
        const std::string name = it->path().stem().string();
        if (name.size() != base.size() + 5 || name.compare(0, base.size(), base) != 0) continue;
        int32_t start = 0;
        if (!ReadCursorFrameTime(name.substr(name.size() - 4), start)) continue;
        const std::string entry = file.parent_path().empty() ? it->path().filename().string()
                                                             : (file.parent_path() / it->path().filename()).string();
        frames.push_back({entry, start});
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const CursorFrame& a, const CursorFrame& b) { return a.m_iStart < b.m_iStart; });
    return true;
}

bool CHardwareMouse::Update(uint32_t milliseconds) {
    m_uiAnimationTime += milliseconds;
    const std::vector<CursorFrame>& frames = m_kAnimations[m_strAnimationKey];
    if (frames.size() < 2) return true;

    const uint32_t period = static_cast<uint32_t>(std::max(0, frames.back().m_iStart));
    const uint32_t t = period == 0 ? 0 : m_uiAnimationTime % period;
    size_t shown = 0;
    if (period != 0) {
        for (size_t i = 0; i + 1 < frames.size(); ++i)
            if (static_cast<uint32_t>(std::max(0, frames[i].m_iStart)) <= t) shown = i;
    }
    // The frames share the base image's hot spot.
    const std::string path = frames[shown].m_strPath;
    SetCursor(m_pRenderer, path, m_iHotX, m_iHotY, 0);
    return true;
}

bool CHardwareMouse::Show(bool show) {
    if (m_pRenderer == nullptr || m_pRenderer->GetD3DDevice() == nullptr) return false;
    return Platform::ShowColorCursor(show);
}

void CHardwareMouse::OnDeviceReset(bool beforeReset) {
    if (beforeReset) {
        PrDX9Renderer* renderer = m_pRenderer;
        const int32_t hotX = m_iHotX, hotY = m_iHotY;
        const std::string key = m_strAnimationKey;
        const std::string layers[kLayerCount] = {m_astrLayers[0], m_astrLayers[1]};
        Release();
        m_pRenderer = renderer;
        m_iHotX = hotX;
        m_iHotY = hotY;
        m_strAnimationKey = key;
        for (int32_t i = 0; i < kLayerCount; ++i) m_astrLayers[i] = layers[i];
        return;
    }
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        const std::string name = m_astrLayers[layer];
        if (!name.empty()) SetCursorImage(m_pRenderer, name, m_iHotX, m_iHotY, layer);
    }
}

} // namespace Gfx::Win32
