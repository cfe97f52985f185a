#include "platform/Device/GLDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "Sdk/Common/Output.h"
#include "platform/Device/GLResources.h"

namespace Dev {

namespace {

// Values of the interface the backend reads that the shared vocabulary does
// not name yet.
constexpr uint32_t kRsScissorTestEnable = 174;
constexpr uint32_t kRsSlopeScaleDepthBias = 175;
constexpr uint32_t kRsTwoSidedStencilMode = 185;
constexpr uint32_t kRsCcwStencilFail = 186;
constexpr uint32_t kRsCcwStencilZFail = 187;
constexpr uint32_t kRsCcwStencilPass = 188;
constexpr uint32_t kRsCcwStencilFunc = 189;
constexpr uint32_t kRsColorWriteEnable1 = 190;
constexpr uint32_t kRsColorWriteEnable2 = 191;
constexpr uint32_t kRsColorWriteEnable3 = 192;
constexpr uint32_t kRsBlendFactor = 193;
constexpr uint32_t kRsSeparateAlphaBlendEnable = 206;
constexpr uint32_t kRsSrcBlendAlpha = 207;
constexpr uint32_t kRsDestBlendAlpha = 208;
constexpr uint32_t kBlendBothSrcAlpha = 12;
constexpr uint32_t kBlendBothInvSrcAlpha = 13;
constexpr uint32_t kBlendBlendFactor = 14;
constexpr uint32_t kBlendInvBlendFactor = 15;
constexpr uint32_t kTexfAnisotropic = 3;
constexpr uint32_t kAddressMirrorOnce = 5;
constexpr uint32_t kStencilOpIncr = 7;
constexpr uint32_t kStencilOpDecr = 8;
constexpr uint32_t kDeclTypeShort2N = 9;
constexpr uint32_t kDeclTypeShort4N = 10;
constexpr uint32_t kDeclTypeUShort2N = 11;
constexpr uint32_t kDeclTypeUShort4N = 12;
constexpr uint32_t kDeclTypeFloat16x2 = 15;
constexpr uint32_t kDeclTypeFloat16x4 = 16;
constexpr uint32_t kDeclUsagePositionT = 9;
constexpr uint32_t kVertexSamplerFirst = 257;
constexpr uint32_t kVertexSamplers = 4;
constexpr uint32_t kVertexSamplerUnitBase = 16;
constexpr uint32_t kUnits = kVertexSamplerUnitBase + kVertexSamplers;
constexpr uint32_t kVertexFloats = 256;
constexpr uint32_t kPixelFloats = 224;
constexpr uint32_t kIntRegisters = 16;
constexpr uint32_t kBoolRegisters = 16;

GLenum GLCompare(uint32_t func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum GLBlendFactor(uint32_t blend, bool source) {
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    // Both-alpha factors set the source's and the destination's at once.
    case kBlendBothSrcAlpha: return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    case kBlendBothInvSrcAlpha: return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    case kBlendBlendFactor: return GL_CONSTANT_COLOR;
    case kBlendInvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return source ? GL_ONE : GL_ZERO;
    }
}

GLenum GLBlendOp(uint32_t op) {
    switch (op) {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MIN;
    case 5: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum GLStencilOp(uint32_t op) {
    switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case kStencilOpIncr: return GL_INCR_WRAP;
    case kStencilOpDecr: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLint GLAddress(uint32_t mode) {
    switch (mode) {
    case D3DTADDRESS_MIRROR: case kAddressMirrorOnce: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

float GLFloatBits(uint32_t value) {
    float f;
    std::memcpy(&f, &value, sizeof(f));
    return f;
}

void GLColorOf(uint32_t argb, float out[4]) {
    out[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
    out[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24 & 0xFF) / 255.0f;
}

uint32_t GLVertexCount(uint32_t type, uint32_t primitives) {
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP: case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
    }
}

GLenum GLPrimitive(uint32_t type) {
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// The elements a flexible vertex format stands for.
std::vector<VertexElement> GLElementsOfFVF(uint32_t fvf) {
    std::vector<VertexElement> e;
    uint16_t offset = 0;
    auto add = [&](uint8_t type, uint8_t usage, uint8_t index, uint16_t bytes) {
        e.push_back({0, offset, type, 0, usage, index});
        offset = static_cast<uint16_t>(offset + bytes);
    };
    const uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZRHW) add(D3DDECLTYPE_FLOAT4, kDeclUsagePositionT, 0, 16);
    else if (position) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
    if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
        const uint32_t betas = (position - D3DFVF_XYZ) / 2;
        const bool lastIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        const uint32_t weights = lastIndices ? betas - 1 : betas;
        if (weights) add(static_cast<uint8_t>(D3DDECLTYPE_FLOAT1 + weights - 1), D3DDECLUSAGE_BLENDWEIGHT, 0,
                         static_cast<uint16_t>(4 * weights));
        if (lastIndices)
            add((fvf & D3DFVF_LASTBETA_D3DCOLOR) ? D3DDECLTYPE_D3DCOLOR : D3DDECLTYPE_UBYTE4,
                D3DDECLUSAGE_BLENDINDICES, 0, 4);
    }
    if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, 12);
    if (fvf & D3DFVF_PSIZE) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0, 4);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, 4);
    if (fvf & D3DFVF_SPECULAR) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, 4);
    const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (uint32_t i = 0; i < sets && i < 8; ++i) {
        // Coordinate sizes: 0 two floats, 1 three, 2 four, 3 one.
        static const uint8_t kCount[4] = {2, 3, 4, 1};
        const uint8_t n = kCount[fvf >> (16 + 2 * i) & 3];
        add(static_cast<uint8_t>(D3DDECLTYPE_FLOAT1 + n - 1), D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(i),
            static_cast<uint16_t>(4 * n));
    }
    return e;
}

struct GLAttributeFormat {
    GLint Size;
    GLenum Type;
    GLboolean Normalized;
};

bool GLAttributeFormatOf(uint8_t type, GLAttributeFormat* out) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: *out = {1, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT2: *out = {2, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT3: *out = {3, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT4: *out = {4, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_D3DCOLOR: *out = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}; return true;
    case D3DDECLTYPE_UBYTE4: *out = {4, GL_UNSIGNED_BYTE, GL_FALSE}; return true;
    case D3DDECLTYPE_SHORT2: *out = {2, GL_SHORT, GL_FALSE}; return true;
    case D3DDECLTYPE_SHORT4: *out = {4, GL_SHORT, GL_FALSE}; return true;
    case D3DDECLTYPE_UBYTE4N: *out = {4, GL_UNSIGNED_BYTE, GL_TRUE}; return true;
    case kDeclTypeShort2N: *out = {2, GL_SHORT, GL_TRUE}; return true;
    case kDeclTypeShort4N: *out = {4, GL_SHORT, GL_TRUE}; return true;
    case kDeclTypeUShort2N: *out = {2, GL_UNSIGNED_SHORT, GL_TRUE}; return true;
    case kDeclTypeUShort4N: *out = {4, GL_UNSIGNED_SHORT, GL_TRUE}; return true;
    case kDeclTypeFloat16x2: *out = {2, GL_HALF_FLOAT, GL_FALSE}; return true;
    case kDeclTypeFloat16x4: *out = {4, GL_HALF_FLOAT, GL_FALSE}; return true;
    default: return false;
    }
}

const char* const kGLAttributeNames[16] = {
    "POSITION0", "BLENDWEIGHT0", "BLENDINDICES0", "NORMAL0", "COLOR0", "COLOR1", "TEXCOORD0", "TEXCOORD1",
    "TEXCOORD2", "TEXCOORD3", "TEXCOORD4", "TEXCOORD5", "TEXCOORD6", "TEXCOORD7", "TANGENT0", "BINORMAL0",
};

// Backend messages go to the kit's output.
void GLReport(const char* format, const std::string& text) { SDK_WARNINGF(format, text.c_str()); }

// The texture behind an interface texture of this backend.
const GLTextureObject* GLTextureOf(BaseTexture* texture) {
    auto* source = dynamic_cast<GLTextureSource*>(texture);
    return source ? &source->GLObject() : nullptr;
}

} // namespace

int GLAttributeLocation(uint32_t usage, uint32_t index) {
    switch (usage) {
    case D3DDECLUSAGE_POSITION: case kDeclUsagePositionT: return index == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return index == 0 ? 1 : -1;
    case D3DDECLUSAGE_BLENDINDICES: return index == 0 ? 2 : -1;
    case D3DDECLUSAGE_NORMAL: return index == 0 ? 3 : -1;
    case D3DDECLUSAGE_COLOR: return index < 2 ? 4 + static_cast<int>(index) : -1;
    case D3DDECLUSAGE_TEXCOORD: return index < 8 ? 6 + static_cast<int>(index) : -1;
    case D3DDECLUSAGE_TANGENT: return index == 0 ? 14 : -1;
    case D3DDECLUSAGE_BINORMAL: return index == 0 ? 15 : -1;
    default: return -1;
    }
}

const char* GLAttributeName(int location) { return location >= 0 && location < 16 ? kGLAttributeNames[location] : nullptr; }

// ---------------------------------------------------------------------------
// Factory

class GLFactory final : public Factory {
public:
    GLFactory(SDL_Window* window, SDL_GLContext context, const GLFunctions& gl);
    ~GLFactory() override;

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

