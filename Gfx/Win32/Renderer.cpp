#include "Gfx/Win32/Renderer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "Gfx/Win32/HardwareMouse.h"
#include "Gfx/Win32/PrDDSMipMapReader.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Common/MT/Mutex.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/String.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrShader.h"
#include "engine3d/main/PrShaderToolkit.h"
#include "platform/Device/DevTypes.h"

namespace Gfx::Win32 {

SDK_IMPLEMENT_CLASS(Gfx::Win32::CRenderer, "CRenderer")

namespace {

bool s_bPerfHUD = false;

struct ShaderLevelVersions {
    uint32_t vertex;
    uint32_t pixel;
};
constexpr ShaderLevelVersions kShaderLevels[] = {
    {Dev::D3DVS_VERSION(1, 1), Dev::D3DPS_VERSION(1, 1)},
    {Dev::D3DVS_VERSION(2, 0), Dev::D3DPS_VERSION(2, 0)},
    {Dev::D3DVS_VERSION(3, 0), Dev::D3DPS_VERSION(3, 0)},
};

// "(a,b,c)" -> the floats; false for any other shape or a bad number.
bool ParseFloatTuple(const std::string& text, std::vector<float>& out) {
    out.clear();
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    const char* p = text.data() + 1;
    const char* end = text.data() + text.size() - 1;
    while (true) {
        const char* comma = std::find(p, end, ',');
        const char* a = p;
        const char* b = comma;
        while (a < b && (*a == ' ' || *a == '\t')) ++a;
        while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
        float v = 0.0f;
        // from_chars never looks at the locale.
        const auto [ptr, ec] = std::from_chars(a, b, v);
        if (ec != std::errc() || ptr != b) return false;
        out.push_back(v);
        if (comma == end) break;
        p = comma + 1;
    }
    return true;
}

PrDX9Renderer* AsDX9(PrRenderer* renderer) {
    if (renderer == nullptr || !renderer->GetRTTI()->IsKindOf(&PrDX9Renderer::ms_RTTI)) return nullptr;
    return static_cast<PrDX9Renderer*>(renderer);
}

} // namespace

CRenderer::~CRenderer() = default;

Sdk::MT::CMutex& CRenderer::GetRenderMutex() {
    static Sdk::MT::CMutex* mutex = new Sdk::MT::CMutex;  // outlives every static renderer
    return *mutex;
}

void CRenderer::EnablePerfHUD(bool enable) { s_bPerfHUD = enable; }
bool CRenderer::IsPerfHUDEnabled() { return s_bPerfHUD; }

uint32_t CRenderer::AnisotropyLevel(uint32_t value) {
    uint32_t level = 0;
    while (value >= 2) {
        value /= 2;
        ++level;
    }
    // Two bits in the public effect flag word: 16 and above stay at 3 rather
    // than spilling into the next flag.
    return std::min(level, 3u);
}

std::string CRenderer::GetShaderFolder() const {
    return m_kDataFolder.empty() ? std::string(kShaderFolder) : m_kDataFolder + "/3d/Shaders";
}

std::string CRenderer::GetShaderProgramFolder() const {
    return m_kDataFolder.empty() ? std::string(kShaderProgramFolder) : m_kDataFolder + "/3d/Shaders/Data/DX9";
}

void CRenderer::SetAnisotropy(uint32_t value) { m_uiAnisotropyLevel = AnisotropyLevel(value); }

bool CRenderer::InitOptions(const Sdk::CDataTree* node) {
    if (node == nullptr) return false;
    m_bGlow = node->GetChildBool("Glow", false);
    m_bGrass = node->GetChildBool("Grass", false);
    SetAnisotropy(node->GetChildUInt("Anisotropy", 0));
    // A negative count means no shadows.
    m_iShadows = std::max(0, node->GetChildInt("Shadows", 0));
    m_uiShadowMapSize = node->GetChildUInt("ShadowMapSize", 2048);
    m_bLightIndexing = node->GetChildBool("LightIndexing", false);
    return true;
}

void CRenderer::Release() {
    if (m_pHardwareMouse) {
        m_pHardwareMouse->Release();
        m_pHardwareMouse.reset();
    }
}

bool CRenderer::InitFog(const Sdk::CDataTree* /*node*/) { return true; }

bool CRenderer::SelectShaderModel(const Sdk::CDataTree* node, PrDX9Renderer* renderer) {
    if (node == nullptr || renderer == nullptr) return false;
    const int32_t wanted = std::clamp(node->GetChildInt("Shaders", 0), 0, kMaxShaderLevel);
    for (int32_t level = wanted; level >= 0; --level) {
        const ShaderLevelVersions& v = kShaderLevels[level];
        if (v.vertex <= renderer->GetMaxVertexShaderVersion() && v.pixel <= renderer->GetMaxPixelShaderVersion()) {
            m_iShaderLevel = level;
            renderer->SetVertexShaderVersion(v.vertex);
            renderer->SetPixelShaderVersion(v.pixel);
            return true;
        }
    }
    m_iShaderLevel = -1;
    return false;
}

bool CRenderer::InitShaderSystem(const Sdk::CDataTree* node, PrRenderer* renderer) {
    PrDX9Renderer* dx9 = AsDX9(renderer);
    if (node == nullptr || dx9 == nullptr || !SelectShaderModel(node, dx9)) return false;
    PrShaderToolkit::Get();
    return LoadShaderLibrary(dx9);
}

bool CRenderer::LoadShaderLibrary(PrDX9Renderer* renderer) {
    if (PrShaderFactory::GetInstance() == nullptr) return false;
    DropShaderLibraries();
    if (!CreateEffectLibrary(renderer)) return false;
    PrShaderFactory::AddProgramDirectory(GetShaderProgramFolder());
    return true;
}

void CRenderer::DropShaderLibraries() {
    // The shaders the factory keeps were made by those libraries and go with
    // them: a later attach asks the new library.
    PrShaderFactory::UnregisterAllLibraries();
    PrShaderFactory::ClearShaderCache();
}

void CRenderer::ReleaseShaderSystem() {
    PrShaderFactory::RemoveProgramDirectory(GetShaderProgramFolder());
    ForgetEffectLibrary();
    DropShaderLibraries();
    PrShaderToolkit::Destroy();
}

bool CRenderer::Init(const Sdk::CDataTree* node, PrRenderer* renderer) {
    if (node == nullptr || renderer == nullptr) return false;
    PrDX9Renderer* dx9 = AsDX9(renderer);
    if (dx9 == nullptr) return false;
    m_pRenderer = dx9;

    if (auto* converter = dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent())) {
        m_pDDSReader = new PrDDSMipMapReader;
        converter->AddReader(m_pDDSReader);  // the converter owns it from now on
    }
    SetTextureSkipLevels(node->GetChildInt("MipMap", 0));

