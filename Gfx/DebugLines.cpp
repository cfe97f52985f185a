// Debug-line batches.
#include "Gfx/DebugLines.h"

#include <algorithm>
#include <cstring>

#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTriShape.h"

namespace Gfx {

namespace {
// A batch holds at most this many vertices; further lines open new batches.
constexpr uint32_t DEBUG_LINES_FULL = 32768;
}

CDebugLines::CDebugLines(uint32_t lines) {
    AddBatch();
    Grow(0, lines * 2);
}

CDebugLines::~CDebugLines() = default;

void CDebugLines::AddBatch() {
    m_kCapacities.push_back(0);
    m_kUsed.push_back(0);
    m_kBatches.emplace_back();
}

bool CDebugLines::AddLine(const PrPoint3& from, const PrPoint3& to, const PrColorA& colour) {
    for (uint32_t i = 0; i < m_kBatches.size(); ++i)
        if (m_kBatches[i] && AppendLine(i, from, to, colour)) return true;
    AddBatch();
    return AppendLine(static_cast<uint32_t>(m_kBatches.size() - 1), from, to, colour);
}

bool CDebugLines::AppendLine(uint32_t batch, const PrPoint3& from, const PrPoint3& to, const PrColorA& colour) {
    const uint32_t used = m_kUsed[batch];
    if (m_kCapacities[batch] < used + 2) {
        const uint32_t base = m_kCapacities[batch] ? m_kCapacities[batch] : 1;
        if (base >= DEBUG_LINES_FULL) return false;
        Grow(batch, base * 2);
    }
    PrLines* lines = m_kBatches[batch];
    if (!lines) return false;
    PrLinesData* data = lines->GetLinesData();
    data->GetVertices()[used] = from;
    data->GetVertices()[used + 1] = to;
    data->GetColors()[used] = colour;
    data->GetColors()[used + 1] = colour;
    data->GetFlagArray()[used] = 1;
    m_kUsed[batch] = static_cast<uint16_t>(used + 2);
    data->SetActiveVertexCount(m_kUsed[batch]);
    data->MarkAsChanged(PrGeometryData::VERTEX_MASK | PrGeometryData::COLOR_MASK);
    return true;
}

void CDebugLines::Grow(uint32_t batch, uint32_t capacity) {
    if (capacity < m_kCapacities[batch]) return;
    m_kCapacities[batch] = static_cast<uint16_t>(capacity);
    auto* positions = new PrPoint3[capacity]();
    auto* colours = new PrColorA[capacity]();
    auto* flags = new uint8_t[capacity]();
    const uint32_t used = m_kUsed[batch];
    if (PrLines* old = m_kBatches[batch]) {
        PrLinesData* data = old->GetLinesData();
        std::copy(data->GetVertices(), data->GetVertices() + used, positions);
        std::copy(data->GetColors(), data->GetColors() + used, colours);
        std::memcpy(flags, data->GetFlags().data(), used);
        m_kBatches[batch] = nullptr;
    }
    if (ms_bTestFailGeometry) {
        delete[] positions;
        delete[] colours;
        delete[] flags;
        return;
    }
    auto* lines = new PrLines(static_cast<uint16_t>(capacity), positions, colours, nullptr, 0, 0, flags);
    m_kBatches[batch] = lines;
    lines->GetLinesData()->SetActiveVertexCount(static_cast<uint16_t>(used));

    auto* vertexColour = new PrVertexColorProperty;
    vertexColour->m_eSource = PrVertexColorProperty::SOURCE_EMISSIVE;
    vertexColour->m_eLighting = PrVertexColorProperty::LIGHTING_E;
    auto* depth = new PrZBufferProperty;
    depth->SetZBufferTest(true);
    depth->SetZBufferWrite(false);
    auto* faces = new PrStencilProperty;
    faces->m_eDrawMode = PrStencilProperty::DRAW_BOTH;
    lines->AttachProperty(vertexColour);
    lines->AttachProperty(depth);
    lines->AttachProperty(faces);
    lines->UpdatePropertiesDownward();
    lines->Update(0.0f);
}

void CDebugLines::Update() {
    for (PrLines* lines : m_kBatches)
        if (lines) lines->Update(0.0f, true);
}

void CDebugLines::Clear() {
    for (uint32_t i = 0; i < m_kBatches.size(); ++i) {
        PrLines* lines = m_kBatches[i];
        if (!lines) continue;
        PrLinesData* data = lines->GetLinesData();
        std::fill(data->GetFlagArray(), data->GetFlagArray() + data->GetVertexCount(), uint8_t(0));
        m_kUsed[i] = 0;
        data->SetActiveVertexCount(0);
        data->MarkAsChanged(PrGeometryData::VERTEX_MASK | PrGeometryData::COLOR_MASK);
    }
}

} // namespace Gfx
