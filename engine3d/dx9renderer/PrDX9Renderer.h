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
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrTexture.h"

class PrGeometry;
class PrRenderedTexture;

// An engine colour as a device colour: each channel x 255, rounded to nearest
// (halves to even), as A<<24 | R<<16 | G<<8 | B.
uint32_t PrDX9PackD3DColor(const PrColorA& color);
class PrSkinInstance;
class PrSkinPartition;

// The device buffers one geometry data (or screen object) is drawn from.
class PrDX9GeometryRecord : public PrRefObject {
public:
    Dev::Ref<Dev::VertexBuffer> m_spVB;
    Dev::Ref<Dev::IndexBuffer> m_spIB;
    uint32_t m_uiFVF = 0;
    uint32_t m_uiStride = 0;
    uint32_t m_uiVertices = 0;
    uint32_t m_uiTriangles = 0;
    uint32_t m_uiPrimitiveType = Dev::D3DPT_TRIANGLELIST;
    uint32_t m_uiBaseVertex = 0;
    std::vector<uint16_t> m_kStripLengths;
    uint32_t m_uiRevision = 0;
};

// Device texture of a source texture.
class PrDX9SourceTextureData : public PrTexture::RendererData {
public:
    uint32_t GetWidth() const override { return m_uiWidth; }
    uint32_t GetHeight() const override { return m_uiHeight; }
    Dev::Ref<Dev::Texture> m_spTexture;
    uint32_t m_uiWidth = 0, m_uiHeight = 0;
    // The error image the texture shows instead of its own (0: none).
    uint32_t m_uiErrorCode = 0;
};

// Device cube texture of a source cube map.
class PrDX9CubeMapData : public PrTexture::RendererData {
public:
    uint32_t GetWidth() const override { return m_uiEdge; }
    uint32_t GetHeight() const override { return m_uiEdge; }
    Dev::Ref<Dev::CubeTexture> m_spTexture;
    uint32_t m_uiEdge = 0;
};

// Device texture and target of a rendered texture (default pool: rebuilt
// after every device reset).
class PrDX9RenderedTextureData : public PrTexture::RendererData {
public:
    uint32_t GetWidth() const override { return m_uiWidth; }
    uint32_t GetHeight() const override { return m_uiHeight; }
    Dev::Ref<Dev::Texture> m_spTexture;
    std::unique_ptr<PrDX9TextureRenderTarget> m_pkTarget;
    uint32_t m_uiWidth = 0, m_uiHeight = 0;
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
    enum : uint32_t { ERROR_NO_IMAGE = 0x80000002u, ERROR_NOT_POWER_OF_TWO = 0x80000006u };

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
    void PurgeGeometryData(PrGeometryData* data) override;
    void PurgeMaterial(PrMaterialProperty* material) override;
    void PurgeEffect(PrDynamicEffect* effect) override;
    void PurgeTextureData(PrTexture* texture) override;
    void PurgeSkinPartitions(PrObject* partition) override;
    void ReleaseSkinInstanceData(PrObject* skinInstance) override;
    void RemoveScreenPolygon(PrObject* polygon) override;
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

    // Rendered textures.
    bool CreateRenderedTextureRendererData(PrRenderedTexture* texture);

    // Render targets and read-back.
    bool SetRenderTarget(PrDX9RenderTarget* target);
    bool SetRenderTargetAt(uint32_t index, PrDX9RenderTarget* target);
    PrDX9RenderTarget* GetCurrentRenderTarget() const { return m_pkCurrentTarget; }
    PrDX9ImplicitRenderTarget* GetImplicitRenderTarget() const { return m_pkImplicitTarget.get(); }
    PrPointer<PrPixelData> ReadBackPixels(const int32_t* rect);

    // Drawing.
    void SetDrawingEnabled(bool on) { m_bDrawingEnabled = on; }
    void SetModelTransform(const PrTransform& transform, bool apply);
    // Device buffers of geometry data, (re)packed when missing or changed; null
    // when packing fails (the geometry is then not drawn).
    PrDX9GeometryRecord* PackGeometry(PrGeometryData* data);
    void DrawRecord(const PrDX9GeometryRecord& record);
    // Skinned geometry drawn partition by partition with device vertex blending.
    bool UseHardwareSkinning(PrGeometry* geometry) const;
    void DrawSkinnedPrimitive(PrGeometry* geometry, PrGeometryData* data, PrSkinInstance* skin);
    // Device buffers of one partition (positions, blend weights, bone indices,
    // normals, texture coordinates); null when packing fails.
    // Device buffers of a screen polygon (one fan as a triangle list), repacked
    // when the polygon reports changes; null when it has under three vertices.
    PrDX9GeometryRecord* PackScreenPolygon(PrScreenPolygon* polygon);
    PrDX9GeometryRecord* PackPartition(PrGeometryData* data, PrSkinPartition* partitions, uint32_t index);
    const Dev::Viewport& GetViewport() const { return m_kViewport; }
    const Dev::Matrix& GetViewMatrix() const { return m_kView; }
    const Dev::Matrix& GetProjectionMatrix() const { return m_kProjection; }
    const Dev::Matrix& GetWorldMatrix() const { return m_kWorld; }

