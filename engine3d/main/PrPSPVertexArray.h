#pragma once
// PrPSPVertexArray: a skin partition's vertices interleaved in the fixed vertex
// layout of a handheld console's graphics engine, for exporting partitions with
// ready-to-use vertex data. The export is switched off by a process-wide flag
// (off unless a tool turns it on); the arrays then stay empty.
//
// Vertex format word: bits 0-1 texture coordinates, 2-4 colour (7: 32-bit),
// 5-6 normal, 7-8 position, 9-10 weights (each 0 none, 1 8-bit, 2 16-bit,
// 3 float), 14-16 weight count minus 1. Fields of a vertex, in order: weights,
// texture coordinates (u, v), colour, normal, position.

#include <cstdint>
#include <vector>

#include "engine3d/main/PrObject.h"
#include "engine3d/main/PrSkin.h"

class PrGeometryData;

class PrPSPVertexArray : public PrObject {
    PrDeclareRTTI(PrPSPVertexArray)
public:
    enum : uint32_t {
        TEXTURE_SHIFT = 0, COLOR_SHIFT = 2, NORMAL_SHIFT = 5, POSITION_SHIFT = 7, WEIGHT_SHIFT = 9,
        WEIGHT_COUNT_SHIFT = 14,
        FORMAT_NONE = 0, FORMAT_8BIT = 1, FORMAT_16BIT = 2, FORMAT_FLOAT = 3,
        COLOR_32BIT = 7,
    };

    PrPSPVertexArray() = default;
    explicit PrPSPVertexArray(uint32_t vertexCount) : m_uiVertexCount(vertexCount) {}

    // Whether arrays are built and their vertices written (off by default).
    static bool GetPortableExport() { return ms_bPortableExport; }
    static void SetPortableExport(bool on) { ms_bPortableExport = on; }

    // Bytes of one vertex of a format.
    static uint32_t GetVertexStride(uint32_t format);

    // Chooses the format once (nothing when one is set): float positions,
    // normals and texture coordinates, 32-bit colours, and 8-bit weights when
    // there are weights and fewer than 8 per vertex.
    void ChooseVertexFormat(bool positions, bool normals, bool textures, bool colors, bool weights,
                            int32_t weightsPerVertex);
    // Fills the array from the mesh and the partition (true when either has no
    // vertices). Without the export flag nothing is stored, the vertex count
    // goes back to 0 and the answer is false; a vertex map naming a vertex
    // beyond the mesh is refused (false).
    bool Build(const PrGeometryData* data, const PrSkinPartition::Partition& partition);

    uint32_t GetVertexFormat() const { return m_uiVertexFormat; }
    void SetVertexFormat(uint32_t format) { m_uiVertexFormat = format; }
    uint32_t GetVertexCount() const { return m_uiVertexCount; }
    bool HasStrips() const { return m_bHasStrips; }
    uint32_t GetStripCount() const { return m_uiStripCount; }
    const std::vector<uint8_t>& GetVertexData() const { return m_kVertexData; }
    float GetScale(int i) const { return m_afScale[i & 1]; }

    // Format, vertex count, strip count, then the vertex bytes (no object part).
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;

private:
    uint32_t m_uiVertexFormat = 0;
    bool m_bHasStrips = false;
    uint32_t m_uiVertexCount = 0;
    float m_afScale[2] = {1.0f, 1.0f};
    uint32_t m_uiStripCount = 0;
    std::vector<uint8_t> m_kVertexData;
    static inline bool ms_bPortableExport = false;
};
