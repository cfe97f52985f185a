// The championship manager's computer teams between matches: roster update,
// purchases and the plan of the next one, level-ups, and the market of
// generated experienced players. Each team's changes are written in one
// transaction, and so is each batch of generated players: a failure leaves
// nothing half bought and a retry never buys twice.

#include <algorithm>
#include <cstdint>
#include <map>

#include "game/App/GameVariables.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerStatistics.h"
#include "game/Manager/ManagerTeam.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Utility/Random.h"

namespace KR {

namespace {

// The price of a buyable item of the list (0 when it is not there).
int32_t FindBuyableItemPrice(const std::vector<CDBRow>& items, int32_t itemId) {
    for (const CDBRow& item : items)
        if (item.GetInt(DBColumn_ID_0()) == itemId) return item.GetInt(DBColumn_iPrice_3());
    return 0;
}

// The count still wanted of a player type (0 when it is not in the map).
int32_t FindWantedCount(const std::map<int32_t, int32_t>& wanted, int32_t type) {
    const auto it = wanted.find(type);
    return it == wanted.end() ? 0 : it->second;
}

} // namespace

// ------------------------------------------------------------------ services

int32_t CManagerChampionship::GetPlayerTypePrice(int32_t typeId) const {
    if (!IsLoaded()) return 0;
    CDBRow type(DBColumnCount_Player_Types);
    if (!CQuery::SelectById(DBTable_Player_Types(), m_pDatabase, typeId, &type)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types(), typeId);
        return 0;
    }
    return type.GetInt(DBColumn_iPrice_11());
}

int32_t CManagerChampionship::GetRerollPrice(int32_t raceId, bool single) const {
    const CManagerRace* races = m_pManagers ? m_pManagers->GetManagerRace() : nullptr;
    if (!races) return 0;
    const int32_t price = races->GetRerollPrice(raceId, m_pDatabase);
    return single ? price : 2 * price;
}

bool CManagerChampionship::CreateRookie(int32_t typeId, CDBRow* row) {
    CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    if (!KR_CHECK_OUTPUT(row) || !ManagerCheck(characters != nullptr, "No character manager", __FILE__, __LINE__))
        return false;
    if (!characters->GenerateRookiePlayer(typeId, m_pDatabase, row)) return false;
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    if (rules.GetInt(DBColumn_bContracts_43()) == 0) return true;
    row->SetInt(DBColumn_iSalary_27(), GetPlayerTypePrice(typeId));
    const CManagerCharacter::SGenerationTuning* generation = characters->GetGeneration();
    const CManagerCharacter::SNegotiationTuning* negotiation = characters->GetNegotiation();
    int32_t duration = generation ? generation->m_uiRookieContractDuration : 0;
    // While the user's team has never played, rookies sign for the duration
    // of a team's creation.
    int32_t played = 0;
    Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  iMatchPlayed  FROM  Statistics_Teams  WHERE  idTeam_Listing  =  ( "
                                           "SELECT  Championship_idTeam_Listing  FROM  SavedGameInfo  WHERE  ID  =  1 ) ");
    if (query.IsOpen() && query.Step()) query.GetColumnInt(0, played);
    if (played == 0 && generation) duration = generation->m_uiRookieContractDurationAtTeamCreation;
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    const CManagerCampaign* campaign = m_pManagers->GetManagerCampaign();
    if (set && IsManagerDatabaseLoaded(set->GetUser(CDatabaseSet::USER_CAMPAIGN)) && campaign)
        duration *= campaign->GetContractDurationMultiplier();
    row->SetInt(DBColumn_Contract_iDuration_28(), duration);
    row->SetInt(DBColumn_Contract_iSeasonRemaining_29(), duration);
    row->SetInt(DBColumn_Negotiation_iRemainingTries_31(), negotiation ? negotiation->m_uiDefaultNbRemainingTries : 0);
    return true;
}

bool CManagerChampionship::GetExperiencedPlayerCandidates(int32_t teamId, std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    const float ageing = characters && characters->GetGeneration() ? characters->GetGeneration()->m_fDefaultAgeing : 0.0f;
    const float percentage = m_pRecruitment ? m_pRecruitment->m_fExperiencedMinAgeingPercentage : 0.0f;
    const std::string threshold = std::to_string(percentage * ageing / 100.0f);
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  *  FROM  Player_Listing  WHERE  idTeam_Listing_Previous  =  " + ToText(teamId) +
                                 "  AND  idTeam_Listing  =  0  AND  fAgeing  >=  " + threshold +
                                 "  AND  bDead  =  0  ORDER  BY  iSalary  ASC ",
                             DBTable_Player_Listing(), list, DBColumnCount_Player_Listing);
}

