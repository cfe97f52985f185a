#pragma once
// The null backend: one adapter, every call succeeds on CPU storage (buffers,
// textures and surfaces keep their bytes, so locks and read-backs work), an
// optional call log, and scripted answers for the device-loss path. Caps and
// the refused device kinds come from a profile that callers may change before
// a factory is made.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/Device/Device.h"

namespace Dev {

struct NullProfile {
    AdapterIdentifier Identifier;
    Caps DeviceCaps;
    DisplayMode Desktop;
    std::vector<DisplayMode> Modes;
    // Device creations refused with D3DERR_NOTAVAILABLE: pairs of device type
    // and the vertex-processing bits (0x10 | 0x40 pure, 0x40, 0x80, 0x20).
    std::vector<std::pair<uint32_t, uint32_t>> RefusedKinds;
    // When set, GetDeviceCaps of the factory fails for that device type.
    uint32_t CapsFailType = 0;
    // Multisample types (1..16) the adapter offers; none by default.
    uint32_t MultiSampleMask = 0;

    NullProfile();
};

// The profile new null factories copy. Tests change it and put it back.
NullProfile& NullDefaultProfile();

class NullDevice;

class NullFactory final : public Factory {
public:
    explicit NullFactory(NullProfile profile = NullDefaultProfile()) : m_kProfile(std::move(profile)) {}
    const NullProfile& GetProfile() const { return m_kProfile; }

    uint32_t GetAdapterCount() const override { return 1; }
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const override;
    uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) const override;
    Result EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t mode, DisplayMode* out) const override;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const override;
    Result GetDeviceCaps(uint32_t adapter, uint32_t type, Caps* caps) const override;
    Result CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t displayFormat, uint32_t backBufferFormat,
                           bool windowed) const override;
    Result CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t adapterFormat, uint32_t usage,
                             uint32_t resourceType, uint32_t format) const override;
    Result CheckDeviceMultiSampleType(uint32_t adapter, uint32_t type, uint32_t format, bool windowed,
                                      uint32_t multiSample, uint32_t* qualityLevels) const override;
    Result CheckDepthStencilMatch(uint32_t adapter, uint32_t type, uint32_t adapterFormat,
                                  uint32_t renderTargetFormat, uint32_t depthFormat) const override;
    Result CreateDevice(uint32_t adapter, uint32_t type, void* focusWindow, uint32_t behaviorFlags,
                        PresentParameters* params, Device** device) override;

    // Every creation attempt, as "type behaviourFlags".
    const std::vector<std::string>& GetCreationAttempts() const { return m_kAttempts; }

private:
    NullProfile m_kProfile;
    std::vector<std::string> m_kAttempts;
};

class NullSurface;

class NullDevice final : public Device {
public:
    NullDevice(const NullProfile& profile, uint32_t type, uint32_t behaviorFlags, const PresentParameters& params);
    ~NullDevice() override;

    // Call log: one line per call while enabled, as "Name(arg, arg, ...)";
    // resources are named "#<n>" in creation order, a null one "null".
    void EnableCallLog(bool on) { m_bLog = on; }
    const std::vector<std::string>& GetCallLog() const { return m_kLog; }
    void ClearCallLog() { m_kLog.clear(); }
    // Results TestCooperativeLevel gives next, one per call (then D3D_OK).
    void ScriptCooperativeLevel(std::vector<Result> results) { m_kCoop.assign(results.begin(), results.end()); }
    // The result of the next Reset calls, one per call (then D3D_OK).
    void ScriptReset(std::vector<Result> results) { m_kResets.assign(results.begin(), results.end()); }
    uint32_t GetBehaviorFlags() const { return m_uiBehavior; }
    uint32_t GetDeviceType() const { return m_uiType; }
    const PresentParameters& GetPresentParameters() const { return m_kParams; }
    uint32_t NextResourceId() { return ++m_uiNextId; }
    // Device-side values, for checking what reached the device.
    uint32_t GetRenderStateValue(uint32_t state) const { return state < D3DRS_MAX ? m_auiRenderStates[state] : 0; }
    const Viewport& GetCurrentViewport() const { return m_kViewport; }