    Dev::Device* GetD3DDevice() const { return m_spDevice.Get(); }
    const Dev::Caps& GetDeviceCaps() const { return m_kCaps; }
    PrDX9RenderState* GetRenderState() const { return m_pkRenderState.get(); }
    PrDX9ShaderConstantManager* GetConstantManager() const { return m_spConstants; }
    PrDX9LightManager* GetLightManager() const { return m_pkLightManager.get(); }
    PrD3DDefaultShader* GetDefaultShader() const { return m_spDefaultShader; }
    PrSourceTexture* GetDefaultTexture() const { return m_spDefaultTexture; }
    uint32_t GetVertexBlendMatrices() const { return m_uiVertexBlendMatrices; }
    uint32_t GetMaxStreams() const { return m_uiMaxStreams; }
    uint32_t GetPixelShaderVersion() const { return m_auiShaderVersions[2]; }
    uint32_t GetVertexShaderVersion() const { return m_auiShaderVersions[5]; }
    const uint32_t* GetShaderVersionRecord() const { return m_auiShaderVersions; }
    uint32_t GetSimultaneousRenderTargets() const { return m_uiSimultaneousRTs; }
    bool GetMipmapCubeMaps() const { return m_bMipCubeMaps; }
    uint32_t GetProjectedTextureFlags() const { return ms_uiProjectedTextureFlags; }
    static uint32_t GetTextureBlendStages() { return ms_uiTextureBlendStages; }
    static uint32_t GetSimultaneousTextures() { return ms_uiSimultaneousTextures; }
    static uint32_t GetSamplerCount() { return ms_uiSamplers; }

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
    // An image in the device layout (A8R8G8B8), or null.
    PrPointer<PrPixelData> ConvertForDevice(PrPixelData* pixels, bool mipmap);
    // The draw sequence of a shader over one geometry or a batch.
    void RunPipeline(PrD3DShader* shader, const PrD3DShader::DrawContext* items, size_t count);
    void BatchGeometry(PrGeometry* geometry);
    void ReleaseRenderedTextureData();
    void RecreateRenderedTextureData();
    void UnbindExtraTargets();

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
    bool m_bDeviceLost = false;
    bool m_bSceneOpen = false;
    int32_t m_iStartResult = 0;
    uint32_t m_uiSimultaneousRTs = 1;
    bool m_bIndependentBitDepths = false;
    bool m_bPostPixelShaderBlending = false;
    uint32_t m_auiShaderVersions[10] = {};
    CreationArguments m_kArgs;
    bool m_bDrawingEnabled = true;

    std::unique_ptr<PrDX9ImplicitRenderTarget> m_pkImplicitTarget;
    PrDX9RenderTarget* m_pkCurrentTarget = nullptr;
    std::unique_ptr<PrDX9RenderState> m_pkRenderState;
    PrPointer<PrDX9ShaderConstantManager> m_spConstants;
    std::unique_ptr<PrDX9LightManager> m_pkLightManager;
    PrPointer<PrD3DDefaultShader> m_spDefaultShader;
    PrPointer<PrSourceTexture> m_spDefaultTexture;
    // Keyed by the texture as a PrTexture: PurgeTextureData looks textures of
    // any kind up while they are being destroyed, which no cast may touch.
    std::map<PrTexture*, PrDX9RenderedTextureData*> m_kRenderedTextures;
    std::map<std::pair<PrSkinPartition*, uint32_t>, PrPointer<PrDX9GeometryRecord>> m_kPartitionRecords;
    std::map<const PrObject*, PrPointer<PrDX9GeometryRecord>> m_kScreenRecords;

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

    static inline uint32_t ms_uiTextureBlendStages = 0;
    static inline uint32_t ms_uiSimultaneousTextures = 0;
    static inline uint32_t ms_uiSamplers = 0;
    static inline uint32_t ms_uiProjectedTextureFlags = Dev::D3DTTFF_COUNT2;
};
