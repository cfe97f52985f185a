#pragma once
// KR::CActorWizard: a team's wizard (least form): casts its spell at a cell.
// KR::CSpell is a spell in play (its team) and KR::CStateWizard the state a
// wizard acts in (its wizard); both in their least forms.

#include <cstdint>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorTeam;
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
    // The team the wizard works for (null before it is hired).
    CActorTeam* GetTeam() const { return m_pTeam; }
    void SetTeam(CActorTeam* team) { m_pTeam = team; }

private:
    CActorTeam* m_pTeam = nullptr;
    CCell* m_pCell = nullptr;
    uint8_t m_uValue = 0;
    int m_iCasts = 0;
};

// A spell in play: the index of the team that cast it (0 or 1).
class CSpell {
public:
    explicit CSpell(int team = 0) : m_iTeam(team) {}
    virtual ~CSpell() = default;
    int GetTeamIndex() const { return m_iTeam; }

private:
    int m_iTeam;
};

// A state of a wizard: the wizard it belongs to.
class CStateWizard : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateWizard)
public:
    explicit CStateWizard(CActorWizard* wizard = nullptr) : m_pWizard(wizard) {}
    ~CStateWizard() override;
    CActorWizard* GetWizard() const { return m_pWizard; }

private:
    CActorWizard* m_pWizard;
};

} // namespace KR
