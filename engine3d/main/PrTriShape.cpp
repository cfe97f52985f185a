#include "engine3d/main/PrTriShape.h"

#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrTriBasedGeomData, PrGeometryData);
PrImplementRTTI(PrTriShapeData, PrTriBasedGeomData);
PrImplementRTTI(PrTriShapeDynamicData, PrTriShapeData);
PrImplementRTTI(PrTriStripsData, PrTriBasedGeomData);
PrImplementRTTI(PrLinesData, PrGeometryData);
PrImplementRTTI(PrTriBasedGeom, PrGeometry);
PrImplementRTTI(PrTriShape, PrTriBasedGeom);
PrImplementRTTI(PrTriStrips, PrTriBasedGeom);
PrImplementRTTI(PrLines, PrGeometry);

// ---------------------------------------------------------------------------
// Triangle-based data

void PrTriBasedGeomData::LoadBinary(PrStream& stream) {
    PrGeometryData::LoadBinary(stream);
    stream.ReadValue(m_usTriangles);
}

void PrTriBasedGeomData::StoreBinary(PrStream& stream) {
    PrGeometryData::StoreBinary(stream);
    stream.WriteValue(m_usTriangles);
}

bool PrTriBasedGeomData::MatchesObject(const PrObject* other) const {
    if (!PrGeometryData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrTriBasedGeomData>(other);
    return o && m_usTriangles == o->m_usTriangles;
}

void PrTriBasedGeomData::ListDebugStrings(PrDebugStrings& strings) const {
    PrGeometryData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTriBasedGeomData"));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usTriangles", m_usTriangles));
}

PrPoint3 PrTriBasedGeomData::AddFaceNormal(uint16_t a, uint16_t b, uint16_t c, PrPoint3* normals) const {
    const PrPoint3* v = GetVertices();
    PrPoint3 n = (v[b] - v[a]).Cross(v[c] - v[b]);
    n.Unitize();
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
    return n;
}

void PrTriBasedGeomData::FinishNormals(uint32_t count) {
    PrNormalizeArray(std::min<uint32_t>(count, m_usVertices), GetNormals());
    MarkAsChanged(NORMAL_MASK);
}

// ---------------------------------------------------------------------------
// Triangle lists

PrObject* PrTriShapeData::CreateObject() { return new PrTriShapeData; }

PrTriShapeData::PrTriShapeData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                               PrPoint2* textures, uint16_t textureSets, uint16_t nbt, uint16_t triangles,
                               uint16_t* triList)
    : PrTriBasedGeomData(vertices, positions, normals, colors, textures, textureSets, nbt, triangles),
      m_uiTriListLength(3u * triangles),
      m_pusTriList(triList) {}

void PrTriShapeData::ReplaceTriangles(uint16_t triangles, uint16_t* triList) {
    if (m_pusTriList.get() != triList) m_pusTriList.reset(triList);
    m_usTriangles = triangles;
    m_uiTriListLength = 3u * triangles;
}

uint16_t PrTriShapeData::GetListedTriangles() const {
    if (!m_pusTriList) return 0;
    return static_cast<uint16_t>(std::min<uint32_t>(m_usTriangles, m_uiTriListLength / 3));
}

bool PrTriShapeData::GetTriangle(uint16_t i, uint16_t& a, uint16_t& b, uint16_t& c) const {
    const uint32_t first = 3u * i;
    if (i >= GetListedTriangles()) return false;
    a = m_pusTriList[first];
    b = m_pusTriList[first + 1];
    c = m_pusTriList[first + 2];
    return a < m_usVertices && b < m_usVertices && c < m_usVertices;
}

void PrTriShapeData::GetIndexLayout(uint16_t& strips, const uint16_t*& lengths, const uint16_t*& indices,
                                    uint32_t& indexCount) const {
    strips = 0;
    lengths = nullptr;
    indices = m_pusTriList.get();
    indexCount = 3u * std::min(GetActiveTriangleCount(), GetListedTriangles());
}

