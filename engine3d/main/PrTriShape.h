#pragma once
// The concrete geometry kinds with their data: indexed triangle lists
// (PrTriShape, PrTriShapeData, PrTriShapeDynamicData), triangle strips
// (PrTriStrips, PrTriStripsData) and line sets (PrLines, PrLinesData).
//
// Loading checks every vertex index against the vertex count and the strip
// lengths against the index count, so the arrays can be walked safely.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine3d/main/PrGeometry.h"

class PrTriBasedGeomData : public PrGeometryData {
    PrDeclareRTTI(PrTriBasedGeomData)
public:
    uint16_t GetTriangleCount() const { return m_usTriangles; }
    virtual void SetActiveTriangleCount(uint16_t count) { (void)count; }
    virtual uint16_t GetActiveTriangleCount() const { return m_usTriangles; }
    // The three vertex indices of triangle i; false when i is out of range.
    virtual bool GetTriangle(uint16_t i, uint16_t& a, uint16_t& b, uint16_t& c) const = 0;
    // The index layout the renderer draws: strip count and lengths (0 and null
    // for triangle lists), the index array and the number of indices in use
    // (the active triangles' for triangle lists).
    virtual void GetIndexLayout(uint16_t& strips, const uint16_t*& lengths, const uint16_t*& indices,
                                uint32_t& indexCount) const = 0;

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;

protected:
    PrTriBasedGeomData() = default;
    PrTriBasedGeomData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                       PrPoint2* textures, uint16_t textureSets, uint16_t nbt, uint16_t triangles)
        : PrGeometryData(vertices, positions, normals, colors, textures, textureSets, nbt), m_usTriangles(triangles) {}
    // Adds the unit face normal of triangle (a, b, c) to its three vertices
    // and returns it (zero for a triangle without area).
    PrPoint3 AddFaceNormal(uint16_t a, uint16_t b, uint16_t c, PrPoint3* normals) const;
    // Normalises the first count normals and marks the normals changed.
    void FinishNormals(uint32_t count);

    uint16_t m_usTriangles = 0;
};

class PrTriShapeData : public PrTriBasedGeomData {
    PrDeclareRTTI(PrTriShapeData)
public:
    PrTriShapeData() = default;
    // Takes ownership of the arrays (allocated with new[]); 3 indices per triangle.
    PrTriShapeData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors, PrPoint2* textures,
                   uint16_t textureSets, uint16_t nbt, uint16_t triangles, uint16_t* triList);

    uint32_t GetTriListLength() const { return m_uiTriListLength; }
    uint16_t* GetTriList() const { return m_pusTriList.get(); }
    void ReplaceTriangles(uint16_t triangles, uint16_t* triList);
    // Vertices sharing a position whose normals are smoothed together.
    const std::vector<std::vector<uint16_t>>& GetSharedNormals() const { return m_kSharedNormals; }
    void SetSharedNormals(std::vector<std::vector<uint16_t>> groups) { m_kSharedNormals = std::move(groups); }

    bool GetTriangle(uint16_t i, uint16_t& a, uint16_t& b, uint16_t& c) const override;
    void GetIndexLayout(uint16_t& strips, const uint16_t*& lengths, const uint16_t*& indices,
                        uint32_t& indexCount) const override;
    void CalculateNormals() override;

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    // Triangles whose three indices are all in the list.
    uint16_t GetListedTriangles() const;

    uint32_t m_uiTriListLength = 0;
    std::unique_ptr<uint16_t[]> m_pusTriList;
    std::vector<std::vector<uint16_t>> m_kSharedNormals;
};

class PrTriShapeDynamicData : public PrTriShapeData {
    PrDeclareRTTI(PrTriShapeDynamicData)
public:
    PrTriShapeDynamicData() = default;
    PrTriShapeDynamicData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                          PrPoint2* textures, uint16_t textureSets, uint16_t nbt, uint16_t triangles,
                          uint16_t* triList, uint16_t activeVertices, uint16_t activeTriangles);

    // The counts are stored as given; they are read back no larger than the
    // vertex and triangle counts, so a shrunk array is never walked past.
    void SetActiveVertexCount(uint16_t count) override { m_usActiveVertices = count; }
    uint16_t GetActiveVertexCount() const override { return std::min(m_usActiveVertices, m_usVertices); }
    void SetActiveTriangleCount(uint16_t count) override { m_usActiveTriangles = count; }
    uint16_t GetActiveTriangleCount() const override { return std::min(m_usActiveTriangles, m_usTriangles); }
    // The arrays change at run time and stay.
    void ReleaseVertexArrays() override {}

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    uint16_t m_usActiveVertices = 0;
    uint16_t m_usActiveTriangles = 0;
};