bool CManagerChampionship::PrepareExperiencedPlayers() {
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    m_bBuyExperiencedPlayers = rules.GetInt(DBColumn_bBuyExperiencedPlayers_18()) == 1;
    if (!m_bBuyExperiencedPlayers) return true;
    const CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    const int32_t perType =
        characters && characters->GetGeneration() ? characters->GetGeneration()->m_uiExperiencedPerType : 0;
    const std::string statement =
        " SELECT  Player_Types.ID ,  sum( bGenerated )  AS  NbGenerated  FROM  Player_Types  LEFT  OUTER  JOIN  "
        "Player_Listing  ON  Player_Listing.idPlayer_Types  =  Player_Types.ID  WHERE  Player_Types.idRaces  IN  ( "
        "SELECT  Team_Listing.idRaces  FROM  Team_Listing  WHERE  Team_Listing.ID  IN  ( SELECT  DISTINCT  "
        "Team_Rankings.idTeam_Listing  FROM  Team_Rankings  WHERE  Team_Rankings.iSeason  =  " +
        ToText(static_cast<int32_t>(GetCurrentSeason())) + "  AND  Team_Rankings.idRule_Types  =  " +
        ToText(GetCurrentRuleType()) +
        " ) )  AND  Player_Types.DATA_CONSTANT  NOT  LIKE  '%AllStar%'  GROUP  BY  Player_Types.ID  HAVING  "
        "NbGenerated  <  " +
        ToText(perType) + "  OR  NbGenerated  IS  NULL  OR  NbGenerated  =  '' ";
    std::map<int32_t, int32_t> found;
    Sdk::CDatabaseQuery query(m_pDatabase, statement);
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types());
        return false;
    }
    m_vecGenerationPlayerTypes.clear();
    while (query.Step()) {
        int32_t type = 0, generated = 0;
        query.GetColumnInt(0, type);
        query.GetColumnInt(1, generated);
        m_vecGenerationPlayerTypes.emplace_back(type, generated);
    }
    m_iNbGenerationPlayerTypes = static_cast<int32_t>(m_vecGenerationPlayerTypes.size());
    return true;
}

// ------------------------------------------------------------------ driver

bool CManagerChampionship::ProcessAITeams() {
    PostMessageBox("Processing AI teams");
    CDBRow rules(DBColumnCount_Rule_Listing), user(DBColumnCount_Team_Listing);
    if (!LoadCurrentRules(&rules) || !LoadCurrentChampionship(&user)) return false;
    const int32_t userTeam = user.GetInt(DBColumn_ID_0());
    std::vector<CDBRow> teams;
    if (!GetTeamsOfCurrentPhase(&teams)) return false;
    const bool seasonStart = GetCurrentSeason() > 1 && GetCurrentDay() == 1;
    const CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    const CManagerTeam* teamManager = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!ManagerCheck(characters && teamManager, "No character or team manager", __FILE__, __LINE__)) return false;
    std::vector<CDBRow> casualties, items;
    if (!characters->GetCasualtyTypes(&casualties) || !teamManager->LoadBuyableItems(&items)) return false;
    const bool testChamp = CGameVariables::GetInstance() && CGameVariables::GetBool("TestChamp", false);

    for (const CDBRow& team : teams) {
        const int32_t id = team.GetInt(DBColumn_ID_0());
        const bool isUser = id == userTeam;
        if (isUser && !testChamp) continue;
        // One team's roster, purchases and level-ups together or not at all.
        const bool done = RunManagerTransaction(m_pDatabase, [&]() {
            std::vector<CDBRow> players;
            if (!teamManager->LoadTeamPlayers(id, m_pDatabase, &players)) return false;
            if (!ProcessAIUpdateRoster(team, casualties, players)) return false;
            const int passes = isUser ? 10 : 1;
            for (int pass = 0; pass < passes; ++pass)
                if (!ProcessAIBuy(id, rules, seasonStart, items, players)) return false;
            return ProcessAIPlayersLevelUp(team, players);
        });
        if (!done) return false;
    }

    if (!PrepareExperiencedPlayers()) return false;
    // Each step generates one type, inserts the generated players or ends the
    // generation: the repetition ends within this call.
    for (size_t steps = 0; m_bBuyExperiencedPlayers; ++steps) {
        if (steps > m_vecGenerationPlayerTypes.size() + 2 + static_cast<size_t>(m_iNbGenerationPlayerTypes)) {
            SDK_WARNING("The generation of experienced players does not end");
            return false;
        }
        if (!GenerateExperiencedPlayersStep()) return false;
    }
    return true;
}

