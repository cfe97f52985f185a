#pragma once
// KR::CActorWizard: a team's wizard (least form): casts its spell at a cell.

#include <cstdint>

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CCell;

class CActorWizard : public CActor {
    SDK_DECLARE_CLASS(CActorWizard)
public:
    CActorWizard();
    ~CActorWizard() override;

    // The least form keeps the cast: its cell (or none) and value.
    void CastSpell(CCell* cell, uint8_t value) { m_pCell = cell; m_uValue = value; ++m_iCasts; }
    CCell* GetLastCell() const { return m_pCell; }
    uint8_t GetLastValue() const { return m_uValue; }
    int GetCastCount() const { return m_iCasts; }

private:
    CCell* m_pCell = nullptr;
    uint8_t m_uValue = 0;
    int m_iCasts = 0;
};

} // namespace KR
