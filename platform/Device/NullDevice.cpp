#include "platform/Device/NullDevice.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Dev {

namespace {

// Every null resource carries its log name number.
class NullTagged {
public:
    explicit NullTagged(uint32_t id) : m_uiTag(id) {}
    virtual ~NullTagged() = default;
    uint32_t GetTag() const { return m_uiTag; }

private:
    uint32_t m_uiTag;
};

template <class Interface>
class NullBuffer final : public Interface, public NullTagged {
public:
    NullBuffer(Device* device, uint32_t id, const BufferDesc& desc)
        : NullTagged(id), m_pkDevice(device), m_kDesc(desc), m_kBytes(desc.Size) {}
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kDesc.Pool; }
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override {
        (void)flags;
        if (!data || m_bLocked || offset > m_kBytes.size()) return D3DERR_INVALIDCALL;
        if (size && size > m_kBytes.size() - offset) return D3DERR_INVALIDCALL;
        *data = m_kBytes.data() + offset;
        m_bLocked = true;
        return D3D_OK;
    }
    Result Unlock() override {
        if (!m_bLocked) return D3DERR_INVALIDCALL;
        m_bLocked = false;
        return D3D_OK;
    }
    Result GetDesc(BufferDesc* desc) const override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = m_kDesc;
        return D3D_OK;
    }

private:
    Device* m_pkDevice;
    BufferDesc m_kDesc;
    std::vector<uint8_t> m_kBytes;
    bool m_bLocked = false;
};

using NullVertexBuffer = NullBuffer<VertexBuffer>;
using NullIndexBuffer = NullBuffer<IndexBuffer>;

} // namespace

class NullSurface final : public Surface, public NullTagged {
public:
    NullSurface(Device* device, uint32_t id, const SurfaceDesc& desc)
        : NullTagged(id), m_pkDevice(device), m_kDesc(desc),
          m_uiPitch(FormatRowBytes(desc.Format, desc.Width)),
          m_kBytes(static_cast<size_t>(m_uiPitch) * FormatRows(desc.Format, desc.Height)) {}
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kDesc.Pool; }
    Result GetDesc(SurfaceDesc* desc) const override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = m_kDesc;
        return D3D_OK;
    }
    Result LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) override {
        (void)flags;
        if (!locked || m_bLocked) return D3DERR_INVALIDCALL;
        uint32_t x = 0, y = 0;
        if (rect) {
            if (rect->x1 < 0 || rect->y1 < 0 || rect->x2 > static_cast<int32_t>(m_kDesc.Width) ||
                rect->y2 > static_cast<int32_t>(m_kDesc.Height) || rect->x1 > rect->x2 || rect->y1 > rect->y2)
                return D3DERR_INVALIDCALL;
            x = static_cast<uint32_t>(rect->x1);
            y = static_cast<uint32_t>(rect->y1);
        }
        locked->Pitch = static_cast<int32_t>(m_uiPitch);
        locked->pBits = m_kBytes.data() + static_cast<size_t>(FormatRows(m_kDesc.Format, y)) * m_uiPitch +
                        FormatRowBytes(m_kDesc.Format, x);
        m_bLocked = true;
        return D3D_OK;
    }
    Result UnlockRect() override {
        if (!m_bLocked) return D3DERR_INVALIDCALL;
        m_bLocked = false;
        return D3D_OK;
    }
    uint8_t* Bytes() { return m_kBytes.data(); }
    uint32_t Pitch() const { return m_uiPitch; }
    const SurfaceDesc& Desc() const { return m_kDesc; }

private:
    Device* m_pkDevice;
    SurfaceDesc m_kDesc;
    uint32_t m_uiPitch;
    std::vector<uint8_t> m_kBytes;
    bool m_bLocked = false;
};

namespace {

uint32_t NullLevelCount(uint32_t width, uint32_t height, uint32_t levels) {
    uint32_t full = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1) ++full;
    return levels == 0 || levels > full ? full : levels;
}