    SDL_Window* Window() const { return m_pkWindow; }
    SDL_GLContext Context() const { return m_pkContext; }
    const Caps& DeviceCaps() const { return m_kCaps; }
    bool HasS3TC() const { return m_bS3TC; }
    float MaxAnisotropy() const { return m_fMaxAnisotropy; }

private:
    static bool IsBackBufferFormat(uint32_t format) {
        return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
               format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
    }
    SDL_Window* m_pkWindow;
    SDL_GLContext m_pkContext;
    bool m_bS3TC = false;
    float m_fMaxAnisotropy = 0.0f;
    Caps m_kCaps;
    AdapterIdentifier m_kIdentifier;
    DisplayMode m_kDesktop;
    std::vector<DisplayMode> m_kModes;
};

// ---------------------------------------------------------------------------
// Device

class GLDevice final : public Device {
public:
    GLDevice(GLFactory* factory, GLContextPtr ctx, const Caps& caps, const PresentParameters& params);
    ~GLDevice() override;
    void ForgetShader(uint64_t serial);

    Result TestCooperativeLevel() override { return D3D_OK; }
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
    Result SetTransform(uint32_t, const Matrix&) override { return D3D_OK; }
    Result SetRenderState(uint32_t state, uint32_t value) override;
    Result SetTextureStageState(uint32_t stage, uint32_t, uint32_t) override {
        return stage < m_kCaps.MaxTextureBlendStages ? D3D_OK : D3DERR_INVALIDCALL;
    }
    Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    Result SetTexture(uint32_t stage, BaseTexture* texture) override;
    Result SetMaterial(const Material&) override { return D3D_OK; }
    Result SetLight(uint32_t, const Light&) override { return D3D_OK; }
    Result LightEnable(uint32_t index, bool enable) override {
        return index < m_kCaps.MaxActiveLights || !enable ? D3D_OK : D3DERR_INVALIDCALL;
    }
    Result SetSoftwareVertexProcessing(bool) override { return D3D_OK; }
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
    // Register files of one stage.
    struct RegisterFiles {
        std::vector<float> Floats;
        int32_t Ints[kIntRegisters * 4] = {};
        int32_t Bools[kBoolRegisters] = {};
        uint64_t Serial = 1;
    };
    struct Linked {
        GLuint Program = 0;
        struct Binding {
            GLint Location;
            GlslUniform Registers;
        };
        std::vector<Binding> Vertex, Pixel;
        GLint PixelOffset = -1, AlphaFunc = -1, AlphaRef = -1;
        uint64_t VertexSerial = 0, PixelSerial = 0, FixedSerial = 0;
        uint64_t VertexShader = 0, PixelShader = 0;
    };

    GLSurface* MakeImage(uint32_t width, uint32_t height, uint32_t format, uint32_t usage);
    void MakeImplicitSurfaces();
    void ApplyDefaultStates();
    void ApplyRenderState(uint32_t state);
    void ApplySampler(uint32_t unit);
    void ApplyFramebuffer();
    void ApplyViewport();
    Result CreateShader(const std::string& source, bool pixel, Shader** shader);
    Linked* CurrentProgram();
    void UploadRegisters(const std::vector<Linked::Binding>& bindings, const RegisterFiles& files);
    bool PrepareDraw();
    Result SetFloats(RegisterFiles& files, uint32_t limit, uint32_t start, const float* data, uint32_t count4);
    static int UnitOf(uint32_t sampler);
    const GLFunctions& gl() const { return m_spCtx->gl; }

    Ref<GLFactory> m_spFactory;
    GLContextPtr m_spCtx;
    Caps m_kCaps;
    PresentParameters m_kParams;
    bool m_bInScene = false;
    bool m_bWarnedFixedFunction = false;
    uint32_t m_auiRenderStates[256] = {};
    uint32_t m_auiSamplerStates[kUnits][D3DSAMP_MAX] = {};
    GLuint m_auiSamplers[kUnits] = {};
    GLenum m_aeBoundTargets[kUnits] = {};
    Viewport m_kViewport;
    GLuint m_uiFramebuffer = 0;
    GLuint m_uiVertexArray = 0;
    bool m_bFramebufferDirty = true;
    bool m_bAttributesDirty = true;
    uint32_t m_uiEnabledAttributes = 0;
    uint64_t m_uiFixedSerial = 1;
    uint64_t m_uiNextShader = 0;
    Ref<Surface> m_aspTargets[4];
    Ref<Surface> m_spDepth;
    Ref<Surface> m_spBackBuffer;
    Ref<Surface> m_spAutoDepth;
    Ref<BaseTexture> m_aspTextures[kUnits];
    Ref<VertexBuffer> m_aspStreams[16];
    uint32_t m_auiStreamOffsets[16] = {};
    uint32_t m_auiStreamStrides[16] = {};
    Ref<IndexBuffer> m_spIndices;
    Ref<VertexDeclaration> m_spDeclaration;
    uint32_t m_uiFVF = 0;
    std::vector<VertexElement> m_kFVFElements;
    Ref<Shader> m_spVertexShader;
    Ref<Shader> m_spPixelShader;
    RegisterFiles m_kVertexFiles, m_kPixelFiles;
    std::map<std::pair<uint64_t, uint64_t>, Linked> m_kPrograms;
};

GLShader::~GLShader() {
    if (!m_spCtx->Alive) return;
    m_spCtx->MakeCurrent();
    if (m_spCtx->Owner) m_spCtx->Owner->ForgetShader(m_uiSerial);
    if (m_uiObject) m_spCtx->gl.glDeleteShader(m_uiObject);
}

// ---------------------------------------------------------------------------
// Factory

Factory* CreateGLFactory() {
    const bool startVideo = !SDL_WasInit(SDL_INIT_VIDEO);
    if (startVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        GLReport("OpenGL backend: no display (%s)", SDL_GetError());
        return nullptr;
    }
    auto fail = [startVideo](const std::string& why, SDL_Window* window, SDL_GLContext context) -> Factory* {
        GLReport("OpenGL backend: %s", why);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (startVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    };
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Krunball Evergild", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64,
                                          64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return fail(std::string("no OpenGL window (") + SDL_GetError() + ")", nullptr, nullptr);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return fail(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")", window, nullptr);
    GLFunctions gl;
    if (SDL_GL_MakeCurrent(window, context) != 0 || !gl.Load())
        return fail("the OpenGL 3.3 entry points are missing", window, context);
    GLint major = 0, minor = 0;
    gl.glGetIntegerv(GL_MAJOR_VERSION, &major);
    gl.glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) return fail("OpenGL 3.3 is not offered", window, context);
    return new GLFactory(window, context, gl);
}

GLFactory::GLFactory(SDL_Window* window, SDL_GLContext context, const GLFunctions& gl)
    : m_pkWindow(window), m_pkContext(context) {
    GLint extensions = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    bool anisotropic = false;
    for (GLint i = 0; i < extensions; ++i) {
        const char* name = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (!name) continue;
        if (std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0) m_bS3TC = true;
        if (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 ||
            std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0)
            anisotropic = true;
    }
    if (anisotropic) gl.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &m_fMaxAnisotropy);
    const char* renderer = reinterpret_cast<const char*>(gl.glGetString(GL_RENDERER));
    std::snprintf(m_kIdentifier.Driver, sizeof(m_kIdentifier.Driver), "%s", "opengl");
    std::snprintf(m_kIdentifier.Description, sizeof(m_kIdentifier.Description), "%s",
                  renderer ? renderer : "OpenGL");
    std::snprintf(m_kIdentifier.DeviceName, sizeof(m_kIdentifier.DeviceName), "%s", "opengl0");

