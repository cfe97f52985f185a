#pragma once
// KR::CActorGameCenter: the online lobby actor (least form): its status (3
// while an online match is played) and its state machine, whose playing
// state takes the toss seed of an online match.
//
// KR::CActorLeaderboards: the leaderboards actor (least form): the two team
// texts of its data, cleared once both match teams have an owner.

#include <cstdint>
#include <string>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorGameCenter : public CActor {
    SDK_DECLARE_CLASS(CActorGameCenter)
public:
    static constexpr int32_t kStatusPlaying = 3;

    CActorGameCenter();
    ~CActorGameCenter() override;

    int32_t GetStatus() const { return m_iStatus; }
    void SetStatus(int32_t status) { m_iStatus = status; }

    // The online match's playing timers stop while the match flow holds
    // them (scenes, stops of play). Holding twice, or releasing what is not
    // held, changes nothing.
    void HoldPlayingTimers() { m_bPlayingTimersHeld = true; }
    void ReleasePlayingTimers() { m_bPlayingTimersHeld = false; }
    bool ArePlayingTimersHeld() const { return m_bPlayingTimersHeld; }

private:
    int32_t m_iStatus = 0;
    bool m_bPlayingTimersHeld = false;
};

// The lobby's state while an online match is played.
class CStateGameCenterPlaying : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateGameCenterPlaying)
public:
    CStateGameCenterPlaying();
    ~CStateGameCenterPlaying() override;

    // Takes the match's random seed (the least form keeps it).
    void Randomize(uint32_t value) {
        m_uSeed = value;
        m_bHasSeed = true;
    }
    bool HasSeed() const { return m_bHasSeed; }
    uint32_t GetSeed() const { return m_uSeed; }

private:
    uint32_t m_uSeed = 0;
    bool m_bHasSeed = false;
};

class CActorLeaderboards : public CActor {
    SDK_DECLARE_CLASS(CActorLeaderboards)
public:
    CActorLeaderboards();
    ~CActorLeaderboards() override;

    // The data block's two team texts; the least form always has data.
    const std::string& GetTeamText(size_t index) const { return m_astrTeamTexts[index < 2 ? index : 1]; }
    void SetTeamText(size_t index, const std::string& text) { m_astrTeamTexts[index < 2 ? index : 1] = text; }
    void ClearTeamTexts() {
        m_astrTeamTexts[0].clear();
        m_astrTeamTexts[1].clear();
    }

private:
    std::string m_astrTeamTexts[2];
};

} // namespace KR
