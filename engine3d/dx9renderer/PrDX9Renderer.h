#pragma once
// PrDX9Renderer: the engine's renderer over the drawing-device layer. It
// chooses formats and presentation parameters from the machine's description,
// creates the device (falling back over device kinds), checks its caps, runs
// the frame cycle, survives device loss, caches device states and draws
// geometry through its shaders' pass sequences.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/dx9renderer/PrDX9LightManager.h"
#include "engine3d/dx9renderer/PrDX9RenderState.h"
#include "engine3d/dx9renderer/PrDX9RenderTarget.h"
#include "engine3d/dx9renderer/PrDX9ShaderConstantManager.h"
#include "engine3d/dx9renderer/PrDX9TextureData.h"
#include "engine3d/dx9renderer/PrDX9TextureFormats.h"
#include "engine3d/dx9renderer/PrDX9VertexBufferManager.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrTexture.h"

class PrBltSource;
class PrGeometry;
class PrRenderedCubeMap;
class PrRenderedTexture;
class PrD3DGeometryGroupManager;

// An engine colour as a device colour: each channel x 255, rounded to nearest
// (halves to even), as A<<24 | R<<16 | G<<8 | B.
uint32_t PrDX9PackD3DColor(const PrColorA& color);
class PrSkinInstance;
class PrSkinPartition;

// The device buffers one geometry data (or screen object) is drawn from: its
// device record (made by a geometry group for geometry data) with the view
// the draw calls read.
class PrDX9GeometryRecord : public PrGeometryDeviceData {
public:
    Dev::Ref<Dev::VertexBuffer> m_spVB;
    Dev::Ref<Dev::IndexBuffer> m_spIB;
    uint32_t m_uiStride = 0;
    uint32_t m_uiVertices = 0;
    uint32_t m_uiTriangles = 0;
    uint32_t m_uiBaseVertex = 0;
    std::vector<uint16_t> m_kStripLengths;
    uint32_t m_uiRevision = 0;
    // The frame the software skinning last ran in (frame counter + 1; 0 never).
    uint32_t m_uiSkinnedFrame = 0;
};

class PrDX9Renderer : public PrRenderer {
    PrDeclareRTTI(PrDX9Renderer)
public:
    enum DeviceKind : uint32_t {
        DEVICE_HAL_PURE, DEVICE_HAL_HWVP, DEVICE_HAL_MIXEDVP, DEVICE_HAL_SWVP, DEVICE_REF_SWVP, DEVICE_REF_HWVP,
        DEVICE_REF_MIXEDVP
    };
    enum : uint32_t {
        CREATE_NO_AUTO_DEPTH = 0x01, CREATE_FULLSCREEN = 0x04, CREATE_STENCIL = 0x08, CREATE_16BIT_COLOR = 0x10,
        CREATE_MULTITHREADED = 0x20, CREATE_FPU_PRESERVE = 0x40,
    };
    enum : uint32_t { CLEAR_BACKBUFFER = 0x1, CLEAR_STENCIL = 0x2, CLEAR_ZBUFFER = 0x4, CLEAR_ALL = 0x7 };
    enum : uint32_t { CAPS_STENCIL = 0x80, CAPS_SQUAREONLY = 0x02 };
    // Error images a texture shows instead of its own.
    enum : uint32_t {
        ERROR_NO_IMAGE = 0x80000002u, ERROR_NO_FORMAT = 0x80000004u, ERROR_NO_PIXEL_DATA = 0x80000005u,
        ERROR_NOT_POWER_OF_TWO = 0x80000006u
    };

    using ResetNotifyFunc = bool (*)(bool beforeReset, void* data);
    using LostDeviceNotifyFunc = bool (*)(void* data);