    if (!InitShaderSystem(node, renderer)) return false;

    if (m_iShaderLevel == 0) {
        m_bGrass = false;
        m_iShadows = std::clamp(m_iShadows, 0, 1);
    }

    if (!CreateToolkit()) return false;

    m_pHardwareMouse = std::make_unique<CHardwareMouse>();
    m_pHardwareMouse->Init();
    return true;
}

void CRenderer::Shutdown() {
    m_pDDSReader = nullptr;
    DestroyToolkit();
    ReleaseShaderSystem();
}

void CRenderer::SetTextureSkipLevels(int32_t levels) {
    if (m_pDDSReader) m_pDDSReader->SetSkipCount(levels);
}

int32_t CRenderer::GetTextureSkipLevels() const { return m_pDDSReader ? m_pDDSReader->GetSkipCount() : 0; }

void CRenderer::ShowHardwareCursor(bool show) {
    if (m_pHardwareMouse) m_pHardwareMouse->Show(show);
}

void CRenderer::OnDeviceReset(bool beforeReset) {
    ToolkitOnDeviceReset(beforeReset);
    if (m_pHardwareMouse) m_pHardwareMouse->OnDeviceReset(beforeReset);
}

bool CRenderer::RenderEmptyFrame(SceneEntry* /*entry*/) { return true; }
bool CRenderer::RenderOverlays(SceneEntry* /*entry*/) { return true; }

void CRenderer::RestoreDeviceObjects() {
    OnDeviceReset(false);
    LoadShaderLibrary(m_pRenderer);
    ToolkitRestoreShaders();
}

bool CRenderer::InvalidateDeviceObjects() {
    ToolkitReleaseShaders();
    PrShaderFactory::RemoveProgramDirectory(GetShaderProgramFolder());
    ForgetEffectLibrary();
    DropShaderLibraries();
    if (m_pRenderer) m_pRenderer->PurgeAllTextureData();
    OnDeviceReset(true);
    return true;
}

void CRenderer::ApplyAnisotropy(SceneEntry* entry) {
    PrDX9Renderer* dx9 = entry ? AsDX9(entry->m_pRenderer) : nullptr;
    if (dx9 == nullptr) return;
    uint32_t flags = dx9->GetPublicEffectFlags() & ~0xCu;
    flags |= (m_uiAnisotropyLevel & 3u) * 4u;
    flags |= 0x10u;
    dx9->SetPublicEffectFlags(flags);
}

