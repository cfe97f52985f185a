#pragma once
// The match flow: the touchdown replay, ending and resume scenes.
//
// Each scene puts the match in scene mode on entry (the game paused for the
// scene, the GUI told) and undoes it on exit, lets the players skip it
// (KR::CStateMsgSkipCutScene, or by itself when the game runs faster than
// twice its speed) and hands over after its time:
// - KR::CStateMatchTouchdownReplay: the 7 s instant replay of a touchdown,
//   then the cheerleader scene;
// - KR::CStateMatchEndingScene: pushed by the end state; it pops itself at
//   once (the end state goes on under it) while its 120 s of commentary and
//   crowd run in its Update;
// - KR::CStateMatchResumeScene: the first state of a resumed match: 30 s of
//   scene over the referee's check, which starts at once.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchTouchdownReplay : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTouchdownReplay)
public:
    static constexpr float kDurationS = 7.0f;
    static constexpr float kFadeS = 0.5f;
    // Shown while the other side watches the replay alone.
    static constexpr int32_t kTextWait = 102807;

    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    float GetElapsed() const { return m_fElapsed; }
    float GetDuration() const { return m_fDuration; }
    bool IsFadePending() const { return m_bFadePending; }
    // The replay ran its time (or was skipped to its end).
    bool IsOver() const { return m_fDuration > 0.0f ? m_fElapsed >= m_fDuration : true; }

protected:
    // The replay is shown here: the renderer allows instant replays and the
    // match the touchdown replay.
    virtual bool IsReplayShown() const;

private:
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    bool m_bFadePending = true;
    bool m_bLeaving = false;
    bool m_bReplayRunning = false;
};

class CStateMatchEndingScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEndingScene)
public:
    static constexpr float kDurationS = 120.0f;
    static constexpr float kFadeS = 0.5f;
    static constexpr float kCommentaryPeriodS = 10.0f;
    static constexpr int32_t kSceneCue = 207;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    float GetSceneClock() const { return m_fSceneClock; }
    bool IsSceneActive() const { return m_bSceneActive; }
    int32_t GetSceneCuesPlayed() const { return m_iSceneCues; }

private:
    float m_fCommentaryClock = kCommentaryPeriodS;
    float m_fSceneClock = 0.0f;
    bool m_bSceneActive = false;
    // -1 none saved, 0 off, 1 on.
    int32_t m_iSavedRecording = -1;
    int32_t m_iSceneCues = 0;
};

class CStateMatchResumeScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchResumeScene)
public:
    static constexpr float kDurationS = 30.0f;
    static constexpr float kFadeS = 0.5f;
    static constexpr float kCommentaryPeriodS = 10.0f;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    float GetSceneClock() const { return m_fSceneClock; }
    bool IsSceneActive() const { return m_bSceneActive; }

private:
    float m_fSceneClock = 0.0f;
    float m_fCommentaryClock = 0.0f;
    bool m_bSceneActive = false;
    int32_t m_iSavedRecording = -1;
};

} // namespace KR