class NullTexture final : public Texture, public NullTagged {
public:
    NullTexture(NullDevice* device, uint32_t id, uint32_t width, uint32_t height, uint32_t levels,
                const SurfaceDesc& base)
        : NullTagged(id), m_pkDevice(device) {
        levels = NullLevelCount(width, height, levels);
        for (uint32_t i = 0; i < levels; ++i) {
            SurfaceDesc desc = base;
            desc.Width = std::max(1u, width >> i);
            desc.Height = std::max(1u, height >> i);
            m_kLevels.push_back(Ref<NullSurface>::Adopt(new NullSurface(device, device->NextResourceId(), desc)));
        }
    }
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kLevels.empty() ? 0 : m_kLevels[0]->GetPool(); }
    uint32_t GetLevelCount() const override { return static_cast<uint32_t>(m_kLevels.size()); }
    ResourceType GetType() const override { return D3DRTYPE_TEXTURE; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const override {
        return level < m_kLevels.size() ? m_kLevels[level]->GetDesc(desc) : D3DERR_INVALIDCALL;
    }
    Result GetSurfaceLevel(uint32_t level, Surface** surface) override {
        if (!surface || level >= m_kLevels.size()) return D3DERR_INVALIDCALL;
        m_kLevels[level]->AddRef();
        *surface = m_kLevels[level].Get();
        return D3D_OK;
    }
    Result LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override {
        return level < m_kLevels.size() ? m_kLevels[level]->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
    }
    Result UnlockRect(uint32_t level) override {
        return level < m_kLevels.size() ? m_kLevels[level]->UnlockRect() : D3DERR_INVALIDCALL;
    }

private:
    NullDevice* m_pkDevice;
    std::vector<Ref<NullSurface>> m_kLevels;
};

