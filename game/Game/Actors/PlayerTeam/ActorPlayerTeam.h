#pragma once
// KR::CActorPlayerTeam: the controller of a team (human, computer, network
// or replay; least form), with its computer-team actor (may be missing), its
// character selection, and the player-team states the command layer and the
// scenarios answer.
//
// KR::CActorPlayerTeamHuman is the human controller: it keeps the chosen
// cells of the order being planned, the numbers of the characters it may not
// select and its cursor cell. While the scenario hook "DisableManualSelection"
// is on, no selection change passes.

#include <cstdint>
#include <utility>
#include <vector>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Actors/Character/ActorCharacterSelection.h"
#include "game/Game/Actors/Game/State.h"

namespace KR {

class CActorAITeam;
class CActorCharacter;
class CActorTeam;
class CCell;
class CStatePlayerTeamChoice;

class CActorPlayerTeam : public CActor {
    SDK_DECLARE_CLASS(CActorPlayerTeam)
public:
    CActorPlayerTeam();
    ~CActorPlayerTeam() override;

    CActorAITeam* GetAITeam() const { return m_pAITeam; }
    void SetAITeam(CActorAITeam* ai) { m_pAITeam = ai; }

    // ---- selection
    // The character selection (IDs of the actor store) and the selected
    // character, which a selection ring marks even when the selection does
    // not hold it.
    CActorCharacterSelection& GetSelection() { return m_selection; }
    const CActorCharacterSelection& GetSelection() const { return m_selection; }
    CActorCharacter* GetSelectedCharacter() const { return m_pSelectedCharacter; }
    // Selects the character alone, as a click of the player would (the
    // selection then holds it when it is in the actor store); refused
    // (false) for null and while "DisableManualSelection" is on.
    virtual bool SelectCharacter(CActorCharacter* character);
    // Empties the selection and the selected character; refused while
    // "DisableManualSelection" is on.
    bool ClearSelection();

    // The animation trace watches only teams whose trace gate is 0.
    int32_t GetTraceGate() const { return m_iTraceGate; }
    void SetTraceGate(int32_t gate) { m_iTraceGate = gate; }

    // ---- decisions asked of the side (ActorPlayerTeamAsk.cpp)
    // Controller flags: the match's flow bit joined with one controller bit.
    enum EControllerFlags : uint32_t {
        FLAG_REAL_TIME = 1u,
        FLAG_TURN_BASED = 2u,
        FLAG_HUMAN = 4u,
        FLAG_COMPUTER = 8u,
        FLAG_NETWORK = 16u,
        FLAG_REPLAY = 32u,
    };
    // The questions a character state may put to its side.
    enum EChoice : int {
        CHOICE_PUSH_CHARACTER,
        CHOICE_PUSH_SIDE_STEP_CHARACTER,
        CHOICE_USE_HAIL_MARY,
        CHOICE_USE_PILING_ON,
        CHOICE_CHOOSE_OPTIONAL_SKILLS,
        CHOICE_CHOOSE_REROLL_SINGLE,
        CHOICE_CHOOSE_REROLL_BLOCK,
        CHOICE_CHANGE_BLOCK_TO_MOVE,
        CHOICE_LAUNCH_BALL,
        CHOICE_REZAV_LUST,
        CHOICE_ANIMOSITY,
        CHOICE_INTERCEPTION,
        CHOICE_PASS_BLOCK,
        CHOICE_SELECT_MULTI_BLOCK_VICTIM,
        CHOICE_CHOOSE_APOTHECARY_RESULT,
        CHOICE_NEED_HEAL,
        CHOICE_USE_IGOR,
        CHOICE_WAITING,
        CHOICE_COUNT,
    };

    // The match team this controller plays (the team whose player team it
    // is), or null.
    CActorTeam* GetTeam() const;
    // The flow bit of the current match actor (1 real-time, 2 turn-based; 0
    // without a match) with the bit of the team's controller kind (0 human 4,
    // 1 computer 8, 2 network 16, 3 replay 32).
    uint32_t GetControllerFlags() const;
    // The factory of the choice state the flags select for a question (null:
    // nothing is asked). Human and computer sides get their turn-based
    // variant in the turn-based flow, the network side its NetTT variant
    // where one exists; the base class otherwise and always for a replay.
    static Sdk::StateFactory SelectChoiceFactory(EChoice choice, uint32_t flags);

