#pragma once
// The move states of a character.
//
// KR::CStateCharacterMove walks a character along its planned path, one
// pitch cell after the other. At every cell the character leaves, it runs
// in a fixed order the rules that may interrupt the walk: going for it
// beyond the movement allowance, a leap, tentacles, shadowing and the tackle
// zones of the opponents it leaves. Each of them is a state pushed over the
// move (a dice throw, a choice, the tackler's tackle); when it pops, the
// move resumes in Enter(previous) and goes on with the checks that follow.
// The move ends when the character stands at its last waypoint (it pops, or
// changes to WaitAction when the character carries the wait-for-action
// lock).
//
// KR::CStateCharacterMoveTT is the turn-based form; KR::CStateCharacterMoveRT
// the real-time form, which also chases a moving action target and asks for
// going for it at most once per move.

#include <cstdint>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateCharacterMove : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterMove)
public:
    CStateCharacterMove();
    ~CStateCharacterMove() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    // Going for it at the cell left; true when it pushed a state.
    virtual bool CheckGoingForIt(int32_t dt) = 0;

    CActorCharacter* GetFollower() const { return m_pFollower; }
    CActorCharacter* GetTentaclesUser() const { return m_pTentaclesUser; }
    CCell* GetLeftCell() const { return m_pLeftCell; }
    bool IsCellCheckPending() const { return m_bCellCheckPending; }
    bool IsRecentring() const { return m_bRecentre; }
    bool IsBallTried() const { return m_bBallTried; }
    const std::vector<CActorCharacter*>& GetCandidates() const { return m_vCandidates; }
    // The shadowing choice borrows the candidates (and empties the list).
    std::vector<CActorCharacter*>& GetShadowCandidates() { return m_vCandidates; }

    // The tackler a character leaving its cell meets: the best scored of the
    // opponents around the cell that may tackle it (PrehensiveTail 2, Tackle
    // 1; equal best scores are settled by one draw of the match generator),
    // else the follower, else null.
    static CActorCharacter* ChooseTackler(CActorCharacter* mover, CActorCharacter* follower);
    // The opponent around the mover's cell that may use a skill on it
    // against the mover (tentacles, shadowing).
    static bool IsSkillCandidate(const CActorCharacter* mover, const CActorCharacter* opponent, int32_t skill,
                                 bool allowCarrier);

protected:
    // The common part of Enter; false when Enter ends there (a state was
    // pushed, the move pops or the match stops every character).
    bool EnterMove(Sdk::CState* previous);
    // The ball carrier's step towards the end its team attacks.
    void CreditCarrierStep(CActorCharacter* character, const CCell* left);
    // The leave-cell checks; each true when it pushed a state.
    bool CheckLeap(CActorCharacter* character);
    bool CheckTentacles(CActorCharacter* character);
    bool CheckShadowing(CActorCharacter* character);
    bool CheckTackle(CActorCharacter* character);
    // The checks that follow the tentacles (leap under older rules,
    // shadowing, tackle); true when one pushed a state.
    bool RunChecksAfterTentacles(CActorCharacter* character);
    // The whole chain of leave-cell checks in the order of the rules.
    bool RunLeaveCellChecks(CActorCharacter* character);
    // Arrival at the last waypoint; true when the move ended.
    bool CheckArrival(CActorCharacter* character);
    // The loose ball lying or falling around the character; true when it
    // started a pick-up or a catch.
    bool CheckLooseBall(CActorCharacter* character);
    // The walking animation choice of Update.
    void ChooseAnimation(CActorCharacter* character);
    // Pops the move (queued: safe from inside any handler).
    void PostOwnPop();
    // A cell was left in the current frame (the character's previous cell).
    bool LeftCellThisFrame() const;

    CActorCharacter* m_pFollower = nullptr;
    CActorCharacter* m_pTentaclesUser = nullptr;
    bool m_bBallTried = false;
    bool m_bRecentre = false;
    bool m_bCellCheckPending = false;
    CCell* m_pLeftCell = nullptr;
    std::vector<CActorCharacter*> m_vCandidates;
    // The model's animation speed was changed by the move.
    bool m_bAnimSpeedChanged = false;

private:
    void ClearFields();
};

class CStateCharacterMoveTT : public CStateCharacterMove {
    SDK_DECLARE_CLASS(CStateCharacterMoveTT)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    bool CheckGoingForIt(int32_t dt) override;

private:
    // The going-for-it squares of the planned path are counted once per move.
    bool m_bSquaresCounted = false;
};

class CStateCharacterMoveRT : public CStateCharacterMove {
    SDK_DECLARE_CLASS(CStateCharacterMoveRT)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    bool CheckGoingForIt(int32_t dt) override;

    float GetSprintSpeedFactor() const { return m_fSprintSpeedFactor; }
    bool IsGoingForItArmed() const { return m_bGoingForItArmed; }
    bool IsSprinting() const { return m_bGoingForIt; }
    bool IsTargetReached() const { return m_bTargetReached; }

private:
    // The chase of a moving target; false when walking failed.
    bool ChaseStep(int32_t dt);
    void ClearRealTimeFields();

    float m_fSprintSpeedFactor = 1.0f;
    bool m_bGoingForItArmed = false;
    bool m_bGoingForIt = false;
    bool m_bTargetReached = false;
};

} // namespace KR
