#include "engine3d/main/PrScreenGeometry.h"

#include <algorithm>
#include <cstring>

#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrScreenPolygon, PrObject);
PrImplementRTTI(PrScreenTexture, PrObject);
PrImplementRTTI(PrScreenGeometryData, PrTriShapeData);
PrImplementRTTI(PrScreenGeometry, PrTriShape);

namespace {

template <class T>
std::unique_ptr<T[]> CopyArray(const T* source, uint64_t count) {
    if (!source || !count) return nullptr;
    std::unique_ptr<T[]> copy(new T[count]);
    std::copy(source, source + count, copy.get());
    return copy;
}

template <class T>
bool SameArray(const T* a, const T* b, uint64_t count) {
    if (!a || !b) return !a && !b;
    return std::equal(a, a + count, b);
}

// Presence flag: one byte from 4.1.0.0, a 32-bit word before.
bool ReadPresence(PrStream& stream, bool& has) {
    return stream.GetFileVersion() >= PR_VERSION(4, 1, 0, 0) ? stream.ReadBool(has) : stream.ReadBool32(has);
}

// Reads count elements into a new array; null (and the load failed) when the
// file is too short.
template <class T>
std::unique_ptr<T[]> ReadNewArray(PrStream& stream, uint64_t count) {
    if (!stream.CheckBytes(count, sizeof(T))) return nullptr;
    std::unique_ptr<T[]> values(new T[count ? count : 1]);
    if (!stream.ReadArray(values.get(), count)) return nullptr;
    return values;
}

// The six 16-bit values of a screen rectangle, in record order.
template <class Rect, class F>
void ForEachRectValue(Rect& r, F&& f) {
    f(r.m_sPixTop);
    f(r.m_sPixLeft);
    f(r.m_usPixWidth);
    f(r.m_usPixHeight);
    f(r.m_usTexTop);
    f(r.m_usTexLeft);
}

} // namespace

// ---------------------------------------------------------------------------
// Screen polygon

PrScreenPolygon::PrScreenPolygon(uint16_t vertices, const PrPoint3* positions, const PrPoint2* textures,
                                 const PrColorA* colors)
    : m_usVertices(vertices),
      m_pkVertex(CopyArray(positions, vertices)),
      m_pkTexture(CopyArray(textures, vertices)),
      m_pkColor(CopyArray(colors, vertices)) {
    if (!m_pkVertex && vertices) m_pkVertex.reset(new PrPoint3[vertices]);
}

PrScreenPolygon::~PrScreenPolygon() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->RemoveScreenPolygon(this);
}

PrProperty* PrScreenPolygon::GetProperty(int type) const {
    return type >= 0 && type < PrProperty::MAX_TYPES ? m_aspProps[type].Get() : nullptr;
}

void PrScreenPolygon::SetProperty(PrProperty* property) {
    if (!property) return;
    const int type = property->Type();
    if (type >= 0 && type < PrProperty::MAX_TYPES) m_aspProps[type] = property;
}

void PrScreenPolygon::ClearProperty(int type) {
    if (type >= 0 && type < PrProperty::MAX_TYPES) m_aspProps[type] = nullptr;
}

PrObject* PrScreenPolygon::CreateObject() { return new PrScreenPolygon; }

PrObject* PrScreenPolygon::CreateClone(PrCloneContext& context) {
    auto* clone = new PrScreenPolygon(m_usVertices, m_pkVertex.get(), m_pkTexture.get(), m_pkColor.get());
    CopyMembers(clone, context);
    for (int i = 0; i < PrProperty::MAX_TYPES; ++i) clone->m_aspProps[i] = m_aspProps[i];
    return clone;
}

void PrScreenPolygon::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    if (!stream.ReadValue(m_usVertices)) return;
    const uint32_t n = m_usVertices;
    // A polygon without vertices has no position array (none is written).
    if (n && !(m_pkVertex = ReadNewArray<PrPoint3>(stream, n))) return;
    bool has = false;
    if (!ReadPresence(stream, has)) return;
    if (has && !(m_pkTexture = ReadNewArray<PrPoint2>(stream, n))) return;
    if (!ReadPresence(stream, has)) return;
    if (has && !(m_pkColor = ReadNewArray<PrColorA>(stream, n))) return;
    m_uiLinkCount = stream.ReadLinkIDs();
}

void PrScreenPolygon::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    const uint32_t count = stream.GetNextCount();
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        PrProperty* property = stream.GetNextLinkAs<PrProperty>();
        if (property) SetProperty(property);
    }
}