    GLint maxTexture = 2048, drawBuffers = 1;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    gl.glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
    Caps& c = m_kCaps;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    c.PrimitiveMiscCaps = D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING;
    c.TextureCaps = D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    // Every texture operation but those the stages cannot do without fixed-function emulation.
    c.TextureOpCaps = 0x03FFFFFFu & ~(D3DTEXOPCAPS_BLENDTEXTUREALPHA | D3DTEXOPCAPS_BUMPENVMAP |
                                      D3DTEXOPCAPS_BUMPENVMAPLUMINANCE);
    c.TextureAddressCaps = 0x1F;
    c.MaxTextureWidth = c.MaxTextureHeight = static_cast<uint32_t>(maxTexture);
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.MaxActiveLights = 8;
    c.MaxVertexBlendMatrices = 4;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = 16;
    c.VertexShaderVersion = D3DVS_VERSION(3, 0);
    c.MaxVertexShaderConst = kVertexFloats;
    c.PixelShaderVersion = D3DPS_VERSION(3, 0);
    c.NumSimultaneousRTs = static_cast<uint32_t>(std::clamp(drawBuffers, 1, 4));

    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        m_kDesktop = {static_cast<uint32_t>(desktop.w), static_cast<uint32_t>(desktop.h),
                      static_cast<uint32_t>(desktop.refresh_rate > 0 ? desktop.refresh_rate : 60), D3DFMT_X8R8G8B8};
    else
        m_kDesktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        const uint32_t rate = static_cast<uint32_t>(mode.refresh_rate > 0 ? mode.refresh_rate : 60);
        for (uint32_t format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            m_kModes.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), rate, format});
    }
    if (m_kModes.empty()) {
        m_kModes.push_back(m_kDesktop);
        m_kModes.push_back({m_kDesktop.Width, m_kDesktop.Height, m_kDesktop.RefreshRate, D3DFMT_R5G6B5});
    }
}

GLFactory::~GLFactory() {
    if (m_pkContext) SDL_GL_DeleteContext(m_pkContext);
    if (m_pkWindow) SDL_DestroyWindow(m_pkWindow);
    // SDL's video, once started here, stays to the end of the process:
    // stopping it unloads the OpenGL driver, and Mesa's software driver
    // leaves blocks behind that nothing frees then.
}

Result GLFactory::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier* identifier) const {
    if (adapter != 0 || !identifier) return D3DERR_INVALIDCALL;
    *identifier = m_kIdentifier;
    return D3D_OK;
}

uint32_t GLFactory::GetAdapterModeCount(uint32_t adapter, uint32_t format) const {
    if (adapter != 0) return 0;
    return static_cast<uint32_t>(std::count_if(m_kModes.begin(), m_kModes.end(),
                                               [format](const DisplayMode& m) { return m.Format == format; }));
}

Result GLFactory::EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t mode, DisplayMode* out) const {
    if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
    for (const DisplayMode& m : m_kModes)
        if (m.Format == format && mode-- == 0) {
            *out = m;
            return D3D_OK;
        }
    return D3DERR_INVALIDCALL;
}

Result GLFactory::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const {
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    *mode = m_kDesktop;
    return D3D_OK;
}

Result GLFactory::GetDeviceCaps(uint32_t adapter, uint32_t type, Caps* caps) const {
    if (adapter != 0 || !caps || type != D3DDEVTYPE_HAL) return adapter == 0 && caps ? D3DERR_NOTAVAILABLE
                                                                                     : D3DERR_INVALIDCALL;
    *caps = m_kCaps;
    return D3D_OK;
}

Result GLFactory::CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t displayFormat, uint32_t backBufferFormat,
                                  bool) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    const bool display = displayFormat == D3DFMT_X8R8G8B8 || displayFormat == D3DFMT_R5G6B5 ||
                         displayFormat == D3DFMT_X1R5G5B5;
    return display && IsBackBufferFormat(backBufferFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

Result GLFactory::CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t, uint32_t usage, uint32_t resourceType,
                                    uint32_t format) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    GLFormat f;
    if (type != D3DDEVTYPE_HAL || !GLFormatOf(format, m_bS3TC, &f)) return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL) return f.Depth ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (f.Depth) return resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE ? D3D_OK
                                                                                            : D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_RENDERTARGET) return f.Renderable && resourceType != D3DRTYPE_VOLUMETEXTURE
                                                  ? D3D_OK : D3DERR_NOTAVAILABLE;
    switch (resourceType) {
    case D3DRTYPE_TEXTURE: case D3DRTYPE_CUBETEXTURE: case D3DRTYPE_SURFACE: case D3DRTYPE_VOLUMETEXTURE:
        return D3D_OK;
    default:
        return D3DERR_NOTAVAILABLE;
    }
}

Result GLFactory::CheckDeviceMultiSampleType(uint32_t adapter, uint32_t, uint32_t, bool, uint32_t multiSample,
                                             uint32_t* qualityLevels) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (multiSample != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
    if (qualityLevels) *qualityLevels = 1;
    return D3D_OK;
}

