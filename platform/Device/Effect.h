#pragma once
// Effects beside the drawing device: a ".fx" file (docs/effect-files.md)
// describes parameters, samplers and techniques whose passes carry render
// states, declared program versions and vertex inputs, and GLSL 3.30 sources.
// Creating an effect preprocesses the file with the caller's defines, reflects
// every stage through glslang and, with a device, makes one vertex and one
// pixel program per pass on it. Without a device the effect is parse-only: the
// same reflection, no draws.
//
// The surface is shaped like the effect interface the renderer was written
// for: handles, descriptions, annotations, typed setters, Begin/BeginPass/
// CommitChanges/EndPass/End. An effect never touches the device while it
// draws: every pass state, texture, program and constant leaves through its
// state manager (EffectStateManager), or, without one, through a manager that
// forwards straight to the device.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Device/Device.h"

namespace Dev {

// Opaque handle of a parameter, annotation, technique or pass of one effect;
// null when there is none. Handles stay valid for the life of the effect.
using EffectHandle = const void*;

// One preprocessor define given at creation: "#define Name Value".
struct EffectDefine {
    std::string Name;
    std::string Value;
};

// Creation flags (accepted and kept; the GLSL compile does not vary by them).
enum : uint32_t {
    D3DXSHADER_DEBUG = 0x1, D3DXSHADER_SKIPVALIDATION = 0x2, D3DXSHADER_SKIPOPTIMIZATION = 0x4,
    D3DXSHADER_PACKMATRIX_ROWMAJOR = 0x8, D3DXSHADER_PACKMATRIX_COLUMNMAJOR = 0x10,
    D3DXSHADER_PARTIALPRECISION = 0x20, D3DXSHADER_AVOID_FLOW_CONTROL = 0x200,
    D3DXSHADER_PREFER_FLOW_CONTROL = 0x400, D3DXFX_NOT_CLONEABLE = 0x800,
};

// Begin flags. The effect saves no state in any case (its states go through
// the state manager, which keeps the renderer's cache true); the flags are
// accepted for the callers' sake.
enum : uint32_t { D3DXFX_DONOTSAVESTATE = 0x1, D3DXFX_DONOTSAVESHADERSTATE = 0x2,
                  D3DXFX_DONOTSAVESAMPLERSTATE = 0x4 };

enum ParameterClass : uint32_t {
    D3DXPC_SCALAR = 0, D3DXPC_VECTOR = 1, D3DXPC_MATRIX_ROWS = 2, D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4, D3DXPC_STRUCT = 5,
};
enum ParameterType : uint32_t {
    D3DXPT_VOID = 0, D3DXPT_BOOL = 1, D3DXPT_INT = 2, D3DXPT_FLOAT = 3, D3DXPT_STRING = 4,
    D3DXPT_TEXTURE = 5, D3DXPT_TEXTURE1D = 6, D3DXPT_TEXTURE2D = 7, D3DXPT_TEXTURE3D = 8,
    D3DXPT_TEXTURECUBE = 9, D3DXPT_SAMPLER = 10, D3DXPT_SAMPLER1D = 11, D3DXPT_SAMPLER2D = 12,
    D3DXPT_SAMPLER3D = 13, D3DXPT_SAMPLERCUBE = 14, D3DXPT_PIXELSHADER = 15, D3DXPT_VERTEXSHADER = 16,
};

struct EffectDesc {
    std::string Creator;       // "Krunball effect compiler"
    uint32_t Parameters = 0;   // top-level parameters
    uint32_t Techniques = 0;
    uint32_t Functions = 0;    // always 0
};

// A parameter's (or an annotation's) description. Matrices have Rows x
// Columns; Elements is the array size (0 for a single value). Bytes is the
// size of the whole value (strings and objects: the size of a pointer).
struct ParameterDesc {
    std::string Name;
    std::string Semantic;  // empty when none
    ParameterClass Class = D3DXPC_SCALAR;
    ParameterType Type = D3DXPT_VOID;
    uint32_t Rows = 0;
    uint32_t Columns = 0;
    uint32_t Elements = 0;
    uint32_t Annotations = 0;
    uint32_t StructMembers = 0;
    uint32_t Flags = 0;
    uint32_t Bytes = 0;
};

struct TechniqueDesc {
    std::string Name;
    uint32_t Passes = 0;
    uint32_t Annotations = 0;
};

// A vertex program input: its usage (D3DDECLUSAGE_*) and usage index.
struct ShaderSemantic {
    uint32_t Usage = 0;
    uint32_t UsageIndex = 0;
};

// A pass: its programs' declared version tokens (D3DVS_VERSION/D3DPS_VERSION,
// 0 for a pass without that program) and the vertex program's live inputs in
// the order the program declares them.
struct PassDesc {
    std::string Name;
    uint32_t Annotations = 0;
    uint32_t VertexShaderVersion = 0;
    uint32_t PixelShaderVersion = 0;
    std::vector<ShaderSemantic> VertexInputs;
};

// The 21 operations through which an effect sets device state while it draws
// (Begin, BeginPass, CommitChanges). The effect holds a reference (AddRef /
// Release) while the manager is set. Texture stages are samplers' numbers.
struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0, Data3 = 0;
    uint8_t Data4[8] = {};
    bool operator==(const Guid&) const = default;
};
// {00000000-0000-0000-C000-000000000046}
constexpr Guid IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {79AAB587-6DBC-4FA7-82DE-37FA1781C5CE}
constexpr Guid IID_ID3DXEffectStateManager{0x79AAB587, 0x6DBC, 0x4FA7,
                                           {0x82, 0xDE, 0x37, 0xFA, 0x17, 0x81, 0xC5, 0xCE}};