    // Raised while a question to this side is open.
    bool IsDecisionPending() const { return m_bDecisionPending; }
    void SetDecisionPending(bool pending) { m_bDecisionPending = pending; }
    // Raised while a dice throw of one of the side's characters runs.
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    // The character the side is acting with (the blood-lust vampire, ...).
    CActorCharacter* GetCurrentCharacter() const { return m_pCurrentCharacter; }
    void SetCurrentCharacter(CActorCharacter* character) { m_pCurrentCharacter = character; }

    // The asking operations. Each selects the choice state's class by the
    // controller flags and queues its push on this machine (deferred: on
    // the deferred queue); false when no class applies (no flow bit). The
    // subject is the character the question is about; when none is given
    // the choice state looks it up when it starts. PushSideStepCharacter and
    // UseIgor push at once.
    bool AskPushCharacter(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskPushSideStepCharacter(CActorCharacter* subject = nullptr);
    bool AskUseHailMary(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskUsePilingOn(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskChooseOptionalSkills(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskChooseReRollSingle(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskChooseReRollBlock(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskChangeBlockToMove(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskLaunchBall(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskRezavLust(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskAnimosity(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskInterception(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskPassBlock(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskSelectMultiBlockVictim(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskChooseApothecaryResult(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskNeedHeal(bool deferred = false, CActorCharacter* subject = nullptr);
    bool AskUseIgor(CActorCharacter* subject = nullptr);
    // Puts this side into the waiting state while the other side decides.
    bool PushWaiting(bool deferred = false);
    // The generic form of the operations above.
    bool Ask(EChoice choice, bool deferred, bool immediate, CActorCharacter* subject);

    // ==== player-team operations of the match flow [core]
    // The turn timer of the match runs down while this team plays its turn
    // (on while the side selects in its own turn).
    bool IsTurnTimerOn() const { return m_bTurnTimerOn; }
    void SetTurnTimerOn(bool on) { m_bTurnTimerOn = on; }

private:
    bool m_bTurnTimerOn = false;

public:
    // ==== end [core]

    // ==== player-team operations of the match flow [pre]
    // (StatePlayerTeamPlacement.cpp) Queue this side's change to its
    // placement state by the controller flags (human, computer, network
    // peer, replay; deferred: on the deferred queue). False, nothing queued,
    // without a match bit in the flags.
    bool PostChangeToPlacement(bool deferred);
    // ==== end [pre]

    // ==== player-team operations of the match flow [toss]
    // The toss and weather dispatch: each queues, on this machine, a change
    // to (or for the weather a push of) the state that fits the controller
    // (StatePlayerTeamToss.h); false when the flags name no flow.
    bool PostChangeToTossCreateResults(bool deferred = false);
    bool PostChangeToTossChooseGob(bool deferred = false);
    bool PostChangeToTossChooseRole(bool deferred = false);
    bool PostPushWeather(bool deferred = false);
    // ==== end [toss]

    // ==== player-team operations of the match flow [kick]
    // The kick-off's steps put to this side, by its controller flags: the
    // kick's target (the state replaces the current one), the kick-off
    // return (pushed) and the touchback (replaces). False when no state
    // applies (no match flow).
    bool StartEngageBall();
    bool StartKickoffReturn();
    bool StartTouchback();
    // ==== end [kick]

    // ==== player-team operations of the match flow [events]
    // After a HighKick: the side chooses the character to put under the ball
    // (its state by the controller: human, computer, or waiting for the
    // command). False outside a match.
    bool StartReplaceUnderBall();
    // ==== end [events]

    // ==== player-team operations of the match flow [turns]
    // The kind flags the hand-overs pick their state class from: the match's
    // mode bit (1 real-time, 2 turn-based) with the controller bit (4 human,
    // 8 computer, 0x10 network, 0x20 replay).
    uint32_t GetKindFlags() const { return GetControllerFlags(); }
    // The team of the other side (null outside a match or without a team).
    CActorTeam* GetOpponentTeam() const;
    // The hand-overs of the match flow: each picks the state class from the
    // kind flags and queues its change or push on this machine (deferred: on
    // the deferred queue, which runs once the stack is empty). False when
    // the flags have no mode bit (nothing is queued).
    enum EHandOver : int {
        HANDOVER_SELECT,        // change
        HANDOVER_ACTION,        // push
        HANDOVER_GAMEPLAY,      // change
        HANDOVER_WAITING,       // push
        HANDOVER_CHANGE_WAITING, // change
        HANDOVER_DISCONNECTED,  // push
        HANDOVER_NET_SYNC_FAILURE, // push
        HANDOVER_COUNT,
    };
    static Sdk::StateFactory SelectHandOverFactory(EHandOver handOver, uint32_t flags);
    bool HandOver(EHandOver handOver, bool deferred);
    bool PostEnterSelect(bool deferred = false) { return HandOver(HANDOVER_SELECT, deferred); }
    bool PostEnterAction(bool deferred = false) { return HandOver(HANDOVER_ACTION, deferred); }
    bool PostEnterGameplay(bool deferred = false) { return HandOver(HANDOVER_GAMEPLAY, deferred); }
    bool PostEnterWaiting(bool deferred = false) { return HandOver(HANDOVER_WAITING, deferred); }
    bool PostChangeToWaiting(bool deferred = false) { return HandOver(HANDOVER_CHANGE_WAITING, deferred); }
    // Changes at once to the waiting state of the kind; false when none
    // applies or the change fails.
    bool ChangeToWaiting();
    // ==== end [turns]

    // ==== player-team operations of the match flow [end]
    // (StatePlayerTeamEnd.cpp) The peer left / the peers fell out of step:
    // queues the push of the disconnected / synchronisation-failure state of
    // this side's kind (human, computer, or the plain one for a network or
    // replay side; deferred: on the deferred queue). False, nothing queued,
    // when the side's flags have no match bit.
    bool PostDisconnected(bool deferred);
    bool PostNetSyncFailure(bool deferred);
    // The factories those operations pick by the controller flags (null for
    // flags without a match bit).
    static Sdk::StateFactory SelectDisconnectedFactory(uint32_t flags);
    static Sdk::StateFactory SelectNetSyncFailureFactory(uint32_t flags);
    // ==== end [end]

    // ==== player-team operations of the match flow [team]
    // ==== end [team]
protected:
    // The scenario hook "DisableManualSelection" is on.
    static bool IsManualSelectionDisabled();

private:
    CActorAITeam* m_pAITeam = nullptr;
    CActorCharacterSelection m_selection;
    CActorCharacter* m_pSelectedCharacter = nullptr;
    int32_t m_iTraceGate = 0;
    bool m_bDecisionPending = false;
    bool m_bBusy = false;
    CActorCharacter* m_pCurrentCharacter = nullptr;
};

class CActorPlayerTeamHuman : public CActorPlayerTeam {
    SDK_DECLARE_CLASS(CActorPlayerTeamHuman)
public:
    // Also refuses a character whose number is disabled.
    bool SelectCharacter(CActorCharacter* character) override;

    // The numbers of the characters this controller may not select.
    const std::vector<int32_t>& GetDisabledCharacters() const { return m_disabled; }
    void SetDisabledCharacters(std::vector<int32_t> numbers) { m_disabled = std::move(numbers); }
    bool IsCharacterDisabled(int32_t number) const;

    // The cells chosen for the order being planned.
    std::vector<CCell*>& GetChosenCells() { return m_chosenCells; }
    const std::vector<CCell*>& GetChosenCells() const { return m_chosenCells; }

    // Moves the cursor to that cell of the match grid (coordinates clamped
    // to the pitch); false without a match.
    bool SetCursorCell(uint8_t x, uint8_t y);
    CCell* GetCursorCell() const { return m_pCursor; }

private:
    std::vector<int32_t> m_disabled;
    std::vector<CCell*> m_chosenCells;
    CCell* m_pCursor = nullptr;
};

class CStatePlayerTeam : public CState {
    SDK_DECLARE_CLASS(CStatePlayerTeam)
public:
    CStatePlayerTeam();
    ~CStatePlayerTeam() override;
};

// The selection states of the player teams.
class CStatePlayerTeamSelect : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamSelect)
};

// The human player's turn-based selection (least form): a plan is the
// character and the chosen cell; confirming gives the selected character
// the order for the last chosen cell (an action on another character
// standing there, else a move).
class CStatePlayerTeamSelectHumanTT : public CStatePlayerTeamSelect {
    SDK_DECLARE_CLASS(CStatePlayerTeamSelectHumanTT)
public:
    // The human player team that holds this state, or null.
    CActorPlayerTeamHuman* GetPlayerTeam() const;
    // Plans the character's move or action towards `to` as the player's
    // click would: the chosen cells become that cell.
    void PlanMove(CCell* from, CCell* to, CActorCharacter* character);
    // Confirms the selected character's planned order.
    void ConfirmOrder();
    int GetConfirmCount() const { return m_iConfirmed; }
    CCell* GetPlannedFrom() const { return m_pFrom; }

private:
    CCell* m_pFrom = nullptr;
    int m_iConfirmed = 0;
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

} // namespace KR

// The choice states (decisions asked of the side).
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"

namespace KR {

// The states that watch a throwing character.
// The thrower is the choice's subject.
class CStatePlayerTeamWatchThrower : public CStatePlayerTeamChoice {
    SDK_DECLARE_CLASS(CStatePlayerTeamWatchThrower)
public:
    CActorCharacter* GetThrower() const { return GetSubject(); }
    void SetThrower(CActorCharacter* thrower) { SetSubject(thrower); }

protected:
    const Sdk::CClassDesc* GetAskingStateClass() const override;
};

// Which candidate of the side tries the interception. With no candidate or
// exactly one, every machine settles it alike at Enter, without a command.
class CStatePlayerTeamInterception : public CStatePlayerTeamWatchThrower {
    SDK_DECLARE_CLASS(CStatePlayerTeamInterception)
public:
    // When no answer has been sent and the character is one of the
    // candidates: marks answered and sends command 12.
    virtual void Choose(CActorCharacter* interceptor);

protected:
    void Open() override;

private:
    // The choice stays until the thrower's pass takes the answer (the pass
    // pops it), so that the answer's command finds it.
    bool m_bChosen = false;
};
KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamInterceptionHumanTT, CStatePlayerTeamInterception)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamInterceptionAITT, CStatePlayerTeamInterception)

class CStatePlayerTeamPassBlock : public CStatePlayerTeamWatchThrower {
    SDK_DECLARE_CLASS(CStatePlayerTeamPassBlock)
public:
    // Ends the side's pass-block movement, then End.
    void Finish() { End(); }
    // Sends command 13 once (nothing in the base class).
    virtual void End() {}

protected:
    // Command 13 for the side's team, once; the choice stays until the
    // thrower's pass takes the answer (the pass pops it).
    void SendEnd();

private:
    bool m_bEndSent = false;
};
class CStatePlayerTeamPassBlockHumanTT : public CStatePlayerTeamPassBlock {
    SDK_DECLARE_CLASS(CStatePlayerTeamPassBlockHumanTT)
public:
    void End() override;

protected:
    bool IsTimed() const override { return true; }
    void AnswerDefault() override { Finish(); }
};
class CStatePlayerTeamPassBlockAITT : public CStatePlayerTeamPassBlock {
    SDK_DECLARE_CLASS(CStatePlayerTeamPassBlockAITT)
public:
    void End() override;

protected:
    void Decide() override { Finish(); }
};

// The pushed character (the subject) has the side-step skill; its own side
// chooses its destination while the blocker (the other character) waits.
class CStatePlayerTeamPushSideStepCharacter : public CStatePlayerTeamChoice {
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

KR_DECLARE_CHOICE_HUMAN(CStatePlayerTeamPushSideStepCharacterHumanTT, CStatePlayerTeamPushSideStepCharacter)
KR_DECLARE_CHOICE_AI(CStatePlayerTeamPushSideStepCharacterAITT, CStatePlayerTeamPushSideStepCharacter)
KR_DECLARE_CHOICE_NET(CStatePlayerTeamPushSideStepCharacterNetTT, CStatePlayerTeamPushSideStepCharacter)

} // namespace KR
