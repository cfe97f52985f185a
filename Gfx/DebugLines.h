#pragma once
// Coloured line segments shown for one frame, kept in growable line-geometry
// batches of the engine. Lines are added during a frame, drawn after it and
// cleared.

#include <cstdint>
#include <vector>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrRefObject.h"

class PrLines;

namespace Gfx {

class CDebugLines {
public:
    // One batch with room for the given number of lines.
    explicit CDebugLines(uint32_t lines);
    virtual ~CDebugLines();
    CDebugLines(const CDebugLines&) = delete;
    CDebugLines& operator=(const CDebugLines&) = delete;

    // False when no batch can take the line.
    virtual bool AddLine(const PrPoint3& from, const PrPoint3& to, const PrColorA& colour);
    // Updates every built batch (time 0, with controllers).
    virtual void Update();
    // Empties every batch; capacities and geometry stay.
    virtual void Clear();

    uint32_t GetBatchCount() const { return static_cast<uint32_t>(m_kBatches.size()); }
    uint16_t GetCapacity(uint32_t batch) const { return m_kCapacities[batch]; }
    uint16_t GetUsed(uint32_t batch) const { return m_kUsed[batch]; }
    PrLines* GetBatch(uint32_t batch) const { return m_kBatches[batch]; }

    // Test hook: when set, building a batch's geometry fails (an engine
    // failure); never set in a normal run.
    static inline bool ms_bTestFailGeometry = false;

private:
    bool AppendLine(uint32_t batch, const PrPoint3& from, const PrPoint3& to, const PrColorA& colour);
    void Grow(uint32_t batch, uint32_t capacity);
    void AddBatch();

    std::vector<uint16_t> m_kCapacities;
    std::vector<uint16_t> m_kUsed;
    std::vector<PrPointer<PrLines>> m_kBatches;
};

} // namespace Gfx
