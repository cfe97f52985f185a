#include "game/Gfx/CompositingManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Gfx/Win32/TextureCompositor.h"
#include "Sdk/Common/Log.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrTriShape.h"
#include "game/App/Game.h"
#include "game/Gfx/Renderer.h"
#include "game/UserData/UserData.h"

namespace KR {

const float CCompositingManager::kPartRegions[4][4] = {
    {0.5f, 1.0f, 0.625f, 1.0f},   // head
    {0.0f, 0.5f, 0.0f, 1.0f},     // body
    {0.5f, 0.75f, 0.0f, 0.625f},  // arm
    {0.75f, 1.0f, 0.0f, 0.625f},  // leg
};

namespace {

std::string CompositingNormalised(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

std::string CompositingJoin(const std::string& folder, const std::string& name) {
    if (folder.empty()) return CompositingNormalised(name);
    return CompositingNormalised(folder + "/" + name);
}

// The last-write time as an unsigned count (0 when it cannot be read).
uint64_t CompositingFileTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return 0;
    return static_cast<uint64_t>(time.time_since_epoch().count());
}

Sdk::CLog* CompositingLog() {
    CGame* game = CGame::GetInstance();
    Sdk::CLog* log = game ? game->GetLog() : nullptr;
    return log ? log : Sdk::CLog::GetCurrent();
}

} // namespace

std::string SkinSetFolder(const std::string& folder, uint8_t set) {
    char name[16];
    std::snprintf(name, sizeof name, "Set_%02d", set);
    return CompositingJoin(folder, name);
}

std::string SkinPartPath(const std::string& folder, const std::string& suffix, const std::string& base, uint8_t set,
                         int32_t variant) {
    char variantText[16] = "";
    if (variant >= 1) std::snprintf(variantText, sizeof variantText, "_%d", variant);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", set);
    if (set != 0) return CompositingJoin(SkinSetFolder(folder, set), "Set_" + base + "_" + number + variantText + suffix);
    return CompositingJoin(SkinSetFolder(folder, 0), base + variantText + suffix);
}

CCompositingManager::CCompositingManager() = default;

CCompositingManager::~CCompositingManager() = default;

bool CCompositingManager::Init(CRenderer* renderer) {
    if (renderer == nullptr) return false;
    m_pRenderer = renderer;
    m_pCompositor = std::make_unique<Gfx::Win32::CTextureCompositor>(renderer->GetEngineRenderer());
    return true;
}

Gfx::Win32::CTextureCompositor* CCompositingManager::GetCompositor() {
    if (!m_pCompositor)
        m_pCompositor =
            std::make_unique<Gfx::Win32::CTextureCompositor>(m_pRenderer ? m_pRenderer->GetEngineRenderer() : nullptr);
    return m_pCompositor.get();
}

void CCompositingManager::ClearRamCache() {
    if (m_pCompositor) m_pCompositor->ClearCache();
}

void CCompositingManager::ResetShaderData() {
    PrRenderer* engine = PrRenderer::GetRenderer();
    if (engine == nullptr) return;
    for (auto& [key, shape] : m_kMergedShapes)
        if (shape) shape->PurgeRendererData(engine);
}

void CCompositingManager::LoadShaders() {
    // The shaders of the merged shapes are set up again by the next draw of
    // their figures (the null device keeps none).
}

bool CCompositingManager::AddMergedShape(const std::string& key, PrTriShape* shape) {
    if (shape == nullptr || m_kMergedShapes.count(key)) return false;
    shape->IncRefCount();
    m_kMergedShapes[key] = shape;
    return true;
}

void CCompositingManager::AddColourLayers(CRenderer* renderer, const uint8_t levels[4],
                                          std::vector<CColourLayer>& layers, const std::string& userTextureFolder,
                                          const std::string& modelTextureFolder, const std::string& textureSet,
                                          const float colour[3], int32_t figure) {
    const int32_t mip = renderer ? renderer->GetTextureSkipLevels() : 0;
    char suffix[96];
    std::snprintf(suffix, sizeof suffix, "_%d-%0.1f-%0.1f-%0.1f_D.dds", mip, static_cast<double>(colour[0]),
                  static_cast<double>(colour[1]), static_cast<double>(colour[2]));
    CGame* game = CGame::GetInstance();
    const bool debug = game && game->IsDebug();
    const CUserData* userData = game ? game->GetUserData() : nullptr;
    const uint64_t databaseTime = userData ? CompositingFileTime(userData->GetMainDatabasePath()) : 0;
    Sdk::CLog* log = CompositingLog();

    for (int part = 0; part < 4; ++part) {
        const uint8_t level = levels[part];
        const std::string cacheFolder = SkinSetFolder(userTextureFolder, level);
        const std::string cached = SkinPartPath(userTextureFolder, suffix, textureSet, level, figure);
        const std::string source = SkinPartPath(modelTextureFolder, "_D.dds", textureSet, level, 0);
        const std::string mask = SkinPartPath(modelTextureFolder, "_M.dds", textureSet, level, 0);
        std::error_code error;
        if (!std::filesystem::is_directory(cacheFolder, error)) std::filesystem::create_directories(cacheFolder, error);

        const uint64_t cachedTime = CompositingFileTime(cached);
        const bool upToDate = std::filesystem::exists(cached, error) && cachedTime >= CompositingFileTime(source) &&
                              (debug || cachedTime >= databaseTime);
        if (!upToDate) {
            Gfx::Win32::CTextureD3D sourceTexture(renderer ? renderer->GetEngineRenderer() : nullptr);
            Gfx::Win32::CTextureD3D maskTexture(renderer ? renderer->GetEngineRenderer() : nullptr);
            const bool sourceLoaded = sourceTexture.LoadFromFile(source, mip);
            const bool maskLoaded = maskTexture.LoadFromFile(mask, mip);
            if (sourceLoaded && maskLoaded) {
                if (sourceTexture.Tint(maskTexture, colour)) sourceTexture.SaveToFile(cached);
            } else if (!sourceLoaded) {
                SDK_LOG(log).WriteLine("Missing " + source);
                if (!maskLoaded) SDK_LOG(log).WriteLine("Missing " + mask);
            } else {
                SDK_LOG(log).WriteLine("Missing " + mask);
            }
        }
        CColourLayer layer;
        layer.m_strFile = cached;
        layer.m_ucCopy = 1;
        for (int k = 0; k < 4; ++k) layer.m_afDestination[k] = kPartRegions[part][k];
        layer.m_iMipSkip = 0;
        layers.push_back(layer);
    }
}

void CCompositingManager::Release() {
    m_pCompositor.reset();
    Sdk::CLog* log = CompositingLog();
    for (const std::string& written : m_kWrittenFiles) {
        const std::string path = CompositingNormalised(written);
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        if (std::filesystem::is_directory(path, error))
            std::filesystem::remove_all(path, error);
        else
            std::filesystem::remove(path, error);
        if (error) SDK_LOG(log).WriteLine("Remove: " + path + " : " + error.message());
    }
    m_kWrittenFiles.clear();
    for (auto& [key, shape] : m_kMergedShapes)
        if (shape) shape->DecRefCount();
    m_kMergedShapes.clear();
}

} // namespace KR