enum : Result {
    S_OK = 0,
    E_NOINTERFACE = static_cast<Result>(0x80004002u),
};

class EffectStateManager {
public:
    virtual Result QueryInterface(const Guid& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual Result SetTransform(uint32_t state, const Matrix& matrix) = 0;
    virtual Result SetMaterial(const Material& material) = 0;
    virtual Result SetLight(uint32_t index, const Light& light) = 0;
    virtual Result LightEnable(uint32_t index, bool enable) = 0;
    virtual Result SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual Result SetTexture(uint32_t stage, BaseTexture* texture) = 0;
    virtual Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
    virtual Result SetNPatchMode(float segments) = 0;
    virtual Result SetFVF(uint32_t fvf) = 0;
    virtual Result SetVertexShader(Shader* shader) = 0;
    virtual Result SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count4) = 0;
    virtual Result SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) = 0;
    virtual Result SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) = 0;
    virtual Result SetPixelShader(Shader* shader) = 0;
    virtual Result SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count4) = 0;
    virtual Result SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) = 0;
    virtual Result SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) = 0;

protected:
    virtual ~EffectStateManager() = default;
};

// One stage of a pass as the effect compiled it: the GLSL text handed to the
// device (version line, defines, prelude, source), and its reflection. The
// OpenGL backend reflects the same text alike (see GlslReflection.h).
struct EffectStageInfo {
    std::string Source;
    // Live uniforms' register ranges, by set (0 float4, 1 int4, 2 bool), in
    // the order the reflection lists them (the device's register model).
    struct Constant {
        std::string Name;
        uint32_t Set = 0;
        uint32_t Register = 0;
        uint32_t Count = 0;
    };
    std::vector<Constant> Constants;
    // Live samplers, bound to units in the order the file declares them.
    struct Sampler {
        std::string Name;
        uint32_t Unit = 0;
    };
    std::vector<Sampler> Samplers;
};

class Effect : public Unknown {
public:
    // Null when the effect was created without a device (parse-only).
    virtual Device* GetDevice() const = 0;
    virtual Result GetDesc(EffectDesc* desc) const = 0;

    // Parameters: top level when parent is null, else members of an array.
    virtual EffectHandle GetParameter(EffectHandle parent, uint32_t index) const = 0;
    virtual EffectHandle GetParameterByName(EffectHandle parent, const std::string& name) const = 0;
    virtual EffectHandle GetParameterBySemantic(EffectHandle parent, const std::string& semantic) const = 0;
    virtual EffectHandle GetParameterElement(EffectHandle parameter, uint32_t index) const = 0;
    virtual Result GetParameterDesc(EffectHandle parameter, ParameterDesc* desc) const = 0;

