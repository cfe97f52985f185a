#pragma once
// KR::CInstantReplayManager: records the visible state of the match scene
// continuously and plays a recent stretch of it back. It keeps no recording
// of its own: it drives the recorders of every participant with the
// renderer's clock, always in this order: the characters of team 0, then of
// team 1 (roster order, through their graphics objects), the ball's and the
// referee's graphics objects, the effects manager's two spawners (0 first)
// and the animation manager's recorder.
//
// The renderer owns one manager when instant replays are allowed; its
// StartInstantReplay / StopInstantReplay rewind the clock and call
// BeginReplay / EndReplay, and EnableInstantReplayRecording sets the
// recording flag.

#include <functional>
#include <vector>

namespace Sdk {
class CLog;
}

namespace KR {

class CActor;
class CActorMatch;

// What the replay manager asks of one recorded participant.
class IReplayParticipant {
public:
    virtual ~IReplayParticipant() = default;
    virtual void BeginReplay(float time) = 0;
    // Recording: store the state for that time; playing: show it.
    virtual void Record(float time, bool recording) = 0;
    virtual void EndReplay() = 0;
    virtual void ClearRecordings(Sdk::CLog* log) = 0;
};

class CInstantReplayManager {
public:
    // Groups of participants in the order every operation visits them.
    enum EGroup { GROUP_TEAM0, GROUP_TEAM1, GROUP_BALL, GROUP_REFEREE, GROUP_FX, GROUP_ANIM, GROUP_COUNT };
    using ParticipantList = std::vector<IReplayParticipant*>;
    // Fills the participants of one group (the list comes empty); a group
    // that does not exist leaves it empty.
    using ParticipantSource = std::function<void(EGroup group, ParticipantList& out)>;

    CInstantReplayManager();
    virtual ~CInstantReplayManager();

    // The participants' source (the renderer sets it; without one, none).
    void SetParticipantSource(ParticipantSource source) { m_fnSource = std::move(source); }
    // The match actor the manager plays for (null: the game's current one).
    void SetMatchActor(CActorMatch* match) { m_pMatch = match; m_bMatchSet = true; }
    // The log of Clear (null: the game's).
    void SetLog(Sdk::CLog* log) { m_pLog = log; }

    void BeginReplay(float time);
    void Update(float clock);
    void EndReplay();
    void Clear();

    bool IsPlaying() const { return m_bPlaying; }
    bool IsRecording() const { return m_bRecording; }
    void SetRecording(bool on) { m_bRecording = on; }

private:
    CActorMatch* GetMatch() const;
    Sdk::CLog* GetLog() const;
    template <class TOp>
    void ForEachParticipant(TOp&& op) const;

    bool m_bPlaying = false;
    bool m_bRecording = false;
    ParticipantSource m_fnSource;
    CActorMatch* m_pMatch = nullptr;
    bool m_bMatchSet = false;
    Sdk::CLog* m_pLog = nullptr;
};

} // namespace KR

namespace KR {

// A participant over any recorder-owning object with the four operations.
template <class T>
class TReplayParticipant : public IReplayParticipant {
public:
    explicit TReplayParticipant(T* object) : m_pObject(object) {}
    void BeginReplay(float time) override { m_pObject->BeginReplay(time); }
    void Record(float time, bool recording) override { m_pObject->Record(time, recording); }
    void EndReplay() override { m_pObject->EndReplay(); }
    void ClearRecordings(Sdk::CLog* log) override { m_pObject->ClearRecordings(log); }
    T* GetObject() const { return m_pObject; }

private:
    T* m_pObject;
};

} // namespace KR

namespace Gfx {
class CPrRecorder;
}

namespace KR {

// A participant over a replay recorder (playback begins and ends, a frame
// records or plays, clearing drops the samples).
class CRecorderReplayParticipant : public IReplayParticipant {
public:
    explicit CRecorderReplayParticipant(Gfx::CPrRecorder* recorder) : m_pRecorder(recorder) {}
    void BeginReplay(float time) override;
    void Record(float time, bool recording) override;
    void EndReplay() override;
    void ClearRecordings(Sdk::CLog* log) override;

private:
    Gfx::CPrRecorder* m_pRecorder;
};

} // namespace KR
