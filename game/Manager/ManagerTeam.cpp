#include "game/Manager/ManagerTeam.h"

#include <algorithm>
#include <set>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/Utility/Random.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrPixelData.h"
#include "game/DB/Database.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RaceModels.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CManagerTeam, "CManagerTeam")

CManagerTeam::CManagerTeam() = default;
CManagerTeam::~CManagerTeam() = default;

const std::vector<std::string>& CManagerTeam::GetColorRaceKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (int32_t race = 1; race <= RACE_COUNT; ++race) list.emplace_back(GetRaceTableName(race));
        std::sort(list.begin(), list.end());
        return list;
    }();
    return keys;
}

bool CManagerTeam::Init(const Sdk::CDataTree* node) {
    if (!node) return false;
    for (const char* key : {"TeamValueDividor", "RangeNbPlayers", "Training/NbMostValuablePlayers"})
        if (!node->HasChild(key)) return false;

    node->FindChild("Training/NbMostValuablePlayers")->GetValue().GetUInt8(m_uiNbMostValuablePlayers);
    m_RangeNbPlayers = node->GetRange("RangeNbPlayers");
    m_RangePopularity = node->HasChild("RangePopularity") ? node->GetRange("RangePopularity")
                                                          : std::pair<int32_t, int32_t>(1, 18);
    m_uiTeamValueDividor = node->GetChildUInt("TeamValueDividor", 0);
    m_uiNbRookiesByTypeToBuy = node->GetChildUInt("NbRookiesByTypeToBuy", 0);
    // Every team value divides by it.
    if (m_uiTeamValueDividor == 0) {
        SDK_WARNING("TeamValueDividor must not be 0");
        return false;
    }

    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    if (!KR_QUERY_INT_MAP(main, " SELECT  ID  ,  iPrice  FROM  Team_BuyableItems ", DBTable_Team_BuyableItems(),
                          m_mapItemPrices))
        return false;
    return LoadColors();
}

void CManagerTeam::Release() {
    m_mapPalettes.clear();
    m_mapDefaultColorIndex.clear();
}

// ------------------------------------------------------------------ palettes

bool CManagerTeam::LoadColorPalette(const std::string& path, Palette* palette) {
    if (!palette) return false;
    PrPointer<PrDevImageConverter> converter = new PrDevImageConverter;
    PrPointer<PrPixelData> image = converter->ReadImageFile(path, nullptr);
    if (!image) {
        SDK_WARNING("Could not load : " + path);
        return false;
    }
    const PrImageFormat& format = image->GetPixelFormat();
    uint32_t stride = 0;
    if (format == PrImageFormat::PD_RGBA32) stride = 4;
    else if (format == PrImageFormat::PD_RGB24) stride = 3;
    const uint8_t* pixels = image->GetPixels(0);
    if (stride == 0 || !pixels) {
        SDK_WARNING("Could not get image buffer : " + path);
        return false;
    }
    Palette colors;
    const uint32_t count = image->GetWidth(0) * image->GetHeight(0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* pixel = pixels + i * stride;
        if (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255) continue;  // a hole
        colors.push_back({pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f});
    }
    if (colors.empty()) return false;
    *palette = std::move(colors);
    return true;
}

bool CManagerTeam::LoadColors() {
    m_mapPalettes.clear();
    m_mapDefaultColorIndex.clear();
    const Sdk::CFileSystem* files = GetServices().m_pDataFiles;
    const std::string folder = files ? files->ResolveFolder("Manager/Colors") : std::string("Manager/Colors");
    auto exists = [files](const std::string& path) {
        return files ? files->FileExists(path) : Sdk::FileExists(path);
    };

    std::unique_ptr<Sdk::CDataTree> tree;
    if (exists(folder + "/Colors.xml")) tree = Sdk::CDataParser::Load(nullptr, folder + "/Colors.xml");
    // The keys sit below the file's element ("Colors") or, without one, at its root.
    const Sdk::CDataTree* indices = tree ? tree->FindChild("Colors") : nullptr;
    if (!indices) indices = tree.get();

    Palette defaultPalette;
    const bool hasDefault = exists(folder + "/Colors.tga") && LoadColorPalette(folder + "/Colors.tga", &defaultPalette);
    for (const std::string& key : GetColorRaceKeys()) {
        if (hasDefault) m_mapDefaultColorIndex[key] = indices ? indices->GetChildInt(key, 0) : 0;
        Palette& palette = m_mapPalettes[key];
        palette.clear();
        const std::string path = folder + "/" + key + ".tga";
        if ((!exists(path) || !LoadColorPalette(path, &palette)) && hasDefault) palette = defaultPalette;
    }
    return true;
}

