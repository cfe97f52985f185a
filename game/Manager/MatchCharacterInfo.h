#pragma once
// KR::CMatchCharacterInfo: the match manager's record of a character taking
// part in a match, as the data managers read it. When a caller hands one to
// a race or character look-up, the look-up answers from it and touches no
// database. (Least form: the fields the data managers read.)

#include <cstdint>
#include <string>

namespace KR {

struct CMatchCharacterInfo {
    int32_t m_iBaseTypeId = 0;       // "ID" of the type's "Player_BaseTypes" row
    std::string m_strTypeName;       // display name of the player type
    int32_t m_iLevel = 1;            // level number
    uint8_t m_auVisualSets[4] = {};  // visual set of each equipment type 1 .. 4
};

} // namespace KR