class PrTriStripsData : public PrTriBasedGeomData {
    PrDeclareRTTI(PrTriStripsData)
public:
    PrTriStripsData() = default;
    // Takes ownership of the arrays; lists holds triangles + 2 x strips indices.
    PrTriStripsData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors, PrPoint2* textures,
                    uint16_t textureSets, uint16_t nbt, uint16_t triangles, uint16_t strips, uint16_t* stripLengths,
                    uint16_t* stripLists);

    uint16_t GetStripCount() const { return m_usStrips; }
    uint16_t* GetStripLengths() const { return m_pusStripLengths.get(); }
    uint16_t* GetStripLists() const { return m_pusStripLists.get(); }
    uint32_t GetStripLengthSum() const { return static_cast<uint32_t>(m_usTriangles) + 2u * m_usStrips; }
    // Replaces the strip arrays (old ones that differ are freed) and the count.
    void ReplaceStrips(uint16_t strips, uint16_t* stripLengths, uint16_t* stripLists);

    // Walks the strips; asking for the triangle after the last one asked
    // continues from where that walk stopped.
    bool GetTriangle(uint16_t i, uint16_t& a, uint16_t& b, uint16_t& c) const override;
    void GetIndexLayout(uint16_t& strips, const uint16_t*& lengths, const uint16_t*& indices,
                        uint32_t& indexCount) const override;
    void CalculateNormals() override;
    // Without vertices the strips go too.
    void ReleaseVertexArrays() override;

    uint32_t GetGroupBlockSize() const override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    uint16_t m_usStrips = 0;
    std::unique_ptr<uint16_t[]> m_pusStripLengths;
    std::unique_ptr<uint16_t[]> m_pusStripLists;
    // Walk position of the last lookup, so consecutive triangles are cheap.
    // It belongs to this data object (it cannot outlive it or be mistaken for
    // another object's) and is forgotten when the strips are replaced.
    mutable uint16_t m_usMemoTriangle = 0xFFFF;
    mutable uint16_t m_usMemoStrip = 0;
    mutable uint32_t m_uiMemoOffset = 0;
    mutable uint32_t m_uiMemoStart = 0;
};

class PrLinesData : public PrGeometryData {
    PrDeclareRTTI(PrLinesData)
public:
    PrLinesData() = default;
    // No normals; without flags, vertex i is joined to the next when i is even.
    PrLinesData(uint16_t vertices, PrPoint3* positions, PrColorA* colors, PrPoint2* textures, uint16_t textureSets,
                uint16_t nbt, uint8_t* flags);

    // One flag per vertex: 1 joins the vertex to the next one.
    const std::vector<uint8_t>& GetFlags() const { return m_kFlags; }
    void SetFlags(std::vector<uint8_t> flags) { m_kFlags = std::move(flags); }
    uint8_t* GetFlagArray() { return m_kFlags.data(); }
    // Only the first active vertices are drawn (all of them until set).
    void SetActiveVertexCount(uint16_t count) override { m_usActiveVertices = count; }
    uint16_t GetActiveVertexCount() const override { return std::min(m_usActiveVertices, m_usVertices); }

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    std::vector<uint8_t> m_kFlags;
    uint16_t m_usActiveVertices = 0xFFFF;
};

class PrTriBasedGeom : public PrGeometry {
    PrDeclareRTTI(PrTriBasedGeom)
public:
    const PrRTTI* GetModelDataRTTI() const override { return &PrTriBasedGeomData::ms_RTTI; }
    // Positions of the three corners of triangle i; false when unavailable.
    bool GetTrianglePositions(uint16_t i, PrPoint3*& p0, PrPoint3*& p1, PrPoint3*& p2) const;
    void ListDebugStrings(PrDebugStrings& strings) const override;

protected:
    PrTriBasedGeom() = default;
    explicit PrTriBasedGeom(PrTriBasedGeomData* data) : PrGeometry(data) {}
};

class PrTriShape : public PrTriBasedGeom {
    PrDeclareRTTI(PrTriShape)
public:
    PrTriShape() : PrTriBasedGeom() {}
    explicit PrTriShape(PrTriShapeData* data) : PrTriBasedGeom(data) {}
    // Builds the data from the arrays (ownership taken).
    PrTriShape(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors, PrPoint2* textures,
               uint16_t textureSets, uint16_t nbt, uint16_t triangles, uint16_t* triList);

    PrTriShapeData* GetShapeData() const { return static_cast<PrTriShapeData*>(GetModelData()); }
    const PrRTTI* GetModelDataRTTI() const override { return &PrTriShapeData::ms_RTTI; }
    // With a skin partition the renderer builds each partition's buffers from
    // the model data when it draws them; the CPU arrays stay (picking,
    // collision, software skinning and saving need them). False without a
    // skin partition.
    bool ReleaseSkinnedVertexData() override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    void DrawPrimitive(PrRenderer* renderer) override;
};

class PrTriStrips : public PrTriBasedGeom {
    PrDeclareRTTI(PrTriStrips)
public:
    PrTriStrips() : PrTriBasedGeom() {}
    explicit PrTriStrips(PrTriStripsData* data) : PrTriBasedGeom(data) {}

    PrTriStripsData* GetStripsData() const { return static_cast<PrTriStripsData*>(GetModelData()); }
    const PrRTTI* GetModelDataRTTI() const override { return &PrTriStripsData::ms_RTTI; }
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    void DrawPrimitive(PrRenderer* renderer) override;
};

class PrLines : public PrGeometry {
    PrDeclareRTTI(PrLines)
public:
    PrLines() : PrGeometry() {}
    explicit PrLines(PrLinesData* data) : PrGeometry(data) {}
    PrLines(uint16_t vertices, PrPoint3* positions, PrColorA* colors, PrPoint2* textures, uint16_t textureSets,
            uint16_t nbt, uint8_t* flags);

    PrLinesData* GetLinesData() const { return static_cast<PrLinesData*>(GetModelData()); }
    const PrRTTI* GetModelDataRTTI() const override { return &PrLinesData::ms_RTTI; }
    // Lines take the lights of a state, not its texture effects.
    void PushEffectState(PrDynamicEffectState* state) override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    void DrawPrimitive(PrRenderer* renderer) override;
};
