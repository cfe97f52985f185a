#pragma once
// The match flow: the touchdown, half-time and end states.
//
// - KR::CStateMatchTouchdown(TT): the scorer's moment (score, next kick-off
//   roles, commentary), 5000 ms, then every character stops and the flow
//   goes on to the after-touchdown scene of the platform.
// - KR::CStateMatchHalfend: the half-time whistle; 3000 ms after the stop
//   the cheerleader scene follows and, on leaving, the second half is set up
//   (roles, ends swapped, re-rolls back, mirrored cells).
// - KR::CStateMatchEnd: the final whistle: stop, the ending scene (unless
//   the match ended early or a scenario runs), the match report,
//   KR::CStateMsgMatchEnd to the whole tree once, then 3000 ms later the game
//   actor unloads the match.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"

namespace KR {

class CActorCharacter;
class CActorMatch;
class CActorTeam;
class CCell;

// Sent to the GUI actor and its children when the touchdown or half-time
// screen comes up (value 0: the flag, always 1).
KR_DECLARE_ARGS_MSG(CStateMsgGuiSwitchTouchDown, CStateMsgArgs)
// Sent to the whole tree when a resumed match's opening scene ends: a story
// pop-up held back may show now.
KR_DECLARE_ARGS_MSG(CStateMsgStoryPopupShowable, CStateMsgArgs)

// The score of the team at that index of the game actor's team list; 0 for
// an empty slot or the index -1.
uint8_t GetTeamScore(int32_t teamIndex);

class CStateMatchTouchdown : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTouchdown)
public:
    static constexpr uint32_t kDurationMs = 5000;
    // The GUI layouts fade in half a second.
    static constexpr uint32_t kFadeMs = 500;
    static constexpr int32_t kTextTouchdownLog = 50;
    static constexpr int32_t kTextTouchdownBox = 340;

    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    // After the characters stopped: every state of the match goes and the
    // platform's after-touchdown scene comes.
    virtual void GoToNextScene();
    // Plays the touchdown commentary for the scorer (null: none).
    void PlayTouchdownCommentary(const CActorCharacter* scorer);

    // The two cues of a touchdown: the first is always 77; the second is -1
    // when none follows. scorerScore is the scoring team's score after the
    // touchdown, otherScore the other team's.
    struct SCues {
        int32_t iFirst = -1;
        int32_t iSecond = -1;
    };
    static SCues SelectTouchdownCues(bool hasScorer, bool secondHalfOver, bool realTimeLastMinutes,
                                     uint8_t scorerScore, uint8_t otherScore);

    uint32_t GetElapsed() const { return m_uElapsed; }
    bool IsFadePending() const { return m_bFadePending; }
    // The black layout was loaded this many times (the GUI has no layouts yet).
    int32_t GetFadeCount() const { return m_iFades; }

protected:
    // The first entry: score, roles, log line and commentary.
    void ScoreTouchdown();
    bool IsSecondEntry(const Sdk::CState* previous) const;

private:
    uint32_t m_uElapsed = 0;
    bool m_bFadePending = true;
    bool m_bStopQueued = false;
    int32_t m_iFades = 0;
};

class CStateMatchTouchdownTT : public CStateMatchTouchdown {
    SDK_DECLARE_CLASS(CStateMatchTouchdownTT)
public:
    void Enter(Sdk::CState* previous) override;
    // The turn counter's correction after a touchdown: the steps to advance
    // it by (0 or 1).
    static int32_t TurnCorrection(bool newRules, int32_t scorerTeam, int32_t activeTeam, int32_t receivingTeam);
};

class CStateMatchHalfend : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchHalfend)
public:
    static constexpr uint32_t kDurationMs = 3000;
    static constexpr int32_t kTextHalfTimeLog = 339;
    static constexpr int32_t kTextHalfTimeBox = 341;
    static constexpr int32_t kCueHalfTime = 90;
    static constexpr int32_t kCueSecondHalf = 89;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    // Second half: roles, ends, wizard spots, re-rolls, cells mirrored,
    // receiving team, ball at the kicker cell, the referee's return.
    void PrepareSecondHalf();

    uint32_t GetElapsed() const { return m_uElapsed; }

private:
    uint32_t m_uElapsed = 0;
    bool m_bStopped = false;
};

class CStateMatchEnd : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEnd)
public:
    static constexpr uint32_t kUnloadDelayMs = 3000;
    static constexpr int32_t kTextMatchOver = 377;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    void PlayEndCommentary();

    // The end cue and the team it is for (-1 / -1 without one): home and
    // away scores, and the kinds of the two teams' controllers.
    struct SEndCue {
        int32_t iCue = -1;
        int32_t iTeam = -1;
    };
    static SEndCue SelectEndCue(uint8_t homeScore, uint8_t awayScore, int32_t homeController,
                                int32_t awayController);

    uint32_t GetElapsed() const { return m_uElapsed; }
    // The end was announced (KR::CStateMsgMatchEnd sent) by this state.
    bool IsAnnounced() const { return m_bAnnounced; }

private:
    // Report, announcement, the unload countdown.
    void Announce();

    uint32_t m_uElapsed = 0;
    bool m_bAnnounced = false;
    bool m_bCounting = false;
};

} // namespace KR
