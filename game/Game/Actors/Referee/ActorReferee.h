#pragma once
// KR::CActorReferee: the match's referee (least form).
//
// It keeps its current cell and the scene node of its 3D object as far as
// the scenarios touch them: whether the object exists, the node's flags (bit
// 0 culled: not drawn) and the node's place on the pitch plane. Watching
// fouls and sending players off belong to the full referee.

#include <cstdint>

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CCell;

class CActorReferee : public CActor {
    SDK_DECLARE_CLASS(CActorReferee)
public:
    static constexpr uint32_t kNodeCulled = 1u;

    CActorReferee();
    ~CActorReferee() override;

    CCell* GetCell() const { return m_pCell; }

    // The 3D object (its scene node) exists.
    bool Has3DObject() const { return m_bHas3DObject; }
    void Set3DObject(bool has) { m_bHas3DObject = has; }
    uint32_t GetNodeFlags() const { return m_uNodeFlags; }
    void SetNodeFlags(uint32_t flags) { m_uNodeFlags = flags; }
    bool IsNodeCulled() const { return (m_uNodeFlags & kNodeCulled) != 0; }
    // (x, y) of the node on the pitch plane, and its facing (0: the default).
    void GetPosition2D(float& x, float& y) const { x = m_afPosition[0]; y = m_afPosition[1]; }
    float GetFacing() const { return m_fFacing; }

    // Places the 3D object on the cell's position with the default facing
    // and makes the cell the current one; null does nothing.
    void TeleportToCell(CCell* cell);

private:
    CCell* m_pCell = nullptr;
    bool m_bHas3DObject = false;
    uint32_t m_uNodeFlags = 0;
    float m_afPosition[2] = {0.0f, 0.0f};
    float m_fFacing = 0.0f;
};

} // namespace KR
