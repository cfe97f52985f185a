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
    // Every pushed character stands on its cell's centre and the crowd
    // victim's body is at its target (within 1e-6, squared).
    bool StepPushedCharactersArrived() const;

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
    // The default length (ms) of one of the block's animation sets.
    static int32_t GetAnimationSetDuration(int set);

    CStateCharacterBlockAction();
    ~CStateCharacterBlockAction() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    // Picks and plays the attacker's and the defender's animations of the
    // outcome (StateCharacterBlockAftermath.cpp).
    virtual void PlayBlockAnimations();

    int32_t GetBlockResult() const { return m_iBlockResult; }
    bool IsHornsUsed() const { return m_bHornsUsed; }
    bool IsFrenzySecondBlock() const { return m_bFrenzySecondBlock; }
    bool IsWaitingForBall() const { return m_bWaitBall; }
    bool IsWaitingForBallBeforePilingOn() const { return m_bWaitBallForPilingOn; }
    bool IsPilingOnDone() const { return m_bPilingOnDone; }
    bool IsWrestleUsed() const { return m_bWrestleUsed; }
    bool IsStabUsed() const { return m_bStabUsed; }
    bool IsStabOffered() const { return m_bStabOffered; }
    bool IsChainsawUsed() const { return m_bChainsawUsed; }
    int32_t GetChainsawResult() const { return m_iChainsawResult; }
    int32_t GetAttackerArmourResult() const { return m_iAttackerArmourResult; }
    int32_t GetAttackerInjuryResult() const { return m_iAttackerInjuryResult; }
    int32_t GetDefenderArmourResult() const { return m_iDefenderArmourResult; }
    int32_t GetDefenderInjuryResult() const { return m_iDefenderInjuryResult; }
    int32_t GetFightResult() const { return m_iFightResult; }
    const std::vector<CActorCharacter*>& GetAssistants() const { return m_vAssistants; }
    CActorCharacter* GetDefender() const;
    // The attacker is a Juggernaut blitzer: it can use Juggernaut and is its
    // team's blitzing character.
    static bool IsJuggernautBlitzer(const CActorCharacter* attacker);
    // The character is its team's blitzing character.
    static bool IsBlitzer(const CActorCharacter* character);
    // The ball lets a block go on: the match is in phase 10, the ball (or the
    // bomb) is carried, or it lies idle on a cell no character occupies.
    static bool IsBallSettledForBlock();

    // ---- the sequence (StateCharacterBlockAction.cpp)
    void ContinueBlock(Sdk::CState* previous);
    // What the finished state left behind; true when it pushed a state or
    // ended the block.
    bool ReadSubStateResult(Sdk::CState* previous);
    // The outcome of the face; true when it pushed a state.
    bool ApplyBlockResult();
    // Serves the next pending roll in the fixed order; true when it pushed.
    bool PushNextRoll();
    // After the last roll: knock-downs, pushes, the ball; true when it pushed
    // a state or ended the block.
    bool FinishBlockResult();
    // Moves the pushed characters to their new cells (the last first), hands
    // the crowd victim to the crowd and starts the follow-up.
    void ApplyPushChainCells();
    // Puts back the strengths and armour values saved at the start.
    void RestoreCharacteristics();

    // ---- the aftermath (StateCharacterBlockAftermath.cpp)
    // Strip Ball, the wait for every character to arrive, Piling On, then
    // EndBlock.
    void StepPushAndFollowUp(int32_t dt);
    // Frenzy's second block, Rezav Lust, or the end of the block.
    void EndBlock();

protected:
    // Pops the block (queued).
    void PopBlock();
    // Pops the character's current state (queued) unless it is null.
    static void PopCurrentStateOf(CActorCharacter* character);
    // The character that goes into the crowd: the occupant of the chain's
    // last cell before its off-pitch entry, else the defender.
    CActorCharacter* FindCrowdVictim() const;
    void CancelBlock();
    // Both down without Wrestle: Block keeps each standing; the others' armour
    // (or with Ball & Chain their injury) rolls are wanted.
    void WantBothDownRolls();
    // The armour roll of a victim, or with a usable Ball & Chain its injury
    // roll (the armour counts as broken).
    void WantArmourOrInjury(bool attacker);
    void CollectAssistants();
    void SetStrength(CActorCharacter* character, float strength);
    void SetArmourStep(CActorCharacter* character, int step);
    static void PostAttributesChanged(CActorCharacter* character);
    // Claw of the other side: the victim's armour counts one step below
    // Claw's step when it is at least that.
    void ApplyClaw(CActorCharacter* victim, CActorCharacter* clawer);
    void ResetBlockFields();

    bool m_bFightMode = false;
    int32_t m_iEngagementId = -1;
    bool m_bFirstContinue = true;
    bool m_bWaitBall = false;
    bool m_bWaitBallForPilingOn = false;
    bool m_bBallHeld = false;
    std::unique_ptr<CRollRequest> m_pChainsawRoll;
    std::unique_ptr<CRollRequest> m_pBlockRoll;
    std::unique_ptr<CRollRequest> m_pAttackerArmourRoll;
    std::unique_ptr<CRollRequest> m_pAttackerInjuryRoll;
    std::unique_ptr<CRollRequest> m_pDefenderArmourRoll;
    std::unique_ptr<CRollRequest> m_pDefenderInjuryRoll;
    std::unique_ptr<CRollRequest> m_pCrowdInjuryRoll;
    std::unique_ptr<CRollRequest> m_pDauntlessRoll;
    std::unique_ptr<CRollRequest> m_pFoulAppearanceRoll;
    std::unique_ptr<CRollRequest> m_pFightRoll;
    int32_t m_iFightResult = -1;
    int32_t m_iChainsawResult = -1;
    int32_t m_iBlockResult = -1;
    int32_t m_iAttackerArmourResult = -1;
    int32_t m_iAttackerInjuryResult = -1;
    int32_t m_iDefenderArmourResult = -1;
    int32_t m_iDefenderInjuryResult = -1;
    int32_t m_iDefenderAnimationTime = -1;
    bool m_bHornsUsed = false;
    bool m_bFrenzySecondBlock = false;
    bool m_bPilingOnDone = false;
    bool m_bWrestleUsed = false;
    bool m_bStabUsed = false;
    bool m_bChainsawUsed = false;
    bool m_bStabOffered = false;
    // The strength and armour parts of the characteristics saved at the
    // start (the temporary changes of a block are written there).
    float m_fAttackerStrength = 0.0f;
    float m_fAttackerArmour = 0.0f;
    float m_fDefenderStrength = -1.0f;
    float m_fDefenderArmour = -1.0f;
    bool m_bDefenderSaved = false;
    CActorCharacter* m_pSavedDefender = nullptr;
    std::vector<CActorCharacter*> m_vAssistants;
    CActorCharacter* m_pFighter = nullptr;
    bool m_bAttackerPushed = false;
    bool m_bFollowUpMoving = false;
    bool m_bStripBallDone = false;
};

class CStateCharacterBlockActionTT : public CStateCharacterBlockAction {
    SDK_DECLARE_CLASS(CStateCharacterBlockActionTT)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStateCharacterBlockActionRT : public CStateCharacterBlockAction {
    SDK_DECLARE_CLASS(CStateCharacterBlockActionRT)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
};

// Plays the two animation sets of a block together: a set already playing
// is not restarted; a negative set leaves that character alone.
void PlayBlockAnimationPair(CActorCharacter* attacker, int attackerSet, CActorCharacter* defender, int defenderSet);

} // namespace KR