    struct CreationArguments {
        uint32_t m_uiWidth = 0, m_uiHeight = 0, m_uiUseFlags = 0;
        void* m_pvDeviceWindow = nullptr;
        void* m_pvFocusWindow = nullptr;
        uint32_t m_uiAdapter = 0, m_uiDeviceKind = 0, m_uiFrameBufferFormat = 0, m_uiDepthStencilFormat = 0;
        uint32_t m_uiPresentationInterval = 0, m_uiSwapEffect = 0, m_uiMultisample = 0, m_uiBackBufferCount = 0;
        uint32_t m_uiRefreshRate = 0;
    };

    static PrDX9Renderer* Create(uint32_t width, uint32_t height, uint32_t useFlags, void* deviceWindow,
                                 void* focusWindow, uint32_t adapter = 0, uint32_t deviceKind = DEVICE_HAL_HWVP,
                                 uint32_t frameBufferFormat = FB_UNKNOWN, uint32_t depthStencilFormat = 0,
                                 uint32_t presentationInterval = 1, uint32_t swapEffect = 0, uint32_t multisample = 0,
                                 uint32_t backBufferCount = 1, uint32_t refreshRate = 0);
    // The text of the last creation failure (empty after a success).
    static const std::string& GetCreationError();
    static void SetCreationError(const char* text);

    PrDX9Renderer();
    ~PrDX9Renderer() override;

    bool Initialize(const CreationArguments& args);
    const CreationArguments& GetCreationArguments() const { return m_kArgs; }

    // PrRenderer
    std::string GetDescription() const override { return m_kDescription; }
    uint32_t GetFlags() const override { return m_uiFlags; }
    uint32_t GetTargetWidth() const override;
    uint32_t GetTargetHeight() const override;
    void SetDepthClear(float value) override { m_fDepthClear = value; }
    void SetStencilClear(uint32_t value) override { m_uiStencilClear = value; }
    void SetBackgroundColor(const PrColorA& color) override;
    void SetBackgroundColor(const PrColor& color) override;
    void GetBackgroundColor(PrColorA& color) const override;
    void BeginBatch(PrPropertyState* propertyState, PrDynamicEffectState* effectState) override;
    void EndBatch() override;
    void BatchShape(PrTriShape* shape) override;
    void BatchStrips(PrTriStrips* strips) override;
    void StartScene() override;
    void FinishScene() override;
    void SetCamera(const PrPoint3& worldLoc, const PrPoint3& worldDir, const PrPoint3& worldUp,
                   const PrPoint3& worldRight, const float frustum[6], bool ortho, const float port[4]) override;
    using PrRenderer::SetCamera;
    void DrawShape(PrTriShape* shape) override;
    void DrawStrips(PrTriStrips* strips) override;
    void DrawParticles(PrParticles* particles) override;
    void DrawLines(PrLines* lines) override;
    void DrawScreenPolygon(PrScreenPolygon* polygon) override;
    void DrawScreenTexture(PrScreenTexture* screenTexture) override;
    void PurgeGeometryData(PrGeometryData* data) override;
    void PurgeMaterial(PrMaterialProperty* material) override;
    void PurgeEffect(PrDynamicEffect* effect) override;
    void PurgeTextureData(PrTexture* texture) override;
    void PurgeSkinPartitions(PrObject* partition) override;
    void ReleaseSkinInstanceData(PrObject* skinInstance) override;
    void RemoveScreenPolygon(PrObject* polygon) override;
    void RemoveScreenTexture(PrObject* screenTexture) override;
    bool CreateSourceTextureRendererData(PrSourceTexture* texture) override;
    // Six square faces of one size (mip levels only on devices with mip cube
    // maps); faces that cannot be had refuse the cube map.
    bool CreateSourceCubeMapRendererData(PrSourceTexture* cubeMap) override;