bool CManagerTeam::FindRaceEntries(const std::string& raceKey, const TRaceEntryList** list, int* index) const {
    const auto entries = m_mapPalettes.find(raceKey);
    const TRaceEntryList* found = entries != m_mapPalettes.end() ? &entries->second : nullptr;
    if (index) {
        *index = 0;
        if (found && !found->empty()) {
            const auto stored = m_mapDefaultColorIndex.find(raceKey);
            if (stored != m_mapDefaultColorIndex.end()) {
                const int count = static_cast<int>(found->size());
                // A stored index outside the list is brought back into it.
                *index = stored->second >= count ? count - 1 : (stored->second < 0 ? 0 : stored->second);
            }
        }
    }
    if (list) *list = found;
    return found != nullptr;
}

bool CManagerTeam::GetRaceColors(const int& raceId, const Palette** palette, int* defaultIndex,
                                 CDatabase* customRaces) const {
    std::string key;
    if (const char* builtIn = GetRaceTableName(raceId)) {
        key = builtIn;
    } else if (customRaces && customRaces->IsLoaded()) {
        CDBRow race(DBColumnCount_Races);
        if (!CQuery::SelectById(DBTable_Races(), customRaces, raceId, &race)) return false;
        key = race.GetValueAsString(1);
    }
    return FindRaceEntries(key, palette, defaultIndex);
}

namespace {

// One column of a team's row by ID; false (with the warning) when it cannot be read.
bool SelectTeamColumn(const int& teamId, CDatabase* database, const CDBColumn& column, Sdk::CAny* value) {
    if (!KR_CHECK_LOADED(database)) return false;
    if (CQuery::SelectColumnById(DBTable_Team_Listing(), database, column, teamId, value)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
    return false;
}

} // namespace

uint8_t CManagerTeam::GetTeamRerolls(const int& teamId, CDatabase* database) const {
    Sdk::CAny value;
    return SelectTeamColumn(teamId, database, DBColumn_iRerolls_13(), &value) ? static_cast<uint8_t>(value.GetInt32()) : 0;
}

uint32_t CManagerTeam::GetTeamCash(const int& teamId, CDatabase* database) const {
    Sdk::CAny value;
    return SelectTeamColumn(teamId, database, DBColumn_iCash_9(), &value) ? value.GetUInt32() : 0;
}

uint32_t CManagerTeam::GetTeamValue(const int& teamId, CDatabase* database) const {
    Sdk::CAny value;
    return SelectTeamColumn(teamId, database, DBColumn_iValue_7(), &value) ? value.GetUInt32() : 0;
}

int32_t CManagerTeam::GetTeamRace(const int& teamId, CDatabase* database, const CDBRow* team) const {
    if (team) return team->GetInt(DBColumn_idRaces_2());
    Sdk::CAny value;
    return SelectTeamColumn(teamId, database, DBColumn_idRaces_2(), &value) ? value.GetInt32() : 0;
}

int32_t CManagerTeam::GetTeamColorIndex(const int& teamId, CDatabase* database, const CDBRow* team) const {
    if (team) return team->GetInt(DBColumn_iTeamColor_4());
    Sdk::CAny value;
    return SelectTeamColumn(teamId, database, DBColumn_iTeamColor_4(), &value) ? value.GetInt32() : 0;
}

bool CManagerTeam::GetTeamRaceColors(const int& teamId, CDatabase* database, const Palette** palette,
                                     int* defaultIndex, const CDBRow* team) const {
    const char* key = GetRaceTableName(GetTeamRace(teamId, database, team));
    return FindRaceEntries(key ? key : "", palette, defaultIndex);
}

CTeamColor CManagerTeam::GetTeamColor(const int& teamId, CDatabase* database, const CDBRow* team) const {
    const int32_t index = GetTeamColorIndex(teamId, database, team);
    const Palette* palette = nullptr;
    if (!GetTeamRaceColors(teamId, database, &palette, nullptr, team) || !palette) return CTeamColor();
    if (index < 0 || static_cast<size_t>(index) >= palette->size()) return CTeamColor();
    return (*palette)[static_cast<size_t>(index)];
}

CTeamColor CManagerTeam::GetTeamColorOfRow(const CDBRow& row, CDatabase* database, const CDBRow* team) const {
    return GetTeamColor(row.GetInt(DBColumn_ID_0()), database, team);
}

bool CManagerTeam::SaveTeam(const CDBRow& team, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Team_Listing, database, team, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), team.GetInt(DBColumn_ID_0()));
    return false;
}

