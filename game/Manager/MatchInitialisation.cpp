// The match set-up from the databases (InitMatch) and the roster operations:
// copying a team record into its slot, added, extra and freebooter players.

#include <algorithm>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/App/GameVariables.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerTeam.h"
#include "game/Manager/NameGenerator.h"

namespace KR {

namespace {

std::string MatchNameForLog(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), '%'), name.end());
    return name;
}

size_t MatchTeamSizeMax() {
    const int32_t size = CGameVariables::GetInstance() != nullptr ? CGameVariables::GetInt("TeamSizeMax", 666) : 666;
    return size > 0 ? static_cast<size_t>(size) : 0u;
}

// "Begin <title>" / "End <title>" around a part of the game log.
class CMatchLogBlock {
public:
    CMatchLogBlock(Sdk::CLog* log, std::string title) : m_pLog(log), m_strTitle(std::move(title)) {
        SDK_LOG(m_pLog).WriteLine("Begin " + m_strTitle);
    }
    ~CMatchLogBlock() { SDK_LOG(m_pLog).WriteLine("End " + m_strTitle); }
    CMatchLogBlock(const CMatchLogBlock&) = delete;
    CMatchLogBlock& operator=(const CMatchLogBlock&) = delete;

private:
    Sdk::CLog* m_pLog;
    std::string m_strTitle;
};

// The big query's text: the side's players with their type, level, looks,
// lasting injuries and (with equipment) the items' characteristic bonuses.
std::string MakeMatchPlayersQuery(int32_t teamId, bool equipment) {
    const char* const slots[4] = {"Helmet", "Pauldron", "Gauntlet", "Boot"};
    std::string columns = "PLAYERS.ID , Player_Types.idPlayer_BaseTypes , Player_Types.idStrings_Localized , "
                          "Player_Types.strName , "
                          "( SELECT iLevel FROM Player_Levels WHERE Player_Levels.ID = PLAYERS.idPlayer_Levels )";
    for (const char* slot : slots)
        columns += std::string(" , ( SELECT Equipment_Visuals.iSet FROM Equipment_Visuals , Equipment_Listing WHERE "
                               "Equipment_Listing.ID = PLAYERS.idEquipment_Listing_") +
                   slot + " AND Equipment_Visuals.ID = Equipment_Listing.idEquipment_Visuals )";
    columns += " , ( SELECT SUM ( bPersistent ) FROM Player_Casualty_Types WHERE Player_Casualty_Types.ID IN ( SELECT "
               "idPlayer_Casualty_Types FROM Player_Casualties WHERE Player_Casualties.idPlayer_Listing = PLAYERS.ID ) )";
    if (equipment)
        for (const char* slot : slots)
            for (const char* column : {"idCharacteristics_Bonus", "fBuffProba"})
                columns += std::string(" , ( SELECT ") + column + " FROM Equipment_Listing WHERE Equipment_Listing.ID = "
                           "PLAYERS.idEquipment_Listing_" + slot + " )";
    return " SELECT " + columns + " FROM Player_Types , ( SELECT * FROM Player_Listing WHERE idTeam_Listing = " +
           std::to_string(teamId) + " ) AS PLAYERS WHERE Player_Types.ID = PLAYERS.idPlayer_Types ";
}

int32_t MatchColumnInt(const Sdk::CDatabaseQuery& query, int column) {
    int32_t value = 0;
    query.GetColumnInt(column, value);
    return value;
}

} // namespace

void CManagerMatch::AddEquipmentBonuses(CMatchPlayer& player, uint8_t bonus, float probability) {
    if (bonus >= 1 && bonus <= 4) player.m_afBuffCharacteristics[bonus - 1] += probability;
    else if (bonus >= 5 && bonus <= 8) player.m_afDebuffCharacteristics[bonus - 5] += probability;
}