bool PrScreenPolygon::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    for (const auto& property : m_aspProps)
        if (property) property->RegisterStreamables(stream);
    return true;
}

void PrScreenPolygon::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteValue(m_usVertices);
    if (m_usVertices) stream.Write(m_pkVertex.get(), 12u * m_usVertices);
    stream.WriteBool(m_pkTexture != nullptr);
    if (m_pkTexture) stream.Write(m_pkTexture.get(), 8u * m_usVertices);
    stream.WriteBool(m_pkColor != nullptr);
    if (m_pkColor) stream.Write(m_pkColor.get(), 16u * m_usVertices);
    stream.WriteValue(static_cast<uint32_t>(PrProperty::MAX_TYPES));
    for (const auto& property : m_aspProps) stream.WriteLinkReference(property);
}

bool PrScreenPolygon::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrScreenPolygon>(other);
    if (!o || m_usVertices != o->m_usVertices) return false;
    const uint32_t n = m_usVertices;
    // Positions are always written, so only their values count.
    if ((n && !SameArray(m_pkVertex.get(), o->m_pkVertex.get(), n)) ||
        !SameArray(m_pkTexture.get(), o->m_pkTexture.get(), n) ||
        !SameArray(m_pkColor.get(), o->m_pkColor.get(), n))
        return false;
    for (int i = 0; i < PrProperty::MAX_TYPES; ++i) {
        const PrProperty *a = m_aspProps[i], *b = o->m_aspProps[i];
        if ((a == nullptr) != (b == nullptr) || (a && !a->MatchesObject(b))) return false;
    }
    return true;
}

void PrScreenPolygon::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrScreenPolygon"));
    strings.push_back(PrDebugFormat("%s = %hu", "m_usVertices", m_usVertices));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkVertex", static_cast<const void*>(m_pkVertex.get())));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkTexture", static_cast<const void*>(m_pkTexture.get())));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkColor", static_cast<const void*>(m_pkColor.get())));
    for (const auto& property : m_aspProps)
        if (property)
            strings.push_back(PrDebugFormat("%s = %p", property->GetClassName(), static_cast<const void*>(property.Get())));
}

// ---------------------------------------------------------------------------
// Screen texture

PrScreenTexture::~PrScreenTexture() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->RemoveScreenTexture(this);
}

PrObject* PrScreenTexture::CreateObject() { return new PrScreenTexture; }

PrObject* PrScreenTexture::CreateClone(PrCloneContext& context) {
    auto* clone = new PrScreenTexture(m_spTexturing);
    CopyMembers(clone, context);
    clone->m_kRects = m_kRects;
    clone->m_usChangeFlags = m_usChangeFlags;
    return clone;
}

void PrScreenTexture::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    uint32_t count = 0;
    constexpr uint32_t RECORD_BYTES = 6 * 2 + 16;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, RECORD_BYTES)) return;
    m_kRects.resize(count);
    for (ScreenRect& r : m_kRects) {
        ForEachRectValue(r, [&](auto& value) { stream.ReadValue(value); });
        if (!stream.ReadColorA(r.m_kColor)) return;
    }
    stream.ReadLinkID();
    m_usChangeFlags = EVERYTHING_CHANGED;
}

void PrScreenTexture::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    m_spTexturing = stream.GetNextLinkAs<PrTexturingProperty>();
}

bool PrScreenTexture::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    if (m_spTexturing) m_spTexturing->RegisterStreamables(stream);
    return true;
}

void PrScreenTexture::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteValue(static_cast<uint32_t>(m_kRects.size()));
    for (const ScreenRect& r : m_kRects) {
        ForEachRectValue(r, [&](const auto& value) { stream.WriteValue(value); });
        stream.WriteColorA(r.m_kColor);
    }
    stream.WriteLinkReference(m_spTexturing);
}

bool PrScreenTexture::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrScreenTexture>(other);
    if (!o || m_kRects != o->m_kRects) return false;
    const PrTexturingProperty *a = m_spTexturing, *b = o->m_spTexturing;
    return (a == nullptr) == (b == nullptr) && (!a || a->MatchesObject(b));
}

void PrScreenTexture::ListDebugStrings(PrDebugStrings& strings) const { PrObject::ListDebugStrings(strings); }

// ---------------------------------------------------------------------------
// Screen elements and their pool