    // Frame cycle.
    int32_t GetLastStartSceneResult() const { return m_iStartResult; }
    bool IsSceneOpen() const { return m_bSceneOpen; }
    bool UseRenderTexture(PrRenderedTexture* texture);
    // Index 0 is UseRenderTexture; other indices bind the texture's target
    // beside it (a null texture unbinds the slot).
    bool UseRenderTextureAt(uint32_t index, PrRenderedTexture* texture);
    bool PresentFrame();
    Dev::Result ClearTarget(const float* rect, uint32_t flags);
    bool LostDeviceRestore();
    bool ResetDevice();
    // 0 failed, 1 new parameters refused and the previous ones restored, 2 in force.
    int Recreate(uint32_t width, uint32_t height, uint32_t useFlags, void* deviceWindow, uint32_t frameBufferFormat,
                 uint32_t depthStencilFormat, uint32_t presentationInterval, uint32_t swapEffect,
                 uint32_t multisample, uint32_t backBufferCount, uint32_t refreshRate);
    // Notifications: the index of the entry; a removed entry stays as a hole.
    uint32_t AddResetNotificationFunc(ResetNotifyFunc function, void* data);
    uint32_t AddLostDeviceNotificationFunc(LostDeviceNotifyFunc function, void* data);
    bool RemoveResetNotificationFunc(ResetNotifyFunc function, void* data);
    bool RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunc function, void* data);
    uint32_t GetResetCounter() const { return m_uiResetCounter; }
    bool IsDeviceLost() const { return m_bDeviceLost; }

    // Rendered textures and cube maps (entered in the rendered-texture map).
    bool CreateRenderedTextureRendererData(PrRenderedTexture* texture);
    bool CreateRenderedCubeMapRendererData(PrRenderedCubeMap* cubeMap);

    // Texture formats and texture data.
    PrDX9TextureFormatTable& GetTextureFormats(uint32_t kind) { return m_akTextureFormats[kind]; }
    const PrDX9TextureFormatTable& GetTextureFormats(uint32_t kind) const { return m_akTextureFormats[kind]; }
    // The depth format that best matches a render-target texture format.
    uint32_t GetTargetDepthFormat(uint32_t index) const { return index < 14 ? m_auiTargetDepthFormats[index] : 0; }
    const PrImageFormat* FindClosestPixelFormat(const PrTexture::FormatPrefs& prefs) const;
    const PrImageFormat& GetDefaultPixelFormat() const;
    PrDX9TextureManager* GetTextureManager() const { return m_pkTextureManager.get(); }
    // A new texture wrapping a device texture made elsewhere (its reference
    // is taken over); null for a null or unusable texture.
    PrTexture* CreateTextureFromD3D(Dev::BaseTexture* d3dTexture);
    // Wraps a device texture into a PrDX9Direct3DTexture; false for any other
    // texture or an unusable device texture (the caller keeps its reference).
    bool AttachD3DTexture(PrTexture* texture, Dev::BaseTexture* d3dTexture);
    bool PrecacheTexture(PrTexture* texture);
    bool PurgeAllTextureData();
    static bool SetMipmapSkipLevel(uint32_t levels) {
        ms_uiMipmapSkipLevel = levels;
        return true;
    }
    static uint32_t GetMipmapSkipLevel() { return ms_uiMipmapSkipLevel; }
    const PrDX9DeviceDesc* GetDeviceDesc() const { return m_pkDeviceDesc; }
    uint32_t GetAdapter() const { return m_uiAdapter; }
    uint32_t GetDeviceType() const { return m_uiDeviceType; }
    // The public effect flag word read by every effect shader (written by the
    // render steps and the graphics renderer) and the current render context
    // id (0: none), whose context set-up the effect shaders apply.
    uint32_t GetPublicEffectFlags() const { return m_uiPublicEffectFlags; }
    void SetPublicEffectFlags(uint32_t flags) { m_uiPublicEffectFlags = flags; }
    uint32_t GetRenderContext() const { return m_uiRenderContext; }
    void SetRenderContext(uint32_t context) { m_uiRenderContext = context; }
    uint32_t GetRenderContextId() const { return m_uiRenderContext; }
    void SetRenderContextId(uint32_t id) { m_uiRenderContext = id; }
    uint32_t GetDisplayFormat() const { return m_uiDisplayFormat; }

    // Render targets and read-back.
    bool SetRenderTarget(PrDX9RenderTarget* target);
    bool SetRenderTargetAt(uint32_t index, PrDX9RenderTarget* target);
    PrDX9RenderTarget* GetCurrentRenderTarget() const { return m_pkCurrentTarget; }
    uint32_t GetTargetBitDepth() const {
        return m_pkCurrentTarget ? m_pkCurrentTarget->GetPixelFormat().GetBitsPerPixel() : 0;
    }

    // Render-state settings forwarded to the state cache.
    bool IsFlipped() const { return m_pkRenderState && m_pkRenderState->IsFlipped(); }
    bool SetFlipped(bool on) {
        if (m_pkRenderState) m_pkRenderState->SetFlipped(on);
        return true;
    }
    // True when W-buffering is off or the device can do it.
    bool UseWBuffer(bool on) {
        if (m_pkRenderState) m_pkRenderState->UseWBuffer(on);
        return !on || (m_uiFlags & PR_CAPS_WBUFFER);
    }
    float GetFogMaximum() const { return m_pkRenderState ? m_pkRenderState->GetFogMaximum() : 1.0f; }
    void SetFogMaximum(float maximum) {
        if (m_pkRenderState) m_pkRenderState->SetFogMaximum(maximum);
    }
    PrDX9ImplicitRenderTarget* GetImplicitRenderTarget() const { return m_pkImplicitTarget.get(); }
    PrPointer<PrPixelData> ReadBackPixels(const int32_t* rect);
    // Copies a blit image into the current target at (x, y), its device
    // surface made first when it has none; rect: left, right, top, bottom of
    // the image, inclusive (null: all of it), clipped to the image and to the
    // target.
    bool CopyImageToTarget(PrBltSource* image, const int32_t* rect, int32_t x, int32_t y);
    // The device surface of a blit image in the implicit target's format
    // (made from its pixel data or file on first use); null when it has none.
    Dev::Surface* PrepareImage(PrBltSource* image);
    bool CreateBltSourceRendererData(PrObject* source) override;
    // Sets the device viewport from a normalised port (left, right, top,
    // bottom) of the current target.
    void SetViewportFromPort(const float port[4]);
    void ApplyViewport(const float port[4], bool flag) override;

    // Drawing.
    void SetDrawingEnabled(bool on) { m_bDrawingEnabled = on; }
    bool IsDrawingEnabled() const { return m_bDrawingEnabled; }
    void SetModelTransform(const PrTransform& transform, bool apply);
    // A transform as device rows (row vectors: rotation columns scaled, then
    // the translation with 1), and the 3x4 form shader constants take (rows
    // s R[i][0], s R[i][1], s R[i][2], T[i]).
    static void TransformToMatrix(const PrTransform& transform, float out[16]);
    static void TransformToMatrix3x4(const PrTransform& transform, float out[12]);
    // The skin instance's bone matrices, kept in it, computed at most once per
    // frame (its stamp against the vertex-buffer manager's frame counter):
    // form BONE_FORM_4X4 (16 floats a bone) or BONE_FORM_3X4 (12). Without the
    // extra world a bone's matrix takes skin space to world space; with it,
    // the bones stay in skin space (as software skinning deforms) and the
    // root matrix (skin to world) is kept apart. Sets the skin's scaled flag
    // when the root or a bone lies outside the scales [0.99, 1.01]. False
    // without skin data.
    enum : uint32_t { BONE_FORM_3X4 = 3, BONE_FORM_4X4 = 4 };
    bool ComputeBoneMatrices(PrSkinInstance* skin, uint32_t form, bool extraWorld);
    // Device buffers of geometry data, (re)packed when missing or changed; null
    // when packing fails (the geometry is then not drawn).
    // With a skin instance (software skinning) the positions and normals are
    // deformed into the dynamic group's ring, at most once a frame.
    PrDX9GeometryRecord* PackGeometry(PrGeometryData* data, PrSkinInstance* skin = nullptr);
    // Fills the index buffer of a record whose vertices are written and
    // gives it the view the draw calls read; the data's change bits are
    // cleared. False without indices or vertex space.
    bool CompleteGeometryRecord(PrTriBasedGeomData* data, PrDX9GeometryRecord* record);
    // The indices a triangle-based data draws with (count 0: none).
    struct IndexLayout {
        uint16_t m_usStrips = 0;
        const uint16_t* m_pusLengths = nullptr;
        const uint16_t* m_pusIndices = nullptr;
        uint32_t m_uiCount = 0;
        uint32_t m_uiTriangles = 0;
        bool m_bStrips = false;
        static IndexLayout Of(PrTriBasedGeomData* data);
    };
    void DrawRecord(const PrDX9GeometryRecord& record);
    // Precaching: the geometry's device record is made now and its vertices
    // and indices written at the next scene start, one lock per buffer block.
    // Data rewritten every frame is never precached (true); objects that are
    // not triangle-based are refused.
    bool PrecacheGeometry(PrGeometry* geometry, uint32_t option, const void* descriptor, uint32_t flag1,
                          uint32_t flag2);
    void PackPrePackedObjects();
    // Static data whose records are written may give up its CPU arrays, by its
    // keep flags (0x01 positions, 0x02 normals, 0x04 colours, 0x08 texture
    // coordinates, 0x10 indices, 0x20 the skin's vertex weights, 0x40 normals
    // may go: without it they stay). Off unless asked for
    // (SetReleaseStaticArrays): picking, collision, software skinning and
    // saving read the arrays, so they stay by default, and always on the null
    // device's tools and tests unless a caller opts in. Does nothing for data
    // that is not static or whose record is not complete.
    void SetReleaseStaticArrays(bool on) { m_bReleaseStaticArrays = on; }
    bool GetReleaseStaticArrays() const { return m_bReleaseStaticArrays; }
    void ReleaseStaticArrays(PrGeometry* geometry, PrGeometryData* data, PrSkinInstance* skin,
                             PrSkinPartition* partition);
    uint32_t GetPrePackedCount() const;
    // Skinned geometry drawn partition by partition with device vertex blending.
    bool UseHardwareSkinning(PrGeometry* geometry) const;
    void DrawSkinnedPrimitive(PrGeometry* geometry, PrGeometryData* data, PrSkinInstance* skin);
    // Device buffers of one partition (positions, blend weights, bone indices,
    // normals, texture coordinates); null when packing fails.
    // Device buffers of a screen polygon (one fan as a triangle list), repacked
    // when the polygon reports changes; null when it has under three vertices.
    PrDX9GeometryRecord* PackScreenPolygon(PrScreenPolygon* polygon);
    PrDX9GeometryRecord* PackPartition(PrGeometryData* data, PrSkinPartition* partitions, uint32_t index);
    // Device buffers of particles (a quad per live particle facing the
    // camera), lines (a line list from the connection flags) and screen
    // textures (a pretransformed quad per rectangle); null when there is
    // nothing to draw or packing fails.
    PrDX9GeometryRecord* PackParticles(PrParticles* particles);
    PrDX9GeometryRecord* PackLines(PrLines* lines);
    PrDX9GeometryRecord* PackScreenTexture(PrScreenTexture* screenTexture);
    // One draw of a record with the default shader's states for the properties.
    void DrawWithDefaultShader(PrDX9GeometryRecord& record, PrPropertyState* properties,
                               PrDynamicEffectState* effects);
    const Dev::Viewport& GetViewport() const { return m_kViewport; }
    const Dev::Matrix& GetViewMatrix() const { return m_kView; }
    const Dev::Matrix& GetProjectionMatrix() const { return m_kProjection; }
    const Dev::Matrix& GetWorldMatrix() const { return m_kWorld; }

    Dev::Device* GetD3DDevice() const { return m_spDevice.Get(); }
    const Dev::Caps& GetDeviceCaps() const { return m_kCaps; }
    PrDX9RenderState* GetRenderState() const { return m_pkRenderState.get(); }
    PrDX9ShaderConstantManager* GetConstantManager() const { return m_spConstants; }
    PrDX9LightManager* GetLightManager() const { return m_pkLightManager.get(); }
    PrDX9VertexBufferManager* GetVBManager() const { return m_spVBManager; }
    PrDX9IndexBufferManager* GetIBManager() const { return m_spIBManager; }
    PrD3DGeometryGroupManager* GetGeometryGroupManager() const { return m_pkGeometryGroups.get(); }
    PrD3DDefaultShader* GetDefaultShader() const { return m_spDefaultShader; }
    PrSourceTexture* GetDefaultTexture() const { return m_spDefaultTexture; }
    // The texture of the clip stages of clipped projected lights and shadows:
    // two texels, black then white, so that u below 0.5 reads black and u
    // from 0.5 on white (clamped, point-sampled). The default texture is
    // that image.
    PrSourceTexture* GetClippingTexture() const { return m_spDefaultTexture; }
    uint32_t GetVertexBlendMatrices() const { return m_uiVertexBlendMatrices; }
    uint32_t GetMaxStreams() const { return m_uiMaxStreams; }
    // The device was made without hardware vertex processing.
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    uint32_t GetPixelShaderVersion() const { return m_auiShaderVersions[2]; }
    uint32_t GetVertexShaderVersion() const { return m_auiShaderVersions[5]; }
    // The highest versions the device runs, and the versions in use (the
    // graphics layer lowers them to the shader model it chose).
    uint32_t GetMaxPixelShaderVersion() const { return m_auiShaderVersions[0]; }
    uint32_t GetMaxVertexShaderVersion() const { return m_auiShaderVersions[3]; }
    void SetPixelShaderVersion(uint32_t version) { m_auiShaderVersions[2] = version; }
    void SetVertexShaderVersion(uint32_t version) { m_auiShaderVersions[5] = version; }
    const uint32_t* GetShaderVersionRecord() const { return m_auiShaderVersions; }
    uint32_t GetSimultaneousRenderTargets() const { return m_uiSimultaneousRTs; }
    bool GetMipmapCubeMaps() const { return m_bMipCubeMaps; }
    uint32_t GetProjectedTextureFlags() const { return ms_uiProjectedTextureFlags; }
    static uint32_t GetTextureBlendStages() { return ms_uiTextureBlendStages; }
    static uint32_t GetSimultaneousTextures() { return ms_uiSimultaneousTextures; }
    static uint32_t GetSamplerCount() { return ms_uiSamplers; }

    // Effect shaders: the flags effects are compiled with, the two vertex-
    // and pixel-shader version limits (the device's maximum and the version
    // in use), and software vertex processing: whether the device can do it
    // and whether the mode may be switched (mixed vertex processing).
    uint32_t GetShaderCompileFlags() const { return m_uiShaderCompileFlags; }
    void SetShaderCompileFlags(uint32_t flags) { m_uiShaderCompileFlags = flags; }
    uint32_t GetVertexShaderVersionLimit() const {
        return m_auiShaderVersions[3] < m_auiShaderVersions[5] ? m_auiShaderVersions[3] : m_auiShaderVersions[5];
    }
    uint32_t GetPixelShaderVersionLimit() const {
        return m_auiShaderVersions[0] < m_auiShaderVersions[2] ? m_auiShaderVersions[0] : m_auiShaderVersions[2];
    }
    bool CanDoSoftwareVertexProcessing() const { return m_bSoftwareVP || m_bMixedVP; }
    bool CanSwitchVertexProcessing() const { return m_bMixedVP; }

    // Process-wide start-up and shut-down of the renderer library.
    static void LibraryStartUp();
    static void LibraryShutDown();

