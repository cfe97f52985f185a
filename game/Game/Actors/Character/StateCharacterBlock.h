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
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CActorCharacter;
class CCell;

// The states that take a character away from cells where an opponent may
// shadow it (block, leap, the walk into the crowd, the ball-and-chain push),
// and the per-frame movement of the characters such a state pushes.
//
// Shadowing: OfferShadowing (once per state) collects the opponents with
// Shadowing that may follow the character out of its start cell and pushes
// the shadowing choice; the derived state's Enter hands the returning choice
// to TakeShadowingChoice, which sends the chosen shadower to the start cell.
//
// Pushes: the derived state fills the push chain (entry 0 the cell the first
// pushed character goes to, entry k+1 where the occupant of entry k goes;
// null: off the pitch), the pushed characters, the crowd victim and its
// body's target; StepPushedCharacters moves them each frame.
class CStateCharacterShadowable : public CStateCharacterPendingAction {
    SDK_DECLARE_CLASS(CStateCharacterShadowable)
public:
    bool OnInit() override;
    bool Release() override;

    // The opponents that may shadow the character (the shadowing choice
    // borrows the list).
    std::vector<CActorCharacter*>& GetShadowCandidates() { return m_vShadowCandidates; }
    CActorCharacter* GetShadower() const { return m_pShadower; }
    void SetShadower(CActorCharacter* shadower) { m_pShadower = shadower; }
    // The cell the character stood on when the action began.
    CCell* GetStartCell() const { return m_pStartCell; }
    void SetStartCell(CCell* cell) { m_pStartCell = cell; }
    bool IsShadowingOffered() const { return m_bShadowingOffered; }
    // Once per state: collects the candidates and pushes the shadowing
    // choice; true when it was pushed.
    bool OfferShadowing();
    // Back from the shadowing choice: takes its shadower and, while it still
    // follows, sends it to the start cell; forgets it otherwise. True when
    // previous was the shadowing choice (the caller stops there).
    bool TakeShadowingChoice(Sdk::CState* previous);
    // A chosen shadower that still follows walks to the start cell (the
    // character's cell when none was set); nothing when it walks already.
    void SendShadowerToStartCell();
    // The opponents around `from` that may shadow the character out of it:
    // standing, idle, not busy nor following already, Shadowing usable, not
    // the ball carrier, TakeRoot off; under newer rules neither a usable
    // Ball & Chain nor suspended tackle zones.
    static void CollectShadowers(const CActorCharacter* character, const CCell* from,
                                 std::vector<CActorCharacter*>& out);

    // ---- pushes
    const std::vector<CCell*>& GetPushChain() const { return m_vPushChain; }
    const std::vector<CActorCharacter*>& GetPushedCharacters() const { return m_vPushedCharacters; }
    CActorCharacter* GetCrowdVictim() const { return m_pCrowdVictim; }
    const float* GetCrowdTarget() const { return m_vCrowdTarget; }
    bool IsFollowUp() const { return m_bFollowUp; }
    int32_t GetAnimationTime() const { return m_iAnimationTime; }
    // One frame of the pushed characters: a pushed character arriving on the
    // loose ball's cell makes it rebound; each walks to its new cell; the
    // crowd victim's body moves towards its target; the animation time counts
    // down. False while the animation time is not over (-1: not started) or
    // when the following character's shadowing choice was pushed; else the
    // following character walks and the answer is true.
    virtual bool StepPushedCharacters(int32_t dt);

protected:
    void ResetShadowable();

    CActorCharacter* m_pShadower = nullptr;
    std::vector<CActorCharacter*> m_vShadowCandidates;
    CCell* m_pStartCell = nullptr;
    bool m_bShadowingOffered = false;
    // ---- pushes
    std::vector<CCell*> m_vPushChain;
    std::vector<CActorCharacter*> m_vPushedCharacters;
    CActorCharacter* m_pCrowdVictim = nullptr;
    float m_vCrowdTarget[2] = {0.0f, 0.0f};
    int32_t m_iAnimationTime = -1;
    bool m_bFollowUp = false;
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

protected:
    // ---- decisions and results
    int32_t m_iBlockResult = -1;
    bool m_bHornsUsed = false;
    bool m_bFrenzySecondBlock = false;
};

class CStateCharacterBlockActionTT : public CStateCharacterBlockAction {
    SDK_DECLARE_CLASS(CStateCharacterBlockActionTT)
};

class CStateCharacterBlockActionRT : public CStateCharacterBlockAction {
    SDK_DECLARE_CLASS(CStateCharacterBlockActionRT)
};

} // namespace KR
