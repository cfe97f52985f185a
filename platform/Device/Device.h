#pragma once
// The drawing-device layer: a reference-counted factory (adapters, modes,
// format checks, device creation) and device (frame, states, resources,
// draws), in the shape the renderer was written for. Backends implement these
// interfaces: "null" keeps every resource on the CPU and draws nothing (for
// headless runs and tests); an OpenGL backend draws into the kit's window.
// Every object starts with one reference; Release deletes it at zero.

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/Device/DevTypes.h"

namespace Dev {

class Unknown {
public:
    Unknown() = default;
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;
    uint32_t AddRef() { return ++m_uiRefs; }
    uint32_t Release() {
        const uint32_t left = --m_uiRefs;
        if (left == 0) delete this;
        return left;
    }
    uint32_t GetRefCount() const { return m_uiRefs; }

protected:
    virtual ~Unknown() = default;

private:
    std::atomic<uint32_t> m_uiRefs{1};
};

// Holds one reference. Assigning a raw pointer adopts the reference it carries.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const Ref& other) : m_p(other.m_p) { if (m_p) m_p->AddRef(); }
    Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~Ref() { Reset(); }
    Ref& operator=(Ref other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    static Ref Adopt(T* p) {
        Ref r;
        r.m_p = p;
        return r;
    }
    static Ref Share(T* p) {
        if (p) p->AddRef();
        return Adopt(p);
    }
    void Reset() {
        if (m_p) std::exchange(m_p, nullptr)->Release();
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For out-parameters: releases what is held and hands out the slot.
    T** Put() {
        Reset();
        return &m_p;
    }

private:
    T* m_p = nullptr;
};

class Device;

class Resource : public Unknown {
public:
    virtual Device* GetDevice() const = 0;
    virtual uint32_t GetPool() const = 0;
};

class VertexBuffer : public Resource {
public:
    virtual Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
    virtual Result GetDesc(BufferDesc* desc) const = 0;
};

class IndexBuffer : public Resource {
public:
    virtual Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
    virtual Result GetDesc(BufferDesc* desc) const = 0;
};

class Surface : public Resource {
public:
    virtual Result GetDesc(SurfaceDesc* desc) const = 0;
    // rect null: the whole surface.
    virtual Result LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result UnlockRect() = 0;
};

class BaseTexture : public Resource {
public:
    virtual uint32_t GetLevelCount() const = 0;
    virtual ResourceType GetType() const = 0;
};

class Texture : public BaseTexture {
public:
    virtual Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const = 0;
    virtual Result GetSurfaceLevel(uint32_t level, Surface** surface) = 0;
    virtual Result LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result UnlockRect(uint32_t level) = 0;
};

class CubeTexture : public BaseTexture {
public:
    virtual Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const = 0;
    virtual Result GetCubeMapSurface(uint32_t face, uint32_t level, Surface** surface) = 0;
    virtual Result LockRect(uint32_t face, uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result UnlockRect(uint32_t face, uint32_t level) = 0;
};

// A volume texture's level: its size and the bytes of the whole level (rows
// of blocks for compressed formats, slice after slice).
struct VolumeDesc {
    uint32_t Format = D3DFMT_UNKNOWN;
    uint32_t Type = D3DRTYPE_VOLUME;
    uint32_t Usage = 0;
    uint32_t Pool = D3DPOOL_DEFAULT;
    uint32_t Width = 0, Height = 0, Depth = 0;
};
struct LockedBox {
    int32_t RowPitch = 0;
    int32_t SlicePitch = 0;
    void* pBits = nullptr;
};

class VolumeTexture : public BaseTexture {
public:
    virtual Result GetLevelDesc(uint32_t level, VolumeDesc* desc) const = 0;
    // Locks a whole level.
    virtual Result LockBox(uint32_t level, LockedBox* locked, uint32_t flags) = 0;
    virtual Result UnlockBox(uint32_t level) = 0;
};

class VertexDeclaration : public Unknown {
public:
    virtual uint32_t GetElementCount() const = 0;
    virtual const VertexElement* GetElements() const = 0;
};

// A vertex or pixel program. The device keeps the program text it was made
// from (a backend compiles it; the null backend only keeps it).
class Shader : public Unknown {
public:
    virtual const std::string& GetSource() const = 0;
    virtual bool IsPixelShader() const = 0;
};

class Device : public Unknown {
public:
    virtual Result TestCooperativeLevel() = 0;
    virtual Result Reset(PresentParameters* params) = 0;
    virtual Result Present() = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    virtual Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) = 0;
    virtual Result GetDeviceCaps(Caps* caps) const = 0;
    virtual Result GetDisplayMode(DisplayMode* mode) const = 0;

    virtual Result SetViewport(const Viewport& viewport) = 0;
    virtual Result GetViewport(Viewport* viewport) const = 0;
    virtual Result SetTransform(uint32_t state, const Matrix& matrix) = 0;
    virtual Result SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
    virtual Result SetTexture(uint32_t stage, BaseTexture* texture) = 0;
    virtual Result SetMaterial(const Material& material) = 0;
    virtual Result SetLight(uint32_t index, const Light& light) = 0;
    virtual Result LightEnable(uint32_t index, bool enable) = 0;
    virtual Result SetSoftwareVertexProcessing(bool on) = 0;

    virtual Result SetFVF(uint32_t fvf) = 0;
    virtual Result CreateVertexDeclaration(const VertexElement* elements, uint32_t count,
                                           VertexDeclaration** declaration) = 0;
    virtual Result SetVertexDeclaration(VertexDeclaration* declaration) = 0;
    virtual Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual Result SetIndices(IndexBuffer* buffer) = 0;
    virtual Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual Result DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                        uint32_t startIndex, uint32_t primitiveCount) = 0;

    virtual Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                      VertexBuffer** buffer) = 0;
    virtual Result CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                     IndexBuffer** buffer) = 0;
    virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                 uint32_t pool, Texture** texture) = 0;
    virtual Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                     CubeTexture** texture) = 0;
    // Volume textures (levels 0: a full chain). Backends without them answer
    // D3DERR_NOTAVAILABLE.
    virtual Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                       uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** texture) {
        (void)width, (void)height, (void)depth, (void)levels, (void)usage, (void)format, (void)pool;
        if (texture) *texture = nullptr;
        return D3DERR_NOTAVAILABLE;
    }
    virtual Result CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                             uint32_t multiSample, uint32_t quality, bool discard,
                                             Surface** surface) = 0;
    virtual Result GetRenderTarget(uint32_t index, Surface** surface) = 0;
    virtual Result SetRenderTarget(uint32_t index, Surface* surface) = 0;
    virtual Result GetDepthStencilSurface(Surface** surface) = 0;
    virtual Result SetDepthStencilSurface(Surface* surface) = 0;
    virtual Result UpdateSurface(Surface* source, const Rect* sourceRect, Surface* target, int32_t x,
                                 int32_t y) = 0;
    // Copies a rectangle of one surface onto a rectangle of another, scaled
    // with the given texture filter (rectangles null: whole surfaces). A
    // backend that cannot copy between surfaces refuses.
    virtual Result StretchRect(Surface* source, const Rect* sourceRect, Surface* target, const Rect* targetRect,
                               uint32_t filter) {
        (void)source; (void)sourceRect; (void)target; (void)targetRect; (void)filter;
        return D3DERR_INVALIDCALL;
    }

    virtual Result CreateVertexShader(const std::string& source, Shader** shader) = 0;
    virtual Result CreatePixelShader(const std::string& source, Shader** shader) = 0;
    virtual Result SetVertexShader(Shader* shader) = 0;
    virtual Result SetPixelShader(Shader* shader) = 0;
    virtual Result SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count4) = 0;
    virtual Result SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) = 0;
    virtual Result SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) = 0;
    virtual Result SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count4) = 0;
    virtual Result SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) = 0;
    virtual Result SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) = 0;
};

