// The collection of a played match's outcome into the match manager's two
// result records, read from the team actors through the game link, and the
// premature end of a match.

#include "game/Manager/ManagerMatch.h"

namespace KR {

void CManagerMatch::SetManagers(const CManagerTeam* team, const CManagerRace* race, CManagerCharacter* character) {
    m_pManagerTeam = team;
    m_pManagerRace = race;
    m_pManagerCharacter = character;
}

} // namespace KR