Result GLFactory::CheckDepthStencilMatch(uint32_t adapter, uint32_t, uint32_t, uint32_t renderTargetFormat,
                                         uint32_t depthFormat) const {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    GLFormat target, depth;
    return GLFormatOf(renderTargetFormat, false, &target) && target.Renderable && !target.Depth &&
                   GLFormatOf(depthFormat, false, &depth) && depth.Depth
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

Result GLFactory::CreateDevice(uint32_t adapter, uint32_t type, void* focusWindow, uint32_t,
                               PresentParameters* params, Device** device) {
    if (adapter != 0 || !params || !device) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (!IsBackBufferFormat(params->BackBufferFormat)) return D3DERR_INVALIDCALL;
    GLFormat depth;
    if (params->EnableAutoDepthStencil &&
        (!GLFormatOf(params->AutoDepthStencilFormat, false, &depth) || !depth.Depth))
        return D3DERR_INVALIDCALL;
    auto ctx = std::make_shared<GLContext>();
    ctx->S3TC = m_bS3TC;
    ctx->MaxAnisotropy = m_fMaxAnisotropy;
    // The caller's window when it was made for OpenGL; else this factory's
    // hidden one (nothing is shown).
    auto* window = static_cast<SDL_Window*>(params->hDeviceWindow ? params->hDeviceWindow : focusWindow);
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        ctx->Window = window;
        ctx->Context = SDL_GL_CreateContext(window);
        ctx->OwnsContext = true;
        if (!ctx->Context) {
            GLReport("OpenGL backend: no context on the window (%s)", SDL_GetError());
            return D3DERR_NOTAVAILABLE;
        }
    } else {
        if (window) GLReport("OpenGL backend: %s", "the window was not made for OpenGL; drawing off screen");
        ctx->Window = m_pkWindow;
        ctx->Context = m_pkContext;
    }
    if (SDL_GL_MakeCurrent(ctx->Window, ctx->Context) != 0 || !ctx->gl.Load()) {
        GLReport("OpenGL backend: the context cannot be used (%s)", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0) {
        int w = 0, h = 0;
        if (window) SDL_GetWindowSize(window, &w, &h);
        params->BackBufferWidth = w > 0 ? static_cast<uint32_t>(w) : m_kDesktop.Width;
        params->BackBufferHeight = h > 0 ? static_cast<uint32_t>(h) : m_kDesktop.Height;
    }
    *device = new GLDevice(this, std::move(ctx), m_kCaps, *params);
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Device

GLDevice::GLDevice(GLFactory* factory, GLContextPtr ctx, const Caps& caps, const PresentParameters& params)
    : m_spFactory(Ref<GLFactory>::Share(factory)), m_spCtx(std::move(ctx)), m_kCaps(caps), m_kParams(params) {
    m_spCtx->Owner = this;
    m_kVertexFiles.Floats.assign(kVertexFloats * 4, 0.0f);
    m_kPixelFiles.Floats.assign(kPixelFloats * 4, 0.0f);
    const GLFunctions& g = gl();
    g.glGenFramebuffers(1, &m_uiFramebuffer);
    g.glGenFramebuffers(1, &m_spCtx->ReadFramebuffer);
    g.glGenVertexArrays(1, &m_uiVertexArray);
    g.glBindVertexArray(m_uiVertexArray);
    g.glGenSamplers(kUnits, m_auiSamplers);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    MakeImplicitSurfaces();
    ApplyDefaultStates();
}

GLDevice::~GLDevice() {
    m_spCtx->MakeCurrent();
    // Bound objects go first, while the context still frees them.
    for (auto& t : m_aspTargets) t.Reset();
    m_spDepth.Reset();
    m_spBackBuffer.Reset();
    m_spAutoDepth.Reset();
    for (auto& t : m_aspTextures) t.Reset();
    for (auto& s : m_aspStreams) s.Reset();
    m_spIndices.Reset();
    m_spDeclaration.Reset();
    m_spVertexShader.Reset();
    m_spPixelShader.Reset();
    const GLFunctions& g = gl();
    for (auto& [key, linked] : m_kPrograms)
        if (linked.Program) g.glDeleteProgram(linked.Program);
    m_kPrograms.clear();
    g.glDeleteSamplers(kUnits, m_auiSamplers);
    g.glDeleteVertexArrays(1, &m_uiVertexArray);
    g.glDeleteFramebuffers(1, &m_uiFramebuffer);
    g.glDeleteFramebuffers(1, &m_spCtx->ReadFramebuffer);
    m_spCtx->Alive = false;
    m_spCtx->Owner = nullptr;
}

void GLDevice::ForgetShader(uint64_t serial) {
    for (auto it = m_kPrograms.begin(); it != m_kPrograms.end();) {
        if (it->first.first == serial || it->first.second == serial) {
            if (it->second.Program) gl().glDeleteProgram(it->second.Program);
            it = m_kPrograms.erase(it);
        } else {
            ++it;
        }
    }
}

GLSurface* GLDevice::MakeImage(uint32_t width, uint32_t height, uint32_t format, uint32_t usage) {
    m_spCtx->MakeCurrent();
    GLFormat f;
    if (!GLFormatOf(format, m_spCtx->S3TC, &f)) return nullptr;
    SurfaceDesc desc;
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = D3DPOOL_DEFAULT;
    GLTexture texture(m_spCtx, this, width, height, 1, desc, f);
    Surface* surface = nullptr;
    texture.GetSurfaceLevel(0, &surface);
    return static_cast<GLSurface*>(surface);  // keeps the texture object alive
}

void GLDevice::MakeImplicitSurfaces() {
    m_spBackBuffer = Ref<Surface>::Adopt(MakeImage(m_kParams.BackBufferWidth, m_kParams.BackBufferHeight,
                                                   m_kParams.BackBufferFormat, D3DUSAGE_RENDERTARGET));
    for (auto& t : m_aspTargets) t.Reset();
    m_aspTargets[0] = m_spBackBuffer;
    m_spAutoDepth.Reset();
    if (m_kParams.EnableAutoDepthStencil)
        m_spAutoDepth = Ref<Surface>::Adopt(MakeImage(m_kParams.BackBufferWidth, m_kParams.BackBufferHeight,
                                                      m_kParams.AutoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL));
    m_spDepth = m_spAutoDepth;
    m_kViewport = {0, 0, m_kParams.BackBufferWidth, m_kParams.BackBufferHeight, 0.0f, 1.0f};
    m_bFramebufferDirty = true;
    ApplyViewport();
}

void GLDevice::ApplyDefaultStates() {
    uint32_t* rs = m_auiRenderStates;
    std::fill(rs, rs + 256, 0u);
    rs[D3DRS_ZENABLE] = m_kParams.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[kRsCcwStencilFail] = rs[kRsCcwStencilZFail] = rs[kRsCcwStencilPass] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = rs[kRsCcwStencilFunc] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_COLORWRITEENABLE] = rs[kRsColorWriteEnable1] = rs[kRsColorWriteEnable2] = rs[kRsColorWriteEnable3] = 0xF;
    rs[D3DRS_BLENDOP] = rs[D3DRS_BLENDOPALPHA] = 1;
    rs[kRsSrcBlendAlpha] = D3DBLEND_ONE;
    rs[kRsDestBlendAlpha] = D3DBLEND_ZERO;
    rs[kRsBlendFactor] = 0xFFFFFFFFu;
    for (uint32_t state : std::initializer_list<uint32_t>{D3DRS_ZENABLE, D3DRS_FILLMODE, D3DRS_ALPHABLENDENABLE, D3DRS_CULLMODE,
                           D3DRS_STENCILENABLE, D3DRS_COLORWRITEENABLE, D3DRS_DEPTHBIAS, kRsScissorTestEnable})
        ApplyRenderState(state);
    for (uint32_t unit = 0; unit < kUnits; ++unit) {
        uint32_t* s = m_auiSamplerStates[unit];
        std::fill(s, s + D3DSAMP_MAX, 0u);
        s[D3DSAMP_ADDRESSU] = s[D3DSAMP_ADDRESSV] = s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DSAMP_MAGFILTER] = s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        s[D3DSAMP_MAXANISOTROPY] = 1;
        ApplySampler(unit);
        gl().glBindSampler(unit, m_auiSamplers[unit]);
    }
    ++m_uiFixedSerial;
}

void GLDevice::ApplyRenderState(uint32_t state) {
    const GLFunctions& g = gl();
    const uint32_t* rs = m_auiRenderStates;
    switch (state) {
    case D3DRS_ZENABLE: case D3DRS_ZWRITEENABLE: case D3DRS_ZFUNC:
        if (rs[D3DRS_ZENABLE] != D3DZB_FALSE) g.glEnable(GL_DEPTH_TEST);
        else g.glDisable(GL_DEPTH_TEST);
        g.glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        g.glDepthFunc(GLCompare(rs[D3DRS_ZFUNC]));
        break;
    case D3DRS_FILLMODE:
        g.glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                           : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                                     : GL_FILL);
        break;
    case D3DRS_ALPHABLENDENABLE: case D3DRS_SRCBLEND: case D3DRS_DESTBLEND: case D3DRS_BLENDOP:
    case kRsSeparateAlphaBlendEnable: case kRsSrcBlendAlpha: case kRsDestBlendAlpha: case D3DRS_BLENDOPALPHA:
    case kRsBlendFactor: {
        if (rs[D3DRS_ALPHABLENDENABLE]) g.glEnable(GL_BLEND);
        else g.glDisable(GL_BLEND);
        const bool separate = rs[kRsSeparateAlphaBlendEnable] != 0;
        const uint32_t srcAlpha = separate ? rs[kRsSrcBlendAlpha] : rs[D3DRS_SRCBLEND];
        const uint32_t dstAlpha = separate ? rs[kRsDestBlendAlpha] : rs[D3DRS_DESTBLEND];
        GLenum src = GLBlendFactor(rs[D3DRS_SRCBLEND], true), dst = GLBlendFactor(rs[D3DRS_DESTBLEND], false);
        GLenum srcA = GLBlendFactor(srcAlpha, true), dstA = GLBlendFactor(dstAlpha, false);
        if (rs[D3DRS_SRCBLEND] == kBlendBothSrcAlpha || rs[D3DRS_SRCBLEND] == kBlendBothInvSrcAlpha) {
            dst = GLBlendFactor(rs[D3DRS_SRCBLEND], false);
            dstA = dst;
            srcA = src;
        }
        g.glBlendFuncSeparate(src, dst, srcA, dstA);
        g.glBlendEquationSeparate(GLBlendOp(rs[D3DRS_BLENDOP]),
                                  GLBlendOp(separate ? rs[D3DRS_BLENDOPALPHA] : rs[D3DRS_BLENDOP]));
        float c[4];
        GLColorOf(rs[kRsBlendFactor], c);
        g.glBlendColor(c[0], c[1], c[2], c[3]);
        break;
    }
    case D3DRS_CULLMODE:
        // Images keep the interface's top-first rows, which mirrors them in
        // OpenGL's window space: the interface's clockwise front faces are
        // OpenGL's counter-clockwise ones.
        if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
            g.glDisable(GL_CULL_FACE);
        } else {
            g.glEnable(GL_CULL_FACE);
            g.glFrontFace(GL_CCW);
            g.glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
        }
        break;
    case D3DRS_STENCILENABLE: case D3DRS_STENCILFAIL: case D3DRS_STENCILZFAIL: case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC: case D3DRS_STENCILREF: case D3DRS_STENCILMASK: case D3DRS_STENCILWRITEMASK:
    case kRsTwoSidedStencilMode: case kRsCcwStencilFail: case kRsCcwStencilZFail: case kRsCcwStencilPass:
    case kRsCcwStencilFunc: {
        if (rs[D3DRS_STENCILENABLE]) g.glEnable(GL_STENCIL_TEST);
        else g.glDisable(GL_STENCIL_TEST);
        const bool twoSided = rs[kRsTwoSidedStencilMode] != 0;
        const auto ref = static_cast<GLint>(rs[D3DRS_STENCILREF]);
        g.glStencilFuncSeparate(GL_FRONT, GLCompare(rs[D3DRS_STENCILFUNC]), ref, rs[D3DRS_STENCILMASK]);
        g.glStencilOpSeparate(GL_FRONT, GLStencilOp(rs[D3DRS_STENCILFAIL]), GLStencilOp(rs[D3DRS_STENCILZFAIL]),
                              GLStencilOp(rs[D3DRS_STENCILPASS]));
        g.glStencilFuncSeparate(GL_BACK, GLCompare(rs[twoSided ? kRsCcwStencilFunc : D3DRS_STENCILFUNC]), ref,
                                rs[D3DRS_STENCILMASK]);
        g.glStencilOpSeparate(GL_BACK, GLStencilOp(rs[twoSided ? kRsCcwStencilFail : D3DRS_STENCILFAIL]),
                              GLStencilOp(rs[twoSided ? kRsCcwStencilZFail : D3DRS_STENCILZFAIL]),
                              GLStencilOp(rs[twoSided ? kRsCcwStencilPass : D3DRS_STENCILPASS]));
        g.glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
        break;
    }
    case D3DRS_COLORWRITEENABLE: case kRsColorWriteEnable1: case kRsColorWriteEnable2: case kRsColorWriteEnable3:
        for (GLuint i = 0; i < 4; ++i) {
            const uint32_t m = rs[i == 0 ? D3DRS_COLORWRITEENABLE : kRsColorWriteEnable1 + i - 1];
            g.glColorMaski(i, m & 1, m >> 1 & 1, m >> 2 & 1, m >> 3 & 1);
        }
        break;
    case D3DRS_DEPTHBIAS: case kRsSlopeScaleDepthBias: {
        const float bias = GLFloatBits(rs[D3DRS_DEPTHBIAS]), slope = GLFloatBits(rs[kRsSlopeScaleDepthBias]);
        if (bias != 0.0f || slope != 0.0f) g.glEnable(GL_POLYGON_OFFSET_FILL);
        else g.glDisable(GL_POLYGON_OFFSET_FILL);
        // The bias is in depth units; OpenGL counts steps of a 24-bit buffer.
        g.glPolygonOffset(slope, bias * 16777215.0f);
        break;
    }
    case kRsScissorTestEnable:
        g.glDisable(GL_SCISSOR_TEST);  // no scissor rectangle in the interface yet
        break;
    case D3DRS_ALPHATESTENABLE: case D3DRS_ALPHAREF: case D3DRS_ALPHAFUNC:
        ++m_uiFixedSerial;
        break;
    default:
        break;
    }
}