void PrTriShapeData::CalculateNormals() {
    if (!GetVertices()) return;
    CreateNormals(true);
    PrPoint3* normals = GetNormals();
    const bool groups = !m_kSharedNormals.empty() && m_kSharedNormals.size() == m_usVertices;
    for (uint16_t t = 0; t < GetActiveTriangleCount(); ++t) {
        uint16_t a, b, c;
        if (!GetTriangle(t, a, b, c)) continue;
        const PrPoint3 n = AddFaceNormal(a, b, c, normals);
        if (groups) {
            for (uint16_t corner : {a, b, c})
                for (uint16_t other : m_kSharedNormals[corner])
                    if (other < m_usVertices) normals[other] += n;
        }
    }
    FinishNormals(GetActiveVertexCount());
}

void PrTriShapeData::LoadBinary(PrStream& stream) {
    PrTriBasedGeomData::LoadBinary(stream);
    stream.ReadValue(m_uiTriListLength);
    bool hasList = true;
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 17)) stream.ReadBool(hasList);
    if (hasList && m_uiTriListLength) {
        if (!stream.CheckBytes(m_uiTriListLength, 2)) return;
        m_pusTriList.reset(new uint16_t[m_uiTriListLength]);
        if (!stream.ReadArray(m_pusTriList.get(), m_uiTriListLength)) return;
        if (!CheckIndices(stream, m_pusTriList.get(), m_uiTriListLength)) return;
        if (m_uiTriListLength < 3ull * m_usTriangles) {
            stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Triangle list shorter than its triangles.");
            return;
        }
    }
    uint16_t groups = 0;
    if (!stream.ReadValue(groups) || !stream.CheckBytes(groups, 2)) return;
    m_kSharedNormals.assign(groups, {});
    for (auto& group : m_kSharedNormals) {
        uint16_t count = 0;
        if (!stream.ReadValue(count) || !stream.CheckBytes(count, 2)) return;
        group.resize(count);
        if (!stream.ReadArray(group.data(), count) || !CheckIndices(stream, group.data(), count)) return;
    }
}

void PrTriShapeData::StoreBinary(PrStream& stream) {
    PrTriBasedGeomData::StoreBinary(stream);
    stream.WriteValue(m_uiTriListLength);
    stream.WriteBool(m_pusTriList != nullptr);
    if (m_pusTriList) stream.Write(m_pusTriList.get(), 2u * m_uiTriListLength);
    stream.WriteValue(static_cast<uint16_t>(m_kSharedNormals.size()));
    for (const auto& group : m_kSharedNormals) {
        stream.WriteValue(static_cast<uint16_t>(group.size()));
        stream.Write(group.data(), static_cast<uint32_t>(2 * group.size()));
    }
}

bool PrTriShapeData::MatchesObject(const PrObject* other) const {
    if (!PrTriBasedGeomData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrTriShapeData>(other);
    return o && m_uiTriListLength == o->m_uiTriListLength &&
           SameArray(m_pusTriList.get(), o->m_pusTriList.get(), m_uiTriListLength) &&
           m_kSharedNormals == o->m_kSharedNormals;
}

void PrTriShapeData::ListDebugStrings(PrDebugStrings& strings) const {
    PrTriBasedGeomData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTriShapeData"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiTriListLength", m_uiTriListLength));
    strings.push_back(PrDebugFormat("%s = %p", "m_pusTriList", static_cast<const void*>(m_pusTriList.get())));
}

// ---------------------------------------------------------------------------
// Dynamic triangle lists

PrObject* PrTriShapeDynamicData::CreateObject() { return new PrTriShapeDynamicData; }

PrTriShapeDynamicData::PrTriShapeDynamicData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals,
                                             PrColorA* colors, PrPoint2* textures, uint16_t textureSets,
                                             uint16_t nbt, uint16_t triangles, uint16_t* triList,
                                             uint16_t activeVertices, uint16_t activeTriangles)
    : PrTriShapeData(std::min(activeVertices, vertices), positions, normals, colors, textures, textureSets, nbt,
                     triangles, triList),
      m_usActiveVertices(activeVertices),
      m_usActiveTriangles(activeTriangles) {
    // The bound covers the active vertices (never more than there are); the
    // data holds all of them.
    m_usVertices = vertices;
}