void CManagerTeam::SetRaceEntries(const std::string& raceKey, TRaceEntryList entries) {
    m_mapPalettes[raceKey] = std::move(entries);
}

void CManagerTeam::SetRaceIndex(const std::string& raceKey, int index) { m_mapDefaultColorIndex[raceKey] = index; }

// ------------------------------------------------------------------ records

bool CManagerTeam::LoadTeamById(const int& teamId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    if (CQuery::SelectById(DBTable_Team_Listing(), database, teamId, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
    return false;
}

bool CManagerTeam::LoadFirstTeam(CDatabase* database, CDBRow* row, const std::string& table) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    if (FindDBTableSchemaOrSide(table)) {
        Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  " + table + "  LIMIT 1 ");
        if (CQuery::FetchRow(query, row)) return true;
    }
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
    return false;
}

bool CManagerTeam::LoadTeamPlayers(const int& teamId, CDatabase* database, TRowList* list,
                                   const std::string& table) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    if (!database || !database->IsLoaded()) {
        SDK_WARNING("Database is not loaded!");
        return false;
    }
    // The player table is ours or a side's copy of it; nothing else is named.
    const SDBTableSchema* schema = FindDBTableSchemaOrSide(table);
    if (!schema || schema != FindDBTableSchema(DBTable_Player_Listing())) {
        SDK_ERROR("Query failed");
        return false;
    }
    std::string statement = " SELECT  *  FROM  " + table + "  WHERE  idTeam_Listing  =  " + ToText(teamId);
    if (table == DBTable_Player_Listing()) statement += "  ORDER BY  iNumber  ASC ";
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen()) {
        SDK_ERROR("Query failed");
        return false;
    }
    return FetchAllRows(query, list, DBColumnCount_Player_Listing);
}

namespace {

// Rows of a player table of the team's players (Player_Skills, Player_Casualties).
bool LoadTeamPlayerRows(const std::string& table, size_t width, int32_t teamId, CDatabase* database,
                        CManagerTeam::TRowList* list) {
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(list)) return false;
    list->clear();
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  " + table + "  WHERE  idPlayer_Listing  IN  ( SELECT  ID  "
                                        "FROM  Player_Listing  WHERE  idTeam_Listing  =  " + ToText(teamId) + " ) ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(table);
        return false;
    }
    return FetchAllRows(query, list, width);
}

} // namespace

bool CManagerTeam::LoadTeamPlayerSkills(const int& teamId, CDatabase* database, TRowList* list) const {
    return LoadTeamPlayerRows(DBTable_Player_Skills(), DBColumnCount_Player_Skills, teamId, database, list);
}

bool CManagerTeam::LoadTeamPlayerCasualties(const int& teamId, CDatabase* database, TRowList* list) const {
    return LoadTeamPlayerRows(DBTable_Player_Casualties(), DBColumnCount_Player_Casualties, teamId, database, list);
}

bool CManagerTeam::LoadPlayersWithLevelUp(const int& teamId, CDatabase* database, TRowList* list) const {
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(list)) return false;
    const std::string statement = " SELECT  *  FROM  Player_Listing  WHERE  idTeam_Listing  =  " +
                                  ToText(int32_t(teamId)) +
                                  "  AND  strLevelUp  !=  '0'  AND  strLevelUp  !=  ''  AND  strLevelUp  !=  '()' ";
    return KR_QUERY_ALL_ROWS(database, statement, DBTable_Player_Listing(), list, DBColumnCount_Player_Listing);
}

bool CManagerTeam::LoadFormerPlayers(const int& teamId, CDatabase* database, TRowList* list) const {
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(list)) return false;
    const std::string statement = " SELECT  *  FROM  Player_Listing  WHERE  idTeam_Listing  =  0  AND  "
                                  "idTeam_Listing_Previous  =  " + ToText(int32_t(teamId)) + "  AND  bDead  =  0 ";
    return KR_QUERY_ALL_ROWS(database, statement, DBTable_Player_Listing(), list, DBColumnCount_Player_Listing);
}

bool CManagerTeam::IsMoreValuable(const void* first, const void* second) {
    const CDBRow& a = *static_cast<const CDBRow*>(first);
    const CDBRow& b = *static_cast<const CDBRow*>(second);
    return a.GetInt(DBColumn_iValue_33()) > b.GetInt(DBColumn_iValue_33());
}

