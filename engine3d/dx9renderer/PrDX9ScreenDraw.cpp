// Particles, lines and screen textures: device records of their own, drawn
// through the default shader's states.

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrVBSet.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

using namespace Dev;

namespace {

// A 16-bit index buffer of the given indices (reused when large enough).
bool PrDX9FillIndices(Device* device, Ref<IndexBuffer>& buffer, const std::vector<uint16_t>& indices) {
    const uint32_t bytes = static_cast<uint32_t>(indices.size() * 2);
    BufferDesc desc;
    if (!buffer || Failed(buffer->GetDesc(&desc)) || desc.Size < bytes)
        if (Failed(device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, buffer.Put())))
            return false;
    void* out = nullptr;
    if (Failed(buffer->Lock(0, bytes, &out, 0))) return false;
    std::memcpy(out, indices.data(), bytes);
    buffer->Unlock();
    return true;
}

// A vertex buffer of at least that many bytes in that layout.
bool PrDX9EnsureVertices(Device* device, PrDX9GeometryRecord& record, uint32_t bytes, uint32_t fvf) {
    BufferDesc desc;
    if (record.m_spVB && record.m_uiFVF == fvf && Succeeded(record.m_spVB->GetDesc(&desc)) && desc.Size >= bytes)
        return true;
    return Succeeded(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, record.m_spVB.Put()));
}

// The layout and counts of a freshly written record.
void PrDX9DescribeRecord(PrDX9GeometryRecord& record, uint32_t fvf, uint32_t stride, uint32_t vertices,
                         uint32_t primitives, uint32_t type) {
    record.m_uiFVF = fvf;
    record.m_uiStride = stride;
    record.m_uiVertices = vertices;
    record.m_uiTriangles = primitives;
    record.m_uiPrimitiveType = type;
    record.m_kStripLengths.clear();
}

void PrDX9Put(uint8_t*& out, const void* value, size_t bytes) {
    std::memcpy(out, value, bytes);
    out += bytes;
}

} // namespace

// ---------------------------------------------------------------------------
// Common draw through the default shader's states

void PrDX9Renderer::DrawWithDefaultShader(PrDX9GeometryRecord& record, PrPropertyState* properties,
                                          PrDynamicEffectState* effects) {
    PrD3DShader::DrawContext context;
    context.m_pkProperties = properties;
    context.m_pkEffects = effects;
    m_spDefaultShader->SetRenderer(this);
    m_spDefaultShader->SetupPass(context);
    m_pkRenderState->SetVertexShader(nullptr);
    m_pkRenderState->SetPixelShader(nullptr);
    m_pkRenderState->SetFVF(record.m_uiFVF);
    m_spConstants->Commit(m_bSoftwareVP);
    if (m_bDrawingEnabled) DrawRecord(record);
}

// ---------------------------------------------------------------------------
// Particles