    Result TestCooperativeLevel() override;
    Result Reset(PresentParameters* params) override;
    Result Present() override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z,
                 uint32_t stencil) override;
    Result GetDeviceCaps(Caps* caps) const override;
    Result GetDisplayMode(DisplayMode* mode) const override;
    Result SetViewport(const Viewport& viewport) override;
    Result GetViewport(Viewport* viewport) const override;
    Result SetTransform(uint32_t state, const Matrix& matrix) override;
    Result SetRenderState(uint32_t state, uint32_t value) override;
    Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    Result SetTexture(uint32_t stage, BaseTexture* texture) override;
    Result SetMaterial(const Material& material) override;
    Result SetLight(uint32_t index, const Light& light) override;
    Result LightEnable(uint32_t index, bool enable) override;
    Result SetSoftwareVertexProcessing(bool on) override;
    Result SetFVF(uint32_t fvf) override;
    Result CreateVertexDeclaration(const VertexElement* elements, uint32_t count,
                                   VertexDeclaration** declaration) override;
    Result SetVertexDeclaration(VertexDeclaration* declaration) override;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    Result SetIndices(IndexBuffer* buffer) override;
    Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                uint32_t startIndex, uint32_t primitiveCount) override;
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                              VertexBuffer** buffer) override;
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                             IndexBuffer** buffer) override;
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                         uint32_t pool, Texture** texture) override;
    Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                             CubeTexture** texture) override;
    Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                               uint32_t format, uint32_t pool, VolumeTexture** texture) override;
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                     uint32_t quality, bool discard, Surface** surface) override;
    Result GetRenderTarget(uint32_t index, Surface** surface) override;
    Result SetRenderTarget(uint32_t index, Surface* surface) override;
    Result GetDepthStencilSurface(Surface** surface) override;
    Result SetDepthStencilSurface(Surface* surface) override;
    Result UpdateSurface(Surface* source, const Rect* sourceRect, Surface* target, int32_t x, int32_t y) override;
    // Same formats, not compressed; scaled by nearest texel whatever the filter.
    Result StretchRect(Surface* source, const Rect* sourceRect, Surface* target, const Rect* targetRect,
                       uint32_t filter) override;
    Result CreateVertexShader(const std::string& source, Shader** shader) override;
    Result CreatePixelShader(const std::string& source, Shader** shader) override;
    Result SetVertexShader(Shader* shader) override;
    Result SetPixelShader(Shader* shader) override;
    Result SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count4) override;
    Result SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) override;
    Result SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override;
    Result SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count4) override;
    Result SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) override;
    Result SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override;

private:
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    static std::string Name(const Unknown* object);
    void MakeImplicitSurfaces();

    Caps m_kCaps;
    DisplayMode m_kDesktop;
    uint32_t m_uiType;
    uint32_t m_uiBehavior;
    PresentParameters m_kParams;
    bool m_bLog = false;
    bool m_bInScene = false;
    std::vector<std::string> m_kLog;
    std::deque<Result> m_kCoop;
    std::deque<Result> m_kResets;
    uint32_t m_uiNextId = 0;
    uint32_t m_auiRenderStates[D3DRS_MAX] = {};
    Viewport m_kViewport;
    Ref<Surface> m_aspTargets[4];
    Ref<Surface> m_spDepth;
    Ref<Surface> m_spBackBuffer;
    Ref<Surface> m_spAutoDepth;
    Ref<BaseTexture> m_aspTextures[16];
    Ref<VertexBuffer> m_aspStreams[16];
    Ref<IndexBuffer> m_spIndices;
    Ref<VertexDeclaration> m_spDeclaration;
    Ref<Shader> m_spVertexShader;
    Ref<Shader> m_spPixelShader;
};

} // namespace Dev
