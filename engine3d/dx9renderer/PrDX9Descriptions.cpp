#include "engine3d/dx9renderer/PrDX9Descriptions.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Headless.h"

using namespace Dev;

namespace {

struct PrDX9FormatNameEntry {
    uint32_t format;
    const char* name;
};

const PrDX9FormatNameEntry kPrDX9FormatNames[] = {
    {D3DFMT_R8G8B8, "D3DFMT_R8G8B8"}, {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8"}, {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {D3DFMT_R5G6B5, "D3DFMT_R5G6B5"}, {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5"}, {D3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5"},
    {D3DFMT_A4R4G4B4, "D3DFMT_A4R4G4B4"}, {D3DFMT_R3G3B2, "D3DFMT_R3G3B2"}, {D3DFMT_A8, "D3DFMT_A8"},
    {D3DFMT_A8R3G3B2, "D3DFMT_A8R3G3B2"}, {D3DFMT_X4R4G4B4, "D3DFMT_X4R4G4B4"},
    {D3DFMT_A2B10G10R10, "D3DFMT_A2B10G10R10"}, {D3DFMT_A8B8G8R8, "D3DFMT_A8B8G8R8"},
    {D3DFMT_X8B8G8R8, "D3DFMT_X8B8G8R8"}, {D3DFMT_G16R16, "D3DFMT_G16R16"}, {D3DFMT_A2R10G10B10, "D3DFMT_A2R10G10B10"},
    {D3DFMT_A16B16G16R16, "D3DFMT_A16B16G16R16"}, {D3DFMT_A8P8, "D3DFMT_A8P8"}, {D3DFMT_P8, "D3DFMT_P8"},
    {D3DFMT_L8, "D3DFMT_L8"}, {D3DFMT_A8L8, "D3DFMT_A8L8"}, {D3DFMT_A4L4, "D3DFMT_A4L4"}, {D3DFMT_V8U8, "D3DFMT_V8U8"},
    {D3DFMT_L6V5U5, "D3DFMT_L6V5U5"}, {D3DFMT_X8L8V8U8, "D3DFMT_X8L8V8U8"}, {D3DFMT_Q8W8V8U8, "D3DFMT_Q8W8V8U8"},
    {D3DFMT_V16U16, "D3DFMT_V16U16"}, {D3DFMT_A2W10V10U10, "D3DFMT_A2W10V10U10"},
    {D3DFMT_D16_LOCKABLE, "D3DFMT_D16_LOCKABLE"}, {D3DFMT_D32, "D3DFMT_D32"}, {D3DFMT_D15S1, "D3DFMT_D15S1"},
    {D3DFMT_D24S8, "D3DFMT_D24S8"}, {D3DFMT_D24X8, "D3DFMT_D24X8"}, {D3DFMT_D24X4S4, "D3DFMT_D24X4S4"},
    {D3DFMT_D16, "D3DFMT_D16"}, {D3DFMT_L16, "D3DFMT_L16"}, {D3DFMT_D32F_LOCKABLE, "D3DFMT_D32F_LOCKABLE"},
    {D3DFMT_D24FS8, "D3DFMT_D24FS8"}, {D3DFMT_VERTEXDATA, "D3DFMT_VERTEXDATA"}, {D3DFMT_INDEX16, "D3DFMT_INDEX16"},
    {D3DFMT_INDEX32, "D3DFMT_INDEX32"}, {D3DFMT_Q16W16V16U16, "D3DFMT_Q16W16V16U16"}, {D3DFMT_R16F, "D3DFMT_R16F"},
    {D3DFMT_G16R16F, "D3DFMT_G16R16F"}, {D3DFMT_A16B16G16R16F, "D3DFMT_A16B16G16R16F"}, {D3DFMT_R32F, "D3DFMT_R32F"},
    {D3DFMT_G32R32F, "D3DFMT_G32R32F"}, {D3DFMT_A32B32G32R32F, "D3DFMT_A32B32G32R32F"},
    {D3DFMT_CxV8U8, "D3DFMT_CxV8U8"}, {D3DFMT_MULTI2_ARGB8, "D3DFMT_MULTI2_ARGB8"}, {D3DFMT_DXT1, "D3DFMT_DXT1"},
    {D3DFMT_DXT2, "D3DFMT_DXT2"}, {D3DFMT_DXT3, "D3DFMT_DXT3"}, {D3DFMT_DXT4, "D3DFMT_DXT4"},
    {D3DFMT_DXT5, "D3DFMT_DXT5"}, {D3DFMT_R8G8_B8G8, "D3DFMT_R8G8_B8G8"}, {D3DFMT_G8R8_G8B8, "D3DFMT_G8R8_G8B8"},
    {D3DFMT_YUY2, "D3DFMT_YUY2"}, {D3DFMT_UYVY, "D3DFMT_UYVY"},
};

const uint32_t kPrDX9DepthFormats[PR_DX9_DEPTH_FORMATS] = {
    D3DFMT_D16_LOCKABLE, D3DFMT_D32, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4,
    D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8, D3DFMT_D16, D3DFMT_DF16, D3DFMT_DF24,
};

struct PrDX9FrameBufferEntry {
    uint32_t backBuffer, display;
};
const PrDX9FrameBufferEntry kPrDX9FrameBuffers[FB_NUM_FORMATS] = {
    {0, 0},
    {D3DFMT_R8G8B8, D3DFMT_R8G8B8}, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8},
    {D3DFMT_R5G6B5, D3DFMT_R5G6B5}, {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5}, {D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5},
    {D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4}, {D3DFMT_R3G3B2, D3DFMT_R3G3B2}, {D3DFMT_A8, 0}, {D3DFMT_A8R3G3B2, 0},
    {D3DFMT_X4R4G4B4, D3DFMT_X4R4G4B4},
};

struct PrDX9Runtime {
    std::recursive_mutex lock;
    std::string backend;
    Ref<Factory> factory;
    std::unique_ptr<PrDX9AdapterList> adapters;
    std::vector<uint32_t> displayFormats;
};

PrDX9Runtime& PrDX9GetRuntime() {
    static PrDX9Runtime runtime;
    return runtime;
}

void PrDX9BuildDeviceDesc(Factory* d3d, uint32_t adapter, uint32_t type, uint32_t desktopFormat,
                          const std::vector<uint32_t>& displayFormats, PrDX9DeviceDesc& desc) {
    desc.m_uiType = type;
    if (Failed(d3d->GetDeviceCaps(adapter, type, &desc.m_kCaps))) {
        desc.m_kCaps.DeviceType = 0;
        desc.m_bValid = false;
        return;
    }
    desc.m_bValid = true;
    for (uint32_t display : displayFormats) {
        const uint32_t modes = d3d->GetAdapterModeCount(adapter, display);
        for (uint32_t m = 0; m < modes; ++m) {
            DisplayMode mode;
            const bool fullScreen = Succeeded(d3d->EnumAdapterModes(adapter, display, m, &mode));
            if (fullScreen) (void)d3d->CheckDeviceType(adapter, type, mode.Format, mode.Format, false);
            const bool windowed = Succeeded(d3d->CheckDeviceType(adapter, type, desktopFormat, mode.Format, true));
            if (!fullScreen && !windowed) continue;
            if (desc.GetFormatInfo(mode.Format)) continue;
            PrDX9DeviceDesc::DisplayFormatInfo info;
            info.m_uiFormat = mode.Format;
            info.m_bWindowed = windowed;
            info.m_bFullScreen = fullScreen;
            const uint32_t F = mode.Format;
            uint16_t masks[2] = {0, 0};
            for (uint32_t t = 1; t <= 16; ++t) {
                if (info.m_bWindowed && Succeeded(d3d->CheckDeviceMultiSampleType(adapter, type, F, true, t, nullptr)))
                    masks[0] |= static_cast<uint16_t>(1u << (t - 1));
                if (info.m_bFullScreen &&
                    Succeeded(d3d->CheckDeviceMultiSampleType(adapter, type, F, false, t, nullptr)))
                    masks[1] |= static_cast<uint16_t>(1u << (t - 1));
            }
            for (uint32_t fb = 1; fb < FB_NUM_FORMATS; ++fb) {
                const uint32_t B = FrameBufferFormatToD3D(fb);
                if (Failed(d3d->CheckDeviceFormat(adapter, type, F, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, B)))
                    continue;
                PrDX9DeviceDesc::RenderTargetInfo target;
                bool any = false;
                for (uint32_t k = 0; k < PR_DX9_DEPTH_FORMATS; ++k) {
                    const uint32_t D = kPrDX9DepthFormats[k];
                    if (Failed(d3d->CheckDeviceFormat(adapter, type, F, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D)) ||
                        Failed(d3d->CheckDepthStencilMatch(adapter, type, F, B, D)))
                        continue;
                    any = true;
                    target.m_akEntries[0][k].m_ucSupported = info.m_bWindowed;
                    target.m_akEntries[1][k].m_ucSupported = info.m_bFullScreen;
                    for (uint32_t t = 1; t <= 16; ++t)
                        for (int half = 0; half < 2; ++half) {
                            if (!(masks[half] >> (t - 1) & 1)) continue;
                            uint32_t levels = 0;
                            if (Succeeded(d3d->CheckDeviceMultiSampleType(adapter, type, D, half == 0, t, &levels))) {
                                target.m_akEntries[half][k].m_usMultiSampleMask |= static_cast<uint16_t>(1u << (t - 1));
                                if (t == 1) target.m_akEntries[half][k].m_ucQualityLevels = static_cast<uint8_t>(levels);
                            }
                        }
                }
                if (any) info.m_kTargets[B] = target;
            }
            desc.m_kFormats.push_back(std::move(info));
        }
    }
    const PrDX9DeviceDesc::DisplayFormatInfo* desktop = desc.GetFormatInfo(desktopFormat);
    desc.m_bWindowedPossible = desktop && desktop->m_bWindowed;
}

} // namespace

