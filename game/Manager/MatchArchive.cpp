// The match set-up record in an archive (saves, scripts): writing the current
// match, reading one back and installing it.

#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Serialize/Archive.h"
#include "Sdk/Serialize/ArchiveDatabase.h"
#include "Sdk/Utility/Random.h"
#include "game/App/GameVariables.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

namespace {

CDatabase* ArchiveGameDatabase(const Sdk::CArchive& archive) {
    const auto* stored = Sdk::DynamicCast<const Sdk::CArchiveDatabase>(&archive);
    return stored != nullptr ? Sdk::DynamicCast<CDatabase>(stored->GetDatabase()) : nullptr;
}

int32_t ArchiveScalarInt(CDatabase* database, const std::string& statement, int32_t id) {
    Sdk::CDatabaseQuery query;
    int32_t value = 0;
    if (query.Open(database, statement, Sdk::TDatabaseParamList{Sdk::CDatabaseParam(id)}) && query.Step())
        query.GetColumnInt(0, value);
    return value;
}

// The visual set of an item of the side's equipment copy (0 when none).
uint8_t ReadItemVisualSet(CDatabase* database, const std::string& prefix, int32_t itemId) {
    const int32_t visual = ArchiveScalarInt(
        database, " SELECT  idEquipment_Visuals  FROM " + prefix + DBTable_Equipment_Listing() + " WHERE  ID  =  ? ", itemId);
    if (visual == 0 || !database->TableExists("Equipment_Visuals")) return static_cast<uint8_t>(visual);
    return static_cast<uint8_t>(ArchiveScalarInt(database, " SELECT  iSet  FROM  Equipment_Visuals  WHERE  ID  =  ? ", visual));
}

} // namespace

bool CManagerMatch::IsCurrentSaveDatabase(const CDatabase* database) const {
    CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set != nullptr && database != nullptr && set->GetUser(CDatabaseSet::USER_CHAMPIONSHIP) == database;
}

bool CManagerMatch::SerializePlayersInit(Sdk::CArchive& archive, const std::string& key,
                                         std::vector<CMatchPlayer>& players) {
    Sdk::CArchiveSection block(&archive, key);
    uint32_t count = archive.IsStoring() ? static_cast<uint32_t>(players.size()) : 0u;
    if (!archive.Serialize("size", count)) return false;
    if (archive.IsLoading()) {
        players.clear();
        // A corrupt count fails at the first missing element rather than
        // allocating it all up front.
        for (uint32_t i = 0; i < count; ++i) {
            CMatchPlayer player;
            Sdk::CArchiveSection element(&archive, "_" + std::to_string(i));
            int32_t number = 0;
            if (!archive.Serialize("Number", number)) return false;
            player.m_player[12].SetInt32(number);
            if (!player.Serialize(archive)) return false;
            players.push_back(std::move(player));
        }
        return true;
    }
    for (uint32_t i = 0; i < count; ++i) {
        Sdk::CArchiveSection element(&archive, "_" + std::to_string(i));
        if (!players[i].Serialize(archive)) return false;
    }
    return true;
}

bool CManagerMatch::SerializeMatchTeam(Sdk::CArchive& archive, CMatchTeam& team, const std::string& name) {
    {
        Sdk::CArchiveSection section(&archive, name);
        archive.Serialize("eTeam", team.m_eTeam);
        archive.Serialize("ePlayerType", team.m_ePlayerType);
        archive.Serialize("bHasWizard", team.m_bHasWizard);
        archive.Serialize("uiSpectatorsboost", team.m_uiSpectatorsboost);
        archive.Serialize("uiNbBriberyOfReferee", team.m_uiNbBriberyOfReferee);
        archive.Serialize("uiNbApothecary", team.m_uiNbApothecary);
        archive.Serialize("uiNbGrogmeisterBabe", team.m_uiNbGrogmeisterBabe);
        archive.Serialize("iRerollModifer", team.m_iRerollModifer);
        archive.Serialize("bHalflingMasterChef", team.m_bHalflingMasterChef);
        archive.Serialize("bIgor", team.m_bIgor);
        SerializePlayersInit(archive, "vecPlayersInit", team.m_vecPlayersInit);
        SerializePlayersInit(archive, "vecExtraPlayersInit", team.m_vecExtraPlayersInit);
        archive.Serialize("uiNbDopedPlayers", team.m_uiNbDopedPlayers);
        archive.Serialize("uiPettyCashTotal", team.m_uiPettyCashTotal);
        archive.Serialize("uiPettyCashBonus", team.m_uiPettyCashBonus);
        archive.Serialize("uiPettyCashUsed", team.m_uiPettyCashUsed);
    }
    CDatabase* database = ArchiveGameDatabase(archive);
    if (archive.IsStoring()) {
        if (database == nullptr || IsCurrentSaveDatabase(database)) return true;
        return ExportMatchTeamTables(team.m_eTeam, database);
    }
    return CopyTeamDatabase(name, database, team);
}

