#pragma once
// The match flow: the kick-off event states.
//
// While the kicked ball hangs in the air, the event state rolls the kick-off
// event (2 to 12, the sum of two dice; -1 none) and applies its immediate
// effect; the explanation state tells both sides and waits for both
// acknowledgements (lockstep command 14); the master chef state does the
// same for the master chef at the first kick-off of a half. The scene,
// replacement, replacement-under-the-ball and free-turn states then play
// the longer consequences, in that order, each passing on at once when the
// event gives it nothing to do.

#include <cstdint>
#include <string>

#include "game/Game/Actors/Match/StateMatchBase.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"

namespace KR {

class CActorCharacter;
class CActorTeam;
class CCell;

// One row of the kick-off event table.
struct SKickoffEventRow {
    int32_t iEvent = -1;
    // The event's name (the sound cues use "PreMatch" + name where one exists).
    const char* pszName = "";
    // The event's name in the log ("Strings_Localized").
    int32_t iLogNameText = 0;
    // The explanation text ("Strings_Formatted").
    int32_t iExplainText = 0;
};

class CStateMatchEngagementEvent : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementEvent)
public:
    // The row of an event number; null outside 2 to 12.
    static const SKickoffEventRow* GetEventRow(int32_t event);

    // Kick-off events are in use: the set-up's "bPreMatchEvent" (on without a
    // set-up), overridden by the game variable "UsePreMatchEvents"; off under
    // the scenario hook DisableEngagementEvent.
    static bool IsEventEnabled();

    // Rolls and applies the event, writes its log line, then changes to the
    // explanation. Without a kicking team it does nothing.
    void Enter(Sdk::CState* previous) override;

    // ---- the handlers of the table (the argument is the event number)
    void ApplyGetTheRef();
    void ApplyRiot();
    void SetReceivingEventTeam();
    void ApplyCheeringFans();
    void ApplyWeatherChange();
    void ApplyCoaching();
    void ApplyQuickSnap();
    void ApplyBlitz();
    void ApplyThrowARock();
    void ApplyPitchInvasion();

    // A character of the team's field list that is not the kicker, drawn
    // without repetition from the match generator; when every draw fails,
    // the last one drawn (null for an empty list).
    static CActorCharacter* PickRockTarget(CActorTeam* team);

private:
    void ApplyEvent(int32_t event);
    // CheeringFans and coaching: D3 + cheering value + the extra count
    // (cheerleaders or assistant coaches); the higher total gets a re-roll,
    // a tie gives one to both and no event team.
    void ApplyCrowdContest(bool coaching);
};

// The explanation of the kick-off event: shown to the local human, the
// computer acknowledges at once, a network peer through its command.
class CStateMatchEngagementExplain : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementExplain)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // Hides the box and changes to the scene state, once.
    void Continue();
    // The box's validation: acknowledges the local human sides.
    static void OnBoxValidated(bool validated, CStateMatchEngagementExplain* state);
    // Command 14 for every local human side (team-list order); true.
    bool AcknowledgeLocalSides();
    // For every team in order: the computer acknowledges at once (command
    // 14); the text is shown once for the local human sides (a box with a
    // closing time unless timed is false); network and replay sides wait.
    // Without a box to show the text in, the local human sides are
    // acknowledged at once, so the kick-off never waits for a box that
    // cannot be answered.
    static void ShowExplanationBox(const std::string& text, bool timed);

    bool IsDone() const { return m_uDone != 0; }
    bool IsAcknowledged(int team) const { return team == 0 ? m_uFirstAck != 0 : m_uSecondAck != 0; }

private:
    uint8_t m_uDone = 0;
    uint8_t m_uFirstAck = 0;
    uint8_t m_uSecondAck = 0;
};

// The master chef at the first kick-off of a half: each team with a master
// chef rolls three dice; each 4 or more steals a re-roll from the opponent.
class CStateMatchEngagementMasterChefExplain : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementMasterChefExplain)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
    // Hides the box and changes to the event state.
    void Continue();

    bool IsAcknowledged(int team) const { return team == 0 ? m_uFirstAck != 0 : m_uSecondAck != 0; }

private:
    // The chef team's three dice and what they gained and took; the box text.
    void RollChef(CActorTeam* chef, CActorTeam* opponent, std::string& boxText);

    uint8_t m_uFirstAck = 0;
    uint8_t m_uSecondAck = 0;
};

// The free turn of a QuickSnap or a Blitz.
class CStateMatchEngagementFreeturn : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementFreeturn)
public:
    void Enter(Sdk::CState* previous) override;
    // Shows the hint 369 and changes to the end of the kick-off.
    void Continue();
};

// The rock and the pitch invasion hit their characters, then the flow
// waits until every character has settled.
class CStateMatchEngagementScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementScene)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    int32_t GetCountdown() const { return m_iCountdown; }
    // The online playing timers are held by this scene (once per hold).
    bool AreTimersHeld() const { return m_bTimersHeld; }

private:
    void ThrowRock();
    void InvadePitch();
    // The online playing timers (the lobby's; none in a local match), held
    // once and released once however often the scene asks.
    void HoldTimers();
    void ReleaseTimers();

    int32_t m_iCountdown = -1;
    bool m_bTimersHeld = false;
};

// The kicking side places again after a PerfectDefence.
class CStateMatchEngagementReplace : public CStateMatchPlacement {
    SDK_DECLARE_CLASS(CStateMatchEngagementReplace)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    // Changes to the replacement under the ball.
    void Continue();
};

// After a HighKick the receiving side may put one character under the ball.
class CStateMatchEngagementReplaceUnderBall : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementReplaceUnderBall)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // Puts the chosen character on the landing cell (refused in an opposing
    // tackle zone), then goes on.
    void Place();
    // Changes to the free turn (once).
    void Continue();
    // The time left to choose (DefaultTimeout - elapsed).
    int32_t GetTimeLeft() const;

    CCell* GetLandingCell() const { return m_pLandingCell; }
    CActorCharacter* GetChosen() const { return m_pChosen; }
    int32_t GetElapsed() const { return m_iElapsed; }
    // The landing cell does not take a replacement: outside the pitch, in
    // the kicking half (and, with older rules, the kicking side's last row).
    static bool IsReplacementSkipped(const CCell* landing, const CActorTeam* kicking);

private:
    int32_t m_iElapsed = 0;
    CActorCharacter* m_pChosen = nullptr;
    CCell* m_pLandingCell = nullptr;
    bool m_bAsked = false;
    bool m_bContinued = false;
};

} // namespace KR
