#pragma once
// The match flow: the kick-off states.
//
// KR::CStateMatchEngagement waits for the kicking side's target (command 10,
// or a random legal target when the time runs out), scatters the kick and
// hands over to KR::CStateMatchEngagementKickoffBegin, which has the kicker
// play the kick. While the ball flies, the kick-off return
// (KR::CStateMatchEngagementKickoffreturnTT / RT) lets one receiving player
// with the KickOffReturn skill move towards the landing point; then the
// kick-off events run (their own states) and
// KR::CStateMatchEngagementKickoffEnd lands the ball. The last state,
// KR::CStateMatchEngagementTouchback, watches the landed ball, gives the
// receiving side a touchback when the kick was bad, and hands the match to
// the turn flow.

#include <cstdint>
#include <vector>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CActorMatch;
class CActorTeam;
class CCell;

// What the kick-off reads of the match around it, in one place.
class CKickoffLinks {
public:
    // The team of a kick-off role (0 kicking, 1 receiving), or null.
    static CActorTeam* GetTeamByRole(int32_t role);
    // The team's characters on the pitch, in the team's list order.
    static std::vector<CActorCharacter*> GetField(const CActorTeam* team);
    static bool IsStanding(const CActorCharacter* character);
    // The row lies in the half the team of that side owns.
    static bool IsRowInOwnHalf(int side, int row);
    // The match's time limit of the kick-off decisions (ms).
    static int32_t GetDefaultTimeout(const CActorMatch* match);
    // The cell the placement put the kicker on (null when unset).
    static CCell* GetKickerCell(const CActorMatch* match);
    // An early end of the match has been decided.
    static bool IsPrematureEndDone(const CActorMatch* match);
    // No turn (turn-based) or no time (real-time) of the half has been played.
    static bool IsFirstKickoffOfHalf(const CActorMatch* match);
    static bool HasMasterChef(const CActorTeam* team);
};

// The scatter of a kick: direction d (0..7) and distance n (cells) from two
// draws of the match generator.
struct SKickScatter {
    int32_t iDirection = 0;
    // The distance rolled (1..6) before the Kick skill's reduction.
    int32_t iRawDistance = 0;
    // The distance the ball travels.
    int32_t iDistance = 0;
};

class CStateMatchEngagement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagement)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // Scatters the kick from the target cell (null: a random legal target),
    // stores the landing point and changes to the kick's begin state.
    void Kick(CCell* target);
    // A random legal target in the receiving half's central columns; null
    // when none qualifies.
    CCell* ChooseDefaultTarget() const;

    // The scatter of two draws: d = first mod 8, n = second mod 6 + 1;
    // with the Kick skill (kickValue > 0) n becomes n / kickValue truncated;
    // without dispersion n is 0.
    static SKickScatter ComputeScatter(uint32_t first, uint32_t second, float kickValue, bool noDispersion);
    // The step (dx, dy) in cells of a scatter direction.
    static void GetScatterStep(int32_t direction, int32_t& dx, int32_t& dy);

    int32_t GetTimeSpent() const { return m_iTimeSpent; }

private:
    int32_t m_iTimeSpent = 0;
};

class CStateMatchEngagementKickoffBegin : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffBegin)
public:
    void Enter(Sdk::CState* previous) override;
    // Watches the kicker's kick: once it has played out, the kick-off return.
    bool Step(int32_t dt) override;

    CActorCharacter* GetKicker() const { return m_pKicker; }

private:
    CActorCharacter* m_pKicker = nullptr;
    bool m_bKickSeen = false;
    bool m_bDone = false;
    int32_t m_iWaited = 0;
};

class CStateMatchEngagementKickoffEnd : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffEnd)
public:
    void Enter(Sdk::CState* previous) override;
    // The common end: the landing marker goes, the touchback state comes.
    void Continue();
};

class CStateMatchEngagementKickoffreturn : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffreturn)
public:
    // The returner goes to the cell (both given), then Finish.
    virtual void Return(CActorCharacter* character, CCell* cell);
    // The master chef at the first kick-off of a half, else the event.
    virtual void Finish();

    // The landing point is on the pitch, in the receiving team's own half.
    bool CanReturn() const;
    static bool IsReturnCandidate(const CActorCharacter* character);
    // The candidate of the receiving field list nearest the landing point.
    CActorCharacter* FindReturner() const;
    // The real-time returner's destination: towards the landing cell, at
    // most its KickOffReturn value on each axis, on a free cell.
    CCell* GetReturnCell(const CActorCharacter* character) const;
    // The destination test the human side applies to its click.
    static bool IsReturnCellAllowed(const CActorCharacter* returner, uint8_t x, uint8_t y);

    // The return command's entry (team, character, cell).
    void ChooseReturn(CActorCharacter* character, CCell* cell) { Return(character, cell); }
};

class CStateMatchEngagementKickoffreturnTT : public CStateMatchEngagementKickoffreturn {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffreturnTT)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    void Return(CActorCharacter* character, CCell* cell) override;

    // The receiving human side's time left to choose (ms); 0 for any other side.
    static int32_t GetTimeLeft();
};

class CStateMatchEngagementKickoffreturnRT : public CStateMatchEngagementKickoffreturn {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffreturnRT)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStateMatchEngagementTouchback : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementTouchback)
public:
    // The longest wait for a ball nobody of the receiving side can take
    // (ms): then the kick-off ends with the ball where it lies.
    static constexpr int32_t kNoTakerWaitMs = 30000;

    ~CStateMatchEngagementTouchback() override;
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    // The touchback command: the character (or the first standing one of
    // the receiving field) gets the ball, then the kick-off ends.
    void GiveBall(CActorCharacter* character);
    // Empties the match machine and starts the turn flow.
    void EndKickoff();
    // The touchback command's entry.
    void ChooseCharacter(CActorCharacter* character) { GiveBall(character); }

    // The receiving human side's time left to choose (ms); 0 for any other side.
    static int32_t GetTimeLeft();

    bool IsHandedOver() const { return m_bHandedOver; }
    int32_t GetTimer() const { return m_iTimer; }
    bool CanGive() const { return m_bCanGive; }
    bool IsEnded() const { return m_bEnded; }

private:
    void ResetMembers();
    // Starts the touchback's notice (can give) or waits (cannot).
    void BeginTouchback(int32_t dt);

    bool m_bHandedOver = false;
    int32_t m_iTimer = -1;
    bool m_bCanGive = true;
    // Time waited with nobody able to take the ball.
    int32_t m_iNoTakerWait = 0;
    bool m_bEnded = false;
};

} // namespace KR