// ------------------------------------------------------------------ purchases

bool CManagerChampionship::ProcessAIBuy(const int32_t& teamId, const CDBRow& rules, bool seasonStart,
                                        const std::vector<CDBRow>& items, const std::vector<CDBRow>& /*players*/) {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, Sdk::StrFormat("Process AI buy of team %02d", teamId));
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    const CManagerRace* races = m_pManagers ? m_pManagers->GetManagerRace() : nullptr;
    const CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    if (!ManagerCheck(teams && races && characters && m_pRecruitment, "No team, race or character manager", __FILE__,
                      __LINE__))
        return false;
    return RunManagerTransaction(m_pDatabase, [&]() {
        CDBRow team(DBColumnCount_Team_Listing);
        if (!teams->LoadTeamById(teamId, m_pDatabase, &team)) return false;
        // The roster as stored now (a pass after a purchase counts the new players).
        uint8_t count = static_cast<uint8_t>(teams->CountTeamPlayers(teamId, m_pDatabase));
        int32_t cash = team.GetInt(DBColumn_iCash_9());
        SDK_LOG(log).Printf("Has %d players and %d gold", count, cash);
        const int32_t race = team.GetInt(DBColumn_idRaces_2());
        const std::pair<int32_t, int32_t>& teamRange = teams->GetRangeNbPlayers();
        const int32_t minimum = m_pRecruitment->m_RangeNbPlayers.first;

        int32_t plan = team.GetInt(DBColumn_iNextPurchase_18());
        bool pendingPlayer = false;
        if (plan != 0) {
            int32_t price = 0;
            if (plan == 1) price = FindBuyableItemPrice(items, 3);
            if (plan == 2) price = FindBuyableItemPrice(items, 11);
            if (plan == 3) price = GetRerollPrice(race, false);
            // Saving up for the planned item: nothing changes yet.
            if (price > cash) return true;
            if (plan >= 1 && plan <= 3) {
                if (plan == 1) team.SetInt(DBColumn_iCheerleaders_10(), team.GetInt(DBColumn_iCheerleaders_10()) + 1);
                if (plan == 2) team.SetInt(DBColumn_bApothecary_12(), 1);
                if (plan == 3) team.SetInt(DBColumn_iRerolls_13(), team.GetInt(DBColumn_iRerolls_13()) + 1);
                cash -= price;
                plan = 0;
            } else if (plan == 4 || plan == 5) {
                pendingPlayer = count > teamRange.first && count < teamRange.second;
            }
        }

        // The race's player types with their prices, most expensive first.
        std::vector<CDBRow> types;
        if (!races->LoadPlayerTypesOfRace(race, m_pDatabase, &types, false)) return false;
        std::vector<std::pair<int32_t, int32_t>> candidates;  // (type, price)
        std::map<int32_t, int32_t> wanted;
        for (const CDBRow& type : types) {
            const int32_t id = type.GetInt(DBColumn_ID_0());
            const int32_t price = GetPlayerTypePrice(id);
            const int32_t maximum = static_cast<uint8_t>(type.GetInt(DBColumn_iMaxQuantity_12()));
            const int32_t held = static_cast<int32_t>(teams->CountTeamPlayersOfType(teamId, m_pDatabase, id));
            wanted[id] = held < maximum && price < cash ? maximum - held : 0;
            candidates.emplace_back(id, price);
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });

        Sdk::CRandomGenerator* random = GetUnsyncRandom();
        while (!candidates.empty() && (pendingPlayer || count <= minimum)) {
            if (seasonStart && static_cast<int64_t>(minimum - count) * m_pRecruitment->m_iMaxPriceModifier > cash)
                seasonStart = false;
            const auto [type, price] = candidates.front();
            if (price > cash || FindWantedCount(wanted, type) == 0) {
                candidates.erase(candidates.begin());
                continue;
            }
            int32_t kind = random->RangeInt(0, 1);
            if (pendingPlayer && plan == 4) kind = 0;
            if (pendingPlayer && plan == 5) kind = 1;
            CDBRow player(DBColumnCount_Player_Listing);
            bool found = false;
            if (kind == 1 && seasonStart) {
                team.SetInt(DBColumn_iCash_9(), cash);
                if (!PickExperiencedPlayer(team, wanted, &player, &found)) return false;
            }
            if (!found) {
                if (!CreateRookie(type, &player)) return false;
                // Never more than the treasury holds.
                if (player.GetInt(DBColumn_iSalary_27()) > cash) {
                    candidates.erase(candidates.begin());
                    continue;
                }
                int32_t newId = 0;
                if (!characters->InsertPlayer(player, m_pDatabase, &newId)) return false;
                player.SetInt(DBColumn_ID_0(), newId);
            }
            unsigned char number = 0;
            if (!teams->GetFreeShirtNumber(teamId, m_pDatabase, &number) ||
                !teams->AddPlayerToTeam(teamId, m_pDatabase, number, player.GetInt(DBColumn_ID_0())))
                return false;
            cash -= player.GetInt(DBColumn_iSalary_27());
            --wanted[player.GetInt(DBColumn_idPlayer_Types_3())];
            ++count;
            if (pendingPlayer) {
                pendingPlayer = false;
                plan = 0;
            }
        }

        if (count >= teamRange.first && plan == 0) plan = DrawNextPurchase(team, rules, count);
        team.SetInt(DBColumn_iNextPurchase_18(), plan);
        team.SetInt(DBColumn_iCash_9(), cash);
        SDK_LOG(log).Printf("Has %d gold", cash);
        return teams->SaveTeam(team, m_pDatabase) && teams->UpdateTeamValue(teamId, m_pDatabase);
    });
}