bool CManagerTeam::HasFewerInflictedPasses(const void* first, const void* second) {
    const CDBRow& a = *static_cast<const CDBRow*>(first);
    const CDBRow& b = *static_cast<const CDBRow*>(second);
    const int32_t passesA = a.HasPosition(4) ? a[4].GetInt32() : 0;
    const int32_t passesB = b.HasPosition(4) ? b[4].GetInt32() : 0;
    return passesA < passesB;
}

// ------------------------------------------------------------------ team lists

bool CManagerTeam::ListTeams(CDatabase* database, TRowList* list, int32_t filter, int32_t raceId,
                             bool campaign) const {
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(list)) return false;
    if (campaign) {
        SDK_WARNING("No campaign team list");
        return false;
    }
    std::string players = " SELECT  idTeam_Listing  FROM  Player_Listing  WHERE  idTeam_Listing  !=  0 ";
    if (raceId > 0) players += "  AND  Player_Listing.idRaces  =  " + ToText(raceId);
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Team_Listing  WHERE  ID  IN  ( " + players +
                                            " )  AND  idTeam_Listing_Filters  =  " + ToText(filter) +
                                            "  ORDER BY  iValue  ASC ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
        return false;
    }
    // The races on offer, as a set: any race ID may come up (custom races too).
    std::vector<int32_t> raceIds;
    if (m_pRaces) m_pRaces->GetRaceIds(database, &raceIds, false, true);
    const std::set<int32_t> allowed(raceIds.begin(), raceIds.end());
    CDBRow row(DBColumnCount_Team_Listing);
    while (CQuery::FetchRow(query, &row)) {
        if (allowed.count(row.GetInt(DBColumn_idRaces_2()))) list->push_back(row);
        row = CDBRow(DBColumnCount_Team_Listing);
    }
    return true;
}

bool CManagerTeam::ListTeamSummaries(CDatabase* database, std::vector<STeamSummary>* list, int32_t filter) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    TRowList rows;
    if (!ListTeams(database, &rows, filter, -1, false)) return false;
    for (const CDBRow& row : rows)
        list->push_back({row.GetInt(DBColumn_ID_0()), row.GetInt(DBColumn_idRaces_2()), row.GetInt(DBColumn_iValue_7()),
                         row.GetInt(DBColumn_iPopularity_8()), row.GetValueAsString(1)});
    return true;
}

// ------------------------------------------------------------------ training