uint32_t FrameBufferFormatToD3D(uint32_t index) {
    return index < FB_NUM_FORMATS ? kPrDX9FrameBuffers[index].backBuffer : 0;
}

uint32_t D3DToFrameBufferFormat(uint32_t format) {
    for (uint32_t i = 1; i < FB_NUM_FORMATS; ++i)
        if (kPrDX9FrameBuffers[i].backBuffer == format) return i;
    return 0;
}

uint32_t FrameBufferFormatToDisplayFormat(uint32_t index) {
    return index < FB_NUM_FORMATS ? kPrDX9FrameBuffers[index].display : 0;
}

uint32_t GetDepthStencilFormatAt(uint32_t k) { return k < PR_DX9_DEPTH_FORMATS ? kPrDX9DepthFormats[k] : 0; }

void GetDepthStencilBits(uint32_t format, uint32_t& depth, uint32_t& stencil) {
    depth = stencil = 0;
    switch (format) {
    case D3DFMT_D16_LOCKABLE: case D3DFMT_D16: case D3DFMT_DF16: depth = 16; break;
    case D3DFMT_D32: depth = 32; break;
    case D3DFMT_D15S1: depth = 15; stencil = 1; break;
    case D3DFMT_D24S8: depth = 24; stencil = 8; break;
    case D3DFMT_D24X8: case D3DFMT_DF24: depth = 24; break;
    case D3DFMT_D24X4S4: depth = 24; stencil = 4; break;
    default: break;
    }
}