class Factory : public Unknown {
public:
    virtual uint32_t GetAdapterCount() const = 0;
    virtual Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) const = 0;
    virtual Result EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t mode, DisplayMode* out) const = 0;
    virtual Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const = 0;
    virtual Result GetDeviceCaps(uint32_t adapter, uint32_t type, Caps* caps) const = 0;
    virtual Result CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t displayFormat,
                                   uint32_t backBufferFormat, bool windowed) const = 0;
    virtual Result CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t adapterFormat, uint32_t usage,
                                     uint32_t resourceType, uint32_t format) const = 0;
    virtual Result CheckDeviceMultiSampleType(uint32_t adapter, uint32_t type, uint32_t format, bool windowed,
                                              uint32_t multiSample, uint32_t* qualityLevels) const = 0;
    virtual Result CheckDepthStencilMatch(uint32_t adapter, uint32_t type, uint32_t adapterFormat,
                                          uint32_t renderTargetFormat, uint32_t depthFormat) const = 0;
    virtual Result CreateDevice(uint32_t adapter, uint32_t type, void* focusWindow, uint32_t behaviorFlags,
                                PresentParameters* params, Device** device) = 0;
};

// Backend choice: a headless run always gets "null"; otherwise the command
// line's choice, else the setting's, else "opengl". Names compare without case.
std::string ChooseBackend(const std::string& setting, const std::string& commandLine, bool headless);

// A new factory of the named backend ("null" or "opengl"), or null when that
// backend is unknown or cannot start here.
Factory* CreateFactory(const std::string& backend);

} // namespace Dev