void GLDevice::ApplySampler(uint32_t unit) {
    const GLFunctions& g = gl();
    const uint32_t* s = m_auiSamplerStates[unit];
    const GLuint sampler = m_auiSamplers[unit];
    g.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLAddress(s[D3DSAMP_ADDRESSU]));
    g.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLAddress(s[D3DSAMP_ADDRESSV]));
    g.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLAddress(s[D3DSAMP_ADDRESSW]));
    float border[4];
    GLColorOf(s[D3DSAMP_BORDERCOLOR], border);
    g.glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    const bool magLinear = s[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
    const bool minLinear = s[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    g.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    GLint min = minLinear ? GL_LINEAR : GL_NEAREST;
    if (s[D3DSAMP_MIPFILTER] == D3DTEXF_POINT)
        min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (s[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR)
        min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    g.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, min);
    if (m_spCtx->MaxAnisotropy > 0.0f) {
        const bool anisotropic = s[D3DSAMP_MINFILTER] == kTexfAnisotropic || s[D3DSAMP_MAGFILTER] == kTexfAnisotropic;
        const float level = anisotropic ? std::clamp(static_cast<float>(s[D3DSAMP_MAXANISOTROPY]), 1.0f,
                                                     m_spCtx->MaxAnisotropy)
                                        : 1.0f;
        g.glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, level);
    }
    g.glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, GLFloatBits(s[D3DSAMP_MIPMAPLODBIAS]));
    g.glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
}

void GLDevice::ApplyFramebuffer() {
    const GLFunctions& g = gl();
    g.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uiFramebuffer);
    if (!m_bFramebufferDirty) return;
    m_bFramebufferDirty = false;
    GLenum buffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    for (uint32_t i = 0; i < 4; ++i) {
        auto* target = static_cast<GLSurface*>(m_aspTargets[i].Get());
        g.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i,
                                 target ? target->ImageTarget() : GL_TEXTURE_2D, target ? target->TextureId() : 0,
                                 target ? static_cast<GLint>(target->Level()) : 0);
        if (target) buffers[i] = GL_COLOR_ATTACHMENT0 + i;
    }
    g.glDrawBuffers(4, buffers);
    g.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    if (auto* depth = static_cast<GLSurface*>(m_spDepth.Get()))
        g.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER,
                                 depth->Format().Stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                 GL_TEXTURE_2D, depth->TextureId(), 0);
    const GLenum status = g.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        GLReport("OpenGL backend: the render targets cannot be drawn to together (%s)",
                 std::to_string(status));
}

void GLDevice::ApplyViewport() {
    const GLFunctions& g = gl();
    // Rows are kept top first, so the interface's y is OpenGL's window y.
    g.glViewport(static_cast<GLint>(m_kViewport.X), static_cast<GLint>(m_kViewport.Y),
                 static_cast<GLsizei>(m_kViewport.Width), static_cast<GLsizei>(m_kViewport.Height));
    g.glDepthRange(m_kViewport.MinZ, m_kViewport.MaxZ);
    ++m_uiFixedSerial;
}

Result GLDevice::Reset(PresentParameters* params) {
    m_spCtx->MakeCurrent();
    if (!params || !GLFormatOf(params->BackBufferFormat, false, nullptr)) return D3DERR_INVALIDCALL;
    if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0) {
        params->BackBufferWidth = m_kParams.BackBufferWidth;
        params->BackBufferHeight = m_kParams.BackBufferHeight;
    }
    m_kParams = *params;
    for (auto& texture : m_aspTextures) texture.Reset();
    for (auto& stream : m_aspStreams) stream.Reset();
    m_spIndices.Reset();
    MakeImplicitSurfaces();
    ApplyDefaultStates();
    m_bAttributesDirty = true;
    return D3D_OK;
}

Result GLDevice::Present() {
    m_spCtx->MakeCurrent();
    const GLFunctions& g = gl();
    auto* back = static_cast<GLSurface*>(m_spBackBuffer.Get());
    if (!back) return D3DERR_INVALIDCALL;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_spCtx->Window, &w, &h);
    g.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_spCtx->ReadFramebuffer);
    g.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back->TextureId(), 0);
    g.glReadBuffer(GL_COLOR_ATTACHMENT0);
    g.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The back buffer's rows are top first: flipped onto the window.
    const auto bw = static_cast<GLint>(back->Desc().Width), bh = static_cast<GLint>(back->Desc().Height);
    g.glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    g.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    SDL_GL_SwapWindow(m_spCtx->Window);
    g.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uiFramebuffer);
    return D3D_OK;
}

