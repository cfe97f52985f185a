// The championship manager's care of a computer team's roster between match
// days: players worn out by characteristic injuries are fired, pending
// level-ups are applied.

#include <algorithm>
#include <string>

#include "game/DB/Schema.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerTeam.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"

namespace KR {

namespace {

// A computer team is pruned only from this many players on.
constexpr size_t kPruneRosterSize = 15;
// A player is fired at this many characteristic injuries.
constexpr int kFiringInjuries = 2;

// Whether the casualty type lowers a characteristic ("idCaracs" not 0); a
// type not among the rows lowers none.
bool IsCharacteristicInjury(int32_t casualtyType, const std::vector<CDBRow>& types) {
    for (const CDBRow& type : types)
        if (type.GetInt(DBColumn_ID_0()) == casualtyType) return type.GetInt(DBColumn_idCaracs_3()) != 0;
    return false;
}

} // namespace

bool CManagerChampionship::ProcessAIUpdateRoster(const CDBRow& team, const std::vector<CDBRow>& casualties,
                                                 std::vector<CDBRow>& players) {
    const int32_t teamId = team.GetInt(DBColumn_ID_0());
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, Sdk::StrFormat("Process AI update roster of team %02d", teamId));
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "Championship not loaded")) return false;
    if (players.size() < kPruneRosterSize) return true;
    const CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!ManagerCheck(characters && teams, "No character or team manager", __FILE__, __LINE__)) return false;

    for (auto it = players.begin(); it != players.end();) {
        const int32_t playerId = it->GetInt(DBColumn_ID_0());
        std::vector<int32_t> injuries;  // newest first
        if (!characters->LoadPlayerCasualties(playerId, m_pDatabase, &injuries)) return false;
        int count = 0;
        for (const int32_t injury : injuries) {
            if (IsCharacteristicInjury(injury, casualties)) ++count;
            if (count == kFiringInjuries) break;
        }
        if (count < kFiringInjuries) {
            ++it;
            continue;
        }
        std::string name = it->GetValueAsString(DBColumn_strName_2());
        name.erase(std::remove(name.begin(), name.end(), '%'), name.end());
        SDK_LOG(log).Printf("%s (%02d) is fired", name.c_str(), playerId);
        if (!teams->FirePlayer(teamId, m_pDatabase, playerId)) return false;
        // The fired player leaves the rows the later steps work on: a
        // level-up written back would put him in the team again.
        it = players.erase(it);
    }
    return true;
}

bool CManagerChampionship::ProcessAIPlayersLevelUp(const CDBRow& team, std::vector<CDBRow>& players) {
    const int32_t teamId = team.GetInt(DBColumn_ID_0());
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, Sdk::StrFormat("Process AI players level up of team %02d", teamId));
    CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    for (CDBRow& player : players) {
        if (!CManagerCharacter::HasPendingLevelUp(player)) continue;
        if (!ManagerCheck(characters != nullptr, "No character manager", __FILE__, __LINE__) ||
            !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded"))
            return false;
        const int32_t playerId = player.GetInt(DBColumn_ID_0());
        SDK_LOG(log).Printf("Level up of player %02d", playerId);
        std::vector<int32_t> skills, injuries;
        if (!characters->LoadPlayerSkillIds(playerId, m_pDatabase, &skills) ||
            !characters->LoadPlayerCasualties(playerId, m_pDatabase, &injuries))
            return false;
        // The skill choice reads the championship's caches (built when missing).
        if ((!m_pSkillsCache || !m_pSkillsCache->GetDatabase()) && !CreateCaches(m_pDatabase)) return false;
        while (CManagerCharacter::HasPendingLevelUp(player)) {
            if (!characters->ApplyNextLevelUp(&player, m_pDatabase, &injuries, &skills, m_pSkillsCache.get()))
                return false;
            CDBRow skill(DBColumnCount_Player_Skills);
            skill.SetInt(DBColumn_idPlayer_Listing_1(), playerId);
            skill.SetInt(DBColumn_idSkill_Listing_2(), skills.back());
            if (!CQuery::InsertRow(DBTable_Player_Skills(), m_pDatabase, skill, true, nullptr)) {
                KR_WARN_QUERY_FAILED(DBTable_Player_Skills());
                return false;
            }
        }
        player.SetInt(DBColumn_strLevelUp_43(), 0);
        if (!characters->UpdatePlayer(player, m_pDatabase)) return false;
    }
    return true;
}

} // namespace KR
