// The championship manager's player careers (after every match: suspension,
// casualties, experience and levels, ageing, equipment wear, leaving) and
// contracts (at the end of a season: contracts run down, players leave with
// a free agent's offer, salaries are paid).

#include <algorithm>
#include <string>
#include <vector>

#include "game/App/GameVariables.h"
#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerStatistics.h"
#include "game/Manager/MatchPlayerInit.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Utility/Random.h"

namespace KR {

namespace {

// The characteristic column an ageing loss lowers (1 movement, 2 strength,
// 3 agility, 4 armour).
CDBColumn AgeingCharacteristicColumn(int32_t kind) {
    switch (kind) {
    case 1: return DBColumn_Characteristics_fMovementAllowance_13();
    case 2: return DBColumn_Characteristics_fStrength_14();
    case 3: return DBColumn_Characteristics_fAgility_15();
    default: return DBColumn_Characteristics_fArmourValue_16();
    }
}

} // namespace

bool CManagerChampionship::UpdatePlayerCareer(CDatabase* database, const CDBRow& rules, CMatchPlayerResult& result) {
    if (!KR_CHECK_LOADED_WITH(database, "No championship loaded")) return false;
    CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    const CManagerStatistics* statistics = m_pManagers ? m_pManagers->GetManagerStatistics() : nullptr;
    if (!ManagerCheck(characters && statistics, "No character or statistics manager", __FILE__, __LINE__)) return false;
    Sdk::CLog* log = GetServices().m_pLog;
    CDBRow& player = result.m_player;
    const int32_t playerId = player.GetInt(DBColumn_ID_0());
    std::string name = player.GetValueAsString(DBColumn_strName_2());
    name.erase(std::remove(name.begin(), name.end(), '%'), name.end());
    Sdk::CLogBlock block(log, Sdk::StrFormat("Update career of player %s (ID = %d)", name.c_str(), playerId));
    Sdk::CRandomGenerator* random = GetUnsyncRandom();

    // The player's row and his statistics together or not at all.
    return RunManagerTransaction(database, [&]() {
        if (player.GetInt(DBColumn_iMatchSuspended_34()) == 1) {
            SDK_LOG(log).WriteLine("Unset suspended flag");
            player.SetInt(DBColumn_iMatchSuspended_34(), 0);
        }
        // A casualty may suspend him for the next match: after the line above.
        for (const int32_t casualty : result.m_aiCasualties)
            if (casualty > 0 && !characters->AddCasualty(playerId, casualty, database, &player))
                SDK_LOG(log).Printf("Casualty %d of player %d not recorded", casualty, playerId);

        SDK_LOG(log).WriteLine("Update experience");
        const int32_t levelId = player.GetInt(DBColumn_idPlayer_Levels_17());
        CDBRow level(DBColumnCount_Player_Levels);
        if (!characters->GetPlayerLevelRow(&levelId, &level) || level.GetInt(DBColumn_ID_0()) != levelId ||
            levelId == 0)
            return false;
        const uint32_t experience =
            static_cast<uint32_t>(player.GetInt(DBColumn_iExperience_18())) + static_cast<uint32_t>(result.m_iExperience);
        const uint32_t maximum = static_cast<uint32_t>(level.GetInt(DBColumn_iMaxExperience_4()));
        if (maximum != 0 && maximum < experience) {
            CDBRow next(DBColumnCount_Player_Levels);
            if (!characters->GetPlayerLevelRowForExperience(experience, &next)) return false;
            player.SetInt(DBColumn_idPlayer_Levels_17(), next.GetInt(DBColumn_ID_0()));
            const int32_t gained = next.GetInt(DBColumn_iLevel_3()) - level.GetInt(DBColumn_iLevel_3());
            for (int32_t i = 0; i < gained; ++i) {
                const uint8_t first = random->GetRangeU8(1, 6);
                const uint8_t second = random->GetRangeU8(1, 6);
                if (!characters->AddLevelUpRoll(first, second, &player)) return false;
            }
        }
        player.SetInt(DBColumn_iExperience_18(), static_cast<int32_t>(experience));

        const bool played = result.m_statistics.GetInt(DBColumn_iMatchPlayed_2()) != 0;
        const bool dead = player.GetInt(DBColumn_bDead_42()) != 0;
        bool retiring = false;
        SDK_LOG(log).WriteLine("Update player ageing");
        if (rules.GetInt(DBColumn_bAgeing_20()) != 0 && played) {
            float ageing = player.GetFloat(DBColumn_fAgeing_11()) - result.m_fAgeing;
            if (const CManagerCharacter::SAgeingLosses* losses = characters->GetAgeingLosses()) {
                for (const CManagerCharacter::SAgeingStep& step : losses->m_steps) {
                    if (static_cast<float>(step.m_iMin) > ageing || ageing > static_cast<float>(step.m_iMax)) continue;
                    const CDBColumn column = AgeingCharacteristicColumn(random->RangeInt(1, 4));
                    SDK_LOG(log).Printf("Remove %.3f to ageing", static_cast<double>(step.m_fDecrease));
                    const float value = player.GetFloat(column) - step.m_fDecrease;
                    player.SetFloat(column, value > 1.0f ? value : 1.0f);
                    break;
                }
            }
            if (ageing <= 0.0f) {
                SDK_LOG(log).WriteLine("Player is retiring (too old)");
                ageing = 0.0f;
                retiring = true;
            }
            player.SetFloat(DBColumn_fAgeing_11(), ageing);
        }

        if (played) {
            SDK_LOG(log).WriteLine("Update player equipment durability");
            for (int slot = 1; slot <= 4; ++slot) {
                const size_t column = static_cast<size_t>(CManagerCharacter::GetEquipmentDurabilityColumnIndex(slot));
                const uint32_t durability = static_cast<uint32_t>(player[column].GetInt32());
                if (durability == 0) continue;
                if (durability == 1 && !characters->ChooseEquipment(database, slot, &player, 1)) return false;
                player[column] = Sdk::CAny(static_cast<int32_t>(durability - 1));
            }
        }

        if (dead || retiring) {
            SDK_LOG(log).WriteLine("Player leaves team");
            player.SetInt(DBColumn_idTeam_Listing_Previous_5(), player.GetInt(DBColumn_idTeam_Listing_4()));
            player.SetInt(DBColumn_idTeam_Listing_4(), 0);
            player.SetInt(DBColumn_Contract_iSeasonRemaining_29(), 0);
        }
        if (!characters->SavePlayer(player, database)) return false;
        return statistics->AddPlayerMatchStatistics(playerId, database, result.m_statistics);
    });
}

bool CManagerChampionship::ProcessContracts() {
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    const CManagerGameLink* game = GetServices().m_pGame;
    if (rules.GetInt(DBColumn_bContracts_43()) == 0 || (game && game->IsHandheldPlatform())) return true;
    std::vector<CDBRow> teams;
    if (!GetRankedTeams(&teams)) return false;
    const CManagerCampaign* campaign = m_pManagers ? m_pManagers->GetManagerCampaign() : nullptr;
    int32_t userTeam = 0;
    if (!(campaign && campaign->IsSimulatingChampionships())) {
        CDBRow user(DBColumnCount_Team_Listing);
        if (!LoadCurrentChampionship(&user)) return false;
        userTeam = user.GetInt(DBColumn_ID_0());
    }
    for (const CDBRow& team : teams) {
        const int32_t teamId = team.GetInt(DBColumn_ID_0());
        bool left = false;
        // A team that fails keeps its contracts as they were; the others go on.
        if (!UpdateTeamContracts(teamId, &left))
            SDK_LOG(GetServices().m_pLog).Printf("Update of the contracts of team %02d failed", teamId);
        if (teamId == userTeam && left)
            if (CGameVariables* variables = CGameVariables::GetInstance())
                variables->Set("ManagementFormerPlayersShowPopup", Sdk::CAny(true));
    }
    return true;
}

bool CManagerChampionship::UpdateTeamContracts(int32_t teamId, bool* left) {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, Sdk::StrFormat("Update player contracts of team %02d", teamId));
    if (!KR_CHECK_OUTPUT(left)) return false;
    *left = false;
    CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    if (!ManagerCheck(characters != nullptr, "No character manager", __FILE__, __LINE__)) return false;
    std::vector<CDBRow> players;
    if (!GetContractedPlayers(teamId, &players)) return false;
    SDK_LOG(log).Printf("Has %d players", static_cast<int>(players.size()));
    const CManagerCampaign* campaign = m_pManagers->GetManagerCampaign();
    // In a campaign the salaries are paid once a cycle, in its last period.
    const bool paySalaries = !IsCampaignDatabaseLoaded() || (campaign && campaign->IsLastPeriod());