Result GLDevice::BeginScene() {
    if (m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

Result GLDevice::EndScene() {
    if (!m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

Result GLDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) {
    m_spCtx->MakeCurrent();
    const GLFunctions& g = gl();
    ApplyFramebuffer();
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    if (m_spDepth && (flags & D3DCLEAR_ZBUFFER)) bits |= GL_DEPTH_BUFFER_BIT;
    if (m_spDepth && (flags & D3DCLEAR_STENCIL)) bits |= GL_STENCIL_BUFFER_BIT;
    if (!bits) return D3D_OK;
    float c[4];
    GLColorOf(color, c);
    g.glClearColor(c[0], c[1], c[2], c[3]);
    g.glClearDepth(z);
    g.glClearStencil(static_cast<GLint>(stencil));
    // Clears write every channel, within the viewport (and the rectangles).
    for (GLuint i = 0; i < 4; ++i) g.glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.glDepthMask(GL_TRUE);
    g.glStencilMask(0xFFFFFFFFu);
    g.glEnable(GL_SCISSOR_TEST);
    const Rect viewport{static_cast<int32_t>(m_kViewport.X), static_cast<int32_t>(m_kViewport.Y),
                        static_cast<int32_t>(m_kViewport.X + m_kViewport.Width),
                        static_cast<int32_t>(m_kViewport.Y + m_kViewport.Height)};
    const uint32_t areas = count && rects ? count : 1;
    for (uint32_t i = 0; i < areas; ++i) {
        Rect r = viewport;
        if (count && rects) {
            r.x1 = std::max(r.x1, rects[i].x1);
            r.y1 = std::max(r.y1, rects[i].y1);
            r.x2 = std::min(r.x2, rects[i].x2);
            r.y2 = std::min(r.y2, rects[i].y2);
        }
        if (r.x2 <= r.x1 || r.y2 <= r.y1) continue;
        g.glScissor(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
        g.glClear(bits);
    }
    ApplyRenderState(kRsScissorTestEnable);
    ApplyRenderState(D3DRS_COLORWRITEENABLE);
    ApplyRenderState(D3DRS_ZWRITEENABLE);
    ApplyRenderState(D3DRS_STENCILWRITEMASK);
    return D3D_OK;
}

Result GLDevice::GetDeviceCaps(Caps* caps) const {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = m_kCaps;
    return D3D_OK;
}

Result GLDevice::GetDisplayMode(DisplayMode* mode) const {
    return m_spFactory->GetAdapterDisplayMode(0, mode);
}

Result GLDevice::SetViewport(const Viewport& viewport) {
    m_spCtx->MakeCurrent();
    m_kViewport = viewport;
    ApplyViewport();
    return D3D_OK;
}

Result GLDevice::GetViewport(Viewport* viewport) const {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_kViewport;
    return D3D_OK;
}

Result GLDevice::SetRenderState(uint32_t state, uint32_t value) {
    m_spCtx->MakeCurrent();
    if (state >= 256) return D3DERR_INVALIDCALL;
    m_auiRenderStates[state] = value;
    ApplyRenderState(state);
    return D3D_OK;
}

int GLDevice::UnitOf(uint32_t sampler) {
    if (sampler < kVertexSamplerUnitBase) return static_cast<int>(sampler);
    if (sampler >= kVertexSamplerFirst && sampler < kVertexSamplerFirst + kVertexSamplers)
        return static_cast<int>(kVertexSamplerUnitBase + sampler - kVertexSamplerFirst);
    return -1;
}

Result GLDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    m_spCtx->MakeCurrent();
    const int unit = UnitOf(sampler);
    if (unit < 0 || type >= D3DSAMP_MAX) return D3DERR_INVALIDCALL;
    m_auiSamplerStates[unit][type] = value;
    ApplySampler(static_cast<uint32_t>(unit));
    return D3D_OK;
}

Result GLDevice::SetTexture(uint32_t stage, BaseTexture* texture) {
    m_spCtx->MakeCurrent();
    const int unit = UnitOf(stage);
    if (unit < 0) return D3DERR_INVALIDCALL;
    const GLTextureObject* object = GLTextureOf(texture);
    if (texture && !object) return D3DERR_INVALIDCALL;
    const GLFunctions& g = gl();
    g.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (m_aeBoundTargets[unit] && (!object || object->Target != m_aeBoundTargets[unit]))
        g.glBindTexture(m_aeBoundTargets[unit], 0);
    if (object) g.glBindTexture(object->Target, object->Id);
    m_aeBoundTargets[unit] = object ? object->Target : 0;
    m_aspTextures[unit] = Ref<BaseTexture>::Share(texture);
    return D3D_OK;
}

Result GLDevice::SetFVF(uint32_t fvf) {
    m_uiFVF = fvf;
    m_kFVFElements = GLElementsOfFVF(fvf);
    m_spDeclaration.Reset();
    m_bAttributesDirty = true;
    return D3D_OK;
}

Result GLDevice::CreateVertexDeclaration(const VertexElement* elements, uint32_t count,
                                         VertexDeclaration** declaration) {
    if (!declaration || (count && !elements)) return D3DERR_INVALIDCALL;
    // The list may end with the end marker (stream 0xFF).
    while (count && elements[count - 1].Stream == 0xFF) --count;
    *declaration = new GLDeclaration(elements, count);
    return D3D_OK;
}

Result GLDevice::SetVertexDeclaration(VertexDeclaration* declaration) {
    m_spDeclaration = Ref<VertexDeclaration>::Share(declaration);
    m_bAttributesDirty = true;
    return D3D_OK;
}

Result GLDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream >= 16 || (buffer && !dynamic_cast<GLVertexBuffer*>(buffer))) return D3DERR_INVALIDCALL;
    m_aspStreams[stream] = Ref<VertexBuffer>::Share(buffer);
    m_auiStreamOffsets[stream] = offset;
    m_auiStreamStrides[stream] = stride;
    m_bAttributesDirty = true;
    return D3D_OK;
}

Result GLDevice::SetIndices(IndexBuffer* buffer) {
    if (buffer && !dynamic_cast<GLIndexBuffer*>(buffer)) return D3DERR_INVALIDCALL;
    m_spIndices = Ref<IndexBuffer>::Share(buffer);
    return D3D_OK;
}

GLDevice::Linked* GLDevice::CurrentProgram() {
    auto* vs = static_cast<GLShader*>(m_spVertexShader.Get());
    auto* ps = static_cast<GLShader*>(m_spPixelShader.Get());
    if (!vs || !ps) return nullptr;
    const auto key = std::make_pair(vs->Serial(), ps->Serial());
    auto found = m_kPrograms.find(key);
    if (found != m_kPrograms.end()) return found->second.Program ? &found->second : nullptr;
    const GLFunctions& g = gl();
    Linked& linked = m_kPrograms[key];
    linked.VertexShader = vs->Serial();
    linked.PixelShader = ps->Serial();
    GLuint program = g.glCreateProgram();
    g.glAttachShader(program, vs->Object());
    g.glAttachShader(program, ps->Object());
    // The fixed input names, with and without the index 0 ("POSITION").
    for (GLuint location = 0; location < 16; ++location) {
        const std::string name = kGLAttributeNames[location];
        g.glBindAttribLocation(program, location, name.c_str());
        if (name.back() == '0') g.glBindAttribLocation(program, location, name.substr(0, name.size() - 1).c_str());
    }
    g.glLinkProgram(program);
    GLint ok = 0;
    g.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        g.glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        GLReport("OpenGL backend: a program pair does not link:\n%s", log);
        g.glDeleteProgram(program);
        return nullptr;  // remembered as failed
    }
    linked.Program = program;
    g.glUseProgram(program);
    for (const GLShader* shader : {vs, ps}) {
        auto& bindings = shader == vs ? linked.Vertex : linked.Pixel;
        for (const GlslUniform& u : shader->Info().Reflection.Uniforms) {
            if (u.Set == GLSL_SET_NONE || u.Count == 0) continue;
            const GLint location = g.glGetUniformLocation(program, u.Name.c_str());
            if (location >= 0) bindings.push_back({location, u});
        }
        // Samplers take units in the order the text declares them.
        const std::vector<std::string>& samplers = shader->Info().Samplers;
        for (size_t unit = 0; unit < samplers.size(); ++unit) {
            const GLint location = g.glGetUniformLocation(program, samplers[unit].c_str());
            if (location >= 0) g.glUniform1i(location, static_cast<GLint>(unit));
        }
    }
    linked.PixelOffset = g.glGetUniformLocation(program, "DevPixelOffset");
    linked.AlphaFunc = g.glGetUniformLocation(program, "DevAlphaFunc");
    linked.AlphaRef = g.glGetUniformLocation(program, "DevAlphaRef");
    return &linked;
}