int32_t CManagerMatch::NewPlayerId() {
    for (int tries = 0; tries < 100; ++tries, ++m_iNextPlayerId) {
        if (m_setMatchPlayerIds.count(m_iNextPlayerId) != 0) continue;
        const int32_t id = m_iNextPlayerId++;
        m_setMatchPlayerIds.insert(id);
        return id;
    }
    return 0;
}

std::string CManagerMatch::GetPlayerTypeName(const CDBRow& type) const {
    std::string name = type.size() > 6 ? type[6].GetAsString() : std::string();
    if (name.empty() && type.size() > 5 && GetServices().m_pLocalize != nullptr)
        GetServices().m_pLocalize->GetText(static_cast<uint32_t>(type[5].GetInt32()), name);
    return name;
}

bool CManagerMatch::SetupMatchSide(int side, CRandomMersenneTwister* random, int32_t playerType,
                                   CDatabase* database, bool equipment, bool training, bool attachMain) {
    const size_t index = static_cast<size_t>(side);
    CMatchTeam& team = (*m_pTeams)[index];
    CMatchTeamSlot& slot = (*m_pTeamDatabases)[index];
    const int32_t teamId = m_aiTeamId[side];
    char title[64];
    std::snprintf(title, sizeof(title), "Init match team ID %02d", teamId);
    CMatchLogBlock block(GetServices().m_pLog, title);

    slot.m_pDatabase = database;
    slot.m_inducements.clear();
    // The side is read inside one transaction with the main database attached;
    // the transaction ends before the attachment (members end in reverse order).
    CDatabaseAttachment attachment;
    if (attachMain) attachment.Attach(database, GetMainDatabase(), "MainDB");
    CDatabaseTransaction transaction(attachMain ? database : nullptr, true);

    if (m_pTeamManager == nullptr || !m_pTeamManager->LoadTeamById(teamId, database, &team.m_team)) return false;
    const int32_t raceId = team.m_team[2].GetInt32();
    team.m_eTeam = side;
    team.m_ePlayerType = playerType;
    team.m_bHasWizard = false;
    team.m_uiSpectatorsboost = 0;
    team.m_uiNbBriberyOfReferee = 0;
    team.m_bHalflingMasterChef = false;
    team.m_bIgor = false;
    team.m_uiNbApothecary = static_cast<uint8_t>(team.m_team.GetInt(DBColumn_bApothecary_12()));

    SDK_LOG(GetServices().m_pLog).WriteLine("Get misc team data");
    std::vector<CDBRow> types;
    if (m_pRaces == nullptr || !m_pRaces->LoadRaceById(raceId, database, &team.m_race)) return false;
    team.m_iRaceId = CManagerRace::GetRaceIdFromRow(team.m_race);
    if (!m_pRaces->LoadPlayerTypesOfRace(raceId, database, &types, true)) return false;
    team.m_playerTypes.assign(types.begin(), types.end());
    if (!LoadRaceTypeSkills(raceId, database, &slot.m_playerTypeSkills, "")) return false;
    if (!LoadTeamTactics(team, database, "") || !LoadTeamAIPositions(team, database, "")) return false;

    SDK_LOG(GetServices().m_pLog).WriteLine("Get team players data");
    Sdk::CDatabaseQuery query;
    if (!query.Open(database, MakeMatchPlayersQuery(teamId, equipment))) {
        SDK_WARNING("Big query failed !");
        return false;
    }
    const size_t sizeMax = MatchTeamSizeMax();
    while (query.Step()) {
        CMatchPlayer player;
        const int32_t playerId = MatchColumnInt(query, 0);
        m_setMatchPlayerIds.insert(playerId);
        if (m_pCharacters == nullptr || !m_pCharacters->LoadPlayerById(playerId, database, &player.m_player))
            return false;
        player.m_iBaseTypeId = MatchColumnInt(query, 1);
        player.m_strTypeName = query.GetColumnText(3);
        if (player.m_strTypeName.empty() && GetServices().m_pLocalize != nullptr)
            GetServices().m_pLocalize->GetText(static_cast<uint32_t>(MatchColumnInt(query, 2)), player.m_strTypeName);
        player.m_iLevel = MatchColumnInt(query, 4);
        player.m_iInjuryDiceModifier = static_cast<int8_t>(MatchColumnInt(query, 9));
        for (int i = 0; i < 4; ++i) player.m_auVisualSets[i] = static_cast<uint8_t>(MatchColumnInt(query, 5 + i));
        player.m_bCategory5Skill = false;
        if (equipment)
            for (int i = 0; i < 4; ++i) {
                float probability = 0.0f;
                query.GetColumnFloat(11 + 2 * i, probability);
                AddEquipmentBonuses(player, static_cast<uint8_t>(MatchColumnInt(query, 10 + 2 * i)), probability);
            }
        if (player.m_player[33].GetInt32() == 0) {
            SDK_LOG(GetServices().m_pLog)
                .WriteLine("Updating player value of " + MatchNameForLog(player.m_player[2].GetAsString()));
            // The main database is attached only when the caller asked for it.
            const int32_t value = m_pCharacters->ComputePlayerValue(playerId, database, attachMain);
            if (value == 0) return false;
            player.m_player[33].SetUInt32(static_cast<uint32_t>(value));
        }
        if (team.m_vecPlayersInit.size() < sizeMax) team.m_vecPlayersInit.push_back(std::move(player));
    }
    query.Close();
    if (!AddRaceExtraPlayer(database, team)) return false;
    if (!LoadTeamSkills(database, team, "") || !LoadTeamCasualties(database, team, "")) return false;
    for (std::vector<CMatchPlayer>* roster : {&team.m_vecPlayersInit, &team.m_vecExtraPlayersInit})
        for (CMatchPlayer& player : *roster) RegisterMatchPlayer(slot.m_playerTypeSkills, &player);
    LinkTeamPlayers(team);
    // The computer side trains before the match, on the match team record.
    if (playerType == 1 && training) {
        if (m_pTeamManager == nullptr) return false;
        if (!m_pTeamManager->ProcessAITraining(random ? random->GetGenerator() : nullptr, database, &team))
            return false;
    }
    return true;
}

