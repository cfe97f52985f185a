#include "Gfx/CellSpawner.h"

#include <algorithm>
#include <cstring>

#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "Gfx/SceneVisitors.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTriShape.h"

namespace Gfx {

namespace {

// A folder given as an absolute path: a drive letter and ":/", "//", or "/".
bool CellIsAbsoluteFolder(const std::string& folder) {
    if (folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
        (folder[2] == '/' || folder[2] == '\\'))
        return true;
    return !folder.empty() && (folder[0] == '/' || folder[0] == '\\');
}

template <class T>
T* CellCopyPerSlot(const T* source, uint32_t blockSize, uint32_t blocks, uint32_t slots) {
    if (!source) return nullptr;
    auto* out = new T[static_cast<size_t>(blockSize) * blocks * slots];
    for (uint32_t block = 0; block < blocks; ++block)
        for (uint32_t slot = 0; slot < slots; ++slot)
            std::copy(source + static_cast<size_t>(block) * blockSize, source + static_cast<size_t>(block + 1) * blockSize,
                      out + (static_cast<size_t>(block) * slots + slot) * blockSize);
    return out;
}

} // namespace

CCellSpawner::CCellSpawner() : m_pLoader(std::make_unique<CObjectLoader>(nullptr, nullptr)) { m_pLoader->Init(1); }

CCellSpawner::~CCellSpawner() {
    if (m_pLoader) m_pLoader->Release();
    m_pLoader.reset();
    m_kGrid.clear();
}

const float* CCellSpawner::GetCell(uint32_t row, uint32_t column) const {
    if (row >= m_kGrid.size() || column >= m_kGrid[row].size()) return nullptr;
    return m_kGrid[row][column];
}

bool CCellSpawner::Init(const CCellSpawnerInit& init) {
    m_usWidth = init.m_usWidth;
    m_usHeight = init.m_usHeight;
    m_iRows = std::max(0, init.m_iRows);
    m_iColumns = std::max(0, init.m_iColumns);
    for (int i = 0; i < 3; ++i) {
        m_afOrigin[i] = init.m_pOrigin ? init.m_pOrigin[i] : 0.0f;
        m_afCellSize[i] = init.m_pCellSize ? init.m_pCellSize[i] : 0.0f;
    }
    m_fTileSize = init.m_fTileSize;
    m_kGrid.assign(static_cast<size_t>(m_iRows), std::vector<const float*>(static_cast<size_t>(m_iColumns), nullptr));
    m_pRenderer = init.m_pRenderer;
    if (!m_pRenderer) return false;

    m_pLoader->GetProgressListener()->SetRenderer(m_pRenderer);
    for (const std::string& folder : init.m_kTextureFolders) {
        if (CellIsAbsoluteFolder(folder)) m_pLoader->AddLoaderTextureFolder(folder);
        else m_pLoader->AddTextureFolder(folder);
    }

    PrPointer<PrNode> root = m_pLoader->LoadPMF(init.m_strModel, true, true);
    PrTriShape* shape = nullptr;
    if (!root || !FindFirstTriShape(root, shape, 2) || !shape) return false;
    PrTriShapeData* data = shape->GetShapeData();
    if (!data || !data->GetVertices()) return false;

    const uint32_t vertices = data->GetVertexCount();
    const uint32_t triangles = data->GetTriangleCount();
    const uint32_t slots = static_cast<uint32_t>(m_usWidth) * m_usHeight;
    if (slots == 0 || vertices == 0 || triangles == 0) return false;
    if (static_cast<uint64_t>(slots) * vertices > 65535u || static_cast<uint64_t>(slots) * triangles > 65535u)
        return false;
    if (data->GetTextureSets() == 0 || !data->GetTextures()) return false;
    const uint32_t indexCount = data->GetTriListLength();
    if (indexCount == 0 || indexCount % 3 != 0 || !data->GetTriList()) return false;

    // Positions: the template at each slot's base. The height offset is the
    // root's (SetCentre), so it is not added to the vertices too.
    const uint32_t total = slots * vertices;
    auto* positions = new PrPoint3[total];
    for (uint32_t i = 0; i < slots; ++i) {
        const uint32_t a = i % m_usWidth;
        const uint32_t b = i / m_usWidth;
        const PrPoint3 base(m_afOrigin[0] + static_cast<float>(a) * m_afCellSize[0],
                            m_afOrigin[1] + static_cast<float>(b) * m_afCellSize[1], m_afOrigin[2]);
        for (uint32_t v = 0; v < vertices; ++v) positions[i * vertices + v] = base + data->GetVertices()[v];
    }
    const uint16_t nbt = data->GetNormalBinormalTangent();
    PrPoint3* normals = CellCopyPerSlot(data->GetNormals(), vertices, nbt ? 3u : 1u, slots);
    PrColorA* colors = CellCopyPerSlot(data->GetColors(), vertices, 1u, slots);
    const uint16_t sets = data->GetTextureSets();
    PrPoint2* textures = CellCopyPerSlot(data->GetTextures(), vertices, sets, slots);

    m_kIndices.assign(data->GetTriList(), data->GetTriList() + indexCount);
    m_uiIndexCount = indexCount;
    m_usVertices = static_cast<uint16_t>(vertices);
    m_kSlotStart.assign(slots, -1);
    m_kBlockOwner.assign(static_cast<size_t>(slots) * triangles, -1);
    const float s = m_fTileSize;
    m_kUVTable = {0.0f, s, s, s, s, 0.0f, 0.0f, 0.0f};

    auto* indices = new uint16_t[static_cast<size_t>(slots) * indexCount]();
    auto* mesh = new PrTriShapeDynamicData(static_cast<uint16_t>(total), positions, normals, colors, textures, sets,
                                           nbt, static_cast<uint16_t>(slots * triangles), indices,
                                           static_cast<uint16_t>(total), 0);
    mesh->MarkAsChanged(PrGeometryData::VERTEX_MASK | PrGeometryData::NORMAL_MASK | PrGeometryData::COLOR_MASK |
                        PrGeometryData::TEXTURE_MASK);
    shape->SetModelData(mesh);

    auto* zbuffer = static_cast<PrZBufferProperty*>(shape->GetPropertyOfType(PrProperty::ZBUFFER));
    if (!zbuffer) {
        zbuffer = new PrZBufferProperty;
        shape->AttachProperty(zbuffer);
    }
    zbuffer->SetZBufferTest(true);
    zbuffer->SetZBufferWrite(false);

    m_spShape = shape;
    m_spRoot = root.Get();
    root->UpdatePropertiesDownward();
    root->UpdateEffects();
    root->Update(0.0f, true);
    m_pRenderer->AttachScene(root);
    shape->SetAppCulled(true);
    SetCentre(0, 0);
    return true;
}

void CCellSpawner::UpdateSlot(const float* data, uint16_t a, uint16_t b) {
    if (!m_spShape || m_kUVTable.empty() || a >= m_usWidth || b >= m_usHeight) return;
    auto* mesh = static_cast<PrTriShapeDynamicData*>(m_spShape->GetShapeData());
    if (!mesh) return;
    const uint32_t slot = static_cast<uint32_t>(a) + static_cast<uint32_t>(b) * m_usWidth;
    const uint32_t triangles = m_uiIndexCount / 3;
    uint16_t* indices = mesh->GetTriList();
    const uint32_t active = mesh->GetActiveTriangleCount();
    if (data) {
        PrPoint2* uv = mesh->GetTextures();
        const uint32_t corners = std::min<uint32_t>(m_usVertices, 4);
        for (uint32_t k = 0; uv && k < corners; ++k) {
            uv[slot * m_usVertices + k].x = m_kUVTable[2 * k] + data[0];
            uv[slot * m_usVertices + k].y = m_kUVTable[2 * k + 1] + data[1];
        }
        mesh->MarkAsChanged(PrGeometryData::TEXTURE_MASK);
        if (m_kSlotStart[slot] < 0) {
            const uint32_t start = active * 3;
            for (uint32_t k = 0; k < m_uiIndexCount; ++k)
                indices[start + k] = static_cast<uint16_t>(slot * m_usVertices + m_kIndices[k]);
            m_kSlotStart[slot] = static_cast<int32_t>(start);
            m_kBlockOwner[start / 3] = static_cast<int32_t>(slot);
            mesh->SetActiveTriangleCount(static_cast<uint16_t>(active + triangles));
        }
    } else if (m_kSlotStart[slot] >= 0) {
        const uint32_t hole = static_cast<uint32_t>(m_kSlotStart[slot]);
        const uint32_t last = active * 3 - m_uiIndexCount;
        const int32_t owner = m_kBlockOwner[last / 3];
        std::memmove(indices + hole, indices + last, m_uiIndexCount * sizeof(uint16_t));
        if (owner >= 0) m_kSlotStart[static_cast<uint32_t>(owner)] = static_cast<int32_t>(hole);
        m_kBlockOwner[hole / 3] = owner;
        mesh->SetActiveTriangleCount(static_cast<uint16_t>(active - triangles));
        m_kSlotStart[slot] = -1;
    }
    m_spShape->SetAppCulled(mesh->GetActiveTriangleCount() == 0);
}

void CCellSpawner::SetCell(const float* data, uint8_t row, uint8_t column) {
    if (row >= m_kGrid.size() || column >= m_kGrid[row].size()) return;
    m_kGrid[row][column] = data;
    const int32_t a = static_cast<int32_t>(row) - FirstRow();
    const int32_t b = static_cast<int32_t>(column) - FirstColumn();
    if (a >= 0 && a < m_usWidth && b >= 0 && b < m_usHeight)
        UpdateSlot(data, static_cast<uint16_t>(a), static_cast<uint16_t>(b));
}

void CCellSpawner::SetCentre(uint8_t row, uint8_t column) {
    m_iCentreRow = row;
    m_iCentreColumn = column;
    for (uint16_t a = 0; a < m_usWidth; ++a)
        for (uint16_t b = 0; b < m_usHeight; ++b) {
            const int32_t r = FirstRow() + a;
            const int32_t c = FirstColumn() + b;
            const float* data = r >= 0 && c >= 0 ? GetCell(static_cast<uint32_t>(r), static_cast<uint32_t>(c)) : nullptr;
            UpdateSlot(data, a, b);
        }
    if (m_spRoot) {
        m_spRoot->SetTranslate(PrPoint3(static_cast<float>(FirstRow()) * m_afCellSize[0],
                                        static_cast<float>(FirstColumn()) * m_afCellSize[1], m_afCellSize[2]));
        m_spRoot->Update(0.0f, true);
    }
}

void CCellSpawner::Clear() {
    if (m_pRenderer && m_spRoot) m_pRenderer->DetachScene(m_spRoot);
    m_kIndices.clear();
    m_uiIndexCount = 0;
    m_kSlotStart.clear();
    m_kBlockOwner.clear();
    if (m_spShape && m_spRoot) {
        m_kUVTable.clear();
        m_spShape = nullptr;
        m_spRoot = nullptr;
    }
}

} // namespace Gfx
