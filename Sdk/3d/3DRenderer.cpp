// The kit's 3D renderer (see 3DRenderer.h).
#include "Sdk/3d/3DRenderer.h"

#include <algorithm>
#include <cstring>

#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/String.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"

SDK_IMPLEMENT_CLASS(Sdk::C3DInit, "C3DInit")
SDK_IMPLEMENT_CLASS(Sdk::C3DRendererInit, "C3DRendererInit", &Sdk::C3DInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::C3DCameraInit, "C3DCameraInit", &Sdk::C3DInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::C3DNodeControllerInit, "C3DNodeControllerInit")
SDK_IMPLEMENT_CLASS(Sdk::Gb::C3DRendererInit, "C3DRendererInit", &Sdk::C3DRendererInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::Gb::C3DCameraInit, "C3DCameraInit", &Sdk::C3DCameraInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::Gb::C3DNodeControllerInit, "C3DNodeControllerInit",
                    &Sdk::C3DNodeControllerInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::C3DRenderer, "C3DRenderer")
SDK_IMPLEMENT_CLASS(Sdk::Gb::C3DRenderer, "C3DRenderer", &Sdk::C3DRenderer::GetClassDesc())

namespace Sdk {

namespace {

constexpr uint32_t kNonMaskableMultiSample = 0x80000000u;

struct NamedFormat {
    const char* name;
    uint32_t value;
};

constexpr NamedFormat kFrameBufferFormats[] = {
    {"R8G8B8", 1}, {"A8R8G8B8", 2}, {"X8R8G8B8", 3}, {"R5G6B5", 4}, {"X1R5G5B5", 5}, {"A1R5G5B5", 6},
    {"A4R4G4B4", 7}, {"R3G3B2", 8}, {"A8", 9}, {"A8R3G3B2", 10}, {"X4R4G4B4", 11},
};

constexpr uint32_t FourCC(const char* text) {
    return static_cast<uint32_t>(text[0]) | static_cast<uint32_t>(text[1]) << 8 |
           static_cast<uint32_t>(text[2]) << 16 | static_cast<uint32_t>(text[3]) << 24;
}

constexpr NamedFormat kDepthStencilFormats[] = {
    {"D16_LOCKABLE", 70}, {"D32", 71}, {"D15S1", 73}, {"D24S8", 75}, {"D24X8", 77}, {"D24X4S4", 79},
    {"D16", 80}, {"DF16", FourCC("DF16")}, {"DF24", FourCC("DF24")},
};

template <size_t N>
void ReadNamedFormat(const CDataTree* node, const char* key, const NamedFormat (&table)[N], uint32_t& value) {
    const CDataTree* child = node->FindChild(key);
    if (child == nullptr) return;
    const std::string text = child->GetValueString();
    for (const NamedFormat& f : table)
        if (StrEqualNoCase(text, f.name)) {
            value = f.value;
            return;
        }
}

uint32_t ClampBackBuffers(uint32_t count) { return std::clamp(count, 1u, 3u); }

} // namespace

// ---------------------------------------------------------------- C3DRenderer

C3DRenderer::~C3DRenderer() {
    m_pVideoMode = nullptr;
    m_pWindow = nullptr;
    m_pLog = nullptr;
}

bool C3DRenderer::Init(const C3DInit* record) {
    const auto* init = DynamicCast<C3DRendererInit>(record);
    if (init == nullptr) return false;
    m_pVideoMode = init->m_pVideoMode;
    m_pWindow = init->m_pWindow;
    m_pLog = init->m_pLog;
    return true;
}

void C3DRenderer::Release() {
    m_pVideoMode = nullptr;
    m_pWindow = nullptr;
    m_pLog = nullptr;
}

bool C3DRenderer::SetVideoMode(C3DVideoMode* mode, bool /*recreate*/, const CDataTree* /*node*/) {
    if (mode == nullptr) return false;
    m_pVideoMode = mode;
    return true;
}

namespace Gb {

// ---------------------------------------------------------------- settings

uint32_t C3DRenderer::ReadMultiSample(const CDataTree* node) {
    const CDataTree* child = node ? node->FindChild("MultiSampling") : nullptr;
    if (child == nullptr) return 0;
    if (StrEqualNoCase(child->GetValueString(), "NONMASKABLE")) return kNonMaskableMultiSample;
    const uint32_t samples = child->GetValueUInt32();
    return samples > 1 ? std::min(samples, 16u) : 0;
}

void C3DRenderer::ReadSettings(const CDataTree* node, Settings& settings) {
    if (node == nullptr) return;
    if (node->HasChild("MultiSampling")) settings.m_uiMultiSample = ReadMultiSample(node);
    if (const CDataTree* child = node->FindChild("NbBackBuffers"))
        settings.m_uiBackBuffers = ClampBackBuffers(child->GetValueUInt32());
    if (const CDataTree* child = node->FindChild("RendererHint")) settings.m_kHints = child->GetValueStringList();
    ReadNamedFormat(node, "FBFormat", kFrameBufferFormats, settings.m_uiFrameBufferFormat);
    ReadNamedFormat(node, "DSFormat", kDepthStencilFormats, settings.m_uiDepthStencilFormat);
    if (const CDataTree* child = node->FindChild("PresentationInterval")) {
        const uint32_t interval = child->GetValueUInt32();
        if (interval <= 4) settings.m_uiPresentationInterval = interval;
    }
}

// ---------------------------------------------------------------- C3DRenderer

C3DRenderer::~C3DRenderer() {
    RemoveNotifications();
    m_pDeviceWindow = nullptr;
}

bool C3DRenderer::LostDeviceThunk(void* data) {
    return data != nullptr && static_cast<C3DRenderer*>(data)->OnDeviceLost();
}

bool C3DRenderer::ResetThunk(bool beforeReset, void* data) {
    return data != nullptr && static_cast<C3DRenderer*>(data)->OnDeviceReset(beforeReset);
}

void C3DRenderer::RemoveNotifications() {
    if (!m_bNotificationsRegistered || !m_spRenderer) return;
    m_spRenderer->RemoveLostDeviceNotificationFunc(&LostDeviceThunk, this);
    m_spRenderer->RemoveResetNotificationFunc(&ResetThunk, this);
    m_bNotificationsRegistered = false;
}

bool C3DRenderer::Init(const C3DInit* record) {
    if (!Sdk::C3DRenderer::Init(record)) return false;
    const auto* init = DynamicCast<Sdk::C3DRendererInit>(record);
    C3DVideoMode* mode = GetVideoMode();
    if (init == nullptr || mode == nullptr) return false;

    m_pDeviceWindow = init->m_pWindow;
    m_kSettings = Settings();
    ReadSettings(init->m_pNode, m_kSettings);

    const uint32_t flags = mode->m_bFullscreen ? uint32_t{PrDX9Renderer::CREATE_FULLSCREEN} : 0u;
    RemoveNotifications();
    m_spRenderer = PrDX9Renderer::Create(mode->m_uiWidth, mode->m_uiHeight, flags, m_pDeviceWindow, m_pDeviceWindow,
                                         mode->m_uiAdapter, 0, m_kSettings.m_uiFrameBufferFormat,
                                         m_kSettings.m_uiDepthStencilFormat, m_kSettings.m_uiPresentationInterval,
                                         0, m_kSettings.m_uiMultiSample, m_kSettings.m_uiBackBuffers,
                                         mode->m_uiFrequency);
    if (!m_spRenderer) return false;
    if (m_spRenderer->IsDeviceLost()) return false;
    m_spRenderer->AddLostDeviceNotificationFunc(&LostDeviceThunk, this);
    m_spRenderer->AddResetNotificationFunc(&ResetThunk, this);
    m_bNotificationsRegistered = true;
    return true;
}

void C3DRenderer::Release() {
    RemoveNotifications();
    m_spRenderer = nullptr;
    m_pDeviceWindow = nullptr;
    Sdk::C3DRenderer::Release();
}

bool C3DRenderer::SetVideoMode(C3DVideoMode* mode, bool recreate, const CDataTree* node) {
    if (!Sdk::C3DRenderer::SetVideoMode(mode, recreate, node)) return false;
    return recreate ? Recreate(node) : true;
}

bool C3DRenderer::SetWindow(void* window, bool recreate, const CDataTree* node) {
    if (window == nullptr) return false;
    m_pWindow = window;
    m_pDeviceWindow = window;
    return recreate ? Recreate(node) : true;
}

bool C3DRenderer::Recreate(const CDataTree* node) {
    C3DVideoMode* mode = GetVideoMode();
    if (mode == nullptr || !m_spRenderer) return false;
    // The settings in force (the engine keeps its creation arguments only).
    uint32_t multiSample = m_kSettings.m_uiMultiSample;
    uint32_t backBuffers = m_kSettings.m_uiBackBuffers;
    if (node) {
        if (node->HasChild("MultiSampling")) multiSample = ReadMultiSample(node);
        if (const CDataTree* child = node->FindChild("NbBackBuffers"))
            backBuffers = ClampBackBuffers(child->GetValueUInt32());
    }
    const uint32_t flags = mode->m_bFullscreen ? uint32_t{PrDX9Renderer::CREATE_FULLSCREEN} : 0u;
    const int result = m_spRenderer->Recreate(mode->m_uiWidth, mode->m_uiHeight, flags, m_pDeviceWindow,
                                              m_kSettings.m_uiFrameBufferFormat, m_kSettings.m_uiDepthStencilFormat,
                                              m_kSettings.m_uiPresentationInterval, 0, multiSample, backBuffers,
                                              mode->m_uiFrequency);
    // 2: in force; 1: refused, the previous ones came back.
    if (result == 2) {
        m_kSettings.m_uiMultiSample = multiSample;
        m_kSettings.m_uiBackBuffers = backBuffers;
    }
    return result != 0;
}

bool C3DRenderer::OnDeviceLost() { return Recreate(nullptr); }

bool C3DRenderer::OnDeviceReset(bool /*beforeReset*/) { return true; }

} // namespace Gb
} // namespace Sdk