void PrScreenGeometryData::ScreenElement::SetArrays(uint16_t vertices, PrPoint2* positions, PrColorA* colors,
                                                    PrPoint2* textures, uint16_t sets) {
    if (vertices != m_usVertices) {
        m_pkPosition.reset();
        m_pkColor.reset();
        m_pkTexture.reset();
        m_usVertices = vertices;
    }
    if (positions != m_pkPosition.get()) m_pkPosition.reset(positions);
    if (colors != m_pkColor.get()) m_pkColor.reset(colors);
    if (textures != m_pkTexture.get()) m_pkTexture.reset(textures);
    m_usTextureSets = sets;
}

bool PrScreenGeometryData::ScreenElement::Matches(const ScreenElement& o) const {
    const uint64_t n = m_usVertices;
    return m_usVertices == o.m_usVertices && m_usTextureSets == o.m_usTextureSets &&
           SameArray(m_pkPosition.get(), o.m_pkPosition.get(), n) && SameArray(m_pkColor.get(), o.m_pkColor.get(), n) &&
           SameArray(m_pkTexture.get(), o.m_pkTexture.get(), n * m_usTextureSets);
}

PrScreenGeometryData::ElementPool::~ElementPool() {
    for (ScreenElement* element : m_kFree) delete element;
}

PrScreenGeometryData::ScreenElement* PrScreenGeometryData::ElementPool::Take() {
    if (m_kFree.empty()) {
        for (uint32_t i = 0; i < m_uiGrowth; ++i) m_kFree.push_back(new ScreenElement);
        m_uiGrowth *= 2;
    }
    ScreenElement* element = m_kFree.front();
    m_kFree.front() = m_kFree.back();
    m_kFree.pop_back();
    return element;
}

void PrScreenGeometryData::ElementPool::Give(ScreenElement* element) {
    if (element && std::find(m_kFree.begin(), m_kFree.end(), element) == m_kFree.end()) m_kFree.push_back(element);
}

void PrScreenGeometryData::CreateElementPool(uint32_t growth) {
    if (!ms_pkPool) ms_pkPool = new ElementPool(growth);
}

void PrScreenGeometryData::DestroyElementPool() {
    delete ms_pkPool;
    ms_pkPool = nullptr;
}

PrScreenGeometryData::ScreenElement* PrScreenGeometryData::TakeElement() {
    return ms_pkPool ? ms_pkPool->Take() : new ScreenElement;
}

void PrScreenGeometryData::GiveElement(ScreenElement* element) {
    if (!element) return;
    element->Reset();
    if (ms_pkPool)
        ms_pkPool->Give(element);
    else
        delete element;
}

// ---------------------------------------------------------------------------
// Screen geometry data

PrScreenGeometryData::~PrScreenGeometryData() { RemoveAllElements(); }

PrObject* PrScreenGeometryData::CreateObject() { return new PrScreenGeometryData; }

uint32_t PrScreenGeometryData::AddElement(uint16_t vertices, PrPoint2* positions, PrColorA* colors,
                                          PrPoint2* textures, uint16_t sets) {
    ScreenElement* element = TakeElement();
    element->SetArrays(vertices, positions, colors, textures, sets);
    if (m_bFillGaps) {
        auto gap = std::find(m_kElements.begin(), m_kElements.end(), nullptr);
        if (gap != m_kElements.end()) {
            *gap = element;
            return static_cast<uint32_t>(gap - m_kElements.begin());
        }
    }
    m_kElements.push_back(element);
    return static_cast<uint32_t>(m_kElements.size() - 1);
}

void PrScreenGeometryData::RemoveElement(uint32_t index) {
    if (index >= m_kElements.size()) return;
    GiveElement(m_kElements[index]);
    m_kElements[index] = nullptr;
}

void PrScreenGeometryData::RemoveAllElements() {
    for (ScreenElement*& element : m_kElements) {
        GiveElement(element);
        element = nullptr;
    }
    m_kElements.clear();
}

