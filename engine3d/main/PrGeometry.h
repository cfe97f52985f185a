#pragma once
// PrGeometry: the scene object that is drawn. It holds a shareable
// PrGeometryData (positions, normals, colours, texture coordinates and their
// bound), the property and effect states pushed down to it, an optional skin
// instance and an optional shader. Cloning a geometry shares its data.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrShader.h"

class PrDynamicEffectState;
class PrRenderer;
class PrSkinInstance;

class PrGeometryData : public PrObject {
    PrDeclareRTTI(PrGeometryData)
public:
    // Update class of the data (bits 12-15 of the dirty flags).
    enum Consistency : uint16_t { MUTABLE = 0x0000, STATIC = 0x4000, VOLATILE = 0x8000, CONSISTENCY_MASK = 0xF000 };
    enum : uint16_t { TEXTURE_SET_MASK = 0x003F, NBT_MASK = 0xF000 };
    // Which arrays changed, for the renderer (bits 0-11 of the dirty flags).
    enum : uint16_t { VERTEX_MASK = 0x01, NORMAL_MASK = 0x02, COLOR_MASK = 0x04, TEXTURE_MASK = 0x08 };

    PrGeometryData();
    // Takes ownership of the arrays; the bound is computed from the positions.
    PrGeometryData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors, PrPoint2* textures,
                   uint16_t textureSets, uint16_t normalBinormalTangent);
    ~PrGeometryData() override;

    uint16_t GetVertexCount() const { return m_usVertices; }
    uint16_t GetID() const { return m_usID; }
    PrPoint3* GetVertices() const { return m_pkVertex.get(); }
    // Normals; with the normal/binormal/tangent bits set, 3 x count entries.
    PrPoint3* GetNormals() const { return m_pkNormal.get(); }
    PrColorA* GetColors() const { return m_pkColor.get(); }
    PrPoint2* GetTextures() const { return m_pkTexture.get(); }
    // Texture-coordinate set, or null when there is none.
    PrPoint2* GetTextureSet(uint16_t set) const;
    uint16_t GetTextureSets() const { return m_usDataFlags & TEXTURE_SET_MASK; }
    uint16_t GetNormalBinormalTangent() const { return m_usDataFlags & NBT_MASK; }
    uint16_t GetDataFlags() const { return m_usDataFlags; }
    uint32_t GetNormalCount() const { return GetNormalBinormalTangent() ? 3u * m_usVertices : m_usVertices; }
    const PrBound& GetBound() const { return m_kBound; }
    void SetBound(const PrBound& bound) { m_kBound = bound; }

    uint16_t GetDirtyFlags() const { return m_usDirtyFlags; }
    void MarkAsChanged(uint16_t bits) { m_usDirtyFlags |= static_cast<uint16_t>(bits & 0x0FFF); }
    void ClearChanged() { m_usDirtyFlags &= CONSISTENCY_MASK; }
    Consistency GetConsistency() const { return static_cast<Consistency>(m_usDirtyFlags & CONSISTENCY_MASK); }
    void SetConsistency(uint16_t consistency) {
        m_usDirtyFlags = static_cast<uint16_t>((m_usDirtyFlags & 0x0FFF) | (consistency & CONSISTENCY_MASK));
    }
    uint8_t GetKeepFlags() const { return m_ucKeepFlags; }
    void SetKeepFlags(uint8_t flags) { m_ucKeepFlags = flags; }
    uint8_t GetCompressFlags() const { return m_ucCompressFlags; }
    void SetCompressFlags(uint8_t flags) { m_ucCompressFlags = flags; }

    // Replaces the arrays and recomputes the bound when positions are given.
    // An array that is not handed back unchanged is freed (or its share of the
    // object group released).
    void ReplaceData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors, PrPoint2* textures,
                     uint16_t textureSets, uint16_t normalBinormalTangent);
    void CreateNormals(bool clear);
    virtual void SetActiveVertexCount(uint16_t count) { (void)count; }
    virtual uint16_t GetActiveVertexCount() const { return m_usVertices; }
    virtual void CalculateNormals() {}
    // Frees the position, normal, colour and texture arrays and leaves the data
    // with no vertices (kinds whose arrays change at run time keep them). Only
    // for callers that know nothing needs the arrays on the CPU any more:
    // picking, collision, software skinning and saving all read them.
    virtual void ReleaseVertexArrays();

    // Vertex indices sorted by the attributes of the mask (bit 0 position, 1
    // normal, 2 colour, 3 texture coordinates), and the inverse permutation.
    void SortVertexIndices(std::unique_ptr<uint16_t[]>& order, std::unique_ptr<uint16_t[]>& rank, uint32_t mask) const;
    int CompareVertices(uint16_t a, uint16_t b, uint32_t mask) const;

    // Renderer data (owned by the data; released when it goes).
    PrRefObject* GetRendererData() const { return m_spRendererData; }
    // The vertex declaration an effect shader made for this data (held).
    PrShaderDeclaration* GetShaderDeclaration() const { return m_spShaderDeclaration; }
    void SetShaderDeclaration(PrShaderDeclaration* declaration) { m_spShaderDeclaration = declaration; }
    void SetRendererData(PrRefObject* data) { m_spRendererData = data; }

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    uint32_t GetGroupBlockSize() const override;
    PrObjectGroup* GetObjectGroup() const override { return m_spGroup; }
    void SetObjectGroup(PrObjectGroup* group) override { m_spGroup = group; }

