#pragma once
// The block action: one block of an attacker (the owner) against the target
// of its current action (the defender), from the assists and the skills that
// act before the dice to the aftermath (pushes, follow-up, armour and injury,
// Frenzy's second block, Piling On). Every roll and every choice is a state
// pushed above it; the block resumes in Enter(previous) and reads what the
// finished state left behind.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Game/Actors/Character/StateCharacterOrders.h"

namespace KR {

class CActorCharacter;
class CCell;

// The states that take a character away from cells where an opponent may
// shadow it (block, leap, the walk into the crowd, the ball-and-chain push).
class CStateCharacterShadowable : public CStateCharacterPendingAction {
    SDK_DECLARE_CLASS(CStateCharacterShadowable)
public:
    // The opponents that may shadow the character (the shadowing choice
    // borrows the list).
    std::vector<CActorCharacter*>& GetShadowCandidates() { return m_vShadowCandidates; }
    CActorCharacter* GetShadower() const { return m_pShadower; }
    void SetShadower(CActorCharacter* shadower) { m_pShadower = shadower; }
    // The cell the character stood on when the action began.
    CCell* GetStartCell() const { return m_pStartCell; }
    void SetStartCell(CCell* cell) { m_pStartCell = cell; }
    // Once per state: collects the candidates and pushes the shadowing
    // choice; true when it was pushed.
    bool OfferShadowing();

protected:
    CActorCharacter* m_pShadower = nullptr;
    std::vector<CActorCharacter*> m_vShadowCandidates;
    CCell* m_pStartCell = nullptr;
    bool m_bShadowingOffered = false;
};

class CStateCharacterBlockAction : public CStateCharacterShadowable {
    SDK_DECLARE_CLASS(CStateCharacterBlockAction)
public:
    // Block faces (m_iBlockResult): -1 none.
    enum EBlockFace : int32_t {
        FACE_NONE = -1,
        FACE_ATTACKER_DOWN = 0,
        FACE_BOTH_DOWN = 1,
        FACE_PUSHED = 2,
        FACE_DEFENDER_STUMBLES = 3,
        FACE_DEFENDER_DOWN = 4,
    };
    int32_t GetBlockResult() const { return m_iBlockResult; }
    bool IsHornsUsed() const { return m_bHornsUsed; }
    bool IsFrenzySecondBlock() const { return m_bFrenzySecondBlock; }
    bool IsFollowUp() const { return m_bFollowUp; }
    const std::vector<CCell*>& GetPushChain() const { return m_vPushChain; }
    CActorCharacter* GetCrowdVictim() const { return m_pCrowdVictim; }

protected:
    // ---- decisions and results
    int32_t m_iBlockResult = -1;
    bool m_bHornsUsed = false;
    bool m_bFrenzySecondBlock = false;
    bool m_bFollowUp = false;
    // ---- push
    std::vector<CCell*> m_vPushChain;
    CActorCharacter* m_pCrowdVictim = nullptr;
};

class CStateCharacterBlockActionTT : public CStateCharacterBlockAction {
    SDK_DECLARE_CLASS(CStateCharacterBlockActionTT)
};

class CStateCharacterBlockActionRT : public CStateCharacterBlockAction {
    SDK_DECLARE_CLASS(CStateCharacterBlockActionRT)
};

} // namespace KR
