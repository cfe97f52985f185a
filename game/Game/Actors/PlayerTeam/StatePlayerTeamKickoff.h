#pragma once
// The player-team states of the kick-off: the kicking side's target
// (EngageBall), the receiving side's kick-off return and its touchback
// choice. The plain classes decide nothing: the answer comes from the peer
// or the replay as a lockstep command. The computer's variants answer at
// once with the command (target: the centre of the receiving half; return:
// the nearest candidate towards the landing point; touchback: the first
// able player of the pitch). The human variants wait for the player's
// choice within the decision time and then answer as the computer would
// (the ball's target is the match's own time-out).

#include <cstdint>

#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"

namespace KR {

class CActorCharacter;
class CActorTeam;
class CCell;

// The common part of the kick-off's player-team states: the side's player
// team and match team, and the decision clock of the human variants.
class CStatePlayerTeamKickoffBase : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamKickoffBase)
public:
    CActorPlayerTeam* GetPlayerTeam() const;
    CActorTeam* GetTeam() const;
    // The decision clock (ms): elapsed and limit (0 without a clock).
    int32_t GetElapsed() const { return m_iElapsed; }
    int32_t GetLimit() const { return m_iLimit; }

protected:
    // Starts the clock with the side's decision time (the match's default
    // time-out when the set-up gave none).
    void StartClock();
    // Advances the clock; true once the time is up (then the clock stops).
    bool AdvanceClock(int32_t dt);

private:
    int32_t m_iElapsed = 0;
    int32_t m_iLimit = 0;
    bool m_bClockRunning = false;
};

class CStatePlayerTeamEngageBall : public CStatePlayerTeamKickoffBase {
    SDK_DECLARE_CLASS(CStatePlayerTeamEngageBall)
public:
    // The cell the computer aims at: the centre of the receiving half.
    static CCell* GetDefaultAimCell();
};

class CStatePlayerTeamEngageBallHuman : public CStatePlayerTeamEngageBall {
    SDK_DECLARE_CLASS(CStatePlayerTeamEngageBallHuman)
public:
    // With the game variable "GuiSkipEngagement" the side answers at once
    // as the computer does.
    void Enter(Sdk::CState* previous) override;
    // The player's chosen target: command 10, once.
    void ChooseTarget(CCell* cell);

private:
    bool m_bSent = false;
};

class CStatePlayerTeamEngageBallAI : public CStatePlayerTeamEngageBall {
    SDK_DECLARE_CLASS(CStatePlayerTeamEngageBallAI)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStatePlayerTeamKickoffreturn : public CStatePlayerTeamKickoffBase {
    SDK_DECLARE_CLASS(CStatePlayerTeamKickoffreturn)
public:
    // The computer's choice: the returner the match flow picks and its
    // allowed cell nearest the landing point; false when there is none.
    static bool ChooseDefaultReturn(CActorCharacter*& returner, CCell*& cell);

protected:
    // Command 11 with the choice, once.
    void SendReturn(CActorCharacter* returner, CCell* cell);
    bool IsSent() const { return m_bSent; }

private:
    bool m_bSent = false;
};

class CStatePlayerTeamKickoffreturnHumanTT : public CStatePlayerTeamKickoffreturn {
    SDK_DECLARE_CLASS(CStatePlayerTeamKickoffreturnHumanTT)
public:
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    // The player's click: sent when the cell passes the destination test
    // and the character is a return candidate; false otherwise.
    bool ChooseReturn(CActorCharacter* returner, uint8_t x, uint8_t y);
};

class CStatePlayerTeamKickoffreturnAITT : public CStatePlayerTeamKickoffreturn {
    SDK_DECLARE_CLASS(CStatePlayerTeamKickoffreturnAITT)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStatePlayerTeamKickoffreturnNetTT : public CStatePlayerTeamKickoffreturn {
    SDK_DECLARE_CLASS(CStatePlayerTeamKickoffreturnNetTT)
};

class CStatePlayerTeamTouchback : public CStatePlayerTeamKickoffBase {
    SDK_DECLARE_CLASS(CStatePlayerTeamTouchback)
public:
    // The first player of the team's pitch who is standing and has hands.
    static CActorCharacter* ChooseDefaultTaker(const CActorTeam* team);

protected:
    // Command 16 with the character, once.
    void SendTaker(CActorCharacter* character);

private:
    bool m_bSent = false;
};

class CStatePlayerTeamTouchbackHuman : public CStatePlayerTeamTouchback {
    SDK_DECLARE_CLASS(CStatePlayerTeamTouchbackHuman)
public:
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    void ChooseTaker(CActorCharacter* character) { SendTaker(character); }
};

class CStatePlayerTeamTouchbackAI : public CStatePlayerTeamTouchback {
    SDK_DECLARE_CLASS(CStatePlayerTeamTouchbackAI)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStatePlayerTeamTouchbackNet : public CStatePlayerTeamTouchback {
    SDK_DECLARE_CLASS(CStatePlayerTeamTouchbackNet)
};

} // namespace KR
