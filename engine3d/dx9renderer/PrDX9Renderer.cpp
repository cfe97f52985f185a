#include "engine3d/dx9renderer/PrDX9Renderer.h"

#include <cmath>
#include <cstring>

#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"
#include "engine3d/dx9renderer/PrD3DShaderDeclaration.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/dx9renderer/PrD3DShaderProgram.h"
#include "engine3d/dx9renderer/PrDX9SHController.h"
#include "engine3d/dx9renderer/PrRenderedTexture.h"
#include "engine3d/main/PrBltSource.h"
#include "engine3d/main/PrCubeMap.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrImageConverter.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTriShape.h"

using namespace Dev;

PrImplementRTTI(PrDX9Renderer, PrRenderer);

namespace {

std::string& PrDX9CreationErrorText() {
    static std::string text;
    return text;
}

bool g_bPrDX9LibraryStarted = false;

// Diagnostic lines go to the engine's debug output, which writes nothing.
void PrDX9Debug(const char* line) { (void)line; }

uint32_t PrDX9MultisampleToD3D(uint32_t word) {
    if (word == 0 || word == 1) return D3DMULTISAMPLE_NONE;
    if (word <= 16) return word;
    if (word & 0x80000000u) return D3DMULTISAMPLE_NONMASKABLE;
    return D3DMULTISAMPLE_NONE;
}

uint32_t PrDX9PresentIntervalToD3D(uint32_t interval) {
    switch (interval) {
    case 0: return D3DPRESENT_INTERVAL_IMMEDIATE;
    case 1: return D3DPRESENT_INTERVAL_ONE;
    case 2: return D3DPRESENT_INTERVAL_TWO;
    case 3: return D3DPRESENT_INTERVAL_THREE;
    case 4: return D3DPRESENT_INTERVAL_FOUR;
    default: return D3DPRESENT_INTERVAL_DEFAULT;
    }
}

// Rounds to the nearest integer, halves down.
int32_t PrDX9RoundHalfDown(float value) { return static_cast<int32_t>(std::ceil(value - 0.5f)); }


} // namespace

