#pragma once
// The match flow: the pre-match and placement states.

#include <cstdint>
#include <vector>

#include "game/Game/Actors/Match/StateMatchBase.h"
#include "game/Game/Actors/Match/StateMatchScenes.h"

namespace KR {

class CActorCharacter;
class CCell;

// The dugout scene before a later kick-off and the reset of both teams for
// the drive (StateMatchScenes.h: CDriveStart, CMatchSceneClock).
class CStateMatchPrePlacement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPrePlacement)
public:
    static constexpr float kDefaultDuration = 4.0f;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
    // Starts the dugout scene of a team (index 1 "Camera_Dugout_T1", index 0
    // "Camera_Dugout_T2"); false without its camera.
    bool StartDugoutScene(int team);
    void ResetTeamsForDrive();
    void RollKnockedOutRecovery(int team);
    void RollSwelteringHeat(const std::vector<CActorCharacter*>& characters);
    // The characters of a team that came back from the knocked-out zone.
    const std::vector<CActorCharacter*>& GetRecovered(int team) const { return m_recovered[team == 1 ? 1 : 0]; }
    int32_t GetShownTeam() const { return m_iShownTeam; }

private:
    CMatchSceneClock m_clock;
    int32_t m_iShownTeam = 0;
    bool m_abCheered[2] = {false, false};
    std::vector<CActorCharacter*> m_recovered[2];
    int32_t m_iSavedRecording = -1;
};

class CStateMatchPlacementScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementScene)
};

class CStateMatchPlacement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacement)
};

class CStateMatchPlacementLoading : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementLoading)
};

class CStateMatchPlacementKicker : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementKicker)
};

class CStateMatchPlacementReceiver : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementReceiver)
};

class CStateMatchPlacementWait : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementWait)
};

} // namespace KR