bool IsShallowDepthFormat(uint32_t format) {
    return format == D3DFMT_D16_LOCKABLE || format == D3DFMT_D15S1 || format == D3DFMT_D16 || format == D3DFMT_DF16;
}

int32_t GetFormatBitsPerPixel(uint32_t format) {
    switch (format) {
    case D3DFMT_UNKNOWN: case D3DFMT_VERTEXDATA: case D3DFMT_MULTI2_ARGB8: case D3DFMT_DXT1: case D3DFMT_DXT2:
    case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5: case D3DFMT_YUY2: case D3DFMT_UYVY:
    case D3DFMT_R8G8_B8G8: case D3DFMT_G8R8_G8B8:
        return 0;
    default: {
        const uint32_t bits = FormatBitsPerPixel(format);
        return bits && format != D3DFMT_DF16 && format != D3DFMT_DF24 ? static_cast<int32_t>(bits) : -1;
    }
    }
}

const char* GetFormatName(uint32_t format) {
    for (const auto& entry : kPrDX9FormatNames)
        if (entry.format == format) return entry.name;
    return "UNKNOWN";
}

const char* GetErrorName(Result result) {
    switch (result) {
    case E_FAIL: return "E_FAIL";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_INVALIDARG: return "E_INVALIDARG";
    case D3DERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_WRONGTEXTUREFORMAT: return "D3DERR_WRONGTEXTUREFORMAT";
    case D3DERR_UNSUPPORTEDCOLOROPERATION: return "D3DERR_UNSUPPORTEDCOLOROPERATION";
    case D3DERR_UNSUPPORTEDCOLORARG: return "D3DERR_UNSUPPORTEDCOLORARG";
    case D3DERR_UNSUPPORTEDALPHAOPERATION: return "D3DERR_UNSUPPORTEDALPHAOPERATION";
    case D3DERR_UNSUPPORTEDALPHAARG: return "D3DERR_UNSUPPORTEDALPHAARG";
    case D3DERR_TOOMANYOPERATIONS: return "D3DERR_TOOMANYOPERATIONS";
    case D3DERR_CONFLICTINGTEXTUREFILTER: return "D3DERR_CONFLICTINGTEXTUREFILTER";
    case D3DERR_UNSUPPORTEDFACTORVALUE: return "D3DERR_UNSUPPORTEDFACTORVALUE";
    case D3DERR_CONFLICTINGRENDERSTATE: return "D3DERR_CONFLICTINGRENDERSTATE";
    case D3DERR_UNSUPPORTEDTEXTUREFILTER: return "D3DERR_UNSUPPORTEDTEXTUREFILTER";
    case D3DERR_CONFLICTINGTEXTUREPALETTE: return "D3DERR_CONFLICTINGTEXTUREPALETTE";
    case D3DERR_DRIVERINTERNALERROR: return "D3DERR_DRIVERINTERNALERROR";
    case D3DERR_NOTFOUND: return "D3DERR_NOTFOUND";
    case D3DERR_MOREDATA: return "D3DERR_MOREDATA";
    case D3DERR_DEVICELOST: return "D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET: return "D3DERR_DEVICENOTRESET";
    case D3DERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDDEVICE: return "D3DERR_INVALIDDEVICE";
    case D3DERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
    default: return "UNKNOWN!";
    }
}