bool CManagerMatch::LinkTeamPlayers(CMatchTeam& team) {
    bool ok = true;
    for (std::vector<CMatchPlayer>* roster : {&team.m_vecPlayersInit, &team.m_vecExtraPlayersInit})
        for (CMatchPlayer& player : *roster) {
            player.m_pType = FindPlayerTypeRow(team, player.m_player[3].GetInt32());
            player.m_pTeam = &team;
            ok = ok && player.m_pType != nullptr;
        }
    return ok;
}

bool CManagerMatch::InitMatch(CRandomMersenneTwister* random, int32_t homeType, CDatabase* homeDatabase,
                              int32_t awayType, CDatabase* awayDatabase, const CDBRow& calendar, const CDBRow& rules,
                              int32_t difficulty, bool deathZone, bool attachMain) {
    CMatchLogBlock block(GetServices().m_pLog, "Init match");
    ResetTeams();
    if (homeDatabase == nullptr || !homeDatabase->IsLoaded() || awayDatabase == nullptr || !awayDatabase->IsLoaded()) {
        SDK_WARNING("Database not loaded!");
        ResetTeams();
        return false;
    }
    m_rules = CDBRow(46);
    m_rules.CopyFirstValues(rules, 46);
    if (m_rules[32].GetInt32() == 0 && m_pCharacters != nullptr) m_rules[32].SetInt32(m_pCharacters->GetHighestLevelId().GetInt32());
    m_calendar = CDBRow(75);
    m_calendar.CopyFirstValues(calendar, 75);
    if (m_calendar[0].GetInt32() == 0) m_calendar[0].SetInt32(1);
    const bool equipment = m_rules[34].GetInt32() != 0;
    const bool training = m_rules.GetInt(DBColumn_bTraining_44()) != 0;

    CreateTeams();
    CreateTeamDatabases();
    m_aiTeamId[0] = std::max(m_calendar[2].GetInt32(), 1);
    m_aiTeamId[1] = std::max(m_calendar[1].GetInt32(), 1);
    m_bBothHuman = homeType == 0 && awayType == 0;
    const int32_t types[2] = {homeType, awayType};
    CDatabase* databases[2] = {homeDatabase, awayDatabase};
    for (int side = 0; side < 2; ++side)
        if (!SetupMatchSide(side, random, types[side], databases[side], equipment, training, attachMain)) {
            ResetTeams();
            return false;
        }
    CompleteRosters();

    for (int side = 0; side < 2; ++side) {
        CMatchTeam& team = (*m_pTeams)[static_cast<size_t>(side)];
        team.m_uiPettyCashTotal = team.m_uiPettyCashBonus = 0;
    }
    for (int side = 0; side < 2; ++side) {
        const uint32_t bonus = static_cast<uint32_t>(GetPettyCashBonus(side));
        CMatchTeam& team = (*m_pTeams)[static_cast<size_t>(side)];
        team.m_uiPettyCashBonus = bonus;
        team.m_uiPettyCashTotal = bonus;
    }
    for (int side = 0; side < 2; ++side)
        if (types[side] == 1) GiveComputerPettyCash((*m_pTeams)[static_cast<size_t>(side)]);

    m_iHigherValueTeam = (*m_pTeams)[0].m_team[7].GetInt32() < (*m_pTeams)[1].m_team[7].GetInt32() ? 1 : 0;
    m_pInducementResults = std::make_unique<std::vector<CInducementResult>>();
    m_bDeathZoneEnabled = deathZone;
    m_iDifficulty = difficulty;
    return true;
}

