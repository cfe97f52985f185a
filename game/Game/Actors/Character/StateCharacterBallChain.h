#pragma once
// Ball and chain (the random lurches and the push of a lying player) and
// Piling On.
//
// A ball-and-chain character (skill 76) sent to a cell does not walk there:
// KR::CStateCharacterMoveBallnChainRT (both flows, despite its name) makes it
// lurch one square at a time into one of the three squares ahead of it, one
// raw draw of the match generator per lurch, and hits what stands there: a
// move into an empty square, the block of a standing player (through the
// action on target), KR::CStateCharacterPushWithBallAndChains over a lying
// one, the walk into the crowd for a square off the pitch. The walk state
// stays below every lurch and is entered again after each (in the real-time
// flow a block or a push replaces it: one contact ends the walk).
//
// Piling On (skill 48): the blocker (the piler) throws itself on the player
// it has knocked down (its action target) to make the armour or the injury
// roll again, and ends knocked down itself. Turn-based: the piler's side is
// asked (command 39 answers through TakeAnswer); real-time: the computer's
// judgement (KR::AIDecidePilingOn) decides at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CActorCharacter;
class CCell;

// The computer's piling-on judgement for a piler and its victim: false for
// a piler carrying the ball, without a victim or against a dead victim;
// false when the piler or the ball has no cell or the ball lies within 3
// squares (step distance) of the piler; otherwise true when the victim's
// team has no one left on the pitch or the piler's team has at least as many
// characters on the pitch.
bool AIDecidePilingOn(const CActorCharacter* piler, const CActorCharacter* victim);

// ---------------------------------------------------------------------------
// The random walk of a ball-and-chain character.
class CStateCharacterMoveBallnChainRT : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterMoveBallnChainRT)
public:
    // Directions of the walk (m_iDirection).
    enum EDirection : int32_t {
        DIRECTION_NONE = -1,
        DIRECTION_UP_Y = 0,    // towards increasing second coordinate
        DIRECTION_UP_X = 1,    // towards increasing first coordinate
        DIRECTION_DOWN_Y = 2,  // towards decreasing second coordinate
        DIRECTION_DOWN_X = 3,  // towards decreasing first coordinate
    };
    // Off-pitch points lie this far (scene units) per square of offset.
    static constexpr float kOffPitchStep = 2.0f;

    // One square ahead: a cell of the pitch, or (no cell) a point off it.
    struct SLurchCandidate {
        CCell* pCell = nullptr;
        float afPoint[2] = {0.0f, 0.0f};
    };

    CStateCharacterMoveBallnChainRT();
    ~CStateCharacterMoveBallnChainRT() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;

    // The walk's direction from (x, y) to (tx, ty): along the second axis
    // when |dy| >= |dx| (0 when dy > 0, else 2), else along the first (1
    // when dx > 0, else 3).
    static int32_t ComputeDirection(int x, int y, int tx, int ty);
    // The three squares ahead of the cell in that direction, in their fixed
    // order, as candidates: a square on the pitch unless its occupant is
    // busy; a square off the pitch always, as the point 2.0 units per step
    // of its offset from the cell's centre (both axes).
    static void CollectCandidates(const CCell* cell, int32_t direction, std::vector<SLurchCandidate>& out);
    // The number of lurches of a walk starting now (both flows' rules).
    static int32_t CountLurches(const CActorCharacter* character);

    CCell* GetNextCell() const { return m_pNextCell; }
    int32_t GetStepsLeft() const { return m_iStepsLeft; }
    int32_t GetDirection() const { return m_iDirection; }
    bool IsMoved() const { return m_bMoved; }
    bool IsStarted() const { return m_bStarted; }
    bool IsBlocked() const { return m_bBlocked; }

private:
    void ClearFields();
    // Sets the direction and the count of lurches.
    void StartWalk(CActorCharacter* character);
    // Chooses the next lurch (one match draw when there are candidates).
    void ChooseLurch(CActorCharacter* character);
    // Queues the pop of this state.
    void PostOwnPop();

    CCell* m_pNextCell = nullptr;
    int32_t m_iStepsLeft = 0;
    int32_t m_iDirection = DIRECTION_NONE;
    bool m_bMoved = false;
    bool m_bStarted = false;
    bool m_bBlocked = false;
};

// ---------------------------------------------------------------------------
// The ball-and-chain character (the pusher, the owner) lurched into the
// square of a lying player (its action target): the target is pushed like a
// blocked player (the push-destination choice), takes an armour roll (an
// injury roll when broken), and a player pushed off the pitch takes the
// crowd's injury roll.
class CStateCharacterPushWithBallAndChains : public CStateCharacterShadowable {
    SDK_DECLARE_CLASS(CStateCharacterPushWithBallAndChains)
public:
    CStateCharacterPushWithBallAndChains();
    ~CStateCharacterPushWithBallAndChains() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // The crowd point of a victim pushed from origin (a point) off the cell
    // centre victimCentre: the centre plus the push vector; a point still
    // inside the pitch is moved 2.0 further from 0 on the first axis when
    // the push has no first-axis component, else on the second.
    static void ComputeCrowdPoint(const float origin[2], const float victimCentre[2], float out[2]);