    bool someoneLeft = false;
    // The team's contracts and cash together or not at all.
    const bool done = RunManagerTransaction(m_pDatabase, [&]() {
        int64_t total = 0;
        for (CDBRow& player : players) {
            const int32_t remaining = player.GetInt(DBColumn_Contract_iSeasonRemaining_29());
            if (remaining <= 1) {
                someoneLeft = true;
                SDK_LOG(log).Printf("Player ID %02d leaves team", player.GetInt(DBColumn_ID_0()));
                int32_t salary = 0, duration = 0;
                if (!characters->ComputeNegotiationSalary(player, m_pDatabase, &salary) ||
                    !characters->ComputeNegotiationContractDuration(player, &duration))
                    return false;
                player.SetInt(DBColumn_iSalary_27(), salary);
                player.SetInt(DBColumn_Contract_iDuration_28(), duration);
                player.SetInt(DBColumn_Contract_iSeasonRemaining_29(), duration);
                player.SetInt(DBColumn_idTeam_Listing_4(), 0);
                player.SetInt(DBColumn_idTeam_Listing_Previous_5(), teamId);
            } else {
                player.SetInt(DBColumn_Contract_iSeasonRemaining_29(), remaining - 1);
                if (paySalaries) total += player.GetInt(DBColumn_iSalary_27());
            }
            if (!characters->SavePlayer(player, m_pDatabase))
                SDK_LOG(log).Printf("Contract of player %02d not saved", player.GetInt(DBColumn_ID_0()));
        }
        if (total == 0) return true;
        SDK_LOG(log).Printf("Decreasing team cash by %d", static_cast<int32_t>(total));
        int32_t cash = 0;
        if (!CQuery::SelectIntById(DBTable_Team_Listing(), m_pDatabase, DBColumn_iCash_9(), teamId, &cash)) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
            return false;
        }
        const int32_t rest = static_cast<int32_t>(std::max<int64_t>(0, cash - total));
        if (!CQuery::Update(DBTable_Team_Listing(), m_pDatabase, DBColumn_iCash_9(), teamId, rest)) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
            return false;
        }
        return true;
    });
    *left = done && someoneLeft;
    return done;
}

bool CManagerChampionship::GetContractedPlayers(int32_t teamId, std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  *  FROM  " + DBTable_Player_Listing() + "  WHERE  " +
                                 DBColumn_Contract_iSeasonRemaining_29().GetName() + "  <>  0  AND  " +
                                 DBColumn_idTeam_Listing_4().GetName() + "  =  " + ToText(teamId) + " ",
                             DBTable_Player_Listing(), list, DBColumnCount_Player_Listing);
}

} // namespace KR