void PrScreenGeometryData::RebuildFromElements() {
    uint32_t present = 0;
    bool withColors = false;
    uint16_t sets = 0;
    for (const ScreenElement* e : m_kElements) {
        if (!e) continue;
        ++present;
        withColors = withColors || e->m_pkColor;
        sets = std::max(sets, e->m_pkTexture ? e->m_usTextureSets : uint16_t(0));
    }
    if (!present) {
        m_usActiveVertices = 0;
        return;
    }
    // The data's flags hold at most 63 coordinate sets; further sets are left out.
    sets = std::min<uint16_t>(sets, TEXTURE_SET_MASK);
    // The mesh holds at most 65535 vertices: elements beyond are left out.
    uint32_t total = 0, used = 0;
    for (const ScreenElement* e : m_kElements) {
        if (!e) continue;
        if (total + e->m_usVertices > 0xFFFF) break;
        total += e->m_usVertices;
        ++used;
    }
    // Arrays sized for fewer vertices (or missing, as a loaded record may
    // leave them) are made anew; normals would no longer fit and go.
    if (m_usVertices < total || !m_pkVertex) {
        m_pkVertex.reset(new PrPoint3[std::max<uint32_t>(total, m_usVertices)]);
        if (m_usVertices < total) {
            m_usVertices = static_cast<uint16_t>(total);
            m_pkNormal.reset();
            m_pkColor.reset();
            m_pkTexture.reset();
            m_usDataFlags &= static_cast<uint16_t>(~(TEXTURE_SET_MASK | NBT_MASK));
        }
    }
    m_usActiveVertices = static_cast<uint16_t>(total);
    if (!withColors)
        m_pkColor.reset();
    else if (!m_pkColor)
        m_pkColor.reset(new PrColorA[m_usVertices]);
    if (sets != GetTextureSets() || (sets && !m_pkTexture)) {
        m_pkTexture.reset(sets ? new PrPoint2[static_cast<uint32_t>(sets) * m_usVertices] : nullptr);
        m_usDataFlags = static_cast<uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) | (sets & TEXTURE_SET_MASK));
    }
    // Each element of n vertices is a fan of n - 2 triangles.
    uint32_t triangles = 0;
    for (uint32_t i = 0, seen = 0; i < m_kElements.size() && seen < used; ++i)
        if (const ScreenElement* e = m_kElements[i]) {
            ++seen;
            if (e->m_usVertices >= 3) triangles += e->m_usVertices - 2u;
        }
    const uint32_t indices = 3 * triangles;
    if (m_uiTriListLength < indices || !m_pusTriList) {
        m_pusTriList.reset(new uint16_t[indices]);
        m_uiTriListLength = indices;
    }
    m_usTriangles = static_cast<uint16_t>(std::min<uint32_t>(triangles, 0xFFFF));

    // Positions are fractions of the render target unless pixel accurate;
    // without a renderer they are kept as given.
    float sx = 1.0f, sy = 1.0f;
    if (PrRenderer* renderer = PrRenderer::GetRenderer(); renderer && !m_bPixelAccurate) {
        sx = static_cast<float>(renderer->GetTargetWidth());
        sy = static_cast<float>(renderer->GetTargetHeight());
    }
    uint32_t g = 0, t = 0;
    for (uint32_t i = 0, seen = 0; i < m_kElements.size() && seen < used; ++i) {
        const ScreenElement* e = m_kElements[i];
        if (!e) continue;
        ++seen;
        const uint32_t n = e->m_usVertices;
        for (uint32_t j = 0; j < n; ++j) {
            const PrPoint2 p = e->m_pkPosition ? e->m_pkPosition[j] : PrPoint2{};
            m_pkVertex[g + j] = PrPoint3{p.x * sx, p.y * sy, 0.0f};
            if (withColors) m_pkColor[g + j] = e->m_pkColor ? e->m_pkColor[j] : PrColorA{0, 0, 0, 0};
            for (uint16_t s = 0; s < sets; ++s) {
                const bool has = e->m_pkTexture && s < e->m_usTextureSets;
                m_pkTexture[static_cast<uint32_t>(s) * m_usVertices + g + j] =
                    has ? e->m_pkTexture[static_cast<uint32_t>(s) * n + j] : PrPoint2{};
            }
        }
        for (uint32_t k = 0; k + 2 < n; ++k) {
            m_pusTriList[t++] = static_cast<uint16_t>(g);
            m_pusTriList[t++] = static_cast<uint16_t>(g + k + 1);
            m_pusTriList[t++] = static_cast<uint16_t>(g + k + 2);
        }
        g += n;
    }
    m_kBound.ComputeFromPoints(m_usVertices, m_pkVertex.get());
    MarkAsChanged(0x0FFF);
}