private:
    bool SelectDeviceKind(uint32_t kind);
    bool BuildPresentParams(void* deviceWindow, uint32_t width, uint32_t height, uint32_t useFlags,
                            uint32_t multisample, uint32_t frameBufferFormat, uint32_t depthStencilFormat,
                            uint32_t backBufferCount, uint32_t swapEffect, uint32_t refreshRate,
                            uint32_t presentationInterval, Dev::PresentParameters& out);
    bool CreateDevice(Dev::PresentParameters& params);
    bool CheckDeviceCaps(const Dev::PresentParameters& params);
    bool InitializeTextureDefaults();
    void BuildDescription();
    void DrawGeometry(PrGeometry* geometry, PrGeometryData* data);
    // Fills the four texture-format tables and their defaults.
    bool FillTextureFormats();
    // The draw sequence of a shader over one geometry or a batch.
    void RunPipeline(PrD3DShader* shader, const PrD3DShader::DrawContext* items, size_t count);
    void BatchGeometry(PrGeometry* geometry);
    void ReleaseRenderedTextureData();
    void RecreateRenderedTextureData();
    void UnbindExtraTargets();
    // The vertex- and index-buffer managers and the geometry groups (made at
    // creation with the unshared and dynamic groups; PrDX9RendererBuffers.cpp).
    void CreateBufferManagers();
    void ReleaseBufferManagers();
    // Before a reset: the dynamic rings and the shared index buffers go, and
    // the shaders hear of the loss; after it the shaders are restored.
    void ReleaseDefaultPoolBuffers();
    void RestoreShaders();

    Dev::Ref<Dev::Device> m_spDevice;
    Dev::Caps m_kCaps;
    void* m_pvDeviceWindow = nullptr;
    std::string m_kDescription;
    uint32_t m_uiAdapter = 0;
    uint32_t m_uiDeviceType = Dev::D3DDEVTYPE_HAL;
    void* m_pvFocusWindow = nullptr;
    uint32_t m_uiBehaviorFlags = 0;
    uint32_t m_uiDisplayFormat = 0;
    bool m_bSoftwareVP = false;
    bool m_bMixedVP = false;
    const PrDX9AdapterDesc* m_pkAdapterDesc = nullptr;
    const PrDX9DeviceDesc* m_pkDeviceDesc = nullptr;
    uint32_t m_uiBackground = 0xFF808080u;
    float m_fDepthClear = 1.0f;
    uint32_t m_uiStencilClear = 0;
    uint32_t m_uiFlags = 0;
    std::string m_kBehaviorText;
    uint32_t m_uiVertexBlendMatrices = 0;
    uint32_t m_uiMaxStreams = 0;
    bool m_bMipCubeMaps = false;
    uint32_t m_uiResetCounter = 0;
    uint32_t m_uiShaderCompileFlags = 0;
    bool m_bDeviceLost = false;
    bool m_bSceneOpen = false;
    int32_t m_iStartResult = 0;
    uint32_t m_uiSimultaneousRTs = 1;
    bool m_bIndependentBitDepths = false;
    bool m_bPostPixelShaderBlending = false;
    uint32_t m_auiShaderVersions[10] = {};
    CreationArguments m_kArgs;
    bool m_bDrawingEnabled = true;
    uint32_t m_uiPublicEffectFlags = 0;
    uint32_t m_uiRenderContext = 0;

    std::unique_ptr<PrDX9ImplicitRenderTarget> m_pkImplicitTarget;
    PrDX9RenderTarget* m_pkCurrentTarget = nullptr;
    std::unique_ptr<PrDX9RenderState> m_pkRenderState;
    PrPointer<PrDX9ShaderConstantManager> m_spConstants;
    std::unique_ptr<PrDX9LightManager> m_pkLightManager;
    PrPointer<PrDX9VertexBufferManager> m_spVBManager;
    PrPointer<PrDX9IndexBufferManager> m_spIBManager;
    std::unique_ptr<PrD3DGeometryGroupManager> m_pkGeometryGroups;
    // Geometry waiting for the next scene start, by the buffer block of its
    // chip (null: a buffer of its own).
    struct PrePackObject {
        PrPointer<PrGeometryData> m_spData;
        const void* m_pvDescriptor = nullptr;
        uint32_t m_uiFlag1 = 0, m_uiFlag2 = 0;
        PrGeometryDeviceData* m_pkRecord = nullptr;
        uint32_t m_uiStream = 0;
        // Hardware-skinned geometry: its partitions, packed into buffers of
        // their own (no record of the data, no block).
        PrPointer<PrSkinPartition> m_spPartitions;
    };
    std::map<const void*, std::vector<PrePackObject>> m_kPrePack;
    bool m_bReleaseStaticArrays = false;
    void UnlinkPrePacked(const PrGeometryData* data);
    // Queues a hardware-skinned geometry's partitions (packed alone at the
    // next scene start); true when already packed or queued, false when a
    // partition can never be packed.
    bool PrePackPartitions(PrGeometryData* data, PrSkinPartition* partitions, const void* descriptor, uint32_t flag1,
                           uint32_t flag2);
    void UnlinkPrePackedPartitions(const PrObject* partitions);
    PrPointer<PrD3DDefaultShader> m_spDefaultShader;
    PrPointer<PrSourceTexture> m_spDefaultTexture;
    // Keyed by the texture as a PrTexture: PurgeTextureData looks textures of
    // any kind up while they are being destroyed, which no cast may touch.
    std::map<PrTexture*, PrDX9RenderedTextureData*> m_kRenderedTextures;
    PrDX9TextureFormatTable m_akTextureFormats[PrDX9TextureFormatTable::KINDS];
    uint32_t m_auiTargetDepthFormats[14] = {};
    std::unique_ptr<PrDX9TextureManager> m_pkTextureManager;
    std::map<std::pair<PrSkinPartition*, uint32_t>, PrPointer<PrDX9GeometryRecord>> m_kPartitionRecords;
    // The states screen textures draw with (made on first use).
    PrPointer<PrPropertyState> m_spScreenTextureState;

    // Camera and transforms.
    Dev::Matrix m_kWorld = Dev::Matrix::Identity();
    Dev::Matrix m_kView = Dev::Matrix::Identity();
    Dev::Matrix m_kProjection = Dev::Matrix::Identity();
    Dev::Matrix m_kScreenProjection;
    Dev::Matrix m_kPixelToUnit = Dev::Matrix::Identity();
    Dev::Viewport m_kViewport;
    Dev::Viewport m_kClearViewport;
    PrPoint3 m_kWorldRight{0, 0, 1}, m_kWorldUp{0, 1, 0};
    PrPoint3 m_kModelRight{0, 0, 1}, m_kModelUp{0, 1, 0};
    float m_fNear = 0.1f, m_fDepthRange = 0.9f;

    // Batch.
    struct BatchNode {
        PrPointer<PrGeometry> m_spGeometry;
    };
    std::vector<BatchNode> m_kBatch;
    PrPointer<PrPropertyState> m_spBatchProperties;
    PrPointer<PrDynamicEffectState> m_spBatchEffects;
    PrPointer<PrD3DShader> m_spBatchShader;

    struct ResetNotify {
        ResetNotifyFunc m_pfn;
        void* m_pvData;
    };
    struct LostNotify {
        LostDeviceNotifyFunc m_pfn;
        void* m_pvData;
    };
    std::vector<ResetNotify> m_kResetNotify;
    std::vector<LostNotify> m_kLostNotify;

    static inline uint32_t ms_uiMipmapSkipLevel = 0;
    static inline uint32_t ms_uiTextureBlendStages = 0;
    static inline uint32_t ms_uiSimultaneousTextures = 0;
    static inline uint32_t ms_uiSamplers = 0;
    static inline uint32_t ms_uiProjectedTextureFlags = Dev::D3DTTFF_COUNT2;
};