bool CManagerTeam::LoadAITrainingCharacteristic(const int& playerTypeId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Characteristics  WHERE  ID  =  ( SELECT  "
                                        "AITraining_idCharacteristics  FROM  Player_BaseTypes  WHERE  ID  =  ( SELECT  "
                                        "idPlayer_BaseTypes  FROM  Player_Types  WHERE  ID  =  " +
                                            ToText(int32_t(playerTypeId)) + " ) ) ");
    if (CQuery::FetchRow(query, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Characteristics());
    return false;
}

bool CManagerTeam::TrainOneComputerPlayer(Sdk::CRandomGenerator* random, CDatabase* database, const CDBRow& team,
                                          const std::vector<TTrainingEntry>& players, int32_t* chosen,
                                          int32_t* characteristicId, float* gain) const {
    *chosen = -1;
    Sdk::CLog* log = GetServices().m_pLog;
    if (log) Sdk::CLog::SetCurrent(log);
    Sdk::CLogBlock block(log, "Process AI training of team " + team.GetValueAsString(1));
    if (!KR_CHECK_LOADED(database)) return false;

    std::vector<size_t> candidates;
    for (size_t i = 0; i < players.size(); ++i) {
        const CDBRow& row = *players[i].first;
        if (row.GetInt(DBColumn_iMatchSuspended_34()) == 0 && row.GetInt(DBColumn_bDead_42()) == 0)
            candidates.push_back(i);
    }
    if (candidates.empty()) return true;
    // A stable sort, so that a fixed seed always trains the same player.
    std::stable_sort(candidates.begin(), candidates.end(), [&players](size_t a, size_t b) {
        return IsMoreValuable(players[a].first, players[b].first);
    });
    const uint8_t count = static_cast<uint8_t>(std::min<size_t>(candidates.size(), 4));
    const uint8_t drawn = random ? random->GetRangeU8(0, static_cast<uint8_t>(count - 1)) : 0;
    const size_t index = candidates[drawn];
    const CDBRow& player = *players[index].first;

    CDBRow characteristic(DBColumnCount_Characteristics);
    if (!LoadAITrainingCharacteristic(player.GetInt(DBColumn_idPlayer_Types_3()), database, &characteristic))
        return false;
    const int32_t trained = characteristic.GetInt(DBColumn_ID_0());
    const int modifier = static_cast<int>(characteristic[7].GetFloat());
    if (modifier < 0 || modifier >= ARMOUR_TABLE_SIZE) {
        SDK_WARNING("Training_iAIModifier out of range: " + std::to_string(modifier));
        return false;
    }
    SDK_LOG(log).WriteLine("Training player " + player.GetValueAsString(2) +
                           " (ID: " + std::to_string(player.GetInt(DBColumn_ID_0())) + ")");
    const float step = GetArmourTable()[modifier];
    float& progress = (*players[index].second)[trained];
    progress += step;
    if (progress >= 100.0f) progress = 100.0f;
    *chosen = static_cast<int32_t>(index);
    *characteristicId = trained;
    *gain = step;
    return true;
}

bool CManagerTeam::ProcessAITraining(Sdk::CRandomGenerator* random, CDatabase* database, CTrainingTeam* team) const {
    if (!team) return false;
    std::vector<TTrainingEntry> players;
    for (CTrainingPlayer& player : team->m_players) players.emplace_back(&player.m_row, &player.m_progress);
    int32_t chosen = -1;
    int32_t characteristic = 0;
    float gain = 0.0f;
    if (!TrainOneComputerPlayer(random, database, team->m_team, players, &chosen, &characteristic, &gain)) return false;
    if (chosen < 0) return true;
    team->m_pTrainedPlayer = &team->m_players[static_cast<size_t>(chosen)];
    team->m_bTrained = true;
    team->m_iTrainedCharacteristic = characteristic;
    team->m_fTrainingGain = gain;
    return true;
}

bool CManagerTeam::ProcessAITraining(Sdk::CRandomGenerator* random, CDatabase* database, CMatchTeam* team) const {
    if (!team) return false;
    std::vector<TTrainingEntry> players;
    for (CMatchPlayer& player : team->m_vecPlayersInit) players.emplace_back(&player.m_player, &player.m_trainingProgress);
    int32_t chosen = -1;
    int32_t characteristic = 0;
    float gain = 0.0f;
    if (!TrainOneComputerPlayer(random, database, team->m_team, players, &chosen, &characteristic, &gain)) return false;
    if (chosen < 0) return true;
    team->m_iTrainedPlayer = chosen;
    team->m_bTrained = true;
    team->m_iTrainingBonusId = characteristic;
    team->m_fTrainingBonus = gain;
    return true;
}

// ------------------------------------------------------------------ values

int32_t CManagerTeam::GetItemPrice(int32_t itemId) const {
    const auto price = m_mapItemPrices.find(itemId);
    return price != m_mapItemPrices.end() ? price->second : 0;
}

int32_t CManagerTeam::GetItemValue(const CDBRow& team, CDatabase* database, int32_t itemId) const {
    if (!KR_CHECK_LOADED(database)) return 0;
    if (m_uiTeamValueDividor == 0) return 0;
    int64_t amount = 0;
    switch (itemId) {
    case ITEM_POPULARITY: amount = int64_t(team.GetInt(DBColumn_iPopularity_8())) * GetItemPrice(itemId); break;
    case ITEM_CHEERLEADERS: amount = int64_t(team.GetInt(DBColumn_iCheerleaders_10())) * GetItemPrice(itemId); break;
    case ITEM_APOTHECARY: amount = int64_t(team.GetInt(DBColumn_bApothecary_12())) * GetItemPrice(itemId); break;
    case ITEM_ASSISTANT_COACHES:
        amount = int64_t(team.GetInt(DBColumn_iAssistantCoaches_19())) * GetItemPrice(itemId);
        break;
    case ITEM_REROLLS: {
        const int race = team.GetInt(DBColumn_idRaces_2());
        amount = int64_t(team.GetInt(DBColumn_iRerolls_13())) * (m_pRaces ? m_pRaces->GetRerollPrice(race, database) : 0);
        break;
    }
    default: return 0;
    }
    return static_cast<int32_t>(amount / m_uiTeamValueDividor);
}

int32_t CManagerTeam::GetApothecaryValue(const CDBRow& team, CDatabase* database) const {
    if (!CManagerRace::CanHaveApothecary(team.GetInt(DBColumn_idRaces_2()))) return 0;
    return GetItemValue(team, database, ITEM_APOTHECARY);
}

std::string& CManagerTeam::GetLogoName(std::string& logo, const CDBRow& team) {
    logo = team.GetValueAsString(3);
    if (logo.empty() || logo == "0" || logo == "NULL") {
        const char* race = GetRaceTableName(team.GetInt(DBColumn_idRaces_2()));
        logo = std::string(race ? race : "") + "_01";
    }
    return logo;
}

} // namespace KR
