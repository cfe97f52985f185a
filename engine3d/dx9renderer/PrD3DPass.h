#pragma once
// The pieces a shader's passes are built from: state groups (render states,
// plain or saved and restored after the pass), stage-state sets, texture
// stages (texture, coordinates, transform) and passes (states, stages and
// optional vertex and pixel programs with their constant maps). Passes and
// stages come from pools and go back to them when their last holder lets go.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrD3DShaderProgram.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrTexture.h"
#include "platform/Device/Device.h"

class PrDX9GeometryRecord;
class PrDX9RenderState;
class PrDX9Renderer;
class PrDynamicEffectState;
class PrGeometry;
class PrGeometryData;
class PrPropertyState;

// One draw as the shader sees it.
struct PrD3DDrawContext {
    PrGeometry* m_pkGeometry = nullptr;
    PrGeometryData* m_pkData = nullptr;
    PrPropertyState* m_pkProperties = nullptr;
    PrDynamicEffectState* m_pkEffects = nullptr;
    const PrTransform* m_pkWorld = nullptr;
};

// Holds one reference of an object with its own plain count (AddRef/Release).
template <class T>
class PrD3DHandle {
public:
    PrD3DHandle() = default;
    PrD3DHandle(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }
    PrD3DHandle(const PrD3DHandle& o) : PrD3DHandle(o.m_p) {}
    PrD3DHandle(PrD3DHandle&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~PrD3DHandle() { Reset(); }
    PrD3DHandle& operator=(PrD3DHandle o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }
    void Reset() {
        if (m_p) std::exchange(m_p, nullptr)->Release();
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Objects of one kind handed out and taken back without allocating after
// warm-up: an empty pool makes a block of as many objects as its block size
// (which then doubles).
template <class T>
class PrD3DObjectPool {
public:
    explicit PrD3DObjectPool(uint32_t firstBlock) : m_uiBlockSize(firstBlock ? firstBlock : 1) {}
    T* Take() {
        if (m_kFree.empty()) {
            auto block = std::make_unique<T[]>(m_uiBlockSize);
            for (uint32_t i = 0; i < m_uiBlockSize; ++i) m_kFree.push_back(&block[i]);
            m_kBlocks.push_back(std::move(block));
            m_uiBlockSize *= 2;
        }
        T* object = m_kFree.back();
        m_kFree.pop_back();
        object->m_bPooled = true;
        return object;
    }
    // An object already on the free list stays there once.
    void Return(T* object) {
        for (T* free : m_kFree)
            if (free == object) return;
        m_kFree.push_back(object);
    }
    size_t GetFreeCount() const { return m_kFree.size(); }
    uint32_t GetBlockSize() const { return m_uiBlockSize; }

private:
    std::vector<T*> m_kFree;
    std::vector<std::unique_ptr<T[]>> m_kBlocks;
    uint32_t m_uiBlockSize;
};

// Render states of a pass or shader: each state at most once, in the plain
// list or the saving list (restored to the cache's earlier value afterwards).
class PrD3DStateGroup {
public:
    void SetState(uint32_t state, uint32_t value, bool save);
    // False when the group holds no value for the state.
    bool GetState(uint32_t state, uint32_t& value) const;
    void RemoveState(uint32_t state);
    void Apply(PrDX9RenderState* cache);
    void Restore(PrDX9RenderState* cache);
    void Clear();
    bool IsEmpty() const { return m_kNodes.empty(); }

private:
    struct Node {
        uint32_t m_uiState, m_uiValue;
        bool m_bSave;
        uint32_t m_uiPrevious;
    };
    std::vector<Node> m_kNodes;
};

// Texture-stage states (types 0-32) and sampler states (0-13) of a stage.
class PrD3DStageStateSet {
public:
    enum : uint32_t { STAGE_TYPES = 33, SAMPLER_TYPES = 14 };
    void SetStageState(uint32_t type, uint32_t value, bool save = false);
    void SetSamplerState(uint32_t type, uint32_t value, bool save = false);
    bool GetStageState(uint32_t type, uint32_t& value) const;
    bool GetSamplerState(uint32_t type, uint32_t& value) const;
    void RemoveStageState(uint32_t type);
    // Sends the states (stage states only when applyStageStates).
    void Apply(PrDX9RenderState* cache, uint32_t stage, bool applyStageStates) const;
    void Clear();

private:
    struct Value {
        uint32_t m_uiValue = 0;
        uint8_t m_ucList = 0;  // 0 none, 1 plain, 2 saving
    };
    std::array<Value, STAGE_TYPES> m_akStage{};
    std::array<Value, SAMPLER_TYPES> m_akSampler{};
};

class PrD3DTextureStage {
public:
    // Where the stage's texture comes from (see SetTextureSource).
    enum : uint32_t {
        SOURCE_EXPLICIT = 0, SOURCE_DECAL = 0x01000000, SOURCE_SHADER_MAP = 0x02000000, SOURCE_BASE = 0x00200000,
        SOURCE_DARK = 0x00300000, SOURCE_DETAIL = 0x00400000, SOURCE_GLOSS = 0x00500000, SOURCE_GLOW = 0x00600000,
        SOURCE_BUMP = 0x00700000, SOURCE_USE_MAP_COORDINATES = 0x10000000,
    };
    // Texture transform codes: the own matrix, or a generated kind from it.
    enum : uint32_t { TRANSFORM_OWN = 0, TRANSFORM_GLOBAL = 0x10000000, TRANSFORM_GENERATED = 0x20000000 };

    static PrD3DTextureStage* Create();  // from the pool, one reference
    void AddRef() { ++m_uiRefCount; }
    void Release();

    uint32_t GetStageIndex() const { return m_uiStage; }
    void SetStageIndex(uint32_t index) { m_uiStage = index; }
    PrTexture* GetTexture() const { return m_spTexture; }
    void SetTexture(PrTexture* texture) { m_spTexture = texture; }
    uint32_t GetTextureSource() const { return m_uiSource; }
    void SetTextureSource(uint32_t code) { m_uiSource = code; }
    PrD3DStageStateSet& GetStates() { return m_kStates; }
    const PrD3DStageStateSet& GetStates() const { return m_kStates; }
    void SetTexCoordIndex(uint32_t value, bool save = false) {
        m_uiTexCoordIndex = value;
        m_bSaveTexCoordIndex = save;
    }
    uint32_t GetTexCoordIndex() const { return m_uiTexCoordIndex; }
    void SetTransform(const Dev::Matrix& matrix, uint32_t code = TRANSFORM_OWN) {
        m_kTransform = matrix;
        m_uiTransformCode = code;
        m_bHasTransform = true;
    }
    // The transform taken from the data of a named global constant (16
    // floats, row layout) when the stage is applied, through the generated
    // kind in the code's low bits when non-zero. The stage holds one
    // registration of the constant until it is cleared; false when no such
    // constant exists.
    bool SetTransformSource(const std::string& name, uint32_t generated = 0);
    PrD3DGlobalConstantEntry* GetTransformSource() const { return m_spTransformSource; }
    void ClearTransform() { m_bHasTransform = false; }
    bool HasTransform() const { return m_bHasTransform; }
    const Dev::Matrix& GetTransform() const { return m_kTransform; }
    // Texture, coordinates and transform of the stage for the draw.
    void Apply(PrDX9Renderer* renderer, const PrD3DDrawContext& context) const;
    void Clear();

    bool m_bPooled = false;

private:
    static void ReleaseTransformSource(PrD3DGlobalConstantEntry* entry);

    uint32_t m_uiStage = 0;
    PrPointer<PrTexture> m_spTexture;
    uint32_t m_uiSource = SOURCE_EXPLICIT;
    PrD3DStageStateSet m_kStates;
    uint32_t m_uiTexCoordIndex = 0;
    bool m_bSaveTexCoordIndex = false;
    uint32_t m_uiTransformCode = TRANSFORM_OWN;
    Dev::Matrix m_kTransform = Dev::Matrix::Identity();
    PrPointer<PrD3DGlobalConstantEntry> m_spTransformSource;
    bool m_bHasTransform = false;
    uint32_t m_uiRefCount = 0;
};

// Writes a program's constants for a draw; the shaders' constant maps.
class PrD3DConstantMap : public PrRefObject {
public:
    virtual bool SetShaderConstants(PrD3DShaderProgram* program, const PrD3DDrawContext& context, uint32_t pass,
                                    bool global) = 0;
    // The map's entries: key name, flags (top nibble 3: bound to an object's
    // extra data of that key) and register index. A map without entries
    // answers 0.
    virtual uint32_t GetEntryCount() const { return 0; }
    virtual const char* GetEntryKey(uint32_t index) const { (void)index; return nullptr; }
    virtual uint32_t GetEntryFlags(uint32_t index) const { (void)index; return 0; }
    virtual uint32_t GetEntryRegister(uint32_t index) const { (void)index; return 0; }
    static bool IsObjectEntry(uint32_t flags) { return (flags >> 28) == 3u; }
    uint32_t CountObjectEntries() const;
};

class PrD3DPass {
public:
    static PrD3DPass* Create();  // from the pool, one reference
    void AddRef() { ++m_uiRefCount; }
    void Release();

    // 1 (refused) for an index at or past the device's samplers, else 0.
    uint32_t SetStage(uint32_t index, PrD3DTextureStage* stage);
    PrD3DTextureStage* GetStage(uint32_t index) const {
        return index < m_kStages.size() ? m_kStages[index].Get() : nullptr;
    }
    uint32_t GetNextFreeStage() const { return m_uiNextStage; }
    uint32_t GetStageCount() const { return m_uiStageCount; }
    uint32_t GetTexturedStageCount() const { return m_uiTexturedStages; }
    uint32_t GetStageArraySize() const { return static_cast<uint32_t>(m_kStages.size()); }
    void SetRenderState(uint32_t state, uint32_t value, bool save) { m_kStates.SetState(state, value, save); }
    const PrD3DStateGroup& GetStates() const { return m_kStates; }
    void SetVertexProgram(PrD3DShaderProgram* program) { m_spVertexProgram = program; }
    void SetPixelProgram(PrD3DShaderProgram* program) { m_spPixelProgram = program; }
    PrD3DShaderProgram* GetVertexProgram() const { return m_spVertexProgram; }
    PrD3DShaderProgram* GetPixelProgram() const { return m_spPixelProgram; }
    void SetVertexConstantMap(PrD3DConstantMap* map) { m_spVertexConstants = map; }
    void SetPixelConstantMap(PrD3DConstantMap* map) { m_spPixelConstants = map; }
    PrD3DConstantMap* GetVertexConstantMap() const { return m_spVertexConstants; }
    PrD3DConstantMap* GetPixelConstantMap() const { return m_spPixelConstants; }
    void SetSoftwareVertexProcessing(bool on) { m_bSoftwareVP = on; }

    // Programs and their constants, or the fixed-function vertex format of
    // the record.
    uint32_t SetupShaderPrograms(PrDX9Renderer* renderer, const PrD3DDrawContext& context,
                                 const PrDX9GeometryRecord* record, uint32_t pass);
    // States, stages and textures; unused stages are switched off.
    uint32_t ApplyPass(PrDX9Renderer* renderer, const PrD3DDrawContext& context);
    // The saved states back to their earlier values.
    uint32_t RestorePass(PrDX9Renderer* renderer);
    // Device programs go before a reset and come back after it.
    void ReleaseProgramData();
    void RecreateProgramData();
    void Clear();

    bool m_bPooled = false;

private:
    uint32_t m_uiNextStage = 0;
    uint32_t m_uiStageCount = 0;
    uint32_t m_uiTexturedStages = 0;
    std::vector<PrD3DHandle<PrD3DTextureStage>> m_kStages;
    PrD3DStateGroup m_kStates;
    PrPointer<PrD3DConstantMap> m_spPixelConstants;
    PrPointer<PrD3DShaderProgram> m_spPixelProgram;
    PrPointer<PrD3DConstantMap> m_spVertexConstants;
    PrPointer<PrD3DShaderProgram> m_spVertexProgram;
    bool m_bSoftwareVP = false;
    uint32_t m_uiRefCount = 0;
};

// The pools of passes and stages (free counts, for tests and statistics).
struct PrD3DPassPools {
    static PrD3DObjectPool<PrD3DPass>& Passes();
    static PrD3DObjectPool<PrD3DTextureStage>& Stages();
};