bool CManagerMatch::LoadTeamAIPositions(CMatchTeam& team, CDatabase* database, const std::string& prefix) const {
    if (database == nullptr || !database->IsLoaded()) {
        SDK_WARNING("Database not loaded");
        return false;
    }
    std::string ids;
    for (const CDBRow& tactic : team.m_aiTactics) {
        if (!ids.empty()) ids += " , ";
        ids += std::to_string(tactic[0].GetInt32());
    }
    Sdk::CDatabaseQuery query;
    if (!query.Open(database, " SELECT  *  FROM " + prefix + DBTable_AI_Positions() + " WHERE  idAI_Tactics  IN  (" +
                                  ids + ")")) {
        SDK_WARNING("Query FAILED on TABLE " + DBTable_AI_Positions());
        return false;
    }
    CDBRow row(8);
    while (query.FetchRow(&row)) team.m_mapAIPositions[row[1].GetInt32()].push_back(row);
    if (team.m_mapAIPositions.empty() && m_mapDefaultAIPositions) team.m_mapAIPositions = *m_mapDefaultAIPositions;
    return true;
}

bool CManagerMatch::AddRaceExtraPlayer(CDatabase* database, CMatchTeam& team) {
    if (database == nullptr || !database->IsLoaded()) {
        SDK_WARNING("Database not loaded");
        return false;
    }
    int32_t typeId = 0;
    if (team.m_iRaceId == 10) typeId = 55;
    else if (team.m_iRaceId == 17) typeId = 86;
    else return true;
    const CDBRow* type = FindPlayerTypeRow(team, typeId);
    if (type == nullptr) {
        SDK_WARNING("Couldn't get player type to clone");
        return false;
    }
    CDBRow base(DBColumnCount_Player_BaseTypes);
    if (m_pRaces == nullptr || !m_pRaces->LoadPlayerBaseType(typeId, database, &base)) {
        SDK_WARNING("Couldn't get player base type");
        return false;
    }
    CDBRow generated(44);
    if (m_pCharacters == nullptr || !m_pCharacters->GenerateRookiePlayer(typeId, database, &generated)) {
        SDK_WARNING("Player generation failed");
        return false;
    }
    CMatchPlayer player;
    player.m_player.CopyFirstValues(generated, 44);
    player.m_pType = type;
    player.m_pTeam = &team;
    player.m_iBaseTypeId = base[0].GetInt32();
    player.m_strTypeName = GetPlayerTypeName(*type);
    player.m_player[0].SetUInt32(static_cast<uint32_t>(NewPlayerId()));
    player.m_player[4].SetInt32(team.m_team[0].GetInt32());
    player.m_player[12].SetInt32(GetFreeShirtNumber(team));
    team.m_vecExtraPlayersInit.push_back(std::move(player));
    return true;
}