void PrTriShapeDynamicData::LoadBinary(PrStream& stream) {
    PrTriShapeData::LoadBinary(stream);
    stream.ReadValue(m_usActiveVertices);
    stream.ReadValue(m_usActiveTriangles);
    if (!stream.HasFailed() && (m_usActiveVertices > m_usVertices || m_usActiveTriangles > m_usTriangles))
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Active counts above the data's counts.");
}

void PrTriShapeDynamicData::StoreBinary(PrStream& stream) {
    PrTriShapeData::StoreBinary(stream);
    stream.WriteValue(GetActiveVertexCount());
    stream.WriteValue(GetActiveTriangleCount());
}

bool PrTriShapeDynamicData::MatchesObject(const PrObject* other) const {
    if (!PrTriShapeData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrTriShapeDynamicData>(other);
    return o && GetActiveVertexCount() == o->GetActiveVertexCount() &&
           GetActiveTriangleCount() == o->GetActiveTriangleCount();
}

void PrTriShapeDynamicData::ListDebugStrings(PrDebugStrings& strings) const {
    PrTriShapeData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTriShapeDynamicData"));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usActiveVertices", m_usActiveVertices));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usActiveTriangles", m_usActiveTriangles));
}

// ---------------------------------------------------------------------------
// Strips

PrObject* PrTriStripsData::CreateObject() { return new PrTriStripsData; }

PrTriStripsData::PrTriStripsData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                                 PrPoint2* textures, uint16_t textureSets, uint16_t nbt, uint16_t triangles,
                                 uint16_t strips, uint16_t* stripLengths, uint16_t* stripLists)
    : PrTriBasedGeomData(vertices, positions, normals, colors, textures, textureSets, nbt, triangles),
      m_usStrips(strips),
      m_pusStripLengths(stripLengths),
      m_pusStripLists(stripLists) {}

void PrTriStripsData::ReplaceStrips(uint16_t strips, uint16_t* stripLengths, uint16_t* stripLists) {
    ReplaceArray(m_pusStripLengths, stripLengths, CARVED_STRIP_LENGTHS);
    ReplaceArray(m_pusStripLists, stripLists, CARVED_STRIP_LISTS);
    m_usStrips = strips;
    m_usMemoTriangle = 0xFFFF;
}

void PrTriStripsData::ReleaseVertexArrays() {
    PrTriBasedGeomData::ReleaseVertexArrays();
    ReplaceStrips(0, nullptr, nullptr);
}

void PrTriStripsData::GetIndexLayout(uint16_t& strips, const uint16_t*& lengths, const uint16_t*& indices,
                                     uint32_t& indexCount) const {
    const bool complete = m_pusStripLengths && m_pusStripLists;
    strips = complete ? m_usStrips : 0;
    lengths = m_pusStripLengths.get();
    indices = m_pusStripLists.get();
    indexCount = complete ? GetStripLengthSum() : 0;
}

bool PrTriStripsData::GetTriangle(uint16_t i, uint16_t& a, uint16_t& b, uint16_t& c) const {
    if (i >= m_usTriangles || !m_pusStripLengths || !m_pusStripLists) return false;
    uint16_t strip = 0;
    uint32_t k = i, start = 0;
    if (m_usMemoTriangle != 0xFFFF && i == m_usMemoTriangle + 1) {
        strip = m_usMemoStrip;
        k = m_uiMemoOffset + 1;
        start = m_uiMemoStart;
    }
    while (strip < m_usStrips) {
        const uint32_t length = m_pusStripLengths[strip];
        const uint32_t triangles = length >= 2 ? length - 2 : 0;
        if (k < triangles) break;
        k -= triangles;
        start += length;
        ++strip;
    }
    if (strip >= m_usStrips || start + k + 2 >= GetStripLengthSum()) return false;
    const uint16_t* s = m_pusStripLists.get() + start;
    if (k & 1) {
        a = s[k + 1];
        b = s[k];
    } else {
        a = s[k];
        b = s[k + 1];
    }
    c = s[k + 2];
    m_usMemoTriangle = i;
    m_usMemoStrip = strip;
    m_uiMemoOffset = k;
    m_uiMemoStart = start;
    return a < m_usVertices && b < m_usVertices && c < m_usVertices;
}