class NullCubeTexture final : public CubeTexture, public NullTagged {
public:
    NullCubeTexture(NullDevice* device, uint32_t id, uint32_t edge, uint32_t levels, const SurfaceDesc& base)
        : NullTagged(id), m_pkDevice(device) {
        m_uiLevels = NullLevelCount(edge, edge, levels);
        for (uint32_t face = 0; face < 6; ++face)
            for (uint32_t i = 0; i < m_uiLevels; ++i) {
                SurfaceDesc desc = base;
                desc.Width = desc.Height = std::max(1u, edge >> i);
                m_kSurfaces.push_back(
                    Ref<NullSurface>::Adopt(new NullSurface(device, device->NextResourceId(), desc)));
            }
    }
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kSurfaces.empty() ? 0 : m_kSurfaces[0]->GetPool(); }
    uint32_t GetLevelCount() const override { return m_uiLevels; }
    ResourceType GetType() const override { return D3DRTYPE_CUBETEXTURE; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const override {
        return level < m_uiLevels ? m_kSurfaces[level]->GetDesc(desc) : D3DERR_INVALIDCALL;
    }
    Result GetCubeMapSurface(uint32_t face, uint32_t level, Surface** surface) override {
        NullSurface* s = At(face, level);
        if (!surface || !s) return D3DERR_INVALIDCALL;
        s->AddRef();
        *surface = s;
        return D3D_OK;
    }
    Result LockRect(uint32_t face, uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override {
        NullSurface* s = At(face, level);
        return s ? s->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
    }
    Result UnlockRect(uint32_t face, uint32_t level) override {
        NullSurface* s = At(face, level);
        return s ? s->UnlockRect() : D3DERR_INVALIDCALL;
    }

private:
    NullSurface* At(uint32_t face, uint32_t level) const {
        return face < 6 && level < m_uiLevels ? m_kSurfaces[face * m_uiLevels + level].Get() : nullptr;
    }
    NullDevice* m_pkDevice;
    uint32_t m_uiLevels = 0;
    std::vector<Ref<NullSurface>> m_kSurfaces;
};

class NullVolumeTexture final : public VolumeTexture, public NullTagged {
public:
    NullVolumeTexture(NullDevice* device, uint32_t id, uint32_t width, uint32_t height, uint32_t depth,
                      uint32_t levels, const VolumeDesc& base)
        : NullTagged(id), m_pkDevice(device) {
        uint32_t full = 1;
        for (uint32_t side = std::max({width, height, depth}); side > 1; side >>= 1) ++full;
        levels = levels == 0 || levels > full ? full : levels;
        for (uint32_t i = 0; i < levels; ++i) {
            Level level;
            level.Desc = base;
            level.Desc.Width = std::max(1u, width >> i);
            level.Desc.Height = std::max(1u, height >> i);
            level.Desc.Depth = std::max(1u, depth >> i);
            level.RowPitch = FormatRowBytes(base.Format, level.Desc.Width);
            level.SlicePitch = level.RowPitch * FormatRows(base.Format, level.Desc.Height);
            level.Bytes.assign(size_t{level.SlicePitch} * level.Desc.Depth, 0);
            m_kLevels.push_back(std::move(level));
        }
    }
    Device* GetDevice() const override { return m_pkDevice; }
    uint32_t GetPool() const override { return m_kLevels.empty() ? 0 : m_kLevels[0].Desc.Pool; }
    uint32_t GetLevelCount() const override { return static_cast<uint32_t>(m_kLevels.size()); }
    ResourceType GetType() const override { return D3DRTYPE_VOLUMETEXTURE; }
    Result GetLevelDesc(uint32_t level, VolumeDesc* desc) const override {
        if (!desc || level >= m_kLevels.size()) return D3DERR_INVALIDCALL;
        *desc = m_kLevels[level].Desc;
        return D3D_OK;
    }
    Result LockBox(uint32_t level, LockedBox* locked, uint32_t) override {
        if (!locked || level >= m_kLevels.size() || m_kLevels[level].Locked) return D3DERR_INVALIDCALL;
        Level& l = m_kLevels[level];
        l.Locked = true;
        locked->RowPitch = static_cast<int32_t>(l.RowPitch);
        locked->SlicePitch = static_cast<int32_t>(l.SlicePitch);
        locked->pBits = l.Bytes.data();
        return D3D_OK;
    }
    Result UnlockBox(uint32_t level) override {
        if (level >= m_kLevels.size() || !m_kLevels[level].Locked) return D3DERR_INVALIDCALL;
        m_kLevels[level].Locked = false;
        return D3D_OK;
    }

private:
    struct Level {
        VolumeDesc Desc;
        uint32_t RowPitch = 0, SlicePitch = 0;
        std::vector<uint8_t> Bytes;
        bool Locked = false;
    };
    NullDevice* m_pkDevice;
    std::vector<Level> m_kLevels;
};

class NullDeclaration final : public VertexDeclaration, public NullTagged {
public:
    NullDeclaration(uint32_t id, const VertexElement* elements, uint32_t count)
        : NullTagged(id), m_kElements(elements, elements + count) {}
    uint32_t GetElementCount() const override { return static_cast<uint32_t>(m_kElements.size()); }
    const VertexElement* GetElements() const override { return m_kElements.data(); }

private:
    std::vector<VertexElement> m_kElements;
};

class NullShader final : public Shader, public NullTagged {
public:
    NullShader(uint32_t id, std::string source, bool pixel) : NullTagged(id), m_kSource(std::move(source)), m_bPixel(pixel) {}
    const std::string& GetSource() const override { return m_kSource; }
    bool IsPixelShader() const override { return m_bPixel; }

private:
    std::string m_kSource;
    bool m_bPixel;
};

bool NullIsDisplayFormat(uint32_t format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

bool NullIsBackBufferFormat(uint32_t format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

bool NullIsDepthFormat(uint32_t format) {
    return format == D3DFMT_D16 || format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D32 ||
           format == D3DFMT_D16_LOCKABLE;
}

bool NullIsTextureFormat(uint32_t format) {
    switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_A8: case D3DFMT_L8: case D3DFMT_A8L8:
    case D3DFMT_DXT1: case D3DFMT_DXT3: case D3DFMT_DXT5:
        return true;
    default:
        return false;
    }
}

} // namespace

NullProfile::NullProfile() {
    std::snprintf(Identifier.Driver, sizeof(Identifier.Driver), "%s", "null");
    std::snprintf(Identifier.Description, sizeof(Identifier.Description), "%s", "Null Device");
    std::snprintf(Identifier.DeviceName, sizeof(Identifier.DeviceName), "%s", "null0");
    Caps& c = DeviceCaps;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_TWO |
                              D3DPRESENT_INTERVAL_THREE | D3DPRESENT_INTERVAL_FOUR;
    c.PrimitiveMiscCaps = D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS | D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING;
    c.RasterCaps = 0;
    c.TextureCaps = D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    c.TextureOpCaps = 0x03FFFFFFu;
    c.TextureAddressCaps = 0x3F;
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.MaxActiveLights = 8;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 0;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = 16;
    c.VertexShaderVersion = D3DVS_VERSION(3, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = D3DPS_VERSION(3, 0);
    c.NumSimultaneousRTs = 4;
    Desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    for (uint32_t format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}})
            for (uint32_t rate : {60u, 75u}) Modes.push_back({w, h, rate, format});
}

NullProfile& NullDefaultProfile() {
    static NullProfile profile;
    return profile;
}

Result NullFactory::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier* identifier) const {
    if (adapter != 0 || !identifier) return D3DERR_INVALIDCALL;
    *identifier = m_kProfile.Identifier;
    return D3D_OK;
}