int32_t CManagerChampionship::DrawNextPurchase(const CDBRow& team, const CDBRow& rules, uint8_t count) {
    CRosterWeight weights;
    for (const CRosterWeight& entry : m_pRecruitment->m_vecRosterWeights) {
        if (entry.m_uNbPlayers == count) {
            weights = entry;
            break;
        }
    }
    if (team.GetInt(DBColumn_iCheerleaders_10()) == rules.GetInt(DBColumn_Max_iCheerleaders_28())) weights.m_uCheerleader = 0;
    if (team.GetInt(DBColumn_iRerolls_13()) == rules.GetInt(DBColumn_Max_iRerolls_30())) weights.m_uReroll = 0;
    if (team.GetInt(DBColumn_bApothecary_12()) == 1 || !CManagerRace::CanHaveApothecary(team.GetInt(DBColumn_idRaces_2())))
        weights.m_uApothecary = 0;
    const int64_t rookie = weights.m_uRookiePlayer;
    const int64_t skilled = rookie + weights.m_uSkilledPlayer;
    const int64_t cheerleader = skilled + weights.m_uCheerleader;
    const int64_t reroll = cheerleader + weights.m_uReroll;
    const int64_t total = reroll + weights.m_uApothecary;
    const int64_t draw = GetUnsyncRandom()->RangeInt(0, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
    const int32_t plan = draw <= rookie ? 4 : draw <= skilled ? 5 : draw <= cheerleader ? 1 : draw <= reroll ? 3 : 2;
    SDK_LOG(GetServices().m_pLog).Printf("Next purchase: %d", plan);
    return plan;
}

bool CManagerChampionship::PickExperiencedPlayer(const CDBRow& team, const std::map<int32_t, int32_t>& wanted,
                                                 CDBRow* player, bool* found) {
    if (!KR_CHECK_OUTPUT(player) || !KR_CHECK_OUTPUT(found)) return false;
    *found = false;
    const int32_t budget = team.GetInt(DBColumn_iCash_9());
    std::vector<CDBRow> former;
    if (!GetExperiencedPlayerCandidates(team.GetInt(DBColumn_ID_0()), &former)) return false;
    for (const CDBRow& candidate : former) {
        if (FindWantedCount(wanted, candidate.GetInt(DBColumn_idPlayer_Types_3())) != 0 &&
            candidate.GetInt(DBColumn_iSalary_27()) < budget) {
            *player = candidate;
            *found = true;
            return true;
        }
    }
    const CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    if (!characters) return false;
    for (const auto& [type, count] : wanted) {
        if (count == 0) continue;
        std::vector<CDBRow> market;
        if (!characters->GetFreePlayersOfType(type, m_pDatabase, &market)) return false;
        if (market.empty()) continue;
        Sdk::CRandomBag bag(0, static_cast<int32_t>(market.size()) - 1, GetUnsyncRandom());
        for (size_t tries = 0; tries < market.size(); ++tries) {
            const CDBRow& candidate = market[static_cast<size_t>(bag.Draw())];
            // A player of another team is not on the market.
            if (candidate.GetInt(DBColumn_idTeam_Listing_4()) != 0) continue;
            if (budget >= candidate.GetInt(DBColumn_iSalary_27())) {
                *player = candidate;
                *found = true;
                return true;
            }
        }
    }
    return true;
}

// ------------------------------------------------------------------ experienced players

bool CManagerChampionship::GenerateExperiencedPlayersStep() {
    if (!m_bBuyExperiencedPlayers) return true;
    CManagerCharacter* characters = m_pManagers ? m_pManagers->GetManagerCharacter() : nullptr;
    const CManagerRace* races = m_pManagers ? m_pManagers->GetManagerRace() : nullptr;
    const CManagerStatistics* statistics = m_pManagers ? m_pManagers->GetManagerStatistics() : nullptr;
    if (!ManagerCheck(characters && races && statistics, "No character, race or statistics manager", __FILE__,
                      __LINE__))
        return false;

    if (!m_vecGenerationPlayerTypes.empty()) {
        const auto [typeId, already] = m_vecGenerationPlayerTypes.back();
        const int32_t perType = characters->GetGeneration() ? characters->GetGeneration()->m_uiExperiencedPerType : 0;
        const int32_t count = perType - already;
        CDBRow type(DBColumnCount_Player_Types), rules(DBColumnCount_Rule_Listing);
        CDBRow equipment[4] = {CDBRow(DBColumnCount_Equipment_Listing), CDBRow(DBColumnCount_Equipment_Listing),
                               CDBRow(DBColumnCount_Equipment_Listing), CDBRow(DBColumnCount_Equipment_Listing)};
        if (!races->LoadPlayerTypeById(typeId, m_pDatabase, &type) || !LoadCurrentRules(&rules) ||
            !races->LoadStartingEquipment(typeId, m_pDatabase, equipment))
            return false;
        Sdk::CLogBlock block(GetServices().m_pLog,
                             Sdk::StrFormat("Generate %02d players of player type %02d", count, typeId));
        std::string name;
        if (const CLocalize* text = GetServices().m_pLocalize) {
            if (type.GetValueAsString(DBColumn_strName_6()).empty())
                text->GetText(static_cast<uint32_t>(type.GetInt(DBColumn_idStrings_Localized_5())), name);
            else
                text->GetText(102052u, name);
        }
        const float progress = m_iNbGenerationPlayerTypes > 0
                                   ? static_cast<float>(m_iNbGenerationPlayerTypes -
                                                        static_cast<int32_t>(m_vecGenerationPlayerTypes.size())) /
                                         static_cast<float>(m_iNbGenerationPlayerTypes)
                                   : 0.0f;
        PostMessageBox("Generating " + name, progress);
        // The level-ups of the generated players choose from the championship's caches.
        if ((!m_pSkillsCache || !m_pSkillsCache->GetDatabase()) && !CreateCaches(m_pDatabase)) return false;
        for (int32_t i = 0; i < count; ++i) {
            CGeneratedPlayer generated;
            if (!characters->GenerateExperiencedPlayer(type, equipment, m_pDatabase, &generated.m_player,
                                                       &generated.m_skills, &generated.m_statistics,
                                                       m_pSkillsCache.get()))
                return false;
            m_vecGeneratedPlayers.push_back(std::move(generated));
        }
        m_vecGenerationPlayerTypes.pop_back();
        return true;
    }
    if (m_vecGeneratedPlayers.empty()) {
        m_bBuyExperiencedPlayers = false;
        return true;
    }
    // The whole batch or none of it: a retry inserts every player once.
    const bool inserted = RunManagerTransaction(m_pDatabase, [&]() {
        for (CGeneratedPlayer& generated : m_vecGeneratedPlayers) {
            int32_t id = 0;
            if (!characters->InsertPlayer(generated.m_player, m_pDatabase, &id)) return false;
            generated.m_statistics.SetInt(DBColumn_idPlayer_Listing_1(), id);
            if (!statistics->InsertPlayerStatistics(generated.m_statistics, m_pDatabase)) return false;
            CDBRow skill(DBColumnCount_Player_Skills);
            skill.SetInt(DBColumn_idPlayer_Listing_1(), id);
            for (const int32_t skillId : generated.m_skills) {
                skill.SetInt(DBColumn_idSkill_Listing_2(), skillId);
                if (!CQuery::InsertRow(DBTable_Player_Skills(), m_pDatabase, skill, true, nullptr)) return false;
            }
        }
        return true;
    });
    if (inserted) m_vecGeneratedPlayers.clear();
    return inserted;
}

} // namespace KR