const PrDX9DeviceDesc::DisplayFormatInfo* PrDX9DeviceDesc::GetFormatInfo(uint32_t displayFormat) const {
    for (const DisplayFormatInfo& info : m_kFormats)
        if (info.m_uiFormat == displayFormat) return &info;
    return nullptr;
}

uint32_t PrDX9DeviceDesc::GetDefaultFrameBufferFormat(bool windowed, uint32_t colorBits) const {
    if (!m_bValid) return 0;
    for (const DisplayFormatInfo& info : m_kFormats)
        if ((windowed ? info.m_bWindowed : info.m_bFullScreen) &&
            GetFormatBitsPerPixel(info.m_uiFormat) == static_cast<int32_t>(colorBits))
            return D3DToFrameBufferFormat(info.m_uiFormat);
    return 0;
}

uint32_t PrDX9DeviceDesc::GetDefaultDepthStencilFormat(uint32_t displayFormat, uint32_t backBufferFormat,
                                                       uint32_t depthBits, uint32_t stencilRequest) const {
    const DisplayFormatInfo* info = m_bValid ? GetFormatInfo(displayFormat) : nullptr;
    if (!info) return 0;
    if (stencilRequest == 0) return info->FindDepthStencilFormat(backBufferFormat, depthBits, 0);
    if (stencilRequest == 1) return info->FindDepthStencilFormat(backBufferFormat, depthBits <= 16 ? 15 : 24, 1);
    return info->FindDepthStencilFormat(backBufferFormat, 24, 8);
}

uint32_t PrDX9DeviceDesc::DisplayFormatInfo::FindDepthStencilFormat(uint32_t backBufferFormat, uint32_t wantDepth,
                                                                    uint32_t wantStencil) const {
    auto it = m_kTargets.find(backBufferFormat);
    if (it == m_kTargets.end()) return 0;
    int32_t bestDepth = 0, bestStencil = 0;
    uint32_t best = 0;
    const int32_t wd = static_cast<int32_t>(wantDepth), ws = static_cast<int32_t>(wantStencil);
    for (uint32_t k = 0; k < PR_DX9_DEPTH_FORMATS; ++k) {
        if (!it->second.m_akEntries[1][k].m_ucSupported) continue;
        uint32_t d, s;
        GetDepthStencilBits(kPrDX9DepthFormats[k], d, s);
        const int32_t di = static_cast<int32_t>(d), si = static_cast<int32_t>(s);
        if (std::abs(di - wd) <= std::abs(bestDepth - wd) && std::abs(si - ws) <= std::abs(bestStencil - ws)) {
            best = kPrDX9DepthFormats[k];
            bestDepth = di;
            bestStencil = si;
        }
    }
    return best;
}

bool PrDX9DeviceDesc::DisplayFormatInfo::IsDepthStencilCompatible(bool windowed, uint32_t backBufferFormat,
                                                                  uint32_t depthFormat) const {
    auto it = m_kTargets.find(backBufferFormat);
    if (it == m_kTargets.end()) return false;
    for (uint32_t k = 0; k < PR_DX9_DEPTH_FORMATS; ++k)
        if (kPrDX9DepthFormats[k] == depthFormat) return it->second.m_akEntries[windowed ? 0 : 1][k].m_ucSupported;
    return false;
}

uint32_t PrDX9AdapterDesc::ModeDesc::FindClosestRefreshRate(uint32_t wanted) const {
    if (wanted == 0) return 0;
    uint32_t best = wanted;
    int64_t bestDiff = -1;
    for (uint32_t rate : m_kRefreshRates) {
        const int64_t diff = std::abs(static_cast<int64_t>(rate) - static_cast<int64_t>(wanted));
        if (bestDiff < 0 || diff < bestDiff) {
            best = rate;
            bestDiff = diff;
        }
    }
    return best;
}