uint32_t NullFactory::GetAdapterModeCount(uint32_t adapter, uint32_t format) const {
    if (adapter != 0) return 0;
    return static_cast<uint32_t>(std::count_if(m_kProfile.Modes.begin(), m_kProfile.Modes.end(),
                                               [format](const DisplayMode& m) { return m.Format == format; }));
}

Result NullFactory::EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t mode, DisplayMode* out) const {
    if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
    for (const DisplayMode& m : m_kProfile.Modes)
        if (m.Format == format && mode-- == 0) {
            *out = m;
            return D3D_OK;
        }
    return D3DERR_INVALIDCALL;
}

Result NullFactory::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const {
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    *mode = m_kProfile.Desktop;
    return D3D_OK;
}

Result NullFactory::GetDeviceCaps(uint32_t adapter, uint32_t type, Caps* caps) const {
    if (adapter != 0 || !caps || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
    if (m_kProfile.CapsFailType == type) return D3DERR_NOTAVAILABLE;
    *caps = m_kProfile.DeviceCaps;
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

Result NullFactory::CheckDeviceType(uint32_t adapter, uint32_t, uint32_t displayFormat, uint32_t backBufferFormat,
                                    bool) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    return NullIsDisplayFormat(displayFormat) && NullIsBackBufferFormat(backBufferFormat) ? D3D_OK
                                                                                          : D3DERR_NOTAVAILABLE;
}

Result NullFactory::CheckDeviceFormat(uint32_t adapter, uint32_t, uint32_t, uint32_t usage, uint32_t resourceType,
                                      uint32_t format) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (usage & D3DUSAGE_DEPTHSTENCIL) return NullIsDepthFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_RENDERTARGET) return NullIsBackBufferFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_CUBETEXTURE || resourceType == D3DRTYPE_SURFACE)
        return NullIsTextureFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    return D3DERR_NOTAVAILABLE;
}

Result NullFactory::CheckDeviceMultiSampleType(uint32_t adapter, uint32_t, uint32_t, bool, uint32_t multiSample,
                                               uint32_t* qualityLevels) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (multiSample == D3DMULTISAMPLE_NONE) {
        if (qualityLevels) *qualityLevels = 1;
        return D3D_OK;
    }
    if (multiSample > 16 || !(m_kProfile.MultiSampleMask >> (multiSample - 1) & 1)) return D3DERR_NOTAVAILABLE;
    if (qualityLevels) *qualityLevels = 1;
    return D3D_OK;
}

Result NullFactory::CheckDepthStencilMatch(uint32_t adapter, uint32_t, uint32_t, uint32_t renderTargetFormat,
                                           uint32_t depthFormat) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    return NullIsBackBufferFormat(renderTargetFormat) && NullIsDepthFormat(depthFormat) ? D3D_OK
                                                                                       : D3DERR_NOTAVAILABLE;
}