protected:
    // Takes an array's bytes from the object group while loading; false fails the load.
    bool CarveFromGroup(PrStream& stream, uint64_t bytes);
    // Every index below the vertex count; false fails the load.
    bool CheckIndices(PrStream& stream, const uint16_t* indices, uint64_t count) const;
    // Reads count elements into a new array, taken from the object group when
    // the data has one (carvedBit records that); false fails the load.
    template <class T>
    bool ReadArray(PrStream& stream, std::unique_ptr<T[]>& holder, uint64_t count, uint32_t carvedBit);
    // Puts array in holder unless it is already there, releasing the old one.
    template <class T>
    void ReplaceArray(std::unique_ptr<T[]>& holder, T* array, uint32_t carvedBit);
    // Both null, or both present with equal first count elements.
    template <class T>
    static bool SameArray(const T* a, const T* b, uint64_t count) {
        if (!a || !b) return !a && !b;
        return std::equal(a, a + count, b);
    }
    void ReleaseArrays();

    // Bits of m_uiCarved: which arrays came from the object group.
    enum : uint32_t {
        CARVED_VERTEX = 0x01, CARVED_NORMAL = 0x02, CARVED_COLOR = 0x04, CARVED_TEXTURE = 0x08,
        CARVED_STRIP_LENGTHS = 0x10, CARVED_STRIP_LISTS = 0x20,
    };

    PrPointer<PrObjectGroup> m_spGroup;
    uint32_t m_uiCarved = 0;
    uint16_t m_usVertices = 0;
    uint16_t m_usID;
    PrBound m_kBound;
    std::unique_ptr<PrPoint3[]> m_pkVertex;
    std::unique_ptr<PrPoint3[]> m_pkNormal;
    std::unique_ptr<PrColorA[]> m_pkColor;
    std::unique_ptr<PrPoint2[]> m_pkTexture;
    uint16_t m_usDataFlags = 0;
    uint16_t m_usDirtyFlags = 0;
    uint8_t m_ucKeepFlags = 0;
    uint8_t m_ucCompressFlags = 0;
    PrPointer<PrRefObject> m_spAdditionalData;
    PrPointer<PrRefObject> m_spRendererData;
    PrPointer<PrShaderDeclaration> m_spShaderDeclaration;
};

class PrGeometry : public PrAVObject {
    PrDeclareRTTI(PrGeometry)
public:
    ~PrGeometry() override;

    PrGeometryData* GetModelData() const { return m_spModelData; }
    // A null argument, or data of a kind this geometry cannot draw, changes nothing.
    void SetModelData(PrGeometryData* data);
    // The class of data this geometry draws.
    virtual const PrRTTI* GetModelDataRTTI() const { return &PrGeometryData::ms_RTTI; }