const PrDX9DeviceDesc* PrDX9AdapterDesc::GetDeviceDesc(uint32_t type) const {
    const PrDX9DeviceDesc* desc = type == D3DDEVTYPE_HAL ? &m_kHAL : type == D3DDEVTYPE_REF ? &m_kREF : nullptr;
    return desc && desc->m_bValid ? desc : nullptr;
}

const PrDX9AdapterDesc::ModeDesc* PrDX9AdapterDesc::FindClosestMode(uint32_t displayFormat, uint32_t width,
                                                                    uint32_t height, uint32_t& refreshRate) const {
    const ModeDesc* found = nullptr;
    for (const ModeDesc& mode : m_kModes)
        if (mode.m_uiFormat == displayFormat && mode.m_uiWidth == width && mode.m_uiHeight == height) found = &mode;
    if (found) refreshRate = found->FindClosestRefreshRate(refreshRate);
    return found;
}

void PrDX9SetDeviceBackend(const std::string& name) {
    PrDX9Runtime& rt = PrDX9GetRuntime();
    std::lock_guard<std::recursive_mutex> guard(rt.lock);
    rt.backend = name;
}

int LoadDirect3D() {
    PrDX9Runtime& rt = PrDX9GetRuntime();
    std::lock_guard<std::recursive_mutex> guard(rt.lock);
    if (rt.factory) return 0;
    const std::string backend = rt.backend.empty() ? ChooseBackend("", "", Platform::IsHeadless()) : rt.backend;
    rt.factory = Ref<Factory>::Adopt(CreateFactory(backend));
    return rt.factory ? 0 : -1;
}

Factory* GetDirect3D() { return PrDX9GetRuntime().factory.Get(); }

const PrDX9AdapterList* GetAdapterList() {
    PrDX9Runtime& rt = PrDX9GetRuntime();
    std::lock_guard<std::recursive_mutex> guard(rt.lock);
    if (rt.adapters) return rt.adapters.get();
    if (LoadDirect3D() != 0) return nullptr;
    Factory* d3d = rt.factory.Get();
    auto list = std::make_unique<PrDX9AdapterList>();
    for (uint32_t a = 0; a < d3d->GetAdapterCount(); ++a) {
        auto desc = std::make_unique<PrDX9AdapterDesc>();
        desc->m_uiAdapter = a;
        desc->m_bIdentifierRead = Succeeded(d3d->GetAdapterIdentifier(a, 0, &desc->m_kIdentifier));
        for (uint32_t format : rt.displayFormats) {
            const uint32_t count = d3d->GetAdapterModeCount(a, format);
            for (uint32_t m = 0; m < count; ++m) {
                DisplayMode mode;
                if (Failed(d3d->EnumAdapterModes(a, format, m, &mode))) continue;
                PrDX9AdapterDesc::ModeDesc* same = nullptr;
                for (auto& existing : desc->m_kModes)
                    if (existing.m_uiFormat == mode.Format && existing.m_uiWidth == mode.Width &&
                        existing.m_uiHeight == mode.Height)
                        same = &existing;
                if (!same) {
                    desc->m_kModes.push_back({mode.Width, mode.Height, FormatBitsPerPixel(mode.Format), mode.Format, {}});
                    same = &desc->m_kModes.back();
                }
                same->m_kRefreshRates.push_back(mode.RefreshRate);
            }
        }
        DisplayMode desktop;
        (void)d3d->GetAdapterDisplayMode(a, &desktop);
        PrDX9BuildDeviceDesc(d3d, a, D3DDEVTYPE_HAL, desktop.Format, rt.displayFormats, desc->m_kHAL);
        PrDX9BuildDeviceDesc(d3d, a, D3DDEVTYPE_REF, desktop.Format, rt.displayFormats, desc->m_kREF);
        list->push_back(std::move(desc));
    }
    rt.adapters = std::move(list);
    return rt.adapters.get();
}

void ShutdownDirect3D() {
    PrDX9Runtime& rt = PrDX9GetRuntime();
    std::lock_guard<std::recursive_mutex> guard(rt.lock);
    rt.adapters.reset();
    rt.factory.Reset();
    rt.displayFormats.clear();
}

void AddDisplayFormat(uint32_t format) {
    PrDX9Runtime& rt = PrDX9GetRuntime();
    std::lock_guard<std::recursive_mutex> guard(rt.lock);
    for (uint32_t f : rt.displayFormats)
        if (f == format) return;
    rt.displayFormats.push_back(format);
}