Result NullFactory::CreateDevice(uint32_t adapter, uint32_t type, void*, uint32_t behaviorFlags,
                                 PresentParameters* params, Device** device) {
    char line[64];
    std::snprintf(line, sizeof(line), "%u 0x%X", type, behaviorFlags);
    m_kAttempts.push_back(line);
    if (adapter != 0 || !params || !device) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return D3DERR_INVALIDCALL;
    const uint32_t kind = behaviorFlags & 0xF0;
    for (const auto& [refusedType, refusedKind] : m_kProfile.RefusedKinds)
        if (refusedType == type && refusedKind == kind) return D3DERR_NOTAVAILABLE;
    if (!NullIsBackBufferFormat(params->BackBufferFormat)) return D3DERR_INVALIDCALL;
    if (params->EnableAutoDepthStencil && !NullIsDepthFormat(params->AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0) {
        params->BackBufferWidth = m_kProfile.Desktop.Width;
        params->BackBufferHeight = m_kProfile.Desktop.Height;
    }
    *device = new NullDevice(m_kProfile, type, behaviorFlags, *params);
    return D3D_OK;
}

NullDevice::NullDevice(const NullProfile& profile, uint32_t type, uint32_t behaviorFlags,
                       const PresentParameters& params)
    : m_kCaps(profile.DeviceCaps), m_kDesktop(profile.Desktop), m_uiType(type), m_uiBehavior(behaviorFlags),
      m_kParams(params) {
    m_kCaps.DeviceType = type;
    MakeImplicitSurfaces();
}

NullDevice::~NullDevice() = default;

void NullDevice::MakeImplicitSurfaces() {
    SurfaceDesc desc;
    desc.Format = m_kParams.BackBufferFormat;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.Width = m_kParams.BackBufferWidth;
    desc.Height = m_kParams.BackBufferHeight;
    desc.MultiSampleType = m_kParams.MultiSampleType;
    m_spBackBuffer = Ref<Surface>::Adopt(new NullSurface(this, NextResourceId(), desc));
    m_aspTargets[0] = m_spBackBuffer;
    m_spAutoDepth.Reset();
    if (m_kParams.EnableAutoDepthStencil) {
        desc.Format = m_kParams.AutoDepthStencilFormat;
        desc.Usage = D3DUSAGE_DEPTHSTENCIL;
        m_spAutoDepth = Ref<Surface>::Adopt(new NullSurface(this, NextResourceId(), desc));
    }
    m_spDepth = m_spAutoDepth;
    m_kViewport = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
}

void NullDevice::Log(const char* format, ...) {
    if (!m_bLog) return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    m_kLog.emplace_back(line);
}

std::string NullDevice::Name(const Unknown* object) {
    if (!object) return "null";
    if (auto* tagged = dynamic_cast<const NullTagged*>(object)) return "#" + std::to_string(tagged->GetTag());
    return "?";
}

Result NullDevice::TestCooperativeLevel() {
    Result r = D3D_OK;
    if (!m_kCoop.empty()) {
        r = m_kCoop.front();
        m_kCoop.pop_front();
    }
    Log("TestCooperativeLevel() = 0x%X", static_cast<uint32_t>(r));
    return r;
}

Result NullDevice::Reset(PresentParameters* params) {
    Log("Reset()");
    if (!params) return D3DERR_INVALIDCALL;
    Result r = D3D_OK;
    if (!m_kResets.empty()) {
        r = m_kResets.front();
        m_kResets.pop_front();
    }
    if (Failed(r)) return r;
    m_kParams = *params;
    for (auto& target : m_aspTargets) target.Reset();
    for (auto& texture : m_aspTextures) texture.Reset();
    for (auto& stream : m_aspStreams) stream.Reset();
    m_spIndices.Reset();
    MakeImplicitSurfaces();
    std::fill(std::begin(m_auiRenderStates), std::end(m_auiRenderStates), 0u);
    return D3D_OK;
}

Result NullDevice::Present() {
    Log("Present()");
    return D3D_OK;
}

Result NullDevice::BeginScene() {
    Log("BeginScene()");
    if (m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

Result NullDevice::EndScene() {
    Log("EndScene()");
    if (!m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

Result NullDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) {
    if (count && rects)
        Log("Clear(%u, (%d,%d,%d,%d), 0x%X, 0x%08X, %g, %u)", count, rects[0].x1, rects[0].y1, rects[0].x2,
            rects[0].y2, flags, color, static_cast<double>(z), stencil);
    else
        Log("Clear(%u, null, 0x%X, 0x%08X, %g, %u)", count, flags, color, static_cast<double>(z), stencil);
    // The colour of 32-bit targets is really written, so read-backs see it.
    auto* target = static_cast<NullSurface*>(m_aspTargets[0].Get());
    if ((flags & D3DCLEAR_TARGET) && target && FormatBitsPerPixel(target->Desc().Format) == 32) {
        const SurfaceDesc& d = target->Desc();
        Rect area{0, 0, static_cast<int32_t>(d.Width), static_cast<int32_t>(d.Height)};
        if (count && rects) {
            area.x1 = std::clamp(rects[0].x1, 0, area.x2);
            area.y1 = std::clamp(rects[0].y1, 0, area.y2);
            area.x2 = std::clamp(rects[0].x2, area.x1, area.x2);
            area.y2 = std::clamp(rects[0].y2, area.y1, area.y2);
        }
        for (int32_t y = area.y1; y < area.y2; ++y)
            for (int32_t x = area.x1; x < area.x2; ++x)
                std::memcpy(target->Bytes() + static_cast<size_t>(y) * target->Pitch() + 4u * x, &color, 4);
    }
    return D3D_OK;
}

Result NullDevice::GetDeviceCaps(Caps* caps) const {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = m_kCaps;
    return D3D_OK;
}

Result NullDevice::GetDisplayMode(DisplayMode* mode) const {
    if (!mode) return D3DERR_INVALIDCALL;
    *mode = m_kDesktop;
    return D3D_OK;
}

Result NullDevice::SetViewport(const Viewport& viewport) {
    Log("SetViewport(%u, %u, %u, %u)", viewport.X, viewport.Y, viewport.Width, viewport.Height);
    m_kViewport = viewport;
    return D3D_OK;
}

Result NullDevice::GetViewport(Viewport* viewport) const {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_kViewport;
    return D3D_OK;
}

Result NullDevice::SetTransform(uint32_t state, const Matrix&) {
    Log("SetTransform(%u)", state);
    return D3D_OK;
}

Result NullDevice::SetRenderState(uint32_t state, uint32_t value) {
    Log("SetRenderState(%u, 0x%X)", state, value);
    if (state >= D3DRS_MAX) return D3DERR_INVALIDCALL;
    m_auiRenderStates[state] = value;
    return D3D_OK;
}

Result NullDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    Log("SetTextureStageState(%u, %u, 0x%X)", stage, type, value);
    return stage < m_kCaps.MaxTextureBlendStages ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    Log("SetSamplerState(%u, %u, 0x%X)", sampler, type, value);
    return sampler < 16 ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetTexture(uint32_t stage, BaseTexture* texture) {
    Log("SetTexture(%u, %s)", stage, Name(texture).c_str());
    if (stage >= 16) return D3DERR_INVALIDCALL;
    m_aspTextures[stage] = Ref<BaseTexture>::Share(texture);
    return D3D_OK;
}

Result NullDevice::SetMaterial(const Material&) {
    Log("SetMaterial()");
    return D3D_OK;
}

Result NullDevice::SetLight(uint32_t index, const Light& light) {
    Log("SetLight(%u, %u)", index, light.Type);
    return D3D_OK;
}

Result NullDevice::LightEnable(uint32_t index, bool enable) {
    Log("LightEnable(%u, %d)", index, enable ? 1 : 0);
    return index < m_kCaps.MaxActiveLights || !enable ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetSoftwareVertexProcessing(bool on) {
    Log("SetSoftwareVertexProcessing(%d)", on ? 1 : 0);
    return D3D_OK;
}

Result NullDevice::SetFVF(uint32_t fvf) {
    Log("SetFVF(0x%X)", fvf);
    return D3D_OK;
}

Result NullDevice::CreateVertexDeclaration(const VertexElement* elements, uint32_t count,
                                           VertexDeclaration** declaration) {
    if (!declaration || (count && !elements)) return D3DERR_INVALIDCALL;
    *declaration = new NullDeclaration(NextResourceId(), elements, count);
    Log("CreateVertexDeclaration(%u) = %s", count, Name(*declaration).c_str());
    return D3D_OK;
}

Result NullDevice::SetVertexDeclaration(VertexDeclaration* declaration) {
    Log("SetVertexDeclaration(%s)", Name(declaration).c_str());
    m_spDeclaration = Ref<VertexDeclaration>::Share(declaration);
    return D3D_OK;
}

Result NullDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    Log("SetStreamSource(%u, %s, %u, %u)", stream, Name(buffer).c_str(), offset, stride);
    if (stream >= 16) return D3DERR_INVALIDCALL;
    m_aspStreams[stream] = Ref<VertexBuffer>::Share(buffer);
    return D3D_OK;
}

Result NullDevice::SetIndices(IndexBuffer* buffer) {
    Log("SetIndices(%s)", Name(buffer).c_str());
    m_spIndices = Ref<IndexBuffer>::Share(buffer);
    return D3D_OK;
}

Result NullDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    Log("DrawPrimitive(%u, %u, %u)", type, startVertex, primitiveCount);
    return m_bInScene ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                        uint32_t startIndex, uint32_t primitiveCount) {
    Log("DrawIndexedPrimitive(%u, %d, %u, %u, %u, %u)", type, baseVertex, minIndex, vertices, startIndex,
        primitiveCount);
    return m_bInScene && m_spIndices ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                      VertexBuffer** buffer) {
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    BufferDesc desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    *buffer = new NullVertexBuffer(this, NextResourceId(), desc);
    Log("CreateVertexBuffer(%u, 0x%X, 0x%X, %u) = %s", length, usage, fvf, pool, Name(*buffer).c_str());
    return D3D_OK;
}

Result NullDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                     IndexBuffer** buffer) {
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
    BufferDesc desc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length, 0};
    *buffer = new NullIndexBuffer(this, NextResourceId(), desc);
    Log("CreateIndexBuffer(%u, 0x%X, %u, %u) = %s", length, usage, format, pool, Name(*buffer).c_str());
    return D3D_OK;
}

Result NullDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                 uint32_t pool, Texture** texture) {
    if (!texture || width == 0 || height == 0 || !FormatRowBytes(format, 1)) return D3DERR_INVALIDCALL;
    SurfaceDesc desc;
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    const uint32_t id = NextResourceId();
    *texture = new NullTexture(this, id, width, height, levels, desc);
    Log("CreateTexture(%u, %u, %u, 0x%X, %u, %u) = %s", width, height, levels, usage, format, pool,
        Name(*texture).c_str());
    return D3D_OK;
}