void CRenderer::SetShaderVariable(const std::string& name, const Sdk::CAny& value) {
    static constexpr const char* kPrefix = "SHADER_";
    if (!Sdk::StrStartsWithNoCase(name, kPrefix)) return;
    const std::string constant = name.substr(std::strlen(kPrefix));
    uint8_t bytes[16] = {};
    uint32_t size = 0;
    switch (value.GetTag()) {
    case Sdk::CAny::TAG_INT8: case Sdk::CAny::TAG_UINT8: {
        int8_t v = 0; value.GetInt8(v); std::memcpy(bytes, &v, size = 1); break;
    }
    case Sdk::CAny::TAG_INT16: case Sdk::CAny::TAG_UINT16: {
        int16_t v = 0; value.GetInt16(v); std::memcpy(bytes, &v, size = 2); break;
    }
    case Sdk::CAny::TAG_INT32: case Sdk::CAny::TAG_UINT32: {
        int32_t v = 0; value.GetInt32(v); std::memcpy(bytes, &v, size = 4); break;
    }
    case Sdk::CAny::TAG_INT64: case Sdk::CAny::TAG_UINT64: {
        int64_t v = 0; value.GetInt64(v); std::memcpy(bytes, &v, size = 8); break;
    }
    case Sdk::CAny::TAG_FLOAT: {
        float v = 0; value.GetFloat(v); std::memcpy(bytes, &v, size = 4); break;
    }
    case Sdk::CAny::TAG_DOUBLE: {
        double v = 0; value.GetDouble(v); std::memcpy(bytes, &v, size = 8); break;
    }
    case Sdk::CAny::TAG_BOOL: {
        bool v = false; value.GetBool(v); bytes[0] = v ? 1 : 0; size = 1; break;
    }
    default: {
        std::vector<float> floats;
        if (!ParseFloatTuple(value.GetAsString(), floats) || floats.size() < 2 || floats.size() > 4) return;
        size = static_cast<uint32_t>(floats.size() * sizeof(float));
        std::memcpy(bytes, floats.data(), size);
        break;
    }
    }
    PrD3DGlobalConstants::SetGlobalConstant(constant, size, bytes);
}

bool CRenderer::OnWindowMessage(void* /*window*/, uint32_t message) {
    // Without a hardware mouse the window shows the system cursor.
    static constexpr uint32_t kSetCursorMessage = 0x20;
    if (!m_pHardwareMouse || message != kSetCursorMessage) return false;
    m_pHardwareMouse->Show(true);
    return true;
}

void CRenderer::DrawDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColor& colour) {
    ToolkitAddDebugLine(from, to, colour);
}

void CRenderer::AttachScene(PrAVObject* scene) {
    if (m_pToolkit == nullptr) return;
    Sdk::MT::CScopedLock lock(GetRenderMutex());
    ToolkitAddObject(scene);
}

void CRenderer::DetachScene(PrAVObject* scene) {
    if (m_pToolkit == nullptr) return;
    Sdk::MT::CScopedLock lock(GetRenderMutex());
    ToolkitRemoveObject(scene);
}

bool CRenderer::RenderViews(SceneEntry* entry) {
    Sdk::MT::CScopedLock lock(GetRenderMutex());
    if (entry) ApplyAnisotropy(entry);

    PrColorA saved{0.0f, 0.0f, 0.0f, 1.0f};
    if (m_pRenderer) m_pRenderer->GetBackgroundColor(saved);

    for (SceneEntry* e = entry; e != nullptr; e = e->m_pNext) {
        const float* glow = e->m_afGlow;
        const bool glowOverride = std::any_of(glow, glow + 6, [](float v) { return v != 0.0f; });
        float savedGlow[6] = {0, 0, 0, 0, 0, 0};
        bool glowSwapped = false;
        if (glowOverride && GetGlowStepValues(savedGlow)) glowSwapped = SetGlowStepValues(glow);

        if (m_pRenderer) m_pRenderer->SetRenderTarget(e->m_pRenderTarget);

        if (m_pToolkit) {
            const uint32_t savedMask = GetActiveSteps();
            const uint32_t mask = savedMask & ~e->m_uiDisabledSteps;
            SetActiveSteps(mask);
            PrColorA background{saved.r, saved.g, saved.b, 1.0f};
            if (e->m_bOwnBackground) background = {e->m_afBackground[0], e->m_afBackground[1], e->m_afBackground[2], 1.0f};
            background.a = (mask & kGlowStepBit) ? 0.0f : 1.0f;
            if (m_pRenderer) m_pRenderer->SetBackgroundColor(background);
            ToolkitRenderView(e->m_pCamera, e->m_pRoot);
            SetActiveSteps(savedMask);
        }
        if (glowSwapped && std::any_of(savedGlow, savedGlow + 6, [](float v) { return v != 0.0f; }))
            SetGlowStepValues(savedGlow);
    }

    if (m_pRenderer) {
        m_pRenderer->SetBackgroundColor(saved);
        m_pRenderer->SetRenderTarget(nullptr);
    }
    return true;
}

} // namespace Gfx::Win32