void GLDevice::UploadRegisters(const std::vector<Linked::Binding>& bindings, const RegisterFiles& files) {
    const GLFunctions& g = gl();
    std::vector<float> floats;
    std::vector<int32_t> ints;
    const uint32_t floatRegisters = static_cast<uint32_t>(files.Floats.size() / 4);
    for (const Linked::Binding& b : bindings) {
        const GlslUniform& r = b.Registers;
        const auto n = static_cast<GLsizei>(r.Elements);
        if (r.Set == GLSL_SET_FLOAT) {
            if (r.Register + r.Count > floatRegisters) continue;
            const uint32_t perElement = r.Count / r.Elements;  // columns of a matrix, else 1
            uint32_t rows = 4;
            switch (r.GLType) {
            case GL_FLOAT: rows = 1; break;
            case GL_FLOAT_VEC2: case GL_FLOAT_MAT2: case GL_FLOAT_MAT3x2: case GL_FLOAT_MAT4x2: rows = 2; break;
            case GL_FLOAT_VEC3: case GL_FLOAT_MAT3: case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT4x3: rows = 3; break;
            default: break;
            }
            floats.clear();
            for (uint32_t reg = r.Register; reg < r.Register + r.Count; ++reg)
                floats.insert(floats.end(), &files.Floats[reg * 4], &files.Floats[reg * 4] + rows);
            const float* v = floats.data();
            switch (r.GLType) {
            case GL_FLOAT: g.glUniform1fv(b.Location, n, v); break;
            case GL_FLOAT_VEC2: g.glUniform2fv(b.Location, n, v); break;
            case GL_FLOAT_VEC3: g.glUniform3fv(b.Location, n, v); break;
            case GL_FLOAT_VEC4: g.glUniform4fv(b.Location, n, v); break;
            case GL_FLOAT_MAT2: g.glUniformMatrix2fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT3: g.glUniformMatrix3fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT4: g.glUniformMatrix4fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT2x3: g.glUniformMatrix2x3fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT2x4: g.glUniformMatrix2x4fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT3x2: g.glUniformMatrix3x2fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT3x4: g.glUniformMatrix3x4fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT4x2: g.glUniformMatrix4x2fv(b.Location, n, GL_FALSE, v); break;
            case GL_FLOAT_MAT4x3: g.glUniformMatrix4x3fv(b.Location, n, GL_FALSE, v); break;
            default: break;
            }
            (void)perElement;
        } else if (r.Set == GLSL_SET_INT) {
            if (r.Register + r.Count > kIntRegisters) continue;
            ints.assign(files.Ints + r.Register * 4, files.Ints + (r.Register + r.Count) * 4);
            uint32_t size = 4;
            switch (r.GLType) {
            case GL_INT: case GL_UNSIGNED_INT: size = 1; break;
            case GL_INT_VEC2: case GL_UNSIGNED_INT_VEC2: size = 2; break;
            case GL_INT_VEC3: case GL_UNSIGNED_INT_VEC3: size = 3; break;
            default: break;
            }
            std::vector<int32_t> packed;
            for (uint32_t e = 0; e < r.Elements; ++e) packed.insert(packed.end(), &ints[e * 4], &ints[e * 4] + size);
            const bool isUnsigned = r.GLType == GL_UNSIGNED_INT || r.GLType == GL_UNSIGNED_INT_VEC2 ||
                                    r.GLType == GL_UNSIGNED_INT_VEC3 || r.GLType == GL_UNSIGNED_INT_VEC4;
            if (isUnsigned) {
                const auto* u = reinterpret_cast<const GLuint*>(packed.data());
                if (size == 1) g.glUniform1uiv(b.Location, n, u);
                else if (size == 2) g.glUniform2uiv(b.Location, n, u);
                else if (size == 3) g.glUniform3uiv(b.Location, n, u);
                else g.glUniform4uiv(b.Location, n, u);
            } else {
                if (size == 1) g.glUniform1iv(b.Location, n, packed.data());
                else if (size == 2) g.glUniform2iv(b.Location, n, packed.data());
                else if (size == 3) g.glUniform3iv(b.Location, n, packed.data());
                else g.glUniform4iv(b.Location, n, packed.data());
            }
        } else {
            if (r.Register + r.Count > kBoolRegisters) continue;
            // One boolean register an element, given to every component.
            uint32_t size = r.GLType == GL_BOOL ? 1 : r.GLType == GL_BOOL_VEC2 ? 2 : r.GLType == GL_BOOL_VEC3 ? 3 : 4;
            std::vector<int32_t> packed;
            for (uint32_t e = 0; e < r.Elements; ++e)
                packed.insert(packed.end(), size, files.Bools[r.Register + e] ? 1 : 0);
            if (size == 1) g.glUniform1iv(b.Location, n, packed.data());
            else if (size == 2) g.glUniform2iv(b.Location, n, packed.data());
            else if (size == 3) g.glUniform3iv(b.Location, n, packed.data());
            else g.glUniform4iv(b.Location, n, packed.data());
        }
    }
}

bool GLDevice::PrepareDraw() {
    if (!m_bInScene) return false;
    m_spCtx->MakeCurrent();
    Linked* linked = CurrentProgram();
    if (!linked) {
        if (!m_bWarnedFixedFunction && (!m_spVertexShader || !m_spPixelShader)) {
            m_bWarnedFixedFunction = true;
            GLReport("OpenGL backend: %s", "draws without a vertex and a pixel program are not drawn yet");
        }
        return false;
    }
    const GLFunctions& g = gl();
    ApplyFramebuffer();
    g.glUseProgram(linked->Program);
    if (linked->VertexSerial != m_kVertexFiles.Serial) {
        UploadRegisters(linked->Vertex, m_kVertexFiles);
        linked->VertexSerial = m_kVertexFiles.Serial;
    }
    if (linked->PixelSerial != m_kPixelFiles.Serial) {
        UploadRegisters(linked->Pixel, m_kPixelFiles);
        linked->PixelSerial = m_kPixelFiles.Serial;
    }
    if (linked->FixedSerial != m_uiFixedSerial) {
        linked->FixedSerial = m_uiFixedSerial;
        if (linked->PixelOffset >= 0 && m_kViewport.Width && m_kViewport.Height)
            g.glUniform2f(linked->PixelOffset, 1.0f / static_cast<float>(m_kViewport.Width),
                          1.0f / static_cast<float>(m_kViewport.Height));
        if (linked->AlphaFunc >= 0)
            g.glUniform1i(linked->AlphaFunc, m_auiRenderStates[D3DRS_ALPHATESTENABLE]
                                                 ? static_cast<GLint>(m_auiRenderStates[D3DRS_ALPHAFUNC])
                                                 : static_cast<GLint>(D3DCMP_ALWAYS));
        if (linked->AlphaRef >= 0)
            g.glUniform1f(linked->AlphaRef, static_cast<float>(m_auiRenderStates[D3DRS_ALPHAREF] & 0xFF));
    }
    if (m_bAttributesDirty) {
        m_bAttributesDirty = false;
        const VertexElement* elements = m_spDeclaration ? m_spDeclaration->GetElements() : m_kFVFElements.data();
        const uint32_t count = m_spDeclaration ? m_spDeclaration->GetElementCount()
                                               : static_cast<uint32_t>(m_kFVFElements.size());
        uint32_t enabled = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const VertexElement& e = elements[i];
            const int location = GLAttributeLocation(e.Usage, e.UsageIndex);
            GLAttributeFormat format{};
            if (location < 0 || e.Stream >= 16 || !GLAttributeFormatOf(e.Type, &format)) continue;
            auto* buffer = static_cast<GLVertexBuffer*>(m_aspStreams[e.Stream].Get());
            if (!buffer) continue;
            g.glBindBuffer(GL_ARRAY_BUFFER, buffer->GetId());
            const uintptr_t offset = m_auiStreamOffsets[e.Stream] + e.Offset;
            g.glVertexAttribPointer(static_cast<GLuint>(location), format.Size, format.Type, format.Normalized,
                                    static_cast<GLsizei>(m_auiStreamStrides[e.Stream]),
                                    reinterpret_cast<const void*>(offset));
            enabled |= 1u << location;
        }
        for (GLuint location = 0; location < 16; ++location) {
            const bool on = enabled >> location & 1, was = m_uiEnabledAttributes >> location & 1;
            if (on && !was) g.glEnableVertexAttribArray(location);
            if (!on && was) g.glDisableVertexAttribArray(location);
        }
        m_uiEnabledAttributes = enabled;
    }
    return true;
}

Result GLDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    if (!m_bInScene) return D3DERR_INVALIDCALL;
    if (!PrepareDraw()) return D3D_OK;
    gl().glDrawArrays(GLPrimitive(type), static_cast<GLint>(startVertex),
                      static_cast<GLsizei>(GLVertexCount(type, primitiveCount)));
    return D3D_OK;
}

Result GLDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                                      uint32_t primitiveCount) {
    if (!m_bInScene || !m_spIndices) return D3DERR_INVALIDCALL;
    if (!PrepareDraw()) return D3D_OK;
    auto* indices = static_cast<GLIndexBuffer*>(m_spIndices.Get());
    BufferDesc desc;
    indices->GetDesc(&desc);
    const bool wide = desc.Format == D3DFMT_INDEX32;
    const GLFunctions& g = gl();
    g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->GetId());
    const uintptr_t offset = static_cast<uintptr_t>(startIndex) * (wide ? 4u : 2u);
    g.glDrawElementsBaseVertex(GLPrimitive(type), static_cast<GLsizei>(GLVertexCount(type, primitiveCount)),
                               wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset),
                               baseVertex);
    return D3D_OK;
}

Result GLDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                    VertexBuffer** buffer) {
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    BufferDesc desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    m_spCtx->MakeCurrent();
    *buffer = new GLVertexBuffer(m_spCtx, this, desc);
    return D3D_OK;
}

Result GLDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                   IndexBuffer** buffer) {
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
    BufferDesc desc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length, 0};
    m_spCtx->MakeCurrent();
    *buffer = new GLIndexBuffer(m_spCtx, this, desc);
    return D3D_OK;
}