Result NullDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                     CubeTexture** texture) {
    if (!texture || edge == 0 || !FormatRowBytes(format, 1)) return D3DERR_INVALIDCALL;
    SurfaceDesc desc;
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    const uint32_t id = NextResourceId();
    *texture = new NullCubeTexture(this, id, edge, levels, desc);
    Log("CreateCubeTexture(%u, %u, 0x%X, %u, %u) = %s", edge, levels, usage, format, pool, Name(*texture).c_str());
    return D3D_OK;
}

Result NullDevice::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                       uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** texture) {
    if (!texture || width == 0 || height == 0 || depth == 0 || !FormatRowBytes(format, 1)) return D3DERR_INVALIDCALL;
    VolumeDesc desc;
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    const uint32_t id = NextResourceId();
    *texture = new NullVolumeTexture(this, id, width, height, depth, levels, desc);
    Log("CreateVolumeTexture(%u, %u, %u, %u, 0x%X, %u, %u) = %s", width, height, depth, levels, usage, format, pool,
        Name(*texture).c_str());
    return D3D_OK;
}

Result NullDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                             uint32_t multiSample, uint32_t quality, bool, Surface** surface) {
    if (!surface || width == 0 || height == 0 || !NullIsDepthFormat(format)) return D3DERR_INVALIDCALL;
    SurfaceDesc desc;
    desc.Format = format;
    desc.Usage = D3DUSAGE_DEPTHSTENCIL;
    desc.Width = width;
    desc.Height = height;
    desc.MultiSampleType = multiSample;
    desc.MultiSampleQuality = quality;
    *surface = new NullSurface(this, NextResourceId(), desc);
    Log("CreateDepthStencilSurface(%u, %u, %u) = %s", width, height, format, Name(*surface).c_str());
    return D3D_OK;
}

