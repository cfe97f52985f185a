#pragma once
// The match flow: the intro, dugout and cheerleader scenes.
//
// A scene pauses the game (pause switch 1), switches the GUI to its scene
// mode and queues its follow-up in its Enter; its Update plays the scene
// camera (when the stadium has one) and ends the pause once the scene is
// over, so the queued follow-up runs at the next Process. Without a scene
// camera the first Update ends the pause. At a game speed (factor 0) above
// 2.0 a scene skips itself to its last half second.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CActorMatch;
class CCell;

// The clock and mode switches the three scenes share.
class CMatchSceneClock {
public:
    static constexpr float kFadeTime = 0.5f;

    // The scene time of a frame, in seconds: the frame's ms (the game's
    // frame duration, else dt) times the game speed factors 0 to 4,
    // truncated to whole ms.
    static float StepSeconds(int32_t dt);
    // Game speed factor 0 is above 2.0: the scenes skip themselves.
    static bool IsSkipSpeed();
    // Scene mode on or off: the pause switch of cut scenes and the GUI's
    // scene mode.
    static void SetPause(bool paused);
    static void SetGuiSceneMode(bool on);
    // Instant-replay recording off, keeping the previous setting (-1 none,
    // 0 off, 1 on); the restore puts it back once.
    static int32_t StopRecording();
    static void RestoreRecording(int32_t& saved);

    // Starts a scene of that duration (s) on the camera (null: none).
    void Start(void* camera, float duration);
    // One frame while a camera is set and the scene is not over; false
    // when the scene is over (or has no camera).
    bool Advance(int32_t dt);
    // A skip request: the scene jumps to its last half second while it is
    // still skippable.
    void Skip();
    bool IsRunning() const { return m_pCamera != nullptr && m_fElapsed < m_fDuration; }

    float m_fSceneTimeBase = 0.0f;
    float m_fCameraClock = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    bool m_bSkippable = false;
    void* m_pCamera = nullptr;
};

class CStateMatchIntroScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchIntroScene)
public:
    static constexpr float kDefaultDuration = 10.0f;
    static constexpr int kMaxIntroCameras = 9;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    // KR::CStateMsgSkipCutScene skips while the scene is skippable.
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // The intro camera names "Camera_Intro_01" .. "Camera_Intro_09".
    static std::string IntroCameraName(int n);
    // The intro camera index among count cameras: the game variable
    // "IntroCam" when it names one of them, else the random index. -1 when
    // there is no camera.
    static int32_t ChooseIntroCamera(int32_t count, int32_t randomIndex, int32_t introCam);

    bool HasEnded() const { return m_bEnded; }
    const CMatchSceneClock& GetClock() const { return m_clock; }

private:
    CMatchSceneClock m_clock;
    bool m_bEnded = false;
    int32_t m_iSavedRecording = -1;
};

class CStateMatchPomPomScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPomPomScene)
public:
    static constexpr float kDefaultDuration = 5.0f;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
    // Chooses and starts the cheerleader camera; false without one.
    bool StartCameraScene();
    // The camera name after a half (by the score; level scores draw on the
    // match generator) or after a touchdown (by the scorer's team, when its
    // cheerleaders are there); empty for none.
    std::string ChooseCameraName(CActorMatch& match) const;

    bool CameFromHalfTime() const { return m_bFromHalfTime; }

private:
    CMatchSceneClock m_clock;
    bool m_bFromHalfTime = false;
    int32_t m_iSavedRecording = -1;
};

class CStateMatchTouchdownScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTouchdownScene)
public:
    // (StateMatchEndScenes.cpp) The decision after a touchdown or a half,
    // made on entry: the next kick-off, half time or the end of the match.
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    void LeaveScene();
};

// The dugout scene and the reset of both teams before a later kick-off,
// with the knocked-out recovery and the heat collapse (the state's class is
// declared with the placement states). The rules of the drive start:
class CDriveStart {
public:
    // Both teams: choice flags, blitz marks, cells, per-drive skill states
    // and marks cleared; players taken out by the heat at the last drive come
    // back to the reserves; then the recovery roll of the knocked-out players
    // and, in sweltering heat, the heat roll of the players on the pitch.
    // The characters that recovered are appended per team.
    static void ResetTeamsForDrive(std::vector<CActorCharacter*> recovered[2]);
    // The knocked-out players' recovery: d6 + sponsor cheerleaders (at most
    // 6) against the recovery target.
    static void RollKnockedOutRecovery(int team, std::vector<CActorCharacter*>& recovered);
    // Each listed player collapses on a 1 (status 8, knocked-out zone).
    static void RollSwelteringHeat(const std::vector<CActorCharacter*>& characters);
    // The target of the knocked-out recovery roll.
    static int32_t GetRecoveryTarget();
};

} // namespace KR
