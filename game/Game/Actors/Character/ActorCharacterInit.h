#pragma once
// KR::CActorCharacterInit: what a team hands to each character it creates.
//
// The team fills one per player record: the character configuration node,
// the match player record, the team data, the start cell (the grid's cell
// (0, 0)), the initial zone (2 for the roster, -1 for the extra roster), the
// team index, whether the model is loaded at once (the team's preload count)
// and the kit set ("Set02_Red" / "Set02_Blue" on the desktop). The
// constructor finds the model file of the player's type and logs "Could not
// find character model " and the path when neither file system has it.

#include <cstdint>
#include <string>

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CCell;
struct CMatchPlayer;
struct CMatchTeam;

class CActorCharacterInit : public CActorInit {
    SDK_DECLARE_CLASS(CActorCharacterInit)
public:
    // The kit-set prefix of this platform ("Set02" on the desktop).
    static constexpr const char* kKitSetPrefix = "Set02";

    CActorCharacterInit(Sdk::CDataTree* config = nullptr, const CMatchPlayer* player = nullptr,
                        const CMatchTeam* teamData = nullptr, CCell* startCell = nullptr, int32_t initialZone = 2,
                        int32_t teamId = 0, int32_t teamIndex = 0, bool loadModel = false);
    ~CActorCharacterInit() override;
    CActorCharacterInit(const CActorCharacterInit&) = default;
    CActorCharacterInit& operator=(const CActorCharacterInit&) = default;

    const CMatchPlayer* m_pPlayer = nullptr;
    float m_afStartPosition[3] = {0.0f, 0.0f, 0.0f};
    const CMatchTeam* m_pTeamData = nullptr;
    CCell* m_pStartCell = nullptr;
    int32_t m_iInitialZone = 2;
    int32_t m_iTeamId = 0;
    int32_t m_iTeamIndex = 0;
    // The model folder and file of the player's type ("" when unknown).
    std::string m_strModelFolder;
    std::string m_strModelFile;
    bool m_bLoadModel = false;
    std::string m_strKitSet;

    // Test hook: the start-up configuration the characters read ("Actors/Game/
    // Match/...") when there is no game object, for headless tests that build
    // a match without one. Null (and unused) in a normal run.
    static void SetTestConfigurationRoot(const Sdk::CDataTree* root);
};

} // namespace KR