Result NullDevice::GetRenderTarget(uint32_t index, Surface** surface) {
    if (!surface || index >= 4 || !m_aspTargets[index]) return D3DERR_NOTFOUND;
    m_aspTargets[index]->AddRef();
    *surface = m_aspTargets[index].Get();
    return D3D_OK;
}

Result NullDevice::SetRenderTarget(uint32_t index, Surface* surface) {
    Log("SetRenderTarget(%u, %s)", index, Name(surface).c_str());
    if (index >= m_kCaps.NumSimultaneousRTs || index >= 4 || (index == 0 && !surface)) return D3DERR_INVALIDCALL;
    m_aspTargets[index] = Ref<Surface>::Share(surface);
    return D3D_OK;
}

Result NullDevice::GetDepthStencilSurface(Surface** surface) {
    if (!surface || !m_spDepth) return D3DERR_NOTFOUND;
    m_spDepth->AddRef();
    *surface = m_spDepth.Get();
    return D3D_OK;
}

Result NullDevice::SetDepthStencilSurface(Surface* surface) {
    Log("SetDepthStencilSurface(%s)", Name(surface).c_str());
    m_spDepth = Ref<Surface>::Share(surface);
    return D3D_OK;
}

Result NullDevice::UpdateSurface(Surface* source, const Rect* sourceRect, Surface* target, int32_t x, int32_t y) {
    Log("UpdateSurface(%s, %s, %d, %d)", Name(source).c_str(), Name(target).c_str(), x, y);
    auto* from = dynamic_cast<NullSurface*>(source);
    auto* to = dynamic_cast<NullSurface*>(target);
    if (!from || !to || from->Desc().Format != to->Desc().Format || IsCompressedFormat(to->Desc().Format))
        return D3DERR_INVALIDCALL;
    Rect area{0, 0, static_cast<int32_t>(from->Desc().Width), static_cast<int32_t>(from->Desc().Height)};
    if (sourceRect) area = *sourceRect;
    const int32_t w = area.x2 - area.x1, h = area.y2 - area.y1;
    if (area.x1 < 0 || area.y1 < 0 || w < 0 || h < 0 || area.x2 > static_cast<int32_t>(from->Desc().Width) ||
        area.y2 > static_cast<int32_t>(from->Desc().Height) || x < 0 || y < 0 ||
        x + w > static_cast<int32_t>(to->Desc().Width) || y + h > static_cast<int32_t>(to->Desc().Height))
        return D3DERR_INVALIDCALL;
    const uint32_t bpp = FormatBitsPerPixel(to->Desc().Format) / 8;
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(to->Bytes() + static_cast<size_t>(y + row) * to->Pitch() + static_cast<size_t>(x) * bpp,
                    from->Bytes() + static_cast<size_t>(area.y1 + row) * from->Pitch() +
                        static_cast<size_t>(area.x1) * bpp,
                    static_cast<size_t>(w) * bpp);
    return D3D_OK;
}