    PrPropertyState* GetPropertyState() const { return m_spPropertyState; }
    void SetPropertyState(PrPropertyState* state) { m_spPropertyState = state; }
    PrDynamicEffectState* GetEffectState() const;
    void SetEffectState(PrDynamicEffectState* state);
    PrSkinInstance* GetSkinInstance() const { return m_spSkinInstance; }
    void SetSkinInstance(PrSkinInstance* skin);
    PrShader* GetShader() const { return m_spShader; }
    void SetShader(PrShader* shader) { m_spShader = shader; }
    uint8_t GetPriority() const { return m_ucPriority; }
    void SetPriority(uint8_t priority) { m_ucPriority = priority; }
    uint32_t GetActivePlaneMask() const { return m_uiPlaneMask; }
    void SetActivePlaneMask(uint32_t mask) { m_uiPlaneMask = mask; }
    bool GetNoSort() const { return m_ucNoSort != 0; }
    // The render pipeline's step-mask words: a geometry is drawn by the steps
    // whose bits either word carries (both 0: drawn by no step). The engine
    // only stores and copies them.
    uint32_t GetRenderMask() const { return m_uiRenderMask; }
    void SetRenderMask(uint32_t mask) { m_uiRenderMask = mask; }
    uint32_t GetRenderMask2() const { return m_uiRenderMask2; }
    void SetRenderMask2(uint32_t mask) { m_uiRenderMask2 = mask; }
    bool GetShadowReceiver() const { return m_ucShadowReceiver != 0; }
    void SetShadowReceiver(bool on) { m_ucShadowReceiver = on ? 1 : 0; }
    void SetNoSort(bool on) { m_ucNoSort = on ? 1 : 0; }

    // Sets the data's update class from the controllers and skinning and
    // returns the data.
    virtual PrGeometryData* SetConsistency(bool hardwareSkinning);
    void CalculateNormals();
    // Draws now: sets the renderer's current states, runs the controllers'
    // before-display hooks, hands the plane mask on and has the kind draw its
    // primitive. Nothing without a renderer.
    virtual void RenderImmediate(PrRenderer* renderer);

    void ApplyTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft) override;
    void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid) override;
    void PushPropertyState(PrPropertyState* state) override;
    void PushEffectState(PrDynamicEffectState* state) override;
    void UpdateWorldBound() override;
    void PurgeRendererData(PrRenderer* renderer) override;
    void OnVisible(PrCamera* camera) override;

    PrDeclareStreamable(PrGeometry)
    void FixUpClone(PrCloneContext& context) override;
    void AfterLink(PrStream& stream) override;

protected:
    PrGeometry();
    explicit PrGeometry(PrGeometryData* data);
    void CopyMembers(PrGeometry* clone, PrCloneContext& context);
    // The renderer's draw operation for the kind's primitive.
    virtual void DrawPrimitive(PrRenderer* renderer) { (void)renderer; }
    // A new T from the streaming constructor sharing this geometry's data.
    template <class T>
    PrObject* CloneAs(PrCloneContext& context) {
        T* clone = new T;
        CopyMembers(clone, context);
        return clone;
    }
    // Stores only the lights of a state that carries texture effects (kinds
    // drawn without texture effects); other states are stored as they are.
    void PushLightsOnly(PrDynamicEffectState* state);

    PrPointer<PrPropertyState> m_spPropertyState;
    PrPointer<PrRefObject> m_spEffectState;
    PrPointer<PrGeometryData> m_spModelData;
    PrPointer<PrSkinInstance> m_spSkinInstance;
    uint32_t m_uiPlaneMask = 63;
    PrPointer<PrShader> m_spShader;
    uint32_t m_uiRenderMask = 0;
    uint32_t m_uiRenderMask2 = 0;
    uint8_t m_ucShadowReceiver = 1;
    uint8_t m_ucPriority = 255;
    uint8_t m_ucNoSort = 0;
    uint8_t m_ucBuiltFromData = 1;
};