void PrTriStripsData::CalculateNormals() {
    if (!GetVertices() || !m_pusStripLengths || !m_pusStripLists) return;
    CreateNormals(true);
    PrPoint3* normals = GetNormals();
    uint32_t start = 0;
    const uint32_t total = GetStripLengthSum();
    for (uint16_t strip = 0; strip < m_usStrips; ++strip) {
        const uint32_t length = m_pusStripLengths[strip];
        if (start + length > total) break;
        const uint16_t* s = m_pusStripLists.get() + start;
        for (uint32_t p = 2; p < length; ++p) {
            const uint16_t a = s[p - 2];
            const uint16_t b = (p & 1) ? s[p] : s[p - 1];
            const uint16_t c = (p & 1) ? s[p - 1] : s[p];
            if (a < m_usVertices && b < m_usVertices && c < m_usVertices) AddFaceNormal(a, b, c, normals);
        }
        start += length;
    }
    FinishNormals(m_usVertices);
}

uint32_t PrTriStripsData::GetGroupBlockSize() const {
    return PrTriBasedGeomData::GetGroupBlockSize() + 2u * (m_usStrips + GetStripLengthSum());
}

void PrTriStripsData::LoadBinary(PrStream& stream) {
    PrTriBasedGeomData::LoadBinary(stream);
    stream.ReadValue(m_usStrips);
    if (!m_usStrips) return;
    if (!ReadArray(stream, m_pusStripLengths, m_usStrips, CARVED_STRIP_LENGTHS)) return;
    bool hasPoints = true;
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 17)) stream.ReadBool(hasPoints);
    if (!hasPoints) return;
    const uint32_t count = GetStripLengthSum();
    uint32_t sum = 0;
    for (uint16_t i = 0; i < m_usStrips; ++i) {
        if (m_pusStripLengths[i] < 2) sum = UINT32_MAX;
        if (sum != UINT32_MAX) sum += m_pusStripLengths[i];
    }
    if (sum != count) {
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Strip lengths do not match the strip indices.");
        return;
    }
    if (ReadArray(stream, m_pusStripLists, count, CARVED_STRIP_LISTS))
        CheckIndices(stream, m_pusStripLists.get(), count);
}

void PrTriStripsData::StoreBinary(PrStream& stream) {
    PrTriBasedGeomData::StoreBinary(stream);
    stream.WriteValue(m_usStrips);
    if (!m_usStrips) return;
    // Without a lengths array the strips are written as empty strips.
    for (uint16_t i = 0; i < m_usStrips; ++i)
        stream.WriteValue(static_cast<uint16_t>(m_pusStripLengths ? m_pusStripLengths[i] : 0));
    stream.WriteBool(m_pusStripLists != nullptr);
    if (m_pusStripLists) stream.Write(m_pusStripLists.get(), 2u * GetStripLengthSum());
}

bool PrTriStripsData::MatchesObject(const PrObject* other) const {
    if (!PrTriBasedGeomData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrTriStripsData>(other);
    return o && m_usStrips == o->m_usStrips &&
           SameArray(m_pusStripLengths.get(), o->m_pusStripLengths.get(), m_usStrips) &&
           SameArray(m_pusStripLists.get(), o->m_pusStripLists.get(), GetStripLengthSum());
}

void PrTriStripsData::ListDebugStrings(PrDebugStrings& strings) const {
    PrTriBasedGeomData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTriStripsData"));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usStrips", m_usStrips));
    strings.push_back(PrDebugFormat("%s = %p", "m_pusStripLengths", static_cast<const void*>(m_pusStripLengths.get())));
    strings.push_back(PrDebugFormat("%s = %p", "m_pusStripLists", static_cast<const void*>(m_pusStripLists.get())));
}

// ---------------------------------------------------------------------------
// Lines

PrObject* PrLinesData::CreateObject() { return new PrLinesData; }

PrLinesData::PrLinesData(uint16_t vertices, PrPoint3* positions, PrColorA* colors, PrPoint2* textures,
                         uint16_t textureSets, uint16_t nbt, uint8_t* flags)
    : PrGeometryData(vertices, positions, nullptr, colors, textures, textureSets, nbt) {
    if (flags) {
        m_kFlags.assign(flags, flags + vertices);
        delete[] flags;
    } else {
        m_kFlags.resize(vertices);
        for (uint16_t i = 0; i < vertices; ++i) m_kFlags[i] = (i & 1) ? 0 : 1;
    }
}

