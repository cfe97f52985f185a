#pragma once
// The match manager's records of one player: KR::CMatchPlayerInit, what a
// match team holds of a player taking part (the player row and what the
// match adds to it), and KR::CMatchPlayerResult, a player's record of a
// finished match. When a caller hands one to a character look-up, the
// look-up answers from it and touches no database. (Least forms: the fields
// the data managers read.)

#include <cstdint>
#include <vector>

#include "game/DB/DBRow.h"

namespace KR {

struct CMatchPlayerInit {
    CDBRow m_player = CDBRow(44);            // "Player_Listing" row
    bool m_bCategory5Skill = false;          // holds a skill of category 5
    float m_afBuffCharacteristics[4] = {};
    float m_afDebuffCharacteristics[4] = {};
    int8_t m_iInjuryDiceModifier = 0;        // the player's persistent casualties
    int32_t m_iExtraSkill = 0;               // "Skill_Listing" ID stored with a generated player
    std::vector<CDBRow> m_skills;            // the player's skill rows
    std::vector<CDBRow> m_casualties;        // casualty-type rows of his casualties
};

struct CMatchPlayerResult {
    CDBRow m_player = CDBRow(44);            // "Player_Listing" row after the match
    int32_t m_aiCasualties[2] = {0, 0};      // casualty types suffered (0: none)
};

} // namespace KR
