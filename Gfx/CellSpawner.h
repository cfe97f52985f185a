#pragma once
// The cell spawner draws a window of W x H square tiles over a logical grid of
// cells (the pitch-cell markers): one template quad from a model file copied
// into one dynamic triangle mesh; each visible cell shows the atlas tile the
// game assigns to it. Cells are switched on and off by adding or removing
// their triangles from the mesh's active part (one draw call, no
// reallocation). The window can be re-centred over the grid.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrRefObject.h"

class PrAVObject;
class PrTriShape;

namespace Gfx {

class CRenderer;
class CObjectLoader;

struct CCellSpawnerInit {
    CRenderer* m_pRenderer = nullptr;
    uint16_t m_usWidth = 0;     // W: cells along the first axis
    uint16_t m_usHeight = 0;    // H
    int32_t m_iRows = 0;        // logical grid rows
    int32_t m_iColumns = 0;     // logical grid columns
    std::string m_strModel;
    const float* m_pOrigin = nullptr;    // 3 floats
    const float* m_pCellSize = nullptr;  // x step, y step, height offset
    float m_fTileSize = 0.0f;            // size of one atlas tile in texture coordinates
    std::vector<std::string> m_kTextureFolders;
    void AddTextureFolder(const std::string& folder) { m_kTextureFolders.push_back(folder); }
};

class CCellSpawner {
public:
    CCellSpawner();
    virtual ~CCellSpawner();
    CCellSpawner(const CCellSpawner&) = delete;
    CCellSpawner& operator=(const CCellSpawner&) = delete;

    // Builds the window mesh; false on any failure (no message).
    bool Init(const CCellSpawnerInit& init);
    // data: two floats (u, v), the caller's; null clears the cell.
    void SetCell(const float* data, uint8_t row, uint8_t column);
    void SetCentre(uint8_t row, uint8_t column);
    void Clear();

    // Window slot (a, b), slot index a + b x W.
    void UpdateSlot(const float* data, uint16_t a, uint16_t b);

    PrTriShape* GetShape() const { return m_spShape; }
    PrAVObject* GetModelRoot() const { return m_spRoot; }
    uint16_t GetWidth() const { return m_usWidth; }
    uint16_t GetHeight() const { return m_usHeight; }
    uint16_t GetTemplateVertexCount() const { return m_usVertices; }
    uint32_t GetIndexCount() const { return m_uiIndexCount; }
    // -1 when the slot is inactive.
    int32_t GetSlotStart(uint32_t slot) const { return slot < m_kSlotStart.size() ? m_kSlotStart[slot] : -1; }
    int32_t GetCentreRow() const { return m_iCentreRow; }
    int32_t GetCentreColumn() const { return m_iCentreColumn; }
    const float* GetCell(uint32_t row, uint32_t column) const;
    CObjectLoader* GetLoader() const { return m_pLoader.get(); }

private:
    int32_t FirstRow() const { return m_iCentreRow - m_usWidth / 2; }
    int32_t FirstColumn() const { return m_iCentreColumn - m_usHeight / 2; }

    std::vector<std::vector<const float*>> m_kGrid;
    PrPointer<PrTriShape> m_spShape;
    PrPointer<PrAVObject> m_spRoot;
    uint16_t m_usWidth = 0;
    uint16_t m_usHeight = 0;
    int32_t m_iRows = 0;
    int32_t m_iColumns = 0;
    float m_afOrigin[3] = {0.0f, 0.0f, 0.0f};
    float m_afCellSize[3] = {0.0f, 0.0f, 0.0f};
    uint16_t m_usVertices = 0;
    CRenderer* m_pRenderer = nullptr;
    std::vector<float> m_kUVTable;  // 4 (u, v) pairs; empty until Init
    std::unique_ptr<CObjectLoader> m_pLoader;
    std::vector<uint16_t> m_kIndices;  // the template's index list
    uint32_t m_uiIndexCount = 0;       // K
    // Index starts reach 3 x 65535 and slots 65535: both kept in 32 bits.
    std::vector<int32_t> m_kSlotStart;
    std::vector<int32_t> m_kBlockOwner;
    float m_fTileSize = 0.0f;
    int32_t m_iCentreRow = 0;
    int32_t m_iCentreColumn = 0;
};

} // namespace Gfx