PrDX9GeometryRecord* PrDX9Renderer::PackParticles(PrParticles* particles) {
    PrParticlesData* data = particles->GetParticlesData();
    const uint32_t n = data->GetActiveVertexCount();
    const PrPoint3* centres = data->GetVertices();
    if (!n || !centres) return nullptr;
    auto* existing = static_cast<PrDX9GeometryRecord*>(data->GetRendererData());
    PrPointer<PrDX9GeometryRecord> record = existing ? existing : new PrDX9GeometryRecord;
    const uint32_t fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX(1);
    const uint32_t stride = 36;
    const uint32_t capacity = std::max<uint32_t>(data->GetVertexCount(), n);
    if (!PrDX9EnsureVertices(m_spDevice.Get(), *record, 4 * capacity * stride, fvf)) return nullptr;
    // Each particle a quad of four vertices: b, b+1, b+2, b, b+2, b+3.
    BufferDesc indexDesc;
    if (!record->m_spIB || Failed(record->m_spIB->GetDesc(&indexDesc)) || indexDesc.Size < 12 * n) {
        std::vector<uint16_t> quads;
        quads.reserve(6 * static_cast<size_t>(capacity));
        for (uint32_t i = 0; i < capacity; ++i) {
            const auto b = static_cast<uint16_t>(4 * i);
            quads.insert(quads.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                       static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
        }
        if (!PrDX9FillIndices(m_spDevice.Get(), record->m_spIB, quads)) return nullptr;
    }

    // Corners along the model-space right and up (which already undo the
    // world scale), so a quad is 2 h wide in the world at any scale.
    const PrPoint3 A = m_kModelUp - m_kModelRight;
    const PrPoint3 B = m_kModelRight + m_kModelUp;
    const PrPoint3 N = m_kModelRight.Cross(m_kModelUp);
    const float* radii = data->GetRadii();
    const float* sizes = data->GetSizes();
    const PrColorA* colors = data->GetColors();
    void* bytes = nullptr;
    if (Failed(record->m_spVB->Lock(0, 4 * n * stride, &bytes, 0))) return nullptr;
    auto* out = static_cast<uint8_t*>(bytes);
    for (uint32_t i = 0; i < n; ++i) {
        const float h = (radii ? radii[i] : 1.0f) * (sizes ? sizes[i] : 1.0f);
        const uint32_t colour = colors ? PrDX9PackD3DColor(colors[i]) : 0xFFFFFFFFu;
        const PrPoint3 corners[4] = {centres[i] - B * h, centres[i] - A * h, centres[i] + B * h, centres[i] + A * h};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int j = 0; j < 4; ++j) {
            PrDX9Put(out, &corners[j], 12);
            PrDX9Put(out, &N, 12);
            PrDX9Put(out, &colour, 4);
            PrDX9Put(out, uv[j], 8);
        }
    }
    record->m_spVB->Unlock();
    PrDX9DescribeRecord(*record, fvf, stride, 4 * n, 2 * n, D3DPT_TRIANGLELIST);
    data->SetRendererData(record);
    return record;
}

void PrDX9Renderer::DrawParticles(PrParticles* particles) {
    if (!particles || !m_bSceneOpen || !particles->GetParticlesData() ||
        !particles->GetParticlesData()->GetActiveVertexCount())
        return;
    m_pkRenderState->SetBoneCount(0);
    SetModelTransform(particles->GetWorldTransform(), true);
    PrDX9GeometryRecord* record = PackParticles(particles);
    if (!record) return;
    DrawWithDefaultShader(*record,
                          GetCurrentPropertyState() ? GetCurrentPropertyState() : particles->GetPropertyState(),
                          GetCurrentEffectState());
}

// ---------------------------------------------------------------------------
// Lines