void PrScreenGeometryData::LoadBinary(PrStream& stream) {
    const uint32_t v = stream.GetFileVersion();
    if (v >= PR_VERSION(10, 0, 1, 15))
        PrTriShapeData::LoadBinary(stream);
    else
        PrGeometryData::LoadBinary(stream);
    if (stream.HasFailed() || !stream.ReadBool(m_bPixelAccurate)) return;
    if (v < PR_VERSION(10, 0, 1, 15)) {
        uint16_t vertices = 0, triangles = 0, count = 0;
        stream.ReadValue(vertices);
        stream.ReadValue(triangles);
        if (!stream.ReadValue(count)) return;
        // The arrays were sized by the base record's count: a larger count
        // would reach past them.
        if (vertices > m_usVertices || 3u * triangles > count) {
            stream.SetLoadError(PrStream::ERR_BAD_VALUE, "PrScreenGeometryData: counts out of range.");
            return;
        }
        m_usVertices = vertices;
        m_usTriangles = triangles;
        m_uiTriListLength = count;
        m_pusTriList.reset();
        if (count) {
            m_pusTriList = ReadNewArray<uint16_t>(stream, count);
            if (!m_pusTriList || !CheckIndices(stream, m_pusTriList.get(), count)) return;
        }
    }
    uint32_t elements = 0;
    // Every element takes at least its two-byte vertex count.
    if (!stream.ReadValue(elements) || !stream.CheckBytes(elements, 2)) return;
    RemoveAllElements();
    m_kElements.assign(elements, nullptr);
    for (uint32_t i = 0; i < elements; ++i) {
        uint16_t n = 0;
        if (!stream.ReadValue(n)) return;
        if (!n) continue;
        bool has = false;
        std::unique_ptr<PrPoint2[]> positions;
        std::unique_ptr<PrColorA[]> colors;
        std::unique_ptr<PrPoint2[]> textures;
        if (!stream.ReadBool(has)) return;
        if (has && !(positions = ReadNewArray<PrPoint2>(stream, n))) return;
        if (!stream.ReadBool(has)) return;
        if (has && !(colors = ReadNewArray<PrColorA>(stream, n))) return;
        uint16_t sets = 0;
        if (!stream.ReadValue(sets)) return;
        if (sets && !(textures = ReadNewArray<PrPoint2>(stream, static_cast<uint64_t>(n) * sets))) return;
        ScreenElement* element = TakeElement();
        element->SetArrays(n, positions.release(), colors.release(), textures.release(), sets);
        m_kElements[i] = element;
    }
}

void PrScreenGeometryData::StoreBinary(PrStream& stream) {
    PrTriShapeData::StoreBinary(stream);
    stream.WriteBool(m_bPixelAccurate);
    stream.WriteValue(static_cast<uint32_t>(m_kElements.size()));
    for (const ScreenElement* e : m_kElements) {
        const uint16_t n = e ? e->m_usVertices : 0;
        stream.WriteValue(n);
        if (!n) continue;
        stream.WriteBool(e->m_pkPosition != nullptr);
        if (e->m_pkPosition) stream.Write(e->m_pkPosition.get(), 8u * n);
        stream.WriteBool(e->m_pkColor != nullptr);
        if (e->m_pkColor) stream.Write(e->m_pkColor.get(), 16u * n);
        const uint16_t sets = e->m_pkTexture ? e->m_usTextureSets : 0;
        stream.WriteValue(sets);
        if (sets) stream.Write(e->m_pkTexture.get(), 8u * n * sets);
    }
}

bool PrScreenGeometryData::MatchesObject(const PrObject* other) const {
    if (!PrTriShapeData::MatchesObject(other)) return false;
    const auto* o = CastTo<PrScreenGeometryData>(other);
    if (!o || m_bPixelAccurate != o->m_bPixelAccurate || m_kElements.size() != o->m_kElements.size()) return false;
    for (size_t i = 0; i < m_kElements.size(); ++i) {
        const ScreenElement *a = m_kElements[i], *b = o->m_kElements[i];
        if ((a == nullptr) != (b == nullptr) || (a && !a->Matches(*b))) return false;
    }
    return true;
}

void PrScreenGeometryData::ListDebugStrings(PrDebugStrings& strings) const {
    PrGeometryData::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrScreenGeometryData"));
    strings.push_back(PrDebugBool("m_bPixelAccurate", m_bPixelAccurate));
    strings.push_back(PrDebugFormat("%s = %u", "Num Elements", static_cast<uint32_t>(m_kElements.size())));
}

// ---------------------------------------------------------------------------
// Screen geometry

PrObject* PrScreenGeometry::CreateObject() { return new PrScreenGeometry; }

PrObject* PrScreenGeometry::CreateClone(PrCloneContext& context) {
    auto* clone = new PrScreenGeometry;
    CopyMembers(clone, context);
    return clone;
}

void PrScreenGeometry::ListDebugStrings(PrDebugStrings& strings) const {
    PrTriShape::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrScreenGeometry"));
}