bool CManagerMatch::CopyTeamDatabase(const std::string& name, CDatabase* database, CMatchTeam& team) {
    if (database == nullptr || !database->IsLoaded()) {
        SDK_WARNING("Source database not loaded");
        return false;
    }
    if (m_pTeamManager == nullptr || m_pRaces == nullptr || m_pCharacters == nullptr) return false;
    const std::string prefix = name + "_";
    team.m_team = CDBRow(DBColumnCount_Team_Listing);
    if (!m_pTeamManager->LoadFirstTeam(database, &team.m_team, prefix + DBTable_Team_Listing())) return false;
    // The re-rolls bought before the match are in force again.
    const int32_t rerolls = team.m_team[13].GetInt32() + team.m_iRerollModifer;
    team.m_team[13].SetInt32(rerolls < 0 ? 0 : rerolls);
    team.m_race = CDBRow(DBColumnCount_Races);
    if (!m_pRaces->LoadFirstRace(database, &team.m_race, prefix + DBTable_Races())) return false;
    team.m_iRaceId = CManagerRace::GetRaceIdFromRow(team.m_race);
    std::vector<CDBRow> types;
    if (!m_pRaces->LoadPlayerTypesFromTable(database, &types, true, prefix + DBTable_Player_Types())) return false;
    team.m_playerTypes.assign(types.begin(), types.end());
    std::vector<CDBRow> rows;
    const int32_t teamId = team.m_team[0].GetInt32();
    if (!m_pTeamManager->LoadTeamPlayers(teamId, database, &rows, prefix + DBTable_Player_Listing())) return false;
    std::array<std::vector<CDBRow>, 4> equipment;
    CDBRow loner(DBColumnCount_Skill_Listing);
    if (!LoadRaceEquipment(team.m_iRaceId, database, &equipment, prefix) || !m_pCharacters->LoadSkillsMap(44, &loner))
        return false;
    std::map<int32_t, std::vector<CDBRow>> typeSkills;
    LoadRaceTypeSkills(team.m_race[0].GetInt32(), database, &typeSkills, prefix);

    for (const CDBRow& row : rows) {
        CMatchPlayer* player = nullptr;
        bool extra = false;
        for (std::vector<CMatchPlayer>* roster : {&team.m_vecPlayersInit, &team.m_vecExtraPlayersInit}) {
            for (CMatchPlayer& entry : *roster)
                if (entry.m_player[12].GetInt32() == row[12].GetInt32()) {
                    player = &entry;
                    break;
                }
            if (player != nullptr) break;
            extra = true;
        }
        if (player == nullptr) return false;
        player->m_player.CopyFirstValues(row, 44);
        player->m_pTeam = &team;
        player->m_pType = FindPlayerTypeRow(team, row[3].GetInt32());
        if (player->m_pType != nullptr) {
            player->m_iBaseTypeId = (*player->m_pType)[3].GetInt32();
            player->m_strTypeName = GetPlayerTypeName(*player->m_pType);
        }
        // The looks of his items, as the set-up reads them: the visual set of
        // the item's visual (items of every race included).
        for (int slot = 0; slot < 4; ++slot)
            player->m_auVisualSets[slot] = ReadItemVisualSet(database, prefix, row[static_cast<size_t>(19 + slot)].GetInt32());
        const int32_t levelId = row[17].GetInt32();
        player->m_iLevel = m_pCharacters->GetPlayerLevel(&levelId);
        player->m_skills.clear();
        player->m_bCategory5Skill = false;
        RegisterMatchPlayer(typeSkills, player);
        const bool generated = row[39].GetInt32() != 0 && row[40].GetInt32() == 0;
        const bool hasLoner = std::any_of(player->m_skills.begin(), player->m_skills.end(),
                                          [](const CDBRow& skill) { return !skill.empty() && skill[0].GetInt32() == 44; });
        if (!extra && generated && !hasLoner) player->m_skills.push_back(loner);
    }
    const bool skills = LoadTeamSkills(database, team, prefix);
    const bool casualties = LoadTeamCasualties(database, team, prefix);
    team.m_aiTactics.clear();
    team.m_mapAIPositions.clear();
    const bool tactics = LoadTeamTactics(team, database, prefix);
    const bool positions = tactics && LoadTeamAIPositions(team, database, prefix);
    return skills && casualties && tactics && positions;
}