Result NullDevice::StretchRect(Surface* source, const Rect* sourceRect, Surface* target, const Rect* targetRect,
                               uint32_t filter) {
    Log("StretchRect(%s, %s, %u)", Name(source).c_str(), Name(target).c_str(), filter);
    auto* from = dynamic_cast<NullSurface*>(source);
    auto* to = dynamic_cast<NullSurface*>(target);
    if (!from || !to || from->Desc().Format != to->Desc().Format || IsCompressedFormat(to->Desc().Format))
        return D3DERR_INVALIDCALL;
    auto inside = [](const Rect& r, const SurfaceDesc& d) {
        return r.x1 >= 0 && r.y1 >= 0 && r.x2 > r.x1 && r.y2 > r.y1 && r.x2 <= static_cast<int32_t>(d.Width) &&
               r.y2 <= static_cast<int32_t>(d.Height);
    };
    Rect src{0, 0, static_cast<int32_t>(from->Desc().Width), static_cast<int32_t>(from->Desc().Height)};
    Rect dst{0, 0, static_cast<int32_t>(to->Desc().Width), static_cast<int32_t>(to->Desc().Height)};
    if (sourceRect) src = *sourceRect;
    if (targetRect) dst = *targetRect;
    if (!inside(src, from->Desc()) || !inside(dst, to->Desc())) return D3DERR_INVALIDCALL;
    const uint32_t bpp = FormatBitsPerPixel(to->Desc().Format) / 8;
    const int64_t sw = src.x2 - src.x1, sh = src.y2 - src.y1, dw = dst.x2 - dst.x1, dh = dst.y2 - dst.y1;
    for (int64_t row = 0; row < dh; ++row) {
        const int64_t sy = src.y1 + (row * sh) / dh;
        uint8_t* out = to->Bytes() + static_cast<size_t>(dst.y1 + row) * to->Pitch();
        const uint8_t* in = from->Bytes() + static_cast<size_t>(sy) * from->Pitch();
        for (int64_t col = 0; col < dw; ++col) {
            const int64_t sx = src.x1 + (col * sw) / dw;
            std::memcpy(out + static_cast<size_t>(dst.x1 + col) * bpp, in + static_cast<size_t>(sx) * bpp, bpp);
        }
    }
    return D3D_OK;
}

Result NullDevice::CreateVertexShader(const std::string& source, Shader** shader) {
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = new NullShader(NextResourceId(), source, false);
    Log("CreateVertexShader() = %s", Name(*shader).c_str());
    return D3D_OK;
}

Result NullDevice::CreatePixelShader(const std::string& source, Shader** shader) {
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = new NullShader(NextResourceId(), source, true);
    Log("CreatePixelShader() = %s", Name(*shader).c_str());
    return D3D_OK;
}

Result NullDevice::SetVertexShader(Shader* shader) {
    Log("SetVertexShader(%s)", Name(shader).c_str());
    m_spVertexShader = Ref<Shader>::Share(shader);
    return D3D_OK;
}

Result NullDevice::SetPixelShader(Shader* shader) {
    Log("SetPixelShader(%s)", Name(shader).c_str());
    m_spPixelShader = Ref<Shader>::Share(shader);
    return D3D_OK;
}

Result NullDevice::SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count4) {
    Log("SetVertexShaderConstantF(%u, %u)", start, count4);
    return data && start + count4 <= m_kCaps.MaxVertexShaderConst ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) {
    Log("SetVertexShaderConstantI(%u, %u)", start, count4);
    return data && start + count4 <= 16 ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    Log("SetVertexShaderConstantB(%u, %u)", start, count);
    return data && start + count <= 16 ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count4) {
    Log("SetPixelShaderConstantF(%u, %u)", start, count4);
    return data && start + count4 <= 224 ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) {
    Log("SetPixelShaderConstantI(%u, %u)", start, count4);
    return data && start + count4 <= 16 ? D3D_OK : D3DERR_INVALIDCALL;
}

Result NullDevice::SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    Log("SetPixelShaderConstantB(%u, %u)", start, count);
    return data && start + count <= 16 ? D3D_OK : D3DERR_INVALIDCALL;
}

} // namespace Dev