    // Annotations of a parameter, technique or pass. An annotation is read
    // like a parameter: GetParameterDesc, GetString, GetBool, GetInt,
    // GetFloat, GetVector. Names compare exactly (callers compare without case
    // by walking the indices).
    virtual EffectHandle GetAnnotation(EffectHandle object, uint32_t index) const = 0;
    virtual EffectHandle GetAnnotationByName(EffectHandle object, const std::string& name) const = 0;

    virtual EffectHandle GetTechnique(uint32_t index) const = 0;
    virtual EffectHandle GetTechniqueByName(const std::string& name) const = 0;
    virtual Result GetTechniqueDesc(EffectHandle technique, TechniqueDesc* desc) const = 0;
    virtual EffectHandle GetPass(EffectHandle technique, uint32_t index) const = 0;
    virtual EffectHandle GetPassByName(EffectHandle technique, const std::string& name) const = 0;
    virtual Result GetPassDesc(EffectHandle pass, PassDesc* desc) const = 0;
    // What the pass's stages were compiled to (pixel true: the pixel stage);
    // null for a stage the pass lacks.
    virtual const EffectStageInfo* GetPassStage(EffectHandle pass, bool pixel) const = 0;

    // Whether some pass of the technique reads the parameter (for a texture:
    // samples it through a sampler); a parameter of no technique is unused.
    virtual bool IsParameterUsed(EffectHandle parameter, EffectHandle technique) const = 0;
    // D3D_OK when the device can run the technique: its versions within the
    // device's caps and its programs made. Parse-only effects validate when
    // the sources compiled.
    virtual Result ValidateTechnique(EffectHandle technique) const = 0;
    virtual Result FindNextValidTechnique(EffectHandle after, EffectHandle* next) const = 0;

    // Drawing (effects with a device only).
    virtual Result SetTechnique(EffectHandle technique) = 0;
    virtual EffectHandle GetCurrentTechnique() const = 0;
    virtual Result Begin(uint32_t* passes, uint32_t flags) = 0;
    virtual Result BeginPass(uint32_t pass) = 0;
    virtual Result CommitChanges() = 0;
    virtual Result EndPass() = 0;
    virtual Result End() = 0;

    // Values. Matrices are given in the row-vector convention (m[row][col]);
    // the Transpose forms give the transposed value. A column-major parameter
    // reads in GLSL as the matrix set; a row-major one as its transpose.
    virtual Result SetValue(EffectHandle parameter, const void* data, uint32_t bytes) = 0;
    virtual Result GetValue(EffectHandle parameter, void* data, uint32_t bytes) const = 0;
    virtual Result SetBool(EffectHandle parameter, bool value) = 0;
    virtual Result GetBool(EffectHandle parameter, bool* value) const = 0;
    virtual Result SetBoolArray(EffectHandle parameter, const int32_t* values, uint32_t count) = 0;
    virtual Result SetInt(EffectHandle parameter, int32_t value) = 0;
    virtual Result GetInt(EffectHandle parameter, int32_t* value) const = 0;
    virtual Result SetIntArray(EffectHandle parameter, const int32_t* values, uint32_t count) = 0;
    virtual Result SetFloat(EffectHandle parameter, float value) = 0;
    virtual Result GetFloat(EffectHandle parameter, float* value) const = 0;
    virtual Result SetFloatArray(EffectHandle parameter, const float* values, uint32_t count) = 0;
    virtual Result GetFloatArray(EffectHandle parameter, float* values, uint32_t count) const = 0;
    virtual Result SetVector(EffectHandle parameter, const float* xyzw) = 0;
    virtual Result GetVector(EffectHandle parameter, float* xyzw) const = 0;
    virtual Result SetVectorArray(EffectHandle parameter, const float* xyzw, uint32_t count) = 0;
    virtual Result SetMatrix(EffectHandle parameter, const Matrix& matrix) = 0;
    virtual Result GetMatrix(EffectHandle parameter, Matrix* matrix) const = 0;
    virtual Result SetMatrixArray(EffectHandle parameter, const Matrix* matrices, uint32_t count) = 0;
    virtual Result GetMatrixArray(EffectHandle parameter, Matrix* matrices, uint32_t count) const = 0;
    virtual Result SetMatrixTranspose(EffectHandle parameter, const Matrix& matrix) = 0;
    virtual Result GetMatrixTranspose(EffectHandle parameter, Matrix* matrix) const = 0;
    virtual Result SetMatrixTransposeArray(EffectHandle parameter, const Matrix* matrices, uint32_t count) = 0;
    virtual Result GetMatrixTransposeArray(EffectHandle parameter, Matrix* matrices, uint32_t count) const = 0;
    virtual Result GetString(EffectHandle parameter, std::string* value) const = 0;
    virtual Result SetTexture(EffectHandle parameter, BaseTexture* texture) = 0;
    // The texture held by the parameter (a reference for the caller), or null.
    virtual Result GetTexture(EffectHandle parameter, BaseTexture** texture) const = 0;