bool CManagerMatch::SerializeMatchSetup(Sdk::CArchive& archive, CMatchSetup& setup) {
    CDatabase* database = ArchiveGameDatabase(archive);
    if (archive.IsStoring()) {
        if (!m_pTeams) return false;
        setup.m_calendar.CopyFirstValues(m_calendar, 75);
        setup.m_rules.CopyFirstValues(m_rules, 46);
        setup.m_home = (*m_pTeams)[0];
        setup.m_away = (*m_pTeams)[1];
        setup.m_iDifficultyLevel = m_iDifficulty;
        setup.m_bDeathZone = m_bDeathZoneEnabled;
        if (CGameVariables::GetInstance() != nullptr) {
            setup.m_iStadium = CGameVariables::GetInt("Level", 1);
            setup.m_iStadiumVariant = CGameVariables::GetInt("LevelVariant", -1);
        }
        CDBRow info(DBColumnCount_SavedGameInfo);
        if (!CQuery::SelectById(DBTable_SavedGameInfo(), database, 1, &info)) {
            SDK_WARNING("Query FAILED on TABLE " + DBTable_SavedGameInfo());
            return false;
        }
        info[18].SetInt32(setup.m_iDifficultyLevel);
        info[19].SetInt32(setup.m_iStadium);
        info[20].SetInt32(setup.m_bDeathZone ? 1 : 0);
        if (!CQuery::UpdateTableRow<DBTABLE_SavedGameInfo>(DBTable_SavedGameInfo(), database, info, DBColumn_ID_0())) {
            SDK_WARNING("Query FAILED on TABLE " + DBTable_SavedGameInfo());
            return false;
        }
        // Another database gets fresh copies of the teams' tables.
        if (!IsCurrentSaveDatabase(database))
            for (const char* side : {"Home_", "Away_"})
                for (const SDBTableSchema* table : GetDBSchema()) {
                    const std::string name = side + std::string(table->m_szName);
                    if (database->TableExists(name)) database->ExecuteDML(" DELETE  FROM " + name + " ");
                }
    }
    uint32_t matchId = static_cast<uint32_t>(setup.m_calendar[0].GetInt32());
    archive.Serialize("StadiumVariant", setup.m_iStadiumVariant);
    archive.Serialize("uiMatchId", matchId);
    if (Sdk::CRandom* random = GetServices().m_pRandom; random != nullptr && random->GetGenerator() != nullptr) {
        Sdk::CRandomGenerator* generator = random->GetGenerator();
        const Sdk::CRandomState state = generator->GetState();
        uint32_t calls = static_cast<uint32_t>(state.m_uDrawCount);
        uint32_t seed = state.m_uSeed;
        const bool calls_ok = archive.Serialize("uiRandomCalls", calls);
        const bool seed_ok = archive.Serialize("uiRandomSeed", seed);
        if (archive.IsLoading() && calls_ok && seed_ok) generator->SetState(Sdk::CRandomState(seed, calls));
    }
    SerializeMatchTeam(archive, setup.m_home, "Home");
    SerializeMatchTeam(archive, setup.m_away, "Away");
    if (archive.IsStoring()) return true;

    if (matchId == 0) {
        const CMatchTeam* human = setup.m_home.m_ePlayerType == 0 ? &setup.m_home
                                  : setup.m_away.m_ePlayerType == 0 ? &setup.m_away
                                                                    : nullptr;
        const int32_t teamId = human != nullptr ? human->m_team[0].GetInt32() : 0;
        Sdk::CDatabaseQuery query;
        int32_t id = 0;
        if (database == nullptr ||
            !query.Open(database,
                        " SELECT  ID  FROM  Calendar  WHERE  bPlayed  =  0  AND  (  idTeam_Listing_Home  =  ?  OR  "
                        "idTeam_Listing_Away  =  ?  )  ORDER  BY  Championship_iSeason ,  Championship_iDay  LIMIT  1 ",
                        Sdk::TDatabaseParamList{Sdk::CDatabaseParam(teamId), Sdk::CDatabaseParam(teamId)}) ||
            !query.Step() || !query.GetColumnInt(0, id)) {
            SDK_WARNING("Query FAILED on TABLE " + DBTable_Calendar());
            return false;
        }
        matchId = static_cast<uint32_t>(id);
    }
    if (!CQuery::SelectById(DBTable_Rule_Listing(), database, 1, &setup.m_rules)) {
        SDK_WARNING("Query FAILED on TABLE " + DBTable_Rule_Listing());
        return false;
    }
    if (!CQuery::SelectById(DBTable_Calendar(), database, static_cast<int32_t>(matchId), &setup.m_calendar)) {
        SDK_WARNING("Query FAILED on TABLE " + DBTable_Calendar());
        return false;
    }
    CDBRow info(DBColumnCount_SavedGameInfo);
    if (!CQuery::SelectById(DBTable_SavedGameInfo(), database, 1, &info)) return false;
    setup.m_iStadium = info[19].GetInt32();
    setup.m_bDeathZone = info[20].GetInt32() != 0;
    setup.m_iDifficultyLevel = info[18].GetInt32();
    return true;
}

