#pragma once
// Geometry drawn in screen space over a camera's view:
// - PrScreenPolygon: a polygon in screen coordinates with its own properties
//   (one slot per property type; an empty slot is written as no link);
// - PrScreenTexture: rectangles of a texture copied to the screen;
// - PrScreenGeometry / PrScreenGeometryData: a triangle mesh made of
//   independent screen elements. Elements are recycled through a process-wide
//   pool created by the core library's start-up.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

class PrScreenPolygon : public PrObject {
    PrDeclareRTTI(PrScreenPolygon)
public:
    enum : uint16_t { CHANGED_POSITIONS = 1, CHANGED_COLORS = 2, CHANGED_TEXTURES = 4 };

    PrScreenPolygon() = default;
    // Copies the arrays; textures and colours may be null.
    PrScreenPolygon(uint16_t vertices, const PrPoint3* positions, const PrPoint2* textures, const PrColorA* colors);
    ~PrScreenPolygon() override;

    uint16_t GetVertexCount() const { return m_usVertices; }
    const PrPoint3* GetVertices() const { return m_pkVertex.get(); }
    const PrPoint2* GetTextures() const { return m_pkTexture.get(); }
    const PrColorA* GetColors() const { return m_pkColor.get(); }
    // The property of a type, or null for an empty slot.
    PrProperty* GetProperty(int type) const;
    // Puts the property into the slot of its type.
    void SetProperty(PrProperty* property);
    void ClearProperty(int type);
    uint16_t GetChangeFlags() const { return m_usChangeFlags; }
    void SetChangeFlags(uint16_t flags) { m_usChangeFlags = flags; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrScreenPolygon)
    static PrObject* CreateObject();

private:
    PrPointer<PrProperty> m_aspProps[PrProperty::MAX_TYPES];
    uint16_t m_usVertices = 0;
    std::unique_ptr<PrPoint3[]> m_pkVertex;
    std::unique_ptr<PrPoint2[]> m_pkTexture;
    std::unique_ptr<PrColorA[]> m_pkColor;
    uint16_t m_usChangeFlags = 0;
    uint32_t m_uiLinkCount = 0;
};

class PrScreenTexture : public PrObject {
    PrDeclareRTTI(PrScreenTexture)
public:
    struct ScreenRect {
        int16_t m_sPixTop = 0;
        int16_t m_sPixLeft = 0;
        uint16_t m_usPixWidth = 0;
        uint16_t m_usPixHeight = 0;
        uint16_t m_usTexTop = 0;
        uint16_t m_usTexLeft = 0;
        PrColorA m_kColor;
        bool operator==(const ScreenRect&) const = default;
    };
    // Everything must be rebuilt by the renderer.
    enum : uint16_t { EVERYTHING_CHANGED = 15 };

    PrScreenTexture() = default;
    explicit PrScreenTexture(PrTexturingProperty* texturing) : m_spTexturing(texturing) {}
    ~PrScreenTexture() override;

    void AddRect(const ScreenRect& rect) { m_kRects.push_back(rect); }
    const std::vector<ScreenRect>& GetRects() const { return m_kRects; }
    std::vector<ScreenRect>& GetRects() { return m_kRects; }
    PrTexturingProperty* GetTexturingProperty() const { return m_spTexturing; }
    void SetTexturingProperty(PrTexturingProperty* p) { m_spTexturing = p; }
    uint16_t GetChangeFlags() const { return m_usChangeFlags; }
    void SetChangeFlags(uint16_t flags) { m_usChangeFlags = flags; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrScreenTexture)
    static PrObject* CreateObject();

private:
    std::vector<ScreenRect> m_kRects;
    PrPointer<PrTexturingProperty> m_spTexturing;
    uint16_t m_usChangeFlags = 0;
};