    // The manager every state leaves through (null: straight to the device).
    virtual Result SetStateManager(EffectStateManager* manager) = 0;
    virtual Result GetStateManager(EffectStateManager** manager) const = 0;

    // Device loss and reset: the programs are made again on reset.
    virtual Result OnLostDevice() = 0;
    virtual Result OnResetDevice() = 0;
};

// Makes an effect from a ".fx" file (or from text, path only naming it in
// messages). device null: parse-only. On failure the result is a failure code,
// *effect null, and *errors (when given) the reason: the file's or the GLSL
// compiler's messages, each line starting "<path>(<line>)" where known.
Result CreateEffectFromFile(Device* device, const std::string& path, const EffectDefine* defines,
                            uint32_t defineCount, uint32_t flags, Effect** effect, std::string* errors);
Result CreateEffect(Device* device, const std::string& text, const std::string& path,
                    const EffectDefine* defines, uint32_t defineCount, uint32_t flags, Effect** effect,
                    std::string* errors);

// Shader version tokens packed as the device reports them ("vs_3_0" ->
// D3DVS_VERSION(3, 0)); 0 for an unknown profile text.
uint32_t ParseShaderProfile(const std::string& profile);

// Vertex input names of effect programs and their (usage, index): POSITION0,
// BLENDWEIGHT0, BLENDINDICES0, NORMAL0, COLOR0, TEXCOORD0-7, TANGENT0,
// BINORMAL0 (the trailing number may be left out for index 0).
bool VertexInputSemantic(const std::string& name, ShaderSemantic* semantic);

// File textures (DDS files in the device's formats; other images are the
// engine readers' business). Levels 0 means all the file's levels; a level
// count above the file's gives the file's. A cut or unreadable file is
// refused (D3DERR_INVALIDCALL), a missing one D3DERR_NOTFOUND, a file of
// another kind (a cube file asked as a plain texture...) D3DERR_WRONGTEXTUREFORMAT.
struct ImageInfo {
    uint32_t Width = 0, Height = 0, Depth = 1;
    uint32_t MipLevels = 1;
    uint32_t Format = D3DFMT_UNKNOWN;
    uint32_t ResourceType = D3DRTYPE_TEXTURE;  // D3DRTYPE_TEXTURE, _VOLUMETEXTURE or _CUBETEXTURE
};
Result GetImageInfoFromFile(const std::string& path, ImageInfo* info);
Result CreateTextureFromFile(Device* device, const std::string& path, uint32_t levels, uint32_t pool,
                             Texture** texture);
Result CreateCubeTextureFromFile(Device* device, const std::string& path, uint32_t levels, uint32_t pool,
                                 CubeTexture** texture);
Result CreateVolumeTextureFromFile(Device* device, const std::string& path, uint32_t levels, uint32_t pool,
                                   BaseTexture** texture);
// Writes a DDS file: the header for the description (2D, cube with six faces,
// or volume) and the level data as given (faces one after the other, each
// with its levels). Formats: the 8-, 16- and 32-bit colour, luminance and
// alpha formats and DXT1-5. False when the format has no DDS form or the
// file cannot be written.
bool WriteDdsFile(const std::string& path, const ImageInfo& info, const void* data, size_t bytes);

} // namespace Dev
