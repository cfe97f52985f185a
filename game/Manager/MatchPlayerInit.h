#pragma once
// The match manager's records of one player:
// - KR::CMatchPlayer (also named KR::CMatchPlayerInit): a player taking part
//   in the coming match, his "Player_Listing" row and what the match adds to
//   it (type, level and looks, buffs and debuffs, skills, casualties);
// - KR::CMatchPlayerResult: a player's record of a finished match.
// When a caller hands one to a character look-up, the look-up answers from it
// and touches no database.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/Manager/MatchCharacterInfo.h"

namespace Sdk {
class CArchive;
}

namespace KR {

struct CMatchTeam;
struct CMatchTeamResult;

// A player of a match team. The base record (CMatchCharacterInfo) holds the
// base type, the type's display name, the level and the four equipment
// visuals (helmet, pauldron, gauntlet, boot).
struct CMatchPlayer : CMatchCharacterInfo {
    // Level 1 and the four equipment visuals 1; everything else 0 or empty.
    CMatchPlayer();

    CDBRow m_player = CDBRow(44);            // "Player_Listing" row
    bool m_bCategory5Skill = false;          // a skill of his type is of category 5
    // Percent chance per characteristic of a buff / debuff in the match; after
    // the inducements are resolved each holds 1.0 or 0.0.
    float m_afBuffCharacteristics[4] = {};
    float m_afDebuffCharacteristics[4] = {};
    int8_t m_iInjuryDiceModifier = 0;        // kinds of lasting injury he suffers
    int32_t m_iExtraSkill = 0;               // "Skill_Listing" ID given when he was added (0: none)
    std::vector<CDBRow> m_skills;            // his skill rows
    std::vector<CDBRow> m_casualties;        // casualty-type rows of his casualties
    // Training progress per "Characteristics" ID (the computer's pre-match training).
    std::map<int32_t, float> m_trainingProgress;
    // His type's row in the team's player-type list, and his team (not owned).
    const CDBRow* m_pType = nullptr;
    CMatchTeam* m_pTeam = nullptr;

    // Exchanges "Number", "afBuffCharacteristics", "afDebuffCharacteristics"
    // and "iInjuryDiceModifier" with the archive (positioned on the player's
    // node). Storing into a database archive also inserts a generated player
    // (and his extra skill) into the side's "Home_" / "Away_" tables; false
    // only when one of those inserts fails ("Failed to store player",
    // "Failed to store skill").
    bool Serialize(Sdk::CArchive& archive);

    int32_t GetId() const;  // the row's "ID"
};
using CMatchPlayerInit = CMatchPlayer;

// One player after a match.
struct CMatchPlayerResult {
    CDBRow m_player = CDBRow(44);            // "Player_Listing" row after the match
    const CDBRow* m_pType = nullptr;         // his "Player_Types" row (not owned)
    CDBRow m_statistics = CDBRow(23);        // "Statistics_Players" row of the match
    int32_t m_iExperience = 0;               // experience earned in the match
    float m_fAgeing = 0.0f;                  // ageing of the match
    int32_t m_aiCasualties[2] = {0, 0};      // casualty types suffered (0: none)
    CMatchTeamResult* m_pTeamResult = nullptr;  // his side's record (not owned)
    bool m_bDead = false;                    // died in this match
};

} // namespace KR