PrDX9GeometryRecord* PrDX9Renderer::PackLines(PrLines* lines) {
    PrLinesData* data = lines->GetLinesData();
    const uint32_t n = data->GetActiveVertexCount();
    const PrPoint3* positions = data->GetVertices();
    const std::vector<uint8_t>& flags = data->GetFlags();
    if (!n || !positions || flags.size() < n) return nullptr;
    // A line list from the connection flags: (i, i+1) for each set flag, and
    // (n-1, 0) when the last is set.
    std::vector<uint16_t> indices;
    for (uint32_t i = 0; i + 1 < n; ++i)
        if (flags[i]) indices.insert(indices.end(), {static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
    if (flags[n - 1]) indices.insert(indices.end(), {static_cast<uint16_t>(n - 1), 0});
    if (indices.empty()) return nullptr;

    const PrColorA* colors = data->GetColors();
    const PrPoint2* uv = data->GetTextures() ? data->GetTextureSet(0) : nullptr;
    uint32_t fvf = D3DFVF_XYZ;
    if (colors) fvf |= D3DFVF_DIFFUSE;
    if (uv) fvf |= D3DFVF_TEX(1);
    const uint32_t stride = FVFStride(fvf);
    auto* existing = static_cast<PrDX9GeometryRecord*>(data->GetRendererData());
    PrPointer<PrDX9GeometryRecord> record = existing ? existing : new PrDX9GeometryRecord;
    if (!PrDX9EnsureVertices(m_spDevice.Get(), *record, n * stride, fvf) ||
        !PrDX9FillIndices(m_spDevice.Get(), record->m_spIB, indices))
        return nullptr;
    void* bytes = nullptr;
    if (Failed(record->m_spVB->Lock(0, n * stride, &bytes, 0))) return nullptr;
    auto* out = static_cast<uint8_t*>(bytes);
    for (uint32_t v = 0; v < n; ++v) {
        PrDX9Put(out, &positions[v], 12);
        if (colors) {
            const uint32_t colour = PrDX9PackD3DColor(colors[v]);
            PrDX9Put(out, &colour, 4);
        }
        if (uv) PrDX9Put(out, &uv[v], 8);
    }
    record->m_spVB->Unlock();
    PrDX9DescribeRecord(*record, fvf, stride, n, static_cast<uint32_t>(indices.size() / 2), D3DPT_LINELIST);
    data->SetRendererData(record);
    return record;
}

void PrDX9Renderer::DrawLines(PrLines* lines) {
    if (!lines || !m_bSceneOpen || !lines->GetLinesData() || !lines->GetLinesData()->GetActiveVertexCount()) return;
    SetModelTransform(lines->GetWorldTransform(), true);
    PrDX9GeometryRecord* record = PackLines(lines);
    if (!record) return;
    DrawWithDefaultShader(*record, GetCurrentPropertyState() ? GetCurrentPropertyState() : lines->GetPropertyState(),
                          GetCurrentEffectState());
}

// ---------------------------------------------------------------------------
// Screen textures

PrDX9GeometryRecord* PrDX9Renderer::PackScreenTexture(PrScreenTexture* screenTexture) {
    const std::vector<PrScreenTexture::ScreenRect>& rects = screenTexture->GetRects();
    const uint32_t n = static_cast<uint32_t>(rects.size());
    if (!n || 4 * n > 0xFFFF || !m_pkGeometryGroups || !m_spVBManager || !m_spIBManager) return nullptr;
    // The record comes from the unshared group, kept in the slot table.
    if (!PrGeometryDeviceData::GetSlot(screenTexture))
        m_pkGeometryGroups->AddScreenTexture(m_pkGeometryGroups->CreateGroup(PrGeometryGroupManager::UNSHARED),
                                             screenTexture);
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(PrGeometryDeviceData::GetSlot(screenTexture));
    if (!record) return nullptr;
    const uint32_t vertices = 4 * n;
    const PrTexturingProperty* texturing = screenTexture->GetTexturingProperty();
    const PrTexture* texture =
        texturing && texturing->GetBaseMap() ? texturing->GetBaseMap()->GetTexture() : nullptr;
    const float texW = texture && texture->GetWidth() ? static_cast<float>(texture->GetWidth()) : 1.0f;
    const float texH = texture && texture->GetHeight() ? static_cast<float>(texture->GetHeight()) : 1.0f;
    const int32_t W = std::max<int32_t>(static_cast<int32_t>(GetTargetWidth()), 1);
    const int32_t H = std::max<int32_t>(static_cast<int32_t>(GetTargetHeight()), 1);
    // Rectangles wrap into the current target; the target may have changed
    // since the last packing, so everything is written every time.
    std::vector<float> positions(2 * vertices);
    std::vector<PrColorA> colors(vertices);
    std::vector<PrPoint2> uvs(vertices);
    uint32_t v = 0;
    for (const PrScreenTexture::ScreenRect& r : rects) {
        const int32_t left = ((r.m_sPixLeft % W) + W) % W, top = ((r.m_sPixTop % H) + H) % H;
        for (uint32_t j = 0; j < 4; ++j, ++v) {
            const bool right = j >= 2, bottom = j == 1 || j == 3;
            positions[2 * v] = static_cast<float>(left) - 0.5f + (right ? r.m_usPixWidth : 0);
            positions[2 * v + 1] = static_cast<float>(top) - 0.5f + (bottom ? r.m_usPixHeight : 0);
            colors[v] = r.m_kColor;
            uvs[v] = PrPoint2{(r.m_usTexLeft + (right ? r.m_usPixWidth : 0)) / texW,
                              (r.m_usTexTop + (bottom ? r.m_usPixHeight : 0)) / texH};
        }
    }
    const bool resized = record->m_uiVertices != vertices || !record->m_spIB;
    record->SetStreamCount(1);
    PrVBChip* chip = m_spVBManager->FillScreenTextureBuffer(record, vertices, positions.data(), colors.data(),
                                                           uvs.data(), 7, record->GetChip(0), nullptr);
    if (!chip || !chip->m_pkVB) return nullptr;
    if (resized) {
        std::vector<uint16_t> quads;
        for (uint32_t k = 0; k < n; ++k) {
            const auto b = static_cast<uint16_t>(4 * k);
            quads.insert(quads.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                       static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1),
                                       static_cast<uint16_t>(b + 3)});
        }
        const auto count = static_cast<uint32_t>(quads.size());
        uint32_t size = record->m_uiIndexBufferSize;
        IndexBuffer* ib = m_spIBManager->PackBuffer(quads.data(), count, count, record->m_spIndexBuffer.Get(), &size,
                                                    D3DPOOL_MANAGED, 0);
        if (!ib) return nullptr;
        if (ib != record->m_spIndexBuffer.Get()) record->m_spIndexBuffer = Ref<IndexBuffer>::Adopt(ib);
        record->m_uiIndexBufferSize = size;
        record->m_spIB = record->m_spIndexBuffer;
    }
    record->m_spVB = Ref<VertexBuffer>::Share(chip->m_pkVB);
    record->m_uiStride = record->GetStride(0);
    record->m_uiVertices = vertices;
    record->m_uiTriangles = 2 * n;
    record->m_uiBaseVertex = record->m_uiBaseVertexIndex;
    record->m_uiPrimitiveType = D3DPT_TRIANGLELIST;
    record->m_kStripLengths.clear();
    screenTexture->SetChangeFlags(0);
    return record;
}