class PrScreenGeometryData : public PrTriShapeData {
    PrDeclareRTTI(PrScreenGeometryData)
public:
    // One independent part of the mesh; owns its arrays.
    class ScreenElement {
    public:
        virtual ~ScreenElement() = default;
        // Takes ownership of the arrays. A changed vertex count frees all three
        // arrays first; each array differing from the given one is replaced.
        void SetArrays(uint16_t vertices, PrPoint2* positions, PrColorA* colors, PrPoint2* textures, uint16_t sets);
        void Reset() { SetArrays(0, nullptr, nullptr, nullptr, 0); }
        bool Matches(const ScreenElement& other) const;

        uint16_t m_usVertices = 0;
        uint16_t m_usTextureSets = 0;
        std::unique_ptr<PrPoint2[]> m_pkPosition;
        std::unique_ptr<PrColorA[]> m_pkColor;
        std::unique_ptr<PrPoint2[]> m_pkTexture;  // vertices x sets, set after set
    };

    // The process-wide element pool.
    class ElementPool {
    public:
        explicit ElementPool(uint32_t growth) : m_uiGrowth(growth ? growth : 1) {}
        ~ElementPool();
        ElementPool(const ElementPool&) = delete;
        ElementPool& operator=(const ElementPool&) = delete;
        // The first free element (refilling an empty free list with growth
        // elements and doubling the growth); the last free one takes its place.
        ScreenElement* Take();
        // Puts the element back unless it is already free.
        void Give(ScreenElement* element);
        uint32_t GetFreeCount() const { return static_cast<uint32_t>(m_kFree.size()); }
        uint32_t GetGrowth() const { return m_uiGrowth; }
    private:
        std::vector<ScreenElement*> m_kFree;
        uint32_t m_uiGrowth;
    };
    static void CreateElementPool(uint32_t growth = 8);
    static void DestroyElementPool();
    static ElementPool* GetElementPool() { return ms_pkPool; }

    PrScreenGeometryData() = default;
    ~PrScreenGeometryData() override;

    bool GetPixelAccurate() const { return m_bPixelAccurate; }
    void SetPixelAccurate(bool value) { m_bPixelAccurate = value; }
    bool GetFillGaps() const { return m_bFillGaps; }
    void SetFillGaps(bool value) { m_bFillGaps = value; }
    uint16_t GetActiveVertexCount() const override { return m_usActiveVertices; }
    void SetActiveVertexCount(uint16_t count) override { m_usActiveVertices = count; }

    // Takes an element from the pool, gives it the arrays (ownership taken)
    // and appends it, or fills the first empty slot when gaps are filled.
    // Answers the slot index.
    uint32_t AddElement(uint16_t vertices, PrPoint2* positions, PrColorA* colors, PrPoint2* textures, uint16_t sets);
    // Empties a slot, giving its element back to the pool.
    void RemoveElement(uint32_t index);
    void RemoveAllElements();
    uint32_t GetElementArraySize() const { return static_cast<uint32_t>(m_kElements.size()); }
    ScreenElement* GetElement(uint32_t index) const { return index < m_kElements.size() ? m_kElements[index] : nullptr; }
    // Turns the elements into the triangle arrays of the data (fans, one per
    // element); positions are scaled by the target size unless pixel accurate.
    void RebuildFromElements();

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    static ScreenElement* TakeElement();
    static void GiveElement(ScreenElement* element);

    bool m_bPixelAccurate = false;
    bool m_bFillGaps = false;
    uint16_t m_usActiveVertices = 0;
    std::vector<ScreenElement*> m_kElements;
    static inline ElementPool* ms_pkPool = nullptr;
};

class PrScreenGeometry : public PrTriShape {
    PrDeclareRTTI(PrScreenGeometry)
public:
    PrScreenGeometry() = default;
    explicit PrScreenGeometry(PrScreenGeometryData* data) : PrTriShape(data) {}
    PrScreenGeometryData* GetScreenData() const { return static_cast<PrScreenGeometryData*>(GetModelData()); }
    const PrRTTI* GetModelDataRTTI() const override { return &PrScreenGeometryData::ms_RTTI; }
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();
};