uint32_t PrDX9PackD3DColor(const PrColorA& c) {
    auto channel = [](float v) {
        const float scaled = std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        return static_cast<uint32_t>(scaled);
    };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

const std::string& PrDX9Renderer::GetCreationError() { return PrDX9CreationErrorText(); }

void PrDX9Renderer::SetCreationError(const char* text) {
    PrDX9CreationErrorText() = text ? std::string(text).substr(0, 255) : std::string();
}

void PrDX9Renderer::LibraryStartUp() {
    if (g_bPrDX9LibraryStarted) return;
    g_bPrDX9LibraryStarted = true;
    for (uint32_t format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
        AddDisplayFormat(format);
    PrD3DShaderFactory::GetShaderFactory();
    PrD3DShaderProgramCreator::RegisterLibraryCreators();
    PrD3DShaderDeclaration::InitializePackers();
    PrDX9SHController::RegisterClass();
}

void PrDX9Renderer::LibraryShutDown() {
    if (!g_bPrDX9LibraryStarted) return;
    g_bPrDX9LibraryStarted = false;
    PrD3DShaderProgramCreator::ReleaseLibraryCreators();
    PrD3DShaderDeclaration::ShutdownPackers();
    PrDX9SHController::UnregisterClass();
    PrD3DConstantTable::ShutDown();
    PrD3DShaderFactory::ShutDown();
    ShutdownDirect3D();
}

static const int g_iPrDX9LibraryEntry = PrAddLibrary(&PrDX9Renderer::LibraryStartUp, &PrDX9Renderer::LibraryShutDown);

PrDX9Renderer::PrDX9Renderer() {
    m_kScreenProjection.m[0][0] = 2.0f;
    m_kScreenProjection.m[1][1] = 2.0f;
    m_kScreenProjection.m[2][0] = -1.0f;
    m_kScreenProjection.m[2][1] = -1.0f;
    m_kScreenProjection.m[2][2] = 1.0f;
    m_kScreenProjection.m[2][3] = 1.0f;
    m_kClearViewport = {0, 0, 0, 0, 0.0f, 1.0f};
}

PrDX9Renderer* PrDX9Renderer::Create(uint32_t width, uint32_t height, uint32_t useFlags, void* deviceWindow,
                                     void* focusWindow, uint32_t adapter, uint32_t deviceKind,
                                     uint32_t frameBufferFormat, uint32_t depthStencilFormat,
                                     uint32_t presentationInterval, uint32_t swapEffect, uint32_t multisample,
                                     uint32_t backBufferCount, uint32_t refreshRate) {
    (void)g_iPrDX9LibraryEntry;
    LibraryStartUp();
    if (LoadDirect3D() != 0) {
        SetCreationError("Creation failed: Could not initialize DirectX9");
        PrDX9Debug("PrDX9Renderer::Create> Invalid device ID specified - FAILING\n");
        return nullptr;
    }
    CreationArguments args{width,  height,       useFlags,         deviceWindow,       focusWindow,
                           adapter, deviceKind,  frameBufferFormat, depthStencilFormat, presentationInterval,
                           swapEffect, multisample, backBufferCount, refreshRate};
    auto* renderer = new PrDX9Renderer;
    if (!renderer->Initialize(args)) {
        delete renderer;
        return nullptr;
    }
    SetCreationError(nullptr);
    return renderer;
}

bool PrDX9Renderer::SelectDeviceKind(uint32_t kind) {
    static const uint32_t types[7] = {D3DDEVTYPE_HAL, D3DDEVTYPE_HAL, D3DDEVTYPE_HAL, D3DDEVTYPE_HAL,
                                      D3DDEVTYPE_REF, D3DDEVTYPE_REF, D3DDEVTYPE_REF};
    static const uint32_t flags[7] = {0x50, 0x40, 0x80, 0x20, 0x20, 0x40, 0x80};
    if (kind >= 7) return false;
    m_uiDeviceType = types[kind];
    m_uiBehaviorFlags = (m_uiBehaviorFlags & ~0xF0u) | flags[kind];
    return true;
}

bool PrDX9Renderer::Initialize(const CreationArguments& args) {
    m_kArgs = args;
    const PrDX9AdapterList* adapters = GetAdapterList();
    m_uiAdapter = args.m_uiAdapter;
    m_pvFocusWindow = args.m_pvFocusWindow;
    m_pvDeviceWindow = args.m_pvDeviceWindow;
    uint32_t kind = args.m_uiDeviceKind;
    if (!SelectDeviceKind(kind)) {
        SetCreationError("Creation failed: Invalid 3D device type");
        PrDX9Debug("PrDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
        return false;
    }
    if (args.m_uiUseFlags & CREATE_FPU_PRESERVE) m_uiBehaviorFlags |= D3DCREATE_FPU_PRESERVE;
    if (args.m_uiUseFlags & CREATE_MULTITHREADED) m_uiBehaviorFlags |= D3DCREATE_MULTITHREADED;
    if (!adapters || m_uiAdapter >= adapters->size()) {
        SetCreationError("Creation failed: Invalid Adapter");
        PrDX9Debug("PrDX9Renderer::Initialize> Invalid Adapter specified - FAILING\n");
        return false;
    }
    m_pkAdapterDesc = (*adapters)[m_uiAdapter].get();
    if (!m_pkAdapterDesc->GetDeviceDesc(m_uiDeviceType)) {
        SetCreationError("Creation failed: Invalid 3D device type");
        PrDX9Debug("PrDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
        return false;
    }

    PresentParameters params;
    for (;;) {
        PrDX9Debug("PrDX9Renderer::Initialize> Attempting to create rendering device\n");
        params = PresentParameters();
        m_pkDeviceDesc = m_pkAdapterDesc->GetDeviceDesc(m_uiDeviceType);
        bool created = false;
        if (!m_pkDeviceDesc) {
            SetCreationError("Creation failed: Requested device not valid");
            PrDX9Debug("PrDX9Renderer::Initialize> No device of specified type \n");
        } else if (BuildPresentParams(args.m_pvDeviceWindow, args.m_uiWidth, args.m_uiHeight, args.m_uiUseFlags,
                                      args.m_uiMultisample, args.m_uiFrameBufferFormat, args.m_uiDepthStencilFormat,
                                      args.m_uiBackBufferCount, args.m_uiSwapEffect, args.m_uiRefreshRate,
                                      args.m_uiPresentationInterval, params)) {
            const uint32_t backBuffers = params.BackBufferCount;
            created = CreateDevice(params);
            if (!created && params.BackBufferCount < backBuffers) {
                PrDX9Debug("PrDX9Renderer::Initialize> Specified number of backbuffers was invalid - trying fewer "
                           "backbuffers\n");
                created = CreateDevice(params);
            }
        }
        if (created) break;
        // Fall back to the next device kind; the hardware kinds never fall
        // back to the reference device.
        if (kind == DEVICE_REF_SWVP) {
            SetCreationError("Creation failed: Could not create reference device");
            PrDX9Debug("PrDX9Renderer::Initialize> Could not create requested reference device - FAILING\n");
            return false;
        }
        ++kind;
        if (kind == DEVICE_REF_SWVP) {
            PrDX9Debug("PrDX9Renderer::Initialize> Could not create hardware device of any type - FAILING\n");
            return false;
        }
        PrDX9Debug("PrDX9Renderer::Initialize> Could not create device of desired type - trying next-lower device "
                   "type\n");
        if (!SelectDeviceKind(kind)) {
            SetCreationError("Creation failed: Invalid 3D device type");
            return false;
        }
    }
    if (!m_spDevice) {
        SetCreationError("Creation failed: Could not create hardware device");
        PrDX9Debug("PrDX9Renderer::Initialize> Could not create device of any type - FAILING\n");
        return false;
    }
    m_bMixedVP = (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
    m_bSoftwareVP = (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0;
    if (!CheckDeviceCaps(params)) return false;

    PrDX9RenderTarget::SetLimits(m_uiSimultaneousRTs, m_bIndependentBitDepths);
    PrDX9RenderTarget::ClearDepthBinding();
    for (uint32_t i = 0; i < 4; ++i) PrDX9RenderTarget::ClearBinding(i);
    m_pkImplicitTarget.reset(PrDX9ImplicitRenderTarget::Create(m_spDevice.Get(), params));
    if (!m_pkImplicitTarget) return false;
    m_uiDisplayFormat = FrameBufferFormatToDisplayFormat(D3DToFrameBufferFormat(params.BackBufferFormat));
    m_pkCurrentTarget = m_pkImplicitTarget.get();
    m_pkImplicitTarget->Bind(m_spDevice.Get(), 0);

    m_pkRenderState = std::make_unique<PrDX9RenderState>(m_spDevice.Get(), m_kCaps, (m_uiFlags & CAPS_STENCIL) != 0,
                                                         true, IsShallowDepthFormat(params.AutoDepthStencilFormat));
    m_pkRenderState->SetVertexProcessing(m_bSoftwareVP, m_bMixedVP);
    if (!InitializeTextureDefaults()) {
        PrDX9Debug("PrDX9Renderer::Initialize> Could not initialize texture defaults - FAILING\n");
        return false;
    }
    m_pkRenderState->ApplyDefaults();
    m_spConstants = new PrDX9ShaderConstantManager(m_spDevice.Get(), m_kCaps, m_bSoftwareVP);
    m_pkLightManager =
        std::make_unique<PrDX9LightManager>(m_pkRenderState.get(), m_spDevice.Get(), m_kCaps.MaxActiveLights);
    m_spDefaultShader = new PrD3DDefaultShader;
    m_spDefaultShader->Initialize(this);
    CreateBufferManagers();
    if (params.MultiSampleType != D3DMULTISAMPLE_NONE) m_pkRenderState->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);
    BuildDescription();
    PrD3DShaderFactory::GetShaderFactory()->SetRenderer(this);
    PrD3DShaderProgramCreator::SetRenderer(this);

    const float frustum[6] = {-1.0f, 1.0f, 1.0f, -1.0f, 0.1f, 1.0f};
    const float port[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    SetCamera(PrPoint3{0, 0, 0}, PrPoint3{1, 0, 0}, PrPoint3{0, 1, 0}, PrPoint3{0, 0, 1}, frustum, false, port);
    return true;
}

bool PrDX9Renderer::BuildPresentParams(void* deviceWindow, uint32_t width, uint32_t height, uint32_t useFlags,
                                       uint32_t multisample, uint32_t frameBufferFormat, uint32_t depthStencilFormat,
                                       uint32_t backBufferCount, uint32_t swapEffect, uint32_t refreshRate,
                                       uint32_t presentationInterval, PresentParameters& out) {
    out = PresentParameters();
    const uint32_t colorBits = (useFlags & CREATE_16BIT_COLOR) ? 16 : 32;
    const bool windowed = !(useFlags & CREATE_FULLSCREEN);
    uint32_t fb = frameBufferFormat ? frameBufferFormat : m_pkDeviceDesc->GetDefaultFrameBufferFormat(windowed, colorBits);
    if (!fb || !FrameBufferFormatToD3D(fb)) {
        SetCreationError("Creation failed: Could not find desired framebuffer format");
        PrDX9Debug("PrDX9Renderer::Initialize> No matching framebuffer format available\n");
        return false;
    }
    const uint32_t backBufferFormat = FrameBufferFormatToD3D(fb);
    const uint32_t displayFormat = FrameBufferFormatToDisplayFormat(fb);
    uint32_t depth = depthStencilFormat;
    if (!depth)
        depth = m_pkDeviceDesc->GetDefaultDepthStencilFormat(displayFormat, backBufferFormat, colorBits,
                                                             useFlags & CREATE_STENCIL);
    if (!depth) {
        SetCreationError("Creation failed: Could not find desired depth/stencil format");
        PrDX9Debug("PrDX9Renderer::Initialize> No matching depth/stencil format available\n");
        return false;
    }
    out.BackBufferWidth = width;
    out.BackBufferHeight = height;
    out.BackBufferFormat = backBufferFormat;
    out.MultiSampleType = PrDX9MultisampleToD3D(multisample);
    out.MultiSampleQuality = out.MultiSampleType == D3DMULTISAMPLE_NONMASKABLE ? (multisample & 0x7FFFFFFFu) : 0;
    out.AutoDepthStencilFormat = depth;
    out.BackBufferCount = backBufferCount;
    out.EnableAutoDepthStencil = !(useFlags & CREATE_NO_AUTO_DEPTH);
    out.Flags = multisample == 1 ? uint32_t{D3DPRESENTFLAG_LOCKABLE_BACKBUFFER} : 0u;
    out.Windowed = windowed;
    if (multisample != 0 && multisample != 1)
        out.SwapEffect = D3DSWAPEFFECT_DISCARD;
    else
        out.SwapEffect = swapEffect == 2 ? D3DSWAPEFFECT_FLIP : swapEffect == 3 ? D3DSWAPEFFECT_COPY
                                                                                : D3DSWAPEFFECT_DISCARD;
    out.hDeviceWindow = deviceWindow;
    out.FullScreen_RefreshRateInHz = refreshRate;
    out.PresentationInterval = PrDX9PresentIntervalToD3D(presentationInterval);

    uint32_t levels = 0;
    if (Failed(GetDirect3D()->CheckDeviceMultiSampleType(m_uiAdapter, m_uiDeviceType, backBufferFormat, windowed,
                                                         out.MultiSampleType, &levels))) {
        out.MultiSampleType = D3DMULTISAMPLE_NONE;
        PrDX9Debug("PrDX9Renderer::Initialize> Could not support requested antialiasing mode - disabling\n");
    } else if (levels && out.MultiSampleQuality >= levels) {
        out.MultiSampleQuality = levels - 1;
    }
    if (out.BackBufferCount == 0) out.BackBufferCount = 1;
    if (out.BackBufferCount > 3) out.BackBufferCount = 3;
    if (windowed) {
        out.FullScreen_RefreshRateInHz = 0;
        out.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    } else {
        uint32_t rate = refreshRate;
        if (!m_pkAdapterDesc->FindClosestMode(displayFormat, width, height, rate)) {
            SetCreationError("Creation failed: Could not match desired fullscreen mode");
            PrDX9Debug("PrDX9Renderer::Initialize> Could not find matching fullscreen display mode\n");
            return false;
        }
        if (rate != refreshRate)
            PrDX9Debug("PrDX9Renderer::Initialize> Could not match requested fullscreen refresh rate - using "
                       "closest\n");
        out.FullScreen_RefreshRateInHz = rate;
        if (!(m_pkDeviceDesc->m_kCaps.PresentationIntervals & out.PresentationInterval))
            out.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    }
    return true;
}

bool PrDX9Renderer::CreateDevice(PresentParameters& params) {
    Factory* d3d = GetDirect3D();
    uint32_t adapter = m_uiAdapter, type = m_uiDeviceType;
    const PrDX9AdapterList* adapters = GetAdapterList();
    for (uint32_t i = 0; adapters && i < adapters->size(); ++i)
        if (std::strstr((*adapters)[i]->m_kIdentifier.Description, "PerfHUD")) {
            adapter = i;
            type = D3DDEVTYPE_REF;
            break;
        }
    Device* device = nullptr;
    if (Failed(d3d->CreateDevice(adapter, type, m_pvFocusWindow, m_uiBehaviorFlags, &params, &device)) || !device)
        return false;
    m_spDevice = Ref<Device>::Adopt(device);
    return true;
}

bool PrDX9Renderer::CheckDeviceCaps(const PresentParameters& params) {
    if (Failed(m_spDevice->GetDeviceCaps(&m_kCaps))) {
        SetCreationError("Creation failed: Could not query device caps");
        PrDX9Debug("PrDX9Renderer::Initialize> Could not query device caps - FAILING\n");
        return false;
    }
    if (m_kCaps.MaxTextureBlendStages <= 1 || m_kCaps.MaxSimultaneousTextures <= 1) {
        SetCreationError("Creation failed: Device does not support single-pass multi-texture");
        PrDX9Debug("PrDX9Renderer::Initialize> Device does not support single-pass multi-texture - FAILING\n");
        return false;
    }
    const uint32_t depth = params.AutoDepthStencilFormat;
    m_uiFlags = params.EnableAutoDepthStencil &&
                        (depth == D3DFMT_D15S1 || depth == D3DFMT_D24S8 || depth == D3DFMT_D24X4S4)
                    ? 0xED
                    : 0x6D;
    if (m_kCaps.RasterCaps & D3DPRASTERCAPS_WBUFFER) m_uiFlags |= PR_CAPS_WBUFFER;
    if (m_kCaps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) m_uiFlags |= CAPS_SQUAREONLY;
    m_uiVertexBlendMatrices = m_bSoftwareVP && !m_bMixedVP ? 4 : m_kCaps.MaxVertexBlendMatrices;
    if (m_uiVertexBlendMatrices >= 4) m_uiFlags |= PR_CAPS_HARDWARESKINNING;
    m_uiMaxStreams = m_kCaps.MaxStreams;
    m_bMipCubeMaps = (m_kCaps.TextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0;
    m_uiSimultaneousRTs = params.MultiSampleType != D3DMULTISAMPLE_NONE ? 1 : m_kCaps.NumSimultaneousRTs;
    m_bIndependentBitDepths = (m_kCaps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    m_bPostPixelShaderBlending = (m_kCaps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING) != 0;
    m_auiShaderVersions[0] = m_auiShaderVersions[2] = m_kCaps.PixelShaderVersion;
    m_auiShaderVersions[1] = 0xFFFF0000u;
    m_auiShaderVersions[3] = m_auiShaderVersions[5] = m_kCaps.VertexShaderVersion;
    m_auiShaderVersions[4] = 0xFFFE0000u;
    m_auiShaderVersions[6] = m_auiShaderVersions[7] = m_auiShaderVersions[8] = 0xFFFE0000u;
    m_auiShaderVersions[9] = 2;
    ms_uiTextureBlendStages = m_kCaps.MaxTextureBlendStages;
    ms_uiSimultaneousTextures = m_kCaps.MaxSimultaneousTextures;
    ms_uiSamplers = m_kCaps.PixelShaderVersion >= D3DPS_VERSION(2, 0) ? 16 : m_kCaps.MaxTextureBlendStages;
    ms_uiProjectedTextureFlags = (m_kCaps.TextureCaps & D3DPTEXTURECAPS_PROJECTED)
                                     ? (D3DTTFF_COUNT3 | D3DTTFF_PROJECTED)
                                     : D3DTTFF_COUNT2;
    return true;
}

bool PrDX9Renderer::InitializeTextureDefaults() {
    if (!FillTextureFormats()) return false;
    PrPointer<PrPixelData> pixels = new PrPixelData(2, 1, PrImageFormat::PD_BGRA32, 1);
    uint8_t* bytes = pixels->GetPixels(0);
    std::memset(bytes, 0x00, 4);
    std::memset(bytes + 4, 0xFF, 4);
    m_spDefaultTexture = PrSourceTexture::CreateFromPixelData(pixels);
    return m_spDefaultTexture != nullptr;
}

void PrDX9Renderer::BuildDescription() {
    m_kBehaviorText.clear();
    if (m_uiBehaviorFlags & D3DCREATE_PUREDEVICE) m_kBehaviorText += "PURE";
    if (m_uiBehaviorFlags & D3DCREATE_MULTITHREADED) m_kBehaviorText += " MT";
    if (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) m_kBehaviorText += " HWVP";
    if (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) m_kBehaviorText += " MIXVP";
    if (m_uiBehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) m_kBehaviorText += " SWVP";
    m_kDescription.clear();
    if (!m_pkAdapterDesc || !m_pkAdapterDesc->m_bIdentifierRead) return;
    const char* type = m_uiDeviceType == D3DDEVTYPE_HAL   ? "HAL"
                       : m_uiDeviceType == D3DDEVTYPE_REF ? "REF"
                       : m_uiDeviceType == D3DDEVTYPE_SW  ? "SW"
                                                          : "???";
    const Dev::AdapterIdentifier& identifier = m_pkAdapterDesc->m_kIdentifier;
    m_kDescription = std::string(identifier.Description, strnlen(identifier.Description, sizeof(identifier.Description))) +
                     " (" + type + "-" + m_kBehaviorText + ")";
    if (m_kDescription.size() > 511) m_kDescription.resize(511);
}

PrDX9Renderer::~PrDX9Renderer() {
    if (m_spDevice) {
        if (m_pkRenderState)
            for (uint32_t stage = 0; stage < m_kCaps.MaxTextureBlendStages; ++stage)
                m_pkRenderState->SetTexture(stage, nullptr);
        for (uint32_t stream = 0; stream < m_uiMaxStreams; ++stream)
            m_spDevice->SetStreamSource(stream, nullptr, 0, 0);
        m_spDevice->SetIndices(nullptr);
    }
    m_kBatch.clear();
    m_spBatchShader = nullptr;
    // Shaders made for this renderer go with it.
    if (PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting(); factory && factory->GetRenderer() == this) {
        factory->RemoveAllShaders();
        factory->SetRenderer(nullptr);
        PrD3DShaderProgramCreator::SetRenderer(nullptr);
    }
    ReleaseRenderedTextureData();
    m_kRenderedTextures.clear();
    m_kPartitionRecords.clear();
    PrTexture::ForEachTexture([](PrTexture* texture) { texture->SetRendererData(nullptr); });
    PrBltSource::ForEach([](PrBltSource* image) { image->SetRendererData(nullptr); });
    if (m_pkImplicitTarget) m_pkImplicitTarget->ReleaseSurfaces();
    m_pkImplicitTarget.reset();
    m_pkCurrentTarget = nullptr;
    if (m_spDefaultShader) m_spDefaultShader->SetRenderer(nullptr);
    m_spDefaultShader = nullptr;
    m_spDefaultTexture = nullptr;
    m_pkLightManager.reset();
    m_pkRenderState.reset();
    m_spConstants = nullptr;
    ReleaseBufferManagers();
    m_spDevice.Reset();
    m_kResetNotify.clear();
    m_kLostNotify.clear();
}

// ---------------------------------------------------------------------------
// Frame cycle and device loss

uint32_t PrDX9Renderer::GetTargetWidth() const { return m_pkCurrentTarget ? m_pkCurrentTarget->GetWidth() : 0; }
uint32_t PrDX9Renderer::GetTargetHeight() const { return m_pkCurrentTarget ? m_pkCurrentTarget->GetHeight() : 0; }

void PrDX9Renderer::SetBackgroundColor(const PrColorA& color) {
    auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    m_uiBackground = channel(color.a) << 24 | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
    PrRenderer::SetBackgroundColor(color);
}

void PrDX9Renderer::SetBackgroundColor(const PrColor& color) {
    SetBackgroundColor(PrColorA{color.r, color.g, color.b, 1.0f});
}

void PrDX9Renderer::GetBackgroundColor(PrColorA& color) const {
    color.a = static_cast<float>(m_uiBackground >> 24 & 0xFF) / 255.0f;
    color.r = static_cast<float>(m_uiBackground >> 16 & 0xFF) / 255.0f;
    color.g = static_cast<float>(m_uiBackground >> 8 & 0xFF) / 255.0f;
    color.b = static_cast<float>(m_uiBackground & 0xFF) / 255.0f;
}

void PrDX9Renderer::UnbindExtraTargets() {
    for (uint32_t i = 1; i < 4; ++i)
        if (PrDX9RenderTarget::GetBound(i)) {
            m_spDevice->SetRenderTarget(i, nullptr);
            PrDX9RenderTarget::ClearBinding(i);
        }
}

bool PrDX9Renderer::SetRenderTarget(PrDX9RenderTarget* target) {
    if (!target) target = m_pkImplicitTarget.get();
    if (!target || !target->Bind(m_spDevice.Get(), 0)) return false;
    m_pkCurrentTarget = target;
    return true;
}

bool PrDX9Renderer::UseRenderTexture(PrRenderedTexture* texture) {
    if (m_bSceneOpen) return false;
    PrDX9RenderTarget* target = nullptr;
    if (texture) {
        auto* data = dynamic_cast<PrDX9RenderedTextureData*>(texture->GetRendererData());
        if (!data || !data->GetRenderTarget()) return false;
        target = data->GetRenderTarget();
    }
    UnbindExtraTargets();
    return SetRenderTarget(target);
}

bool PrDX9Renderer::UseRenderTextureAt(uint32_t index, PrRenderedTexture* texture) {
    if (m_bSceneOpen) return false;
    if (index == 0) return UseRenderTexture(texture);
    PrDX9RenderTarget* target = nullptr;
    if (texture) {
        auto* data = dynamic_cast<PrDX9RenderedTextureData*>(texture->GetRendererData());
        if (!data || !data->GetRenderTarget()) return false;
        target = data->GetRenderTarget();
    }
    return SetRenderTargetAt(index, target);
}

bool PrDX9Renderer::SetRenderTargetAt(uint32_t index, PrDX9RenderTarget* target) {
    if (index == 0) {
        if (!target || !target->Bind(m_spDevice.Get(), 0)) return false;
        m_pkCurrentTarget = target;
        return true;
    }
    if (!target) {
        if (index < 4 && PrDX9RenderTarget::GetBound(index)) {
            m_spDevice->SetRenderTarget(index, nullptr);
            PrDX9RenderTarget::ClearBinding(index);
        }
        return true;
    }
    return target->Bind(m_spDevice.Get(), index);
}

bool PrDX9Renderer::PresentFrame() {
    if (!LostDeviceRestore() || !m_pkCurrentTarget) return false;
    return m_pkCurrentTarget->Display();
}

Result PrDX9Renderer::ClearTarget(const float* rect, uint32_t flags) {
    if (!LostDeviceRestore() || !m_pkCurrentTarget) return 0;
    const uint32_t W = m_pkCurrentTarget->GetWidth(), H = m_pkCurrentTarget->GetHeight();
    Rect area{0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    if (rect) {
        area.x1 = static_cast<int32_t>(rect[0] * static_cast<float>(W));
        area.y1 = static_cast<int32_t>((1.0f - rect[2]) * static_cast<float>(H));
        area.x2 = static_cast<int32_t>(rect[1] * static_cast<float>(W));
        area.y2 = static_cast<int32_t>((1.0f - rect[3]) * static_cast<float>(H));
    }
    uint32_t d3dFlags = 0;
    const bool depth = m_pkCurrentTarget->GetDepthSurface() != nullptr;
    if (flags & CLEAR_BACKBUFFER) d3dFlags |= D3DCLEAR_TARGET;
    if ((flags & CLEAR_ZBUFFER) && depth) d3dFlags |= D3DCLEAR_ZBUFFER;
    if ((flags & CLEAR_STENCIL) && depth && (m_uiFlags & CAPS_STENCIL)) d3dFlags |= D3DCLEAR_STENCIL;
    m_kClearViewport.Width = W;
    m_kClearViewport.Height = H;
    m_spDevice->SetViewport(m_kClearViewport);
    return m_spDevice->Clear(1, &area, d3dFlags, m_uiBackground, m_fDepthClear, m_uiStencilClear);
}

void PrDX9Renderer::StartScene() {
    // A scene already opened by the caller stays open (a camera's Click
    // starts the scene too).
    if (m_bSceneOpen) return;
    m_iStartResult = 0;
    if (!LostDeviceRestore()) return;
    m_pkLightManager->StartFrame();
    if (m_spVBManager) m_spVBManager->IncrementFrameCounter();
    PackPrePackedObjects();
    m_iStartResult = m_spDevice->BeginScene();
    if (Succeeded(m_iStartResult)) m_bSceneOpen = true;
}

void PrDX9Renderer::FinishScene() {
    if (!m_bSceneOpen) return;
    m_spDevice->EndScene();
    m_bSceneOpen = false;
}

bool PrDX9Renderer::LostDeviceRestore() {
    if (!m_spDevice) return false;
    const Result r = m_spDevice->TestCooperativeLevel();
    if (r == D3DERR_DEVICENOTRESET) {
        const bool ok = ResetDevice();
        m_bDeviceLost = !ok;
        return ok;
    }
    if (r == D3DERR_DEVICELOST) {
        if (m_bDeviceLost) return false;
        m_bDeviceLost = true;
        for (const LostNotify& entry : m_kLostNotify)
            if (entry.m_pfn && !entry.m_pfn(entry.m_pvData)) {
                PrDX9Debug("PrDX9Renderer::LostDeviceRestore> Lost device notification function failed\n");
                break;
            }
        return false;
    }
    return true;
}

void PrDX9Renderer::ReleaseRenderedTextureData() {
    for (auto& [texture, data] : m_kRenderedTextures) {
        if (!data) continue;
        if (data->m_pkTarget) data->m_pkTarget->ReleaseSurfaces();
        texture->SetRendererData(nullptr);  // deletes the data
        data = nullptr;
    }
}

void PrDX9Renderer::RecreateRenderedTextureData() {
    for (auto& [texture, data] : m_kRenderedTextures)
        if (!data) CreateRenderedTextureRendererData(static_cast<PrRenderedTexture*>(texture));
}

bool PrDX9Renderer::ResetDevice() {
    m_pkLightManager->ReleaseDeviceLights();
    UnbindExtraTargets();
    if (m_pkImplicitTarget) m_pkImplicitTarget->ReleaseForReset();
    ReleaseRenderedTextureData();
    ReleaseDefaultPoolBuffers();
    for (const ResetNotify& entry : m_kResetNotify)
        if (entry.m_pfn && !entry.m_pfn(true, entry.m_pvData)) {
            PrDX9Debug("PrDX9Renderer::Recreate> Reset notification function failed before device reset - FAILING\n");
            return false;
        }
    if (Failed(m_spDevice->Reset(&m_pkImplicitTarget->GetPresentParams()))) return false;
    ++m_uiResetCounter;
    if (!m_pkImplicitTarget->RecreateAfterReset(m_spDevice.Get())) return false;
    m_pkCurrentTarget = m_pkImplicitTarget.get();
    m_pkImplicitTarget->Bind(m_spDevice.Get(), 0);
    if (!InitializeTextureDefaults()) {
        PrDX9Debug("PrDX9Renderer::Recreate> Could not initialize texture defaults - FAILING\n");
        return false;
    }
    RecreateRenderedTextureData();
    RestoreShaders();
    m_pkRenderState->ApplyDefaults();
    m_pkLightManager->ResetLightingStates();
    for (const ResetNotify& entry : m_kResetNotify)
        if (entry.m_pfn && !entry.m_pfn(false, entry.m_pvData)) {
            PrDX9Debug("PrDX9Renderer::Recreate> Reset notification function failed after device reset - FAILING\n");
            return false;
        }
    return true;
}

int PrDX9Renderer::Recreate(uint32_t width, uint32_t height, uint32_t useFlags, void* deviceWindow,
                            uint32_t frameBufferFormat, uint32_t depthStencilFormat, uint32_t presentationInterval,
                            uint32_t swapEffect, uint32_t multisample, uint32_t backBufferCount, uint32_t refreshRate) {
    PresentParameters& params = m_pkImplicitTarget->GetPresentParams();
    const PresentParameters saved = params;
    if (!BuildPresentParams(deviceWindow, width, height, useFlags, multisample, frameBufferFormat, depthStencilFormat,
                            backBufferCount, swapEffect, refreshRate, presentationInterval, params)) {
        params = saved;
        return 0;
    }
    params.hDeviceWindow = deviceWindow;
    if (ResetDevice()) return 2;
    PrDX9Debug("PrDX9Renderer::Recreate> Could not reset device to desired parameters - trying to recover original "
               "values\n");
    params = saved;
    if (ResetDevice()) return 1;
    PrDX9Debug("PrDX9Renderer::Recreate> Could not recover original presentation parameters\n");
    return 0;
}

uint32_t PrDX9Renderer::AddResetNotificationFunc(ResetNotifyFunc function, void* data) {
    m_kResetNotify.push_back({function, data});
    return static_cast<uint32_t>(m_kResetNotify.size() - 1);
}

uint32_t PrDX9Renderer::AddLostDeviceNotificationFunc(LostDeviceNotifyFunc function, void* data) {
    m_kLostNotify.push_back({function, data});
    return static_cast<uint32_t>(m_kLostNotify.size() - 1);
}

bool PrDX9Renderer::RemoveResetNotificationFunc(ResetNotifyFunc function, void* data) {
    for (ResetNotify& entry : m_kResetNotify)
        if (entry.m_pfn == function && entry.m_pvData == data) {
            entry = {nullptr, nullptr};
            return true;
        }
    return false;
}

bool PrDX9Renderer::RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunc function, void* data) {
    for (LostNotify& entry : m_kLostNotify)
        if (entry.m_pfn == function && entry.m_pvData == data) {
            entry = {nullptr, nullptr};
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------
// Rendered textures, render targets

void PrDX9Renderer::PurgeTextureData(PrTexture* texture) {
    if (!texture) return;
    auto it = m_kRenderedTextures.find(texture);
    if (it != m_kRenderedTextures.end()) {
        if (it->second && it->second->OwnsTarget(m_pkCurrentTarget)) SetRenderTarget(nullptr);
        m_kRenderedTextures.erase(it);
    }
    texture->SetRendererData(nullptr);
}

PrPointer<PrPixelData> PrDX9Renderer::ReadBackPixels(const int32_t* rect) {
    if (!m_pkImplicitTarget || !m_pkImplicitTarget->GetColorSurface()) return nullptr;
    Surface* surface = m_pkImplicitTarget->GetColorSurface();
    SurfaceDesc desc;
    if (Failed(surface->GetDesc(&desc))) return nullptr;
    // rect: left, right, top, bottom, all inclusive.
    Rect area{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
    if (rect) {
        if (rect[0] < 0 || rect[2] < 0 || rect[0] >= area.x2 || rect[2] >= area.y2) return nullptr;
        area.x1 = rect[0];
        area.y1 = rect[2];
        area.x2 = std::min(rect[1] + 1, area.x2);
        area.y2 = std::min(rect[3] + 1, area.y2);
        if (area.x2 <= area.x1 || area.y2 <= area.y1) return nullptr;
    }
    const uint32_t bytesPerPixel = FormatBitsPerPixel(desc.Format) / 8;
    if (!bytesPerPixel) return nullptr;
    LockedRect locked;
    if (Failed(surface->LockRect(&locked, &area, D3DLOCK_READONLY))) return nullptr;
    const uint32_t w = static_cast<uint32_t>(area.x2 - area.x1), h = static_cast<uint32_t>(area.y2 - area.y1);
    PrPointer<PrPixelData> pixels = new PrPixelData(w, h, m_pkImplicitTarget->GetPixelFormat(), 1);
    for (uint32_t row = 0; row < h; ++row)
        std::memcpy(pixels->GetPixels(0) + static_cast<size_t>(row) * w * bytesPerPixel,
                    static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                    static_cast<size_t>(w) * bytesPerPixel);
    surface->UnlockRect();
    return pixels;
}

// ---------------------------------------------------------------------------
// Camera and transforms

void PrDX9Renderer::SetCamera(const PrPoint3& L, const PrPoint3& D, const PrPoint3& U, const PrPoint3& R,
                              const float frustum[6], bool ortho, const float port[4]) {
    if (!m_spDevice || !LostDeviceRestore()) return;
    Matrix view;
    view.m[0][0] = R.x; view.m[0][1] = U.x; view.m[0][2] = D.x;
    view.m[1][0] = R.y; view.m[1][1] = U.y; view.m[1][2] = D.y;
    view.m[2][0] = R.z; view.m[2][1] = U.z; view.m[2][2] = D.z;
    view.m[3][0] = -L.Dot(R); view.m[3][1] = -L.Dot(U); view.m[3][2] = -L.Dot(D); view.m[3][3] = 1.0f;
    m_kView = view;
    m_spDevice->SetTransform(D3DTS_VIEW, m_kView);
    m_kWorldRight = m_kModelRight = R;
    m_kWorldUp = m_kModelUp = U;

    const float l = frustum[0], r = frustum[1], t = frustum[2], b = frustum[3], n = frustum[4], f = frustum[5];
    m_fNear = n;
    m_fDepthRange = f - n;
    const float s = m_pkRenderState->GetMirror() ? -1.0f : 1.0f;
    // A frustum without width, height or depth gives zero rows, not a division by zero.
    const float invW = r != l ? 1.0f / (r - l) : 0.0f;
    const float invH = t != b ? 1.0f / (t - b) : 0.0f;
    const float invD = f != n ? 1.0f / (f - n) : 0.0f;
    Matrix proj;
    if (!ortho) {
        proj.m[0][0] = s * 2.0f * invW;
        proj.m[2][0] = -s * (r + l) * invW;
        proj.m[1][1] = 2.0f * invH;
        proj.m[2][1] = -(t + b) * invH;
        proj.m[2][2] = f * invD;
        proj.m[3][2] = -n * f * invD;
        proj.m[2][3] = 1.0f;
        m_kScreenProjection.m[2][2] = proj.m[2][2];
        m_kScreenProjection.m[3][2] = proj.m[3][2];
    } else {
        proj.m[0][0] = s * 2.0f * invW;
        proj.m[3][0] = -s * (r + l) * invW;
        proj.m[1][1] = 2.0f * invH;
        proj.m[3][1] = -(t + b) * invH;
        proj.m[2][2] = invD;
        proj.m[3][2] = -n * invD;
        proj.m[3][3] = 1.0f;
        m_kScreenProjection.m[2][2] = f * invD;
        m_kScreenProjection.m[3][2] = -n * f * invD;
    }
    m_kProjection = proj;
    m_spDevice->SetTransform(D3DTS_PROJECTION, m_kProjection);

    SetViewportFromPort(port);
    const float W = static_cast<float>(GetTargetWidth()), H = static_cast<float>(GetTargetHeight());
    if (W > 0 && H > 0) {
        m_kPixelToUnit = Matrix::Identity();
        m_kPixelToUnit.m[0][0] = 1.0f / W;
        m_kPixelToUnit.m[1][1] = -1.0f / H;
        m_kPixelToUnit.m[3][0] = -0.5f / W;
        m_kPixelToUnit.m[3][1] = 1.0f + 0.5f / H;
    }
    m_pkRenderState->SetCameraNearFar(n, f);
}

void PrDX9Renderer::SetViewportFromPort(const float port[4]) {
    const float W = static_cast<float>(GetTargetWidth()), H = static_cast<float>(GetTargetHeight());
    m_kViewport.X = static_cast<uint32_t>(std::max(0, PrDX9RoundHalfDown(port[0] * W)));
    m_kViewport.Y = static_cast<uint32_t>(std::max(0, PrDX9RoundHalfDown((1.0f - port[2]) * H)));
    m_kViewport.Width = static_cast<uint32_t>(std::max(0, PrDX9RoundHalfDown((port[1] - port[0]) * W)));
    m_kViewport.Height = static_cast<uint32_t>(std::max(0, PrDX9RoundHalfDown((port[2] - port[3]) * H)));
    m_kViewport.MinZ = 0.0f;
    m_kViewport.MaxZ = 1.0f;
    m_spDevice->SetViewport(m_kViewport);
}

void PrDX9Renderer::ApplyViewport(const float port[4], bool flag) {
    (void)flag;
    if (port && m_spDevice && LostDeviceRestore()) SetViewportFromPort(port);
}

void PrDX9Renderer::SetModelTransform(const PrTransform& transform, bool apply) {
    // Row vectors: v' = v M, so M's rows are the rotation's columns, scaled.
    Matrix world;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) world.m[row][col] = transform.m_Rotate(col, row) * transform.m_fScale;
    world.m[3][0] = transform.m_Translate.x;
    world.m[3][1] = transform.m_Translate.y;
    world.m[3][2] = transform.m_Translate.z;
    world.m[3][3] = 1.0f;
    m_kWorld = world;
    if (apply) m_spDevice->SetTransform(D3DTS_WORLD, m_kWorld);
    m_pkRenderState->SetModelScale(transform);
    // Model-space right and up: the inverse rotation applied to the world axes.
    const float k = transform.m_fScale != 0.0f ? 1.0f / transform.m_fScale : 0.0f;
    auto toModel = [&](const PrPoint3& v) {
        PrPoint3 m;
        m.x = (transform.m_Rotate(0, 0) * v.x + transform.m_Rotate(1, 0) * v.y + transform.m_Rotate(2, 0) * v.z) * k;
        m.y = (transform.m_Rotate(0, 1) * v.x + transform.m_Rotate(1, 1) * v.y + transform.m_Rotate(2, 1) * v.z) * k;
        m.z = (transform.m_Rotate(0, 2) * v.x + transform.m_Rotate(1, 2) * v.y + transform.m_Rotate(2, 2) * v.z) * k;
        return m;
    };
    m_kModelRight = toModel(m_kWorldRight);
    m_kModelUp = toModel(m_kWorldUp);
}

// ---------------------------------------------------------------------------
// Geometry

PrDX9GeometryRecord* PrDX9Renderer::PackGeometry(PrGeometryData* data, PrSkinInstance* skin) {
    auto* tri = PrObject::CastTo<PrTriBasedGeomData>(data);
    if (!tri || !m_spDevice || !m_pkGeometryGroups) return nullptr;
    if (skin) data->SetConsistency(PrGeometryData::VOLATILE);
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(data->GetRendererData());
    const uint32_t frame = m_spVBManager->GetFrameCounter() + 1;
    if (record && record->IsPacked() && record->m_spVB &&
        (skin ? record->m_uiSkinnedFrame == frame : !(data->GetDirtyFlags() & 0x0FFF)))
        return record;
    const uint32_t vertices = data->GetActiveVertexCount();
    if (!vertices || !data->GetVertices() || !IndexLayout::Of(tri).m_uiCount) return nullptr;

    // The record comes from a geometry group: data rewritten every frame goes
    // to the dynamic rings, everything else to buffers of its own.
    if (!record) {
        data->SetRendererData(nullptr);
        const bool everyFrame = data->GetConsistency() == PrGeometryData::VOLATILE;
        PrD3DGeometryGroup* group = m_pkGeometryGroups->CreateGroup(everyFrame ? PrGeometryGroupManager::DYNAMIC
                                                                               : PrGeometryGroupManager::UNSHARED);
        m_pkGeometryGroups->AddGeometry(group, data, nullptr, false);
        record = dynamic_cast<PrDX9GeometryRecord*>(data->GetRendererData());
        if (!record) return nullptr;
    }
    const uint32_t mask = record->IsPacked() ? (data->GetDirtyFlags() & 0x0FFFu) : 0xFFu;
    PrVBChip* chip = m_spVBManager->FillGeometryBuffer(data, skin, skin ? 0xFFu : mask, record->GetChip(0), nullptr);
    if (!chip || !chip->m_pkVB) return nullptr;
    if (skin) record->m_uiSkinnedFrame = frame;
    return CompleteGeometryRecord(tri, record) ? record : nullptr;
}

PrDX9Renderer::IndexLayout PrDX9Renderer::IndexLayout::Of(PrTriBasedGeomData* data) {
    // Indices: one list, or the strips one after another.
    IndexLayout layout;
    data->GetIndexLayout(layout.m_usStrips, layout.m_pusLengths, layout.m_pusIndices, layout.m_uiCount);
    layout.m_uiTriangles = data->GetActiveTriangleCount();
    layout.m_bStrips = PrObject::CastTo<PrTriStripsData>(data) != nullptr;
    if (!layout.m_bStrips) layout.m_uiCount = std::min(layout.m_uiCount, 3u * layout.m_uiTriangles);
    if (!layout.m_pusIndices) layout.m_uiCount = 0;
    return layout;
}

bool PrDX9Renderer::CompleteGeometryRecord(PrTriBasedGeomData* tri, PrDX9GeometryRecord* record) {
    PrGeometryData* data = tri;
    PrVBChip* chip = record->GetChip(0);
    if (!chip || !chip->m_pkVB) return false;
    const IndexLayout layout = IndexLayout::Of(tri);
    if (!layout.m_uiCount) return false;
    const uint16_t strips = layout.m_usStrips;
    const uint16_t* lengths = layout.m_pusLengths;
    const uint16_t* indices = layout.m_pusIndices;
    const uint32_t indexCount = layout.m_uiCount;
    const uint32_t triangles = layout.m_uiTriangles;
    const bool isStrips = layout.m_bStrips;
    const uint32_t vertices = data->GetActiveVertexCount();
    uint32_t size = record->m_uiIndexBufferSize;
    const uint32_t usage = record->m_bSoftwareVertexProcessing ? uint32_t{D3DUSAGE_SOFTWAREPROCESSING} : 0u;
    IndexBuffer* ib = m_spIBManager->PackBuffer(indices, indexCount, indexCount, record->m_spIndexBuffer.Get(), &size,
                                                D3DPOOL_MANAGED, usage);
    if (!ib) return false;
    if (ib != record->m_spIndexBuffer.Get()) record->m_spIndexBuffer = Ref<IndexBuffer>::Adopt(ib);
    record->m_uiIndexBufferSize = size;
    record->m_uiIndexCount = indexCount;
    record->m_uiPrimitiveCount = record->m_uiMaxPrimitiveCount = triangles;
    record->m_uiStripCount = std::max<uint32_t>(strips, 1);
    record->m_pusStripLengths = isStrips ? lengths : nullptr;
    record->m_pusIndexList = indices;
    // The view the draw calls read.
    record->m_spVB = Ref<VertexBuffer>::Share(chip->m_pkVB);
    record->m_spIB = record->m_spIndexBuffer;
    record->m_uiStride = record->GetStride(0);
    record->m_uiVertices = vertices;
    record->m_uiTriangles = triangles;
    record->m_uiBaseVertex = record->m_uiBaseVertexIndex;
    record->m_kStripLengths.clear();
    if (isStrips && lengths) record->m_kStripLengths.assign(lengths, lengths + strips);
    // The vertex arrays stay with the data: picking, collision and saving need them.
    data->ClearChanged();
    return true;
}

void PrDX9Renderer::DrawRecord(const PrDX9GeometryRecord& record) {
    m_spDevice->SetStreamSource(0, record.m_spVB.Get(), 0, record.m_uiStride);
    if (record.m_spIB) {
        m_spDevice->SetIndices(record.m_spIB.Get());
        if (record.m_kStripLengths.empty()) {
            m_spDevice->DrawIndexedPrimitive(record.m_uiPrimitiveType, static_cast<int32_t>(record.m_uiBaseVertex), 0,
                                             record.m_uiVertices, 0, record.m_uiTriangles);
        } else {
            uint32_t start = 0;
            for (uint16_t length : record.m_kStripLengths) {
                if (length < 3) {
                    start += length;
                    continue;
                }
                m_spDevice->DrawIndexedPrimitive(record.m_uiPrimitiveType,
                                                 static_cast<int32_t>(record.m_uiBaseVertex), 0, record.m_uiVertices,
                                                 start, length - 2u);
                start += length;
            }
        }
    } else {
        m_spDevice->DrawPrimitive(record.m_uiPrimitiveType, record.m_uiBaseVertex, record.m_uiTriangles);
    }
}

void PrDX9Renderer::DrawGeometry(PrGeometry* geometry, PrGeometryData* data) {
    PrD3DShader* shader = dynamic_cast<PrD3DShader*>(geometry->GetShader());
    if (!shader) shader = m_spDefaultShader;
    if (!shader) return;
    shader->SetRenderer(this);
    PrD3DShader::DrawContext context;
    context.m_pkGeometry = geometry;
    context.m_pkData = data;
    context.m_pkProperties = GetCurrentPropertyState() ? GetCurrentPropertyState() : geometry->GetPropertyState();
    context.m_pkEffects = GetCurrentEffectState();
    context.m_pkWorld = &geometry->GetWorldTransform();
    RunPipeline(shader, &context, 1);
}

void PrDX9Renderer::RunPipeline(PrD3DShader* shader, const PrD3DShader::DrawContext* items, size_t count) {
    // The first item stands for all in the pipeline's begin, passes and end.
    if (!count || shader->PreProcessPipeline(items[0]) != 0) return;
    shader->PrepareDraw(items[0]);
    if (shader->FirstPass() > 0) {
        do {
            shader->SetupPass(items[0]);
            for (size_t i = 0; i < count; ++i) {
                const PrD3DShader::DrawContext& item = items[i];
                shader->SetupTransformations(item);
                PrDX9GeometryRecord* record = shader->PackGeometry(item);
                if (!record) continue;  // not packed: not drawn
                shader->SetupShaderPrograms(item, *record);
                m_spConstants->Commit(m_bSoftwareVP);
                if (m_bDrawingEnabled) DrawRecord(*record);
                shader->PostRender(item);
            }
        } while (shader->AdvancePass() != 0);
    }
    shader->FinishPipeline();
    // The per-draw scaled-model mark ends with the draw sequence.
    m_pkRenderState->SetScaledModel(1, false);
}

void PrDX9Renderer::DrawShape(PrTriShape* shape) {
    if (!shape || !m_bSceneOpen) return;
    PrGeometryData* data = shape->GetModelData();
    if (!data || !data->GetActiveVertexCount()) return;
    if (UseHardwareSkinning(shape))
        DrawSkinnedPrimitive(shape, data, shape->GetSkinInstance());
    else
        DrawGeometry(shape, data);
}

void PrDX9Renderer::DrawStrips(PrTriStrips* strips) {
    if (!strips || !m_bSceneOpen) return;
    PrGeometryData* data = strips->GetModelData();
    if (!data || !data->GetActiveVertexCount()) return;
    DrawGeometry(strips, data);
}

bool PrDX9Renderer::UseHardwareSkinning(PrGeometry* geometry) const {
    PrSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    PrSkinPartition* partitions = skin ? skin->GetSkinPartition() : nullptr;
    return partitions && partitions->GetPartitionCount() && skin->GetSkinData() &&
           (m_uiFlags & PR_CAPS_HARDWARESKINNING);
}

PrDX9GeometryRecord* PrDX9Renderer::PackPartition(PrGeometryData* data, PrSkinPartition* partitions, uint32_t index) {
    const PrSkinPartition::Partition& p = partitions->GetPartitions()[index];
    PrPointer<PrDX9GeometryRecord>& slot = m_kPartitionRecords[{partitions, index}];
    if (slot && !(data->GetDirtyFlags() & 0x0FFF)) return slot;
    const PrPoint3* positions = data->GetVertices();
    const uint32_t n = p.m_usVertices;
    const uint32_t perVertex = std::clamp<uint32_t>(p.m_usBonesPerVertex, 1, 4);
    if (!positions || !n || !p.m_bHasTriangles || p.m_kTriangles.empty()) return nullptr;
    // Blend weights: all but the last (the device makes it up to one), then
    // the four bone indices packed in the last beta.
    const uint32_t betas = perVertex;  // (perVertex - 1) weights + the packed indices
    uint32_t fvf = (4 + 2 * betas) | D3DFVF_LASTBETA_UBYTE4;  // XYZB1..XYZB4
    const PrPoint3* normals = data->GetNormals();
    const PrPoint2* uv = data->GetTextures();
    if (normals) fvf |= D3DFVF_NORMAL;
    if (uv) fvf |= D3DFVF_TEX(1);
    const uint32_t stride = FVFStride(fvf);
    PrPointer<PrDX9GeometryRecord> record = slot ? slot.Get() : new PrDX9GeometryRecord;
    if (Failed(m_spDevice->CreateVertexBuffer(n * stride, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED,
                                              record->m_spVB.Put())))
        return nullptr;
    void* bytes = nullptr;
    if (Failed(record->m_spVB->Lock(0, n * stride, &bytes, 0))) return nullptr;
    auto* out = static_cast<uint8_t*>(bytes);
    const uint32_t meshVertices = data->GetVertexCount();
    for (uint32_t v = 0; v < n; ++v) {
        const uint32_t source = p.m_bHasVertexMap && v < p.m_kVertexMap.size() ? p.m_kVertexMap[v] : v;
        const uint32_t from = source < meshVertices ? source : 0;
        std::memcpy(out, &positions[from], 12);
        out += 12;
        for (uint32_t w = 0; w + 1 < perVertex; ++w) {
            const size_t at = static_cast<size_t>(v) * p.m_usBonesPerVertex + w;
            const float weight = p.m_bHasWeights && at < p.m_kWeights.size() ? p.m_kWeights[at] : 0.0f;
            std::memcpy(out, &weight, 4);
            out += 4;
        }
        uint8_t indices[4] = {0, 0, 0, 0};
        for (uint32_t w = 0; w < perVertex; ++w) {
            const size_t at = static_cast<size_t>(v) * p.m_usBonesPerVertex + w;
            indices[w] = p.m_bHasBonePalette && at < p.m_kBonePalette.size() ? p.m_kBonePalette[at]
                                                                              : static_cast<uint8_t>(w);
        }
        std::memcpy(out, indices, 4);
        out += 4;
        if (normals) {
            std::memcpy(out, &normals[from], 12);
            out += 12;
        }
        if (uv) {
            std::memcpy(out, &uv[from], 8);
            out += 8;
        }
    }
    record->m_spVB->Unlock();
    const uint32_t indexCount = static_cast<uint32_t>(p.m_kTriangles.size());
    if (Failed(m_spDevice->CreateIndexBuffer(indexCount * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                             record->m_spIB.Put())) ||
        Failed(record->m_spIB->Lock(0, indexCount * 2, &bytes, 0)))
        return nullptr;
    std::memcpy(bytes, p.m_kTriangles.data(), indexCount * 2);
    record->m_spIB->Unlock();
    record->m_uiFVF = fvf;
    record->m_uiStride = stride;
    record->m_uiVertices = n;
    record->m_kStripLengths.assign(p.m_kStripLengths.begin(), p.m_kStripLengths.end());
    record->m_uiPrimitiveType = p.m_kStripLengths.empty() ? D3DPT_TRIANGLELIST : D3DPT_TRIANGLESTRIP;
    record->m_uiTriangles = p.m_kStripLengths.empty() ? indexCount / 3 : p.m_usTriangles;
    slot = record;
    return slot;
}

void PrDX9Renderer::DrawSkinnedPrimitive(PrGeometry* geometry, PrGeometryData* data, PrSkinInstance* skin) {
    PrSkinPartition* partitions = skin ? skin->GetSkinPartition() : nullptr;
    PrSkinData* skinData = skin ? skin->GetSkinData() : nullptr;
    if (!partitions || !partitions->GetPartitionCount() || !skinData) return;
    PrD3DShader* shader = dynamic_cast<PrD3DShader*>(geometry->GetShader());
    if (!shader) shader = m_spDefaultShader;
    shader->SetRenderer(this);
    const bool defaultShader = shader == m_spDefaultShader.Get();
    PrD3DShader::DrawContext context;
    context.m_pkGeometry = geometry;
    context.m_pkData = data;
    context.m_pkProperties = GetCurrentPropertyState() ? GetCurrentPropertyState() : geometry->GetPropertyState();
    context.m_pkEffects = GetCurrentEffectState();
    context.m_pkWorld = nullptr;  // the bones place the vertices
    if (shader->PreProcessPipeline(context) != 0) return;
    shader->PrepareDraw(context);

    // Bone matrices of this frame (once per frame), kept with the skin instance.
    ComputeBoneMatrices(skin, BONE_FORM_4X4, false);
    PrSkinInstance::BoneMatrices& matrices = skin->GetBoneMatrices();
    const uint32_t boneCount = matrices.m_uiCount;

    bool packed = true;
    if (shader->FirstPass() > 0) {
        do {
            shader->SetupPass(context);
            for (uint32_t i = 0; i < partitions->GetPartitionCount() && packed; ++i) {
                const PrSkinPartition::Partition& p = partitions->GetPartitions()[i];
                if (defaultShader && p.m_usBones > m_uiVertexBlendMatrices) {
                    PrDX9Debug("PrDX9Renderer::DrawSkinnedPrimitive> Cannot render partition with %d bones without a "
                               "shader!\n");
                    continue;
                }
                for (uint32_t k = 0; k < p.m_usBones && k < p.m_kBones.size(); ++k) {
                    const uint32_t bone = p.m_kBones[k];
                    if (bone >= boneCount) continue;
                    Matrix m;
                    std::memcpy(m.m, &matrices.m_kMatrices[static_cast<size_t>(bone) * 16], sizeof(m.m));
                    m_spDevice->SetTransform(D3DTS_WORLDMATRIX(k), m);
                }
                // A scaled skin renormalises its blended normals for this draw.
                m_pkRenderState->SetScaledModel(1, matrices.m_bScaled);
                m_pkRenderState->SetModelScale(geometry->GetWorldTransform());
                PrDX9GeometryRecord* record = PackPartition(data, partitions, i);
                if (!record) {
                    packed = false;  // the draw ends, its pipeline still finishes
                    break;
                }
                shader->SetupShaderPrograms(context, *record);
                const uint32_t perVertex = std::clamp<uint32_t>(p.m_usBonesPerVertex, 1, 4);
                m_pkRenderState->SetRenderState(D3DRS_VERTEXBLEND, perVertex - 1);
                m_pkRenderState->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
                m_spConstants->Commit(m_bSoftwareVP);
                if (m_bDrawingEnabled) DrawRecord(*record);
                shader->PostRender(context);
            }
        } while (packed && shader->AdvancePass() != 0);
    }
    data->ClearChanged();
    shader->FinishPipeline();
    m_pkRenderState->SetScaledModel(1, false);
    m_pkRenderState->SetRenderState(D3DRS_VERTEXBLEND, 0);
    m_pkRenderState->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
}

void PrDX9Renderer::TransformToMatrix(const PrTransform& transform, float out[16]) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out[row * 4 + col] = transform.m_Rotate(col, row) * transform.m_fScale;
        out[row * 4 + 3] = 0.0f;
    }
    out[12] = transform.m_Translate.x;
    out[13] = transform.m_Translate.y;
    out[14] = transform.m_Translate.z;
    out[15] = 1.0f;
}

void PrDX9Renderer::TransformToMatrix3x4(const PrTransform& transform, float out[12]) {
    const float t[3] = {transform.m_Translate.x, transform.m_Translate.y, transform.m_Translate.z};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out[row * 4 + col] = transform.m_Rotate(row, col) * transform.m_fScale;
        out[row * 4 + 3] = t[row];
    }
}

bool PrDX9Renderer::ComputeBoneMatrices(PrSkinInstance* skin, uint32_t form, bool extraWorld) {
    PrSkinData* skinData = skin ? skin->GetSkinData() : nullptr;
    if (!skinData || (form != BONE_FORM_3X4 && form != BONE_FORM_4X4)) return false;
    PrSkinInstance::BoneMatrices& matrices = skin->GetBoneMatrices();
    const int32_t stamp = static_cast<int32_t>(m_spVBManager ? m_spVBManager->GetFrameCounter() : 0);
    if (matrices.m_iFrameStamp == stamp && matrices.m_uiForm == form && !matrices.m_kMatrices.empty()) return true;
    matrices.m_iFrameStamp = stamp;
    const auto& bones = skin->GetBones();
    const auto& boneData = skinData->GetBones();
    const uint32_t boneCount = static_cast<uint32_t>(std::min(bones.size(), boneData.size()));
    const size_t floatsPerBone = form == BONE_FORM_4X4 ? 16 : 12;
    if (boneCount > matrices.m_uiCount || form != matrices.m_uiForm || matrices.m_kMatrices.empty())
        matrices.m_kMatrices.assign(static_cast<size_t>(boneCount) * floatsPerBone, 0.0f);
    matrices.m_uiCount = boneCount;
    matrices.m_uiForm = form;

    // Skin space to world space: the root parent's world transform after the
    // inverse of root-parent-to-skin (software skinning uses the inverse).
    PrTransform skinToWorld;
    PrTransform rootWorld;
    if (const PrAVObject* root = skin->GetRootParent())
        rootWorld = root->GetWorldTransform();
    else
        rootWorld.MakeIdentity();
    PrTransform parentToSkinInverse;
    skinData->GetRootParentToSkin().Invert(parentToSkinInverse);
    skinToWorld = rootWorld * parentToSkinInverse;
    PrTransform worldToSkin;
    skinToWorld.Invert(worldToSkin);
    if (extraWorld) {
        matrices.m_kRootMatrix.resize(16);
        TransformToMatrix(skinToWorld, matrices.m_kRootMatrix.data());
    } else {
        matrices.m_kRootMatrix.clear();
    }
    auto outside = [](float scale) { return scale < 0.99f || scale > 1.01f; };
    bool scaled = outside(skinToWorld.m_fScale);
    for (uint32_t b = 0; b < boneCount; ++b) {
        PrTransform bone = boneData[b].m_kSkinToBone;
        if (bones[b]) {
            bone = bones[b]->GetWorldTransform() * bone;
            scaled = scaled || outside(bones[b]->GetWorldTransform().m_fScale);
        }
        if (extraWorld) bone = worldToSkin * bone;
        float* out = &matrices.m_kMatrices[static_cast<size_t>(b) * floatsPerBone];
        if (form == BONE_FORM_4X4)
            TransformToMatrix(bone, out);
        else
            TransformToMatrix3x4(bone, out);
    }
    matrices.m_bScaled = scaled;
    return true;
}

void PrDX9Renderer::PurgeSkinPartitions(PrObject* partition) {
    UnlinkPrePackedPartitions(partition);
    for (auto it = m_kPartitionRecords.begin(); it != m_kPartitionRecords.end();)
        it = it->first.first == partition ? m_kPartitionRecords.erase(it) : std::next(it);
}

void PrDX9Renderer::ReleaseSkinInstanceData(PrObject* skinInstance) {
    if (auto* skin = PrObject::CastTo<PrSkinInstance>(skinInstance)) skin->ReleaseBoneMatrices();
}

PrDX9GeometryRecord* PrDX9Renderer::PackScreenPolygon(PrScreenPolygon* polygon) {
    const uint32_t n = polygon->GetVertexCount();
    if (n < 3 || !polygon->GetVertices() || !m_pkGeometryGroups || !m_spVBManager) return nullptr;
    // The record comes from the unshared group, kept in the slot table.
    if (!PrGeometryDeviceData::GetSlot(polygon))
        m_pkGeometryGroups->AddScreenPolygon(m_pkGeometryGroups->CreateGroup(PrGeometryGroupManager::UNSHARED),
                                             polygon);
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(PrGeometryDeviceData::GetSlot(polygon));
    if (!record) return nullptr;
    // Everything when the record is not complete (or another size), else
    // what the polygon changed.
    const bool complete = record->IsPacked() && record->m_spVB && record->m_uiVertices == n;
    uint32_t mask = complete ? (polygon->GetChangeFlags() & 7u) : 7u;
    if (complete && !mask) return record;
    record->SetStreamCount(1);
    PrVBChip* chip = m_spVBManager->FillScreenPolygonBuffer(polygon, m_fNear, m_fDepthRange, mask,
                                                           complete ? record->GetChip(0) : nullptr, nullptr);
    if (!chip || !chip->m_pkVB) return nullptr;
    // One fan, drawn without indices.
    record->m_spVB = Ref<VertexBuffer>::Share(chip->m_pkVB);
    record->m_spIB.Reset();
    record->m_uiStride = record->GetStride(0);
    record->m_uiVertices = n;
    record->m_uiTriangles = n - 2;
    record->m_uiBaseVertex = record->m_uiBaseVertexIndex;
    record->m_uiPrimitiveType = D3DPT_TRIANGLEFAN;
    polygon->SetChangeFlags(0);
    return record;
}

void PrDX9Renderer::DrawScreenPolygon(PrScreenPolygon* polygon) {
    if (!polygon || !m_bSceneOpen || !polygon->GetVertexCount()) return;
    PrDX9GeometryRecord* record = PackScreenPolygon(polygon);
    PrD3DShader::DrawContext context;
    context.m_pkProperties = GetCurrentPropertyState();
    m_spDefaultShader->SetupPass(context);
    if (!record) return;
    // Screen space: identity world, the screen projection; the camera's view
    // and projection come back afterwards.
    m_spDevice->SetTransform(D3DTS_WORLD, Matrix::Identity());
    m_spDevice->SetTransform(D3DTS_VIEW, Matrix::Identity());
    m_spDevice->SetTransform(D3DTS_PROJECTION, m_kScreenProjection);
    m_pkRenderState->SetVertexShader(nullptr);
    m_pkRenderState->SetPixelShader(nullptr);
    m_pkRenderState->SetFVF(record->m_uiFVF);
    if (m_bDrawingEnabled) DrawRecord(*record);
    m_spDevice->SetTransform(D3DTS_VIEW, m_kView);
    m_spDevice->SetTransform(D3DTS_PROJECTION, m_kProjection);
}

void PrDX9Renderer::BeginBatch(PrPropertyState* propertyState, PrDynamicEffectState* effectState) {
    PrRenderer::BeginBatch(propertyState, effectState);
    m_spBatchProperties = propertyState;
    m_spBatchEffects = effectState;
}

void PrDX9Renderer::BatchShape(PrTriShape* shape) { BatchGeometry(shape); }

void PrDX9Renderer::BatchStrips(PrTriStrips* strips) { BatchGeometry(strips); }

void PrDX9Renderer::BatchGeometry(PrGeometry* geometry) {
    if (!geometry) return;
    if (!m_spBatchShader) {
        PrD3DShader* shader = dynamic_cast<PrD3DShader*>(geometry->GetShader());
        m_spBatchShader = shader ? shader : static_cast<PrD3DShader*>(m_spDefaultShader);
    }
    if (!m_bSceneOpen || !geometry->GetModelData() || !geometry->GetModelData()->GetActiveVertexCount()) return;
    m_kBatch.push_back({geometry});
}

void PrDX9Renderer::EndBatch() {
    PrPointer<PrD3DShader> shader = m_spBatchShader;
    std::vector<BatchNode> nodes;
    nodes.swap(m_kBatch);
    // Whatever happens below, the batch is emptied and closed: a refused
    // batch never leaves its nodes for the next one.
    m_spBatchShader = nullptr;
    m_bBatchOpen = false;
    if (shader && !nodes.empty()) {
        std::vector<PrD3DShader::DrawContext> items(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            items[i].m_pkGeometry = nodes[i].m_spGeometry;
            items[i].m_pkData = nodes[i].m_spGeometry->GetModelData();
            items[i].m_pkProperties = m_spBatchProperties;
            items[i].m_pkEffects = m_spBatchEffects;
            items[i].m_pkWorld = &nodes[i].m_spGeometry->GetWorldTransform();
        }
        shader->SetRenderer(this);
        RunPipeline(shader, items.data(), items.size());
    }
    m_spBatchProperties = nullptr;
    m_spBatchEffects = nullptr;
    SetCurrentStates(nullptr, nullptr);
}

void PrDX9Renderer::PurgeGeometryData(PrGeometryData* data) {
    UnlinkPrePacked(data);
    if (data) data->SetRendererData(nullptr);
}

void PrDX9Renderer::PurgeMaterial(PrMaterialProperty* material) {
    if (m_pkRenderState) m_pkRenderState->PurgeMaterial(material);
}
void PrDX9Renderer::PurgeEffect(PrDynamicEffect* effect) {
    if (m_pkLightManager && PrObject::CastTo<PrLight>(effect)) m_pkLightManager->RemoveLight(effect);
}
void PrDX9Renderer::RemoveScreenPolygon(PrObject* polygon) {
    if (auto* screen = PrObject::CastTo<PrScreenPolygon>(polygon); screen && m_pkGeometryGroups)
        m_pkGeometryGroups->RemoveScreenPolygon(screen);
}