bool CManagerMatch::CompleteRosters() {
    if (!m_pTeams) return false;
    const int32_t lower = m_pTeamManager != nullptr ? m_pTeamManager->GetRangeNbPlayers().first : 0;
    for (int side = 0; side < 2; ++side) {
        std::vector<CMatchPlayer*> available;
        if (!GetAvailablePlayerRefs(side, &available)) return false;
        const int32_t count = static_cast<int32_t>(available.size());
        if (count < lower &&
            !AddFreebooters(lower - count, GetTeamDatabase(side), &(*m_pTeams)[static_cast<size_t>(side)]))
            return false;
    }
    return true;
}

bool CManagerMatch::AddFreebooters(int32_t count, CDatabase* database, CMatchTeam* team) {
    const std::string name = team != nullptr ? MatchNameForLog(team->m_team[1].GetAsString()) : std::string();
    CMatchLogBlock block(GetServices().m_pLog, "Add " + std::to_string(count) + " freebooters to team " + name);
    if (team == nullptr || m_pRaces == nullptr || m_pCharacters == nullptr) return false;
    const int32_t raceId = team->m_team[2].GetInt32();
    CDBRow type(DBColumnCount_Player_Types);
    if (!m_pRaces->LoadJourneymanType(raceId, database, &type)) return false;
    const int32_t typeId = type[0].GetInt32();
    const int32_t baseType = type[3].GetInt32();
    const int32_t nameType = type[4].GetInt32();
    const std::string typeName = GetPlayerTypeName(type);
    CDBRow generated(44);
    if (!m_pCharacters->GenerateRookiePlayer(typeId, database, &generated)) return false;
    std::vector<CDBRow> typeSkills;
    m_pCharacters->LoadPlayerTypeSkills(typeId, database, &typeSkills);
    const bool hasLoner = std::any_of(typeSkills.begin(), typeSkills.end(),
                                      [](const CDBRow& row) { return !row.empty() && row[0].GetInt32() == 44; });
    CDBRow loner(DBColumnCount_Skill_Listing);
    if (!hasLoner && !m_pCharacters->LoadSkillsMap(44, &loner)) return false;
    CMatchTeamSlot* slot = GetTeamSlot(team->m_eTeam);
    const size_t sizeMax = MatchTeamSizeMax();
    for (int32_t i = 0; i < count; ++i) {
        CMatchPlayer player;
        player.m_player.CopyFirstValues(generated, 44);
        player.m_player[0].SetInt32(NewPlayerId());
        std::string playerName;
        if (m_pNames != nullptr && m_pNames->GenerateName(nameType, &playerName)) player.m_player[2].SetString(playerName);
        player.m_player[4].SetInt32(team->m_team[0].GetInt32());
        player.m_player[12].SetInt32(GetFreeShirtNumber(*team));
        player.m_iBaseTypeId = baseType;
        player.m_strTypeName = typeName;
        if (slot != nullptr) RegisterMatchPlayer(slot->m_playerTypeSkills, &player);
        if (!hasLoner) player.m_skills.push_back(loner);
        player.m_pType = FindPlayerTypeRow(*team, typeId);
        player.m_pTeam = team;
        if (team->m_vecPlayersInit.size() < sizeMax) team->m_vecPlayersInit.push_back(std::move(player));
    }
    return true;
}