void PrLinesData::LoadBinary(PrStream& stream) {
    PrGeometryData::LoadBinary(stream);
    if (!stream.CheckBytes(m_usVertices, 1)) return;
    m_kFlags.resize(m_usVertices);
    stream.ReadArray(m_kFlags.data(), m_usVertices);
}

void PrLinesData::StoreBinary(PrStream& stream) {
    PrGeometryData::StoreBinary(stream);
    std::vector<uint8_t> flags = m_kFlags;
    flags.resize(m_usVertices);
    stream.Write(flags.data(), m_usVertices);
}

bool PrLinesData::MatchesObject(const PrObject* other) const {
    if (!PrGeometryData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrLinesData>(other);
    return o && m_kFlags == o->m_kFlags;
}

void PrLinesData::ListDebugStrings(PrDebugStrings& strings) const {
    PrGeometryData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrLinesData"));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkFlags", static_cast<const void*>(m_kFlags.data())));
}

// ---------------------------------------------------------------------------
// Geometry kinds

bool PrTriBasedGeom::GetTrianglePositions(uint16_t i, PrPoint3*& p0, PrPoint3*& p1, PrPoint3*& p2) const {
    auto* data = static_cast<PrTriBasedGeomData*>(GetModelData());
    uint16_t a, b, c;
    if (!data || !data->GetVertices() || !data->GetTriangle(i, a, b, c)) return false;
    p0 = data->GetVertices() + a;
    p1 = data->GetVertices() + b;
    p2 = data->GetVertices() + c;
    return true;
}

void PrTriBasedGeom::ListDebugStrings(PrDebugStrings& strings) const {
    PrGeometry::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTriBasedGeom"));
}

PrObject* PrTriShape::CreateObject() { return new PrTriShape; }

PrTriShape::PrTriShape(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors,
                       PrPoint2* textures, uint16_t textureSets, uint16_t nbt, uint16_t triangles, uint16_t* triList)
    : PrTriBasedGeom(new PrTriShapeData(vertices, positions, normals, colors, textures, textureSets, nbt, triangles,
                                        triList)) {}

void PrTriShape::DrawPrimitive(PrRenderer* renderer) { renderer->DrawShape(this); }

bool PrTriShape::ReleaseSkinnedVertexData() {
    return m_spSkinInstance && m_spSkinInstance->GetSkinPartition();
}

PrObject* PrTriShape::CreateClone(PrCloneContext& context) { return CloneAs<PrTriShape>(context); }

void PrTriShape::ListDebugStrings(PrDebugStrings& strings) const {
    PrTriBasedGeom::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTriShape"));
}

PrObject* PrTriStrips::CreateObject() { return new PrTriStrips; }

void PrTriStrips::DrawPrimitive(PrRenderer* renderer) { renderer->DrawStrips(this); }

PrObject* PrTriStrips::CreateClone(PrCloneContext& context) { return CloneAs<PrTriStrips>(context); }

void PrTriStrips::ListDebugStrings(PrDebugStrings& strings) const {
    PrTriBasedGeom::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTriStrips"));
}

PrObject* PrLines::CreateObject() { return new PrLines; }

PrLines::PrLines(uint16_t vertices, PrPoint3* positions, PrColorA* colors, PrPoint2* textures, uint16_t textureSets,
                 uint16_t nbt, uint8_t* flags)
    : PrGeometry(new PrLinesData(vertices, positions, colors, textures, textureSets, nbt, flags)) {}

void PrLines::DrawPrimitive(PrRenderer* renderer) { renderer->DrawLines(this); }

void PrLines::PushEffectState(PrDynamicEffectState* state) { PushLightsOnly(state); }

PrObject* PrLines::CreateClone(PrCloneContext& context) { return CloneAs<PrLines>(context); }

void PrLines::ListDebugStrings(PrDebugStrings& strings) const {
    PrGeometry::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrLines"));
}