bool CManagerMatch::PrepareMatch(const CMatchTeam& home, const CMatchTeam& away, const CDBRow& calendar,
                                 const CDBRow& rules, int32_t difficulty, bool deathZone) {
    ResetTeams();
    CreateTeamDatabases();
    CreateTeams();
    m_calendar = CDBRow(75);
    m_rules = CDBRow(46);
    m_aiTeamId[0] = std::atoi(calendar.size() > 2 ? calendar[2].GetAsString().c_str() : "0");
    m_aiTeamId[1] = std::atoi(calendar.size() > 1 ? calendar[1].GetAsString().c_str() : "0");
    m_calendar.CopyFirstValues(calendar, 75);
    m_rules.CopyFirstValues(rules, 46);
    m_iDifficulty = difficulty;
    m_bDeathZoneEnabled = deathZone;
    SetMatchTeam(0, home);
    SetMatchTeam(1, away);
    m_bBothHuman = home.m_ePlayerType == 0 && away.m_ePlayerType == 0;
    return true;
}

bool CManagerMatch::SerializeMatch(Sdk::CArchive& archive) {
    CMatchSetup setup;
    const bool read = SerializeMatchSetup(archive, setup);
    if (archive.IsStoring()) return true;
    // A set-up that cannot be read installs nothing.
    if (!read) {
        SDK_LOG(GetServices().m_pLog).WriteLine("Match Initialisation failed");
        return false;
    }
    if (CGameVariables* variables = CGameVariables::GetInstance()) {
        char level[16];
        std::snprintf(level, sizeof(level), "%02d", setup.m_iStadium);
        variables->Set("Level", Sdk::CAny(std::string(level)));
        variables->Set("LevelVariant", Sdk::CAny(setup.m_iStadiumVariant));
    }
    PrepareMatch(setup.m_home, setup.m_away, setup.m_calendar, setup.m_rules, setup.m_iDifficultyLevel,
                 setup.m_bDeathZone);
    CDatabase* database = ArchiveGameDatabase(archive);
    (*m_pTeamDatabases)[0].m_pDatabase = database;
    (*m_pTeamDatabases)[1].m_pDatabase = database;
    const int32_t homeRace = setup.m_home.m_team[2].GetInt32();
    const int32_t awayRace = setup.m_away.m_team[2].GetInt32();
    if (!LoadRaceTypeSkills(homeRace, database, &(*m_pTeamDatabases)[0].m_playerTypeSkills, "Home_") ||
        !LoadRaceTypeSkills(awayRace, database, &(*m_pTeamDatabases)[1].m_playerTypeSkills, "Away_")) {
        SDK_LOG(GetServices().m_pLog).WriteLine("Match Initialisation failed");
        return false;
    }
    return true;
}

} // namespace KR