bool CManagerMatch::SetMatchTeam(int side, const CMatchTeam& team) {
    CMatchTeam* slot = GetTeam(side);
    if (!slot) return false;
    *slot = team;
    return LinkTeamPlayers(*slot);
}

bool CManagerMatch::AddPlayerToMatchTeam(int side, const CDBRow& row, int32_t extraSkill) {
    CMatchTeam* team = GetTeam(side);
    if (!team || m_pRaces == nullptr || m_pCharacters == nullptr) return false;
    CDatabase* database = GetTeamDatabase(side);
    const int32_t typeId = row.size() > 3 ? row[3].GetInt32() : 0;
    CDBRow base(DBColumnCount_Player_BaseTypes);
    CDBRow items[4];
    CDBRow type(DBColumnCount_Player_Types);
    if (!m_pRaces->LoadPlayerBaseType(typeId, database, &base) ||
        !m_pCharacters->LoadPlayerEquipment(row, database, items, false) ||
        !m_pRaces->LoadPlayerTypeById(typeId, database, &type))
        return false;
    const bool star = row.size() > 40 && row[40].GetInt32() != 0;
    CMatchPlayer player;
    if (star && GetServices().m_pLocalize != nullptr) GetServices().m_pLocalize->GetText(102052u, player.m_strTypeName);
    else player.m_strTypeName = GetPlayerTypeName(type);
    player.m_player.CopyFirstValues(row, 44);
    player.m_player[0].SetInt32(NewPlayerId());
    player.m_player[4].SetInt32(team->m_team[0].GetInt32());
    player.m_player[12].SetInt32(GetFreeShirtNumber(*team));
    const uint32_t divisor = m_pCharacters->GetPlayerValue() != nullptr ? m_pCharacters->GetPlayerValue()->m_uiDividor : 0;
    player.m_player[33].SetInt32(divisor != 0 ? type[11].GetInt32() / static_cast<int32_t>(divisor) : 0);
    player.m_player[27].SetInt32(CManagerRace::GetPlayerTypePrice(type, !star));
    player.m_player[11].SetFloat(100.0f);
    player.m_player[39].SetInt32(1);
    player.m_iBaseTypeId = base[0].GetInt32();
    const int32_t levelId = row.size() > 17 ? row[17].GetInt32() : 0;
    player.m_iLevel = m_pCharacters->GetPlayerLevel(&levelId);
    for (size_t i = 0; i < 4; ++i) player.m_auVisualSets[i] = m_pRaces->GetEquipmentVisualSet(items[i]);
    if (CMatchTeamSlot* slot = GetTeamSlot(side)) RegisterMatchPlayer(slot->m_playerTypeSkills, &player);
    const auto has = [&player](int32_t skill) {
        return std::any_of(player.m_skills.begin(), player.m_skills.end(),
                           [skill](const CDBRow& r) { return !r.empty() && r[0].GetInt32() == skill; });
    };
    CDBRow skill(DBColumnCount_Skill_Listing);
    if (!has(44)) {
        if (!m_pCharacters->LoadSkillsMap(44, &skill)) return false;
        player.m_skills.push_back(skill);
    }
    if (extraSkill != 0) {
        if (!m_pCharacters->LoadSkillsMap(extraSkill, &skill)) return false;
        player.m_iExtraSkill = extraSkill;
        player.m_skills.push_back(skill);
    }
    player.m_pType = FindPlayerTypeRow(*team, typeId);
    player.m_pTeam = team;
    const int32_t salary = player.m_player[27].GetInt32();
    if (team->m_vecPlayersInit.size() < MatchTeamSizeMax()) team->m_vecPlayersInit.push_back(std::move(player));
    if (team->m_ePlayerType == 2) team->m_uiPettyCashUsed += static_cast<uint32_t>(salary);
    return true;
}

} // namespace KR