    int32_t GetArmorResult() const { return m_iArmorResult; }
    int32_t GetInjuryResult() const { return m_iInjuryResult; }
    bool IsPushDone() const { return m_bPushDone; }
    const CRollRequest* GetArmorRoll() const { return m_pArmorRoll.get(); }
    const CRollRequest* GetInjuryRoll() const { return m_pInjuryRoll.get(); }
    const CRollRequest* GetCrowdInjuryRoll() const { return m_pCrowdInjuryRoll.get(); }

private:
    void ClearFields();
    void PostOwnPop();
    // Takes the push-destination choice's chain and finds the crowd victim.
    void TakePushChain(CActorCharacter* pusher, const Sdk::CState* choice);
    // Reads the roll that came back; false when previous was no throw.
    bool ReadRoll(CActorCharacter* pusher, const Sdk::CState* previous);
    // Pushes the next throw; false when none is left.
    bool PushNextRoll(CActorCharacter* pusher);
    // Moves every character of the chain and the pusher to their cells.
    void MoveChain(CActorCharacter* pusher);

    // The push chain, the pushed characters, the crowd victim and its
    // crowd point are the shadowable base's.
    std::unique_ptr<CRollRequest> m_pArmorRoll;
    std::unique_ptr<CRollRequest> m_pInjuryRoll;
    std::unique_ptr<CRollRequest> m_pCrowdInjuryRoll;
    int32_t m_iArmorResult = -1;
    int32_t m_iInjuryResult = -1;
    bool m_bPushDone = false;
    bool m_bFirstEnter = true;
};

// ---------------------------------------------------------------------------
// Piling On: the piler P (the owner) and its victim V (P's action target).
class CStateCharacterPilingOn : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterPilingOn)
public:
    CStateCharacterPilingOn();
    ~CStateCharacterPilingOn() override;

    bool OnInit() override;
    bool Release() override;
    bool Step(int32_t dt) override;
    void Exit(Sdk::CState* next) override;

    bool IsDecided() const { return m_bDecided; }
    int32_t GetArmorResult() const { return m_iArmorResult; }
    int32_t GetInjuryResult() const { return m_iInjuryResult; }
    float GetVictimArmour() const { return m_fVictimArmour; }
    int32_t GetAnimTimeLeft() const { return m_iAnimTimeLeft; }
    const uint8_t* GetBlockFlags() const { return m_abBlockFlags; }
    const CRollRequest* GetArmorRoll() const { return m_pArmorRoll.get(); }
    const CRollRequest* GetInjuryRoll() const { return m_pInjuryRoll.get(); }

protected:
    // The Enter shared by both forms.
    void EnterCommon(Sdk::CState* previous);
    // The rolls of a piling-on that goes ahead: the armour roll on a
    // knocked-down victim, else the armour counts as broken and the injury
    // is rolled.
    void WantRolls(const CActorCharacter* victim);
    // Pushes the next throw on the piler; false when no roll is left.
    bool StartNextRoll(CActorCharacter* piler);
    void PostOwnPop();
    CActorCharacter* GetVictim() const;

    bool m_bDecided = false;
    std::unique_ptr<CRollRequest> m_pArmorRoll;
    std::unique_ptr<CRollRequest> m_pInjuryRoll;
    int32_t m_iArmorResult = -1;
    int32_t m_iInjuryResult = -1;
    float m_fVictimArmour = -1.0f;
    int32_t m_iAnimTimeLeft = -1;
    uint8_t m_abBlockFlags[2] = {0, 0};
    // The side was asked (TT) or the computer judged (RT), once.
    bool m_bJudged = false;
    // The piling-on was carried out (the animation runs).
    bool m_bApplied = false;

    // The piling-on is carried out once its rolls are known.
    void Apply(CActorCharacter* piler);

private:
    void ClearFields();
};

class CStateCharacterPilingOnTT : public CStateCharacterPilingOn {
    SDK_DECLARE_CLASS(CStateCharacterPilingOnTT)
public:
    void Enter(Sdk::CState* previous) override;
    // The side's answer (command 39): 0 no piling on, 1 pile on. Taken once;
    // any other value is refused (logged).
    void TakeAnswer(uint8_t answer);
};

class CStateCharacterPilingOnRT : public CStateCharacterPilingOn {
    SDK_DECLARE_CLASS(CStateCharacterPilingOnRT)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
};

} // namespace KR