void PrDX9Renderer::DrawScreenTexture(PrScreenTexture* screenTexture) {
    if (!screenTexture || !m_bSceneOpen || screenTexture->GetRects().empty()) return;
    if (!m_spScreenTextureState) {
        // Vertex colours as emitted colour, unlit; blended by source alpha;
        // no depth test or write.
        m_spScreenTextureState = new PrPropertyState;
        PrPointer<PrVertexColorProperty> vertexColor = new PrVertexColorProperty;
        vertexColor->m_eSource = PrVertexColorProperty::SOURCE_EMISSIVE;
        vertexColor->m_eLighting = PrVertexColorProperty::LIGHTING_E;
        PrPointer<PrAlphaProperty> alpha = new PrAlphaProperty;
        alpha->SetFlags(0x0001 | 6 << 1 | 7 << 5);
        PrPointer<PrZBufferProperty> zbuffer = new PrZBufferProperty;
        zbuffer->SetZBufferTest(false);
        zbuffer->SetZBufferWrite(false);
        m_spScreenTextureState->SetProperty(vertexColor);
        m_spScreenTextureState->SetProperty(alpha);
        m_spScreenTextureState->SetProperty(zbuffer);
    }
    PrDX9GeometryRecord* record = PackScreenTexture(screenTexture);
    if (!record) return;
    PrPointer<PrPropertyState> savedProperties = GetCurrentPropertyState();
    PrPointer<PrDynamicEffectState> savedEffects = GetCurrentEffectState();
    if (screenTexture->GetTexturingProperty()) m_spScreenTextureState->SetProperty(screenTexture->GetTexturingProperty());
    SetCurrentStates(m_spScreenTextureState, nullptr);
    PrTransform identity;
    identity.MakeIdentity();
    SetModelTransform(identity, true);
    DrawWithDefaultShader(*record, m_spScreenTextureState, nullptr);
    m_spScreenTextureState->SetProperty(PrProperty::GetDefault(PrProperty::TEXTURING));
    SetCurrentStates(savedProperties, savedEffects);
}

void PrDX9Renderer::RemoveScreenTexture(PrObject* screenTexture) {
    if (auto* screen = PrObject::CastTo<PrScreenTexture>(screenTexture); screen && m_pkGeometryGroups)
        m_pkGeometryGroups->RemoveScreenTexture(screen);
}