Result GLDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                               uint32_t pool, Texture** texture) {
    GLFormat f;
    if (!texture || width == 0 || height == 0 || !GLFormatOf(format, m_spCtx->S3TC, &f)) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && !f.Renderable) return D3DERR_INVALIDCALL;
    SurfaceDesc desc;
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    m_spCtx->MakeCurrent();
    *texture = new GLTexture(m_spCtx, this, width, height, levels, desc, f);
    return D3D_OK;
}

Result GLDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                   CubeTexture** texture) {
    GLFormat f;
    if (!texture || edge == 0 || !GLFormatOf(format, m_spCtx->S3TC, &f) || f.Depth) return D3DERR_INVALIDCALL;
    SurfaceDesc desc;
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    m_spCtx->MakeCurrent();
    *texture = new GLCubeTexture(m_spCtx, this, edge, levels, desc, f);
    return D3D_OK;
}

Result GLDevice::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                     uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** texture) {
    GLFormat f;
    if (!texture || width == 0 || height == 0 || depth == 0 || !GLFormatOf(format, m_spCtx->S3TC, &f) || f.Depth ||
        (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)))
        return D3DERR_INVALIDCALL;
    SurfaceDesc desc;
    desc.Format = format;
    desc.Usage = usage & ~static_cast<uint32_t>(D3DUSAGE_AUTOGENMIPMAP);
    desc.Pool = pool;
    m_spCtx->MakeCurrent();
    *texture = new GLVolumeTexture(m_spCtx, this, width, height, depth, levels, desc, f);
    return D3D_OK;
}

Result GLDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                           uint32_t, bool, Surface** surface) {
    if (!surface || width == 0 || height == 0 || !GLIsDepthFormat(format) || multiSample != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    GLSurface* made = MakeImage(width, height, format, D3DUSAGE_DEPTHSTENCIL);
    if (!made) return D3DERR_INVALIDCALL;
    *surface = made;
    return D3D_OK;
}

Result GLDevice::GetRenderTarget(uint32_t index, Surface** surface) {
    if (!surface || index >= 4 || !m_aspTargets[index]) return D3DERR_NOTFOUND;
    m_aspTargets[index]->AddRef();
    *surface = m_aspTargets[index].Get();
    return D3D_OK;
}

Result GLDevice::SetRenderTarget(uint32_t index, Surface* surface) {
    if (index >= m_kCaps.NumSimultaneousRTs || (index == 0 && !surface)) return D3DERR_INVALIDCALL;
    auto* target = dynamic_cast<GLSurface*>(surface);
    if (surface && (!target || !(target->Desc().Usage & D3DUSAGE_RENDERTARGET))) return D3DERR_INVALIDCALL;
    m_aspTargets[index] = Ref<Surface>::Share(surface);
    m_bFramebufferDirty = true;
    // As the interface does: a new first target resets the viewport to it.
    if (index == 0) {
        m_kViewport = {0, 0, target->Desc().Width, target->Desc().Height, 0.0f, 1.0f};
        ApplyViewport();
    }
    return D3D_OK;
}

Result GLDevice::GetDepthStencilSurface(Surface** surface) {
    if (!surface || !m_spDepth) return D3DERR_NOTFOUND;
    m_spDepth->AddRef();
    *surface = m_spDepth.Get();
    return D3D_OK;
}

Result GLDevice::SetDepthStencilSurface(Surface* surface) {
    auto* depth = dynamic_cast<GLSurface*>(surface);
    if (surface && (!depth || !depth->Format().Depth)) return D3DERR_INVALIDCALL;
    m_spDepth = Ref<Surface>::Share(surface);
    m_bFramebufferDirty = true;
    return D3D_OK;
}

Result GLDevice::UpdateSurface(Surface* source, const Rect* sourceRect, Surface* target, int32_t x, int32_t y) {
    auto* from = dynamic_cast<GLSurface*>(source);
    auto* to = dynamic_cast<GLSurface*>(target);
    if (!from || !to || from->Desc().Format != to->Desc().Format || IsCompressedFormat(to->Desc().Format))
        return D3DERR_INVALIDCALL;
    Rect written;
    if (!CopyImageArea(from->Desc(), from->Bytes(), from->Pitch(), sourceRect, to->Desc(), to->Bytes(), to->Pitch(), x,
                       y, &written))
        return D3DERR_INVALIDCALL;
    to->Upload(&written);
    return D3D_OK;
}

Result GLDevice::CreateShader(const std::string& source, bool pixel, Shader** shader) {
    m_spCtx->MakeCurrent();
    if (!shader || source.empty()) return D3DERR_INVALIDCALL;
    GLProgramInfo info;
    std::string errors;
    if (!ReflectGlsl(source, pixel, &info.Reflection, &errors)) {
        GLReport(pixel ? "OpenGL backend: a pixel program does not compile:\n%s"
                       : "OpenGL backend: a vertex program does not compile:\n%s",
                 errors);
        return E_FAIL;
    }
    info.Samplers = GlslSamplerUnits(source);
    if (pixel) info.ColorOutput = GLColorOutputOf(source);
    const GLFunctions& g = gl();
    const std::string text = GLProgramText(source, pixel, info);
    GLuint object = g.glCreateShader(pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const char* strings[1] = {text.c_str()};
    g.glShaderSource(object, 1, strings, nullptr);
    g.glCompileShader(object);
    GLint ok = 0;
    g.glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        g.glGetShaderInfoLog(object, sizeof(log), nullptr, log);
        GLReport(pixel ? "OpenGL backend: a pixel program does not compile:\n%s"
                       : "OpenGL backend: a vertex program does not compile:\n%s",
                 log);
        g.glDeleteShader(object);
        return E_FAIL;
    }
    *shader = new GLShader(m_spCtx, source, pixel, ++m_uiNextShader, object, std::move(info));
    return D3D_OK;
}

Result GLDevice::CreateVertexShader(const std::string& source, Shader** shader) {
    return CreateShader(source, false, shader);
}

Result GLDevice::CreatePixelShader(const std::string& source, Shader** shader) {
    return CreateShader(source, true, shader);
}

Result GLDevice::SetVertexShader(Shader* shader) {
    if (shader && (!dynamic_cast<GLShader*>(shader) || shader->IsPixelShader())) return D3DERR_INVALIDCALL;
    m_spVertexShader = Ref<Shader>::Share(shader);
    return D3D_OK;
}

Result GLDevice::SetPixelShader(Shader* shader) {
    if (shader && (!dynamic_cast<GLShader*>(shader) || !shader->IsPixelShader())) return D3DERR_INVALIDCALL;
    m_spPixelShader = Ref<Shader>::Share(shader);
    return D3D_OK;
}

Result GLDevice::SetFloats(RegisterFiles& files, uint32_t limit, uint32_t start, const float* data,
                           uint32_t count4) {
    if (!data || start + count4 > limit) return D3DERR_INVALIDCALL;
    std::memcpy(&files.Floats[static_cast<size_t>(start) * 4], data, static_cast<size_t>(count4) * 16);
    ++files.Serial;
    return D3D_OK;
}

Result GLDevice::SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count4) {
    return SetFloats(m_kVertexFiles, kVertexFloats, start, data, count4);
}

Result GLDevice::SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count4) {
    return SetFloats(m_kPixelFiles, kPixelFloats, start, data, count4);
}

Result GLDevice::SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) {
    if (!data || start + count4 > kIntRegisters) return D3DERR_INVALIDCALL;
    std::memcpy(m_kVertexFiles.Ints + start * 4, data, static_cast<size_t>(count4) * 16);
    ++m_kVertexFiles.Serial;
    return D3D_OK;
}

Result GLDevice::SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) {
    if (!data || start + count4 > kIntRegisters) return D3DERR_INVALIDCALL;
    std::memcpy(m_kPixelFiles.Ints + start * 4, data, static_cast<size_t>(count4) * 16);
    ++m_kPixelFiles.Serial;
    return D3D_OK;
}

Result GLDevice::SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    if (!data || start + count > kBoolRegisters) return D3DERR_INVALIDCALL;
    std::memcpy(m_kVertexFiles.Bools + start, data, static_cast<size_t>(count) * 4);
    ++m_kVertexFiles.Serial;
    return D3D_OK;
}

Result GLDevice::SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    if (!data || start + count > kBoolRegisters) return D3DERR_INVALIDCALL;
    std::memcpy(m_kPixelFiles.Bools + start, data, static_cast<size_t>(count) * 4);
    ++m_kPixelFiles.Serial;
    return D3D_OK;
}

} // namespace Dev
