#pragma once
// KR::CActorPlayerTeam: the controller of a team (human, computer, network
// or replay; least form), with its computer-team actor (may be missing), and
// the player-team states the command layer answers.

#include <cstdint>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorAITeam;
class CActorCharacter;
class CCell;

class CActorPlayerTeam : public CActor {
    SDK_DECLARE_CLASS(CActorPlayerTeam)
public:
    CActorPlayerTeam();
    ~CActorPlayerTeam() override;

    CActorAITeam* GetAITeam() const { return m_pAITeam; }
    void SetAITeam(CActorAITeam* ai) { m_pAITeam = ai; }

private:
    CActorAITeam* m_pAITeam = nullptr;
};

class CStatePlayerTeam : public Sdk::CState {
    SDK_DECLARE_CLASS(CStatePlayerTeam)
public:
    CStatePlayerTeam();
    ~CStatePlayerTeam() override;
};

class CStatePlayerTeamPlacement : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamPlacement)
public:
    // Places the character (the least form keeps the last placement); true.
    bool PlaceCharacter(CActorCharacter* character, CCell* cell);
    CActorCharacter* GetPlacedCharacter() const { return m_pCharacter; }
    CCell* GetPlacedCell() const { return m_pCell; }

private:
    CActorCharacter* m_pCharacter = nullptr;
    CCell* m_pCell = nullptr;
};

// The states that watch a throwing character.
class CStatePlayerTeamWatchThrower : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamWatchThrower)
public:
    CActorCharacter* GetThrower() const { return m_pThrower; }
    void SetThrower(CActorCharacter* thrower) { m_pThrower = thrower; }

private:
    CActorCharacter* m_pThrower = nullptr;
};

class CStatePlayerTeamInterception : public CStatePlayerTeamWatchThrower {
    SDK_DECLARE_CLASS(CStatePlayerTeamInterception)
};

class CStatePlayerTeamPassBlock : public CStatePlayerTeamWatchThrower {
    SDK_DECLARE_CLASS(CStatePlayerTeamPassBlock)
};

class CStatePlayerTeamPushSideStepCharacter : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamPushSideStepCharacter)
public:
    // Hands the side-step choice on and pops this state.
    void ChoosePush(CActorCharacter* pusher, CActorCharacter* pushed, uint8_t value, CCell* cell);
    CCell* GetChosenCell() const { return m_pCell; }
    int32_t GetChosenValue() const { return m_iValue; }

private:
    CCell* m_pCell = nullptr;
    int32_t m_iValue = -1;
};

} // namespace KR
