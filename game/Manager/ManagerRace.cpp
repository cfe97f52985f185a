#include "game/Manager/ManagerRace.h"

#include <algorithm>

#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Utility/Random.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Game/Match/RaceModels.h"
#include "game/Localize/Localize.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/MatchCharacterInfo.h"

namespace KR {

namespace {

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The four races without an apothecary.
bool IsRaceWithoutApothecary(int raceId) { return IsOneOf(raceId, {10, 16, 17, 18}); }

} // namespace

bool CManagerRace::CanHaveApothecary(int raceId) { return !IsRaceWithoutApothecary(raceId); }

bool CManagerRace::IsSkillAllowed(int /*ma*/, int st, int ag, int /*av*/, int skillId) {
    if (IsOneOf(skillId, {6, 8, 11, 23, 34, 41, 56, 60})) return st != 5;
    if (IsOneOf(skillId, {7, 30})) return st != 4 && st != 5;
    if (skillId == 59) return st + ag < 5 && st < 4;
    if (skillId == 75) return st < 4;
    return true;
}

int8_t CManagerRace::GetSkillPriceSteps(int /*ma*/, int /*st*/, int /*ag*/, int /*av*/, int skillId) {
    if (IsOneOf(skillId, {10, 14, 17, 19, 26, 30, 38, 58, 69, 70, 74, 75})) return 3;
    if (IsOneOf(skillId, {11, 15, 32, 36, 47, 52, 59, 63, 64})) return 1;
    if (skillId == 18) return -1;
    if (IsOneOf(skillId, {31, 46, 67})) return -2;
    if (IsOneOf(skillId, {20, 51})) return -3;
    return 2;
}

int32_t CManagerRace::StepsToPrice(int32_t steps) { return steps <= 10 ? steps * 10000 : (steps + 10) * 5000; }

int32_t CManagerRace::ComputePlayerPrice(int ma, int st, int ag, int av, const std::vector<int32_t>& skillIds) {
    int32_t g = 5;
    switch (ma) {
    case 2: g = 1; break;
    case 3: g = 2; break;
    case 4: g = 3; break;
    case 5: g = 4; break;
    case 6: g = 5; break;
    case 7: g = 7; break;
    case 8: g = 8; break;
    case 9: g = 9; break;
    default: break;
    }
    switch (av) {
    case 5: g -= 4; break;
    case 6: g -= 3; break;
    case 7: g -= 2; break;
    case 9: g += 1; break;
    case 10: g += 3; break;
    default: break;
    }
    g += 3 * st - 9;
    if (st > 3) g += 3;
    if (st > 6) g += 3;
    g += 2 * ag - 6;
    if (ag > 3 && st > 3) g += 1;
    for (int32_t skill : skillIds) g += GetSkillPriceSteps(ma, st, ag, av, skill);
    const bool hasBlock = std::find(skillIds.begin(), skillIds.end(), 30) != skillIds.end();
    const bool hasDodge = std::find(skillIds.begin(), skillIds.end(), 7) != skillIds.end();
    if (hasBlock && hasDodge) g += 1;
    return StepsToPrice(g);
}

bool CManagerRace::CanAddSkill(int ma, int st, int ag, int av, int32_t typePrice, int skillId) {
    if (!IsSkillAllowed(ma, st, ag, av, skillId)) return false;
    const int32_t steps = PriceToSteps(typePrice) + GetSkillPriceSteps(ma, st, ag, av, skillId);
    return IsPlayerTypePriceInRange(StepsToPrice(steps));
}

// ------------------------------------------------------------------ manager

SDK_IMPLEMENT_CLASS(KR::CManagerRace, "CManagerRace")

CManagerRace::CManagerRace() = default;
CManagerRace::~CManagerRace() = default;

CDatabase* CManagerRace::GetMainDatabase() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetMain() : nullptr;
}

bool CManagerRace::Init(const Sdk::CDataTree* /*node*/) {
    CDatabase* main = GetMainDatabase();
    if (!IsManagerDatabaseLoaded(main)) return false;
    if (!KR_QUERY_INT_MAP(main, " SELECT  ID  ,  iRerollPrice  FROM  Races ", DBTable_Races(), m_mapRerollPrices))
        return false;
    m_pRaceCache = std::make_unique<TRowList>();
    m_bCacheOnlyWithSkin = false;
    m_bCacheExtrasNeedSkin = true;
    LoadRaces(main, m_pRaceCache.get(), m_bCacheOnlyWithSkin, m_bCacheExtrasNeedSkin);
    return true;
}

void CManagerRace::Release() {
    m_pRaceCache.reset();
    m_bCacheOnlyWithSkin = false;
    m_bCacheExtrasNeedSkin = true;
}

bool CManagerRace::LoadRaceById(const int& raceId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    if (CQuery::SelectById(DBTable_Races(), database, raceId, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Races(), raceId);
    return false;
}

bool CManagerRace::LoadFirstRace(CDatabase* database, CDBRow* row, const std::string& table) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (FindDBTableSchemaOrSide(table) == FindDBTableSchema(DBTable_Races())) {
        Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  " + table + "  LIMIT 1 ");
        if (CQuery::FetchRow(query, row)) return true;
    }
    KR_WARN_QUERY_FAILED(DBTable_Races());
    return false;
}

int32_t CManagerRace::GetRerollPrice(const int& raceId, CDatabase* database) const {
    const auto known = m_mapRerollPrices.find(raceId);
    if (known != m_mapRerollPrices.end()) return known->second;
    if (!KR_CHECK_LOADED(database)) return 0;
    Sdk::CDatabaseQuery query(database, " SELECT  iRerollPrice  FROM  Races  WHERE  ID  =  " + ToText(raceId));
    int32_t price = 0;
    if (query.Step() && query.GetColumnInt(0, price)) return price;
    KR_WARN_QUERY_FAILED(DBTable_Races());
    return 0;
}

bool CManagerRace::GetRandomLeitmotiv(const int& raceId, CDatabase* database, Sdk::CRandomGenerator* random,
                                      int32_t* textId) const {
    if (!KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  DISTINCT  idStrings_Localized_Leitmotiv  FROM  Team_Listing  WHERE  "
                                        "idRaces  =  " + ToText(raceId));
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
        return false;
    }
    std::vector<int32_t> mottos;
    while (query.Step()) {
        int32_t id = 0;
        query.GetColumnInt(0, id);
        if (id != 0) mottos.push_back(id);
    }
    if (mottos.empty() || !random || !textId) return false;
    *textId = mottos[static_cast<size_t>(random->RangeInt(0, static_cast<int32_t>(mottos.size()) - 1))];
    return true;
}

bool CManagerRace::HasTeamSkin(int32_t raceId, const std::string& raceKey) const {
    const char* builtIn = GetRaceTableName(raceId);
    const std::string folder = "3D/Skin/Team/" + (builtIn ? std::string(builtIn) : raceKey);
    for (const Sdk::CFileSystem* files : {GetServices().m_pUserFiles, GetServices().m_pDataFiles})
        if (files && files->DirectoryExists(folder)) return true;
    return false;
}

bool CManagerRace::LoadRaces(CDatabase* database, TRowList* list, bool onlyWithSkin, bool extrasNeedSkin) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED(database)) return false;
    // The language names a column of the text table: only a known one is used.
    std::string language = "English";
    if (const CLocalize* localize = GetServices().m_pLocalize)
        if (const CLocalizeLanguage* current = localize->GetCurrentLanguage())
            if (IsDBLanguageColumn(current->GetName())) language = current->GetName();
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Races  ORDER BY  ( SELECT  " + language +
                                            "  FROM  Strings_Localized  WHERE  Strings_Localized.ID  =  "
                                            "Races.idStrings_Localized ) ");
    if (!query.IsOpen()) return false;
    CDBRow row(DBColumnCount_Races);
    while (CQuery::FetchRow(query, &row)) {
        const int32_t raceId = row.GetInt(DBColumn_ID_0());
        const bool needsSkin = onlyWithSkin || (extrasNeedSkin && raceId >= 9);
        if (!needsSkin || HasTeamSkin(raceId, row.GetValueAsString(1))) list->push_back(row);
        row = CDBRow(DBColumnCount_Races);
    }
    return true;
}

bool CManagerRace::GetRaces(CDatabase* database, TRowList* list, bool onlyWithSkin, bool extrasNeedSkin) {
    if (!list) return true;
    if (m_pRaceCache && onlyWithSkin == m_bCacheOnlyWithSkin && extrasNeedSkin == m_bCacheExtrasNeedSkin) {
        if (m_pRaceCache->empty()) LoadRaces(database, m_pRaceCache.get(), onlyWithSkin, extrasNeedSkin);
        if (!m_pRaceCache->empty()) {
            *list = *m_pRaceCache;
            return true;
        }
    }
    LoadRaces(database, list, onlyWithSkin, extrasNeedSkin);
    return true;
}

bool CManagerRace::GetRaceIds(CDatabase* database, std::vector<int32_t>* ids, bool onlyWithSkin,
                              bool extrasNeedSkin) {
    if (!ids) return true;
    TRowList loaded;
    const TRowList* rows = nullptr;
    if (m_pRaceCache && onlyWithSkin == m_bCacheOnlyWithSkin && extrasNeedSkin == m_bCacheExtrasNeedSkin) {
        rows = m_pRaceCache.get();
    } else {
        GetRaces(database, &loaded, onlyWithSkin, extrasNeedSkin);
        rows = &loaded;
    }
    ids->resize(rows->size());
    for (size_t i = 0; i < rows->size(); ++i) (*ids)[i] = (*rows)[i].GetInt(DBColumn_ID_0());
    return true;
}

bool CManagerRace::GetRaceMask(CDatabase* database, uint32_t* mask, bool onlyWithSkin) {
    if (!mask) return false;
    std::vector<int32_t> ids;
    GetRaceIds(database, &ids, onlyWithSkin, true);
    *mask = 0;
    for (int32_t id : ids)
        if (id >= 1 && id <= 31) *mask |= 1u << (id - 1);
    return true;
}

void CManagerRace::RefreshRaceCache() {
    CDatabase* main = GetMainDatabase();
    if (!IsManagerDatabaseLoaded(main)) return;
    m_pRaceCache = std::make_unique<TRowList>();
    LoadRaces(main, m_pRaceCache.get(), m_bCacheOnlyWithSkin, m_bCacheExtrasNeedSkin);
}

// ------------------------------------------------------------------ player types

namespace {

const char* const kPlayerTypeOrder = "  ORDER BY  iMaxQuantity  DESC  ,  idPlayer_Name_Types  ASC ";
const char* const kStarPlayersOfRace =
    " ID  IN  ( SELECT  Races_StarPlayers.idPlayer_Types  FROM  Races_StarPlayers  WHERE  "
    "Races_StarPlayers.idRaces  =  ";

} // namespace

bool CManagerRace::LoadPlayerTypeById(const int& typeId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED_WITH(database, "No database loaded")) return false;
    if (CQuery::SelectById(DBTable_Player_Types(), database, typeId, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Types(), typeId);
    return false;
}

bool CManagerRace::LoadPlayerTypesOfRace(const int& raceId, CDatabase* database, TRowList* list,
                                         bool withStarPlayers) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(database, "No database loaded")) return false;
    std::string statement = " SELECT  *  FROM  Player_Types  WHERE  ( idRaces  =  " + ToText(raceId) + " ) ";
    statement += withStarPlayers ? " OR " + std::string(kStarPlayersOfRace) + ToText(raceId) + " ) "
                                 : std::string(" AND  DATA_CONSTANT  NOT LIKE  '%AllStar%' ");
    return KR_QUERY_ALL_ROWS(database, statement + kPlayerTypeOrder,
                             DBTable_Player_Types(), list, DBColumnCount_Player_Types);
}

bool CManagerRace::LoadPlayerTypesFromTable(CDatabase* database, TRowList* list, bool withStarPlayers,
                                            const std::string& table) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(database, "No race loaded")) return false;
    Sdk::CDatabaseQuery query;
    if (FindDBTableSchemaOrSide(table) == FindDBTableSchema(DBTable_Player_Types()))
        query.Open(database, " SELECT  *  FROM  " + table +
                                 (withStarPlayers ? std::string() : "  WHERE  DATA_CONSTANT  NOT LIKE  '%AllStar%' ") +
                                 kPlayerTypeOrder);
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types());
        return false;
    }
    return FetchAllRows(query, list, DBColumnCount_Player_Types);
}

bool CManagerRace::LoadJourneymanType(const int& raceId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(row)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Player_Types  WHERE  idRaces  =  " + ToText(raceId) +
                                            "  ORDER BY  iMaxQuantity  DESC  LIMIT 1 ");
    if (CQuery::FetchRow(query, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Types());
    return false;
}

bool CManagerRace::GetPlayerTypeName(const int& typeId, CDatabase* database, std::string* name,
                                     const CMatchCharacterInfo* character) const {
    if (!KR_CHECK_OUTPUT(name)) return false;
    if (character) {
        *name = character->m_strTypeName;
        return true;
    }
    if (!KR_CHECK_LOADED(database)) return false;
    CDBRow type(DBColumnCount_Player_Types);
    if (!CQuery::SelectById(DBTable_Player_Types(), database, typeId, &type)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types(), typeId);
        return false;
    }
    *name = type.GetValueAsString(6);
    const uint32_t textId = !name->empty() ? 102052u : static_cast<uint32_t>(type.GetInt(DBColumn_idStrings_Localized_5()));
    std::string text;
    if (const CLocalize* localize = GetServices().m_pLocalize)
        if (localize->GetText(textId, text)) *name = text;
    return true;
}

int32_t CManagerRace::GetPlayerTypePrice(const CDBRow& type, bool mercenary) {
    return type.GetInt(DBColumn_iPrice_11()) + (mercenary ? 30000 : 0);
}

bool CManagerRace::LoadPlayerBaseType(const int& typeId, CDatabase* database, CDBRow* row,
                                      const CMatchCharacterInfo* character) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (character) {
        if (!row->empty()) (*row)[0] = Sdk::CAny(character->m_iBaseTypeId);
        return true;
    }
    if (!KR_CHECK_LOADED(database)) return false;
    int32_t baseTypeId = 0;
    Sdk::CDatabaseQuery query(database,
                              " SELECT  idPlayer_BaseTypes  FROM  Player_Types  WHERE  ID  =  " + ToText(typeId));
    if (!query.Step() || !query.GetColumnInt(0, baseTypeId)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types(), typeId);
        return false;
    }
    query.Close();
    if (CQuery::SelectById(DBTable_Player_BaseTypes(), GetMainDatabase(), baseTypeId, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_BaseTypes(), baseTypeId);
    return false;
}

bool CManagerRace::LoadSkillProgression(const int& typeId, std::vector<int32_t>* skills) const {
    if (!skills) {
        SDK_WARNING("Trying to use null as output");
        return false;
    }
    Sdk::CDatabaseQuery query(GetMainDatabase(), " SELECT  strSkills  FROM  Player_Type_Skill_Progression  WHERE  "
                                                 "idPlayer_Types  =  " + ToText(typeId));
    if (!query.Step()) return false;
    const std::vector<int32_t> parsed = Sdk::CAny(query.GetColumnText(0)).GetAsIntVector();
    skills->insert(skills->end(), parsed.begin(), parsed.end());
    return true;
}

bool CManagerRace::LoadStarPlayersOfRace(const int& raceId, CDatabase* database, TRowList* list) const {
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(list)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Player_Types  WHERE " + std::string(kStarPlayersOfRace) +
                                            ToText(raceId) + " ) ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types());
        return false;
    }
    TRowList types;
    FetchAllRows(query, &types, DBColumnCount_Player_Types);
    for (const CDBRow& type : types) {
        CDBRow player(DBColumnCount_Player_Listing);
        player[27] = type[11];  // iSalary: the type's price
        player[3] = type[0];    // idPlayer_Types
        for (size_t i = 0; i < 4; ++i) player[13 + i] = type[7 + i];  // the four characteristics
        std::string name;
        const CLocalize* localize = GetServices().m_pLocalize;
        if (!localize || !localize->GetText(static_cast<uint32_t>(type.GetInt(DBColumn_idStrings_Localized_5())), name))
            name.clear();
        player[2] = Sdk::CAny(name);
        player[17] = Sdk::CAny(int32_t(1));  // level 1
        player[40] = Sdk::CAny(int32_t(1));  // bStar
        for (int32_t slot = 0; slot < 4; ++slot) player[19 + slot] = Sdk::CAny(int32_t(2 + slot));
        list->push_back(std::move(player));
    }
    return true;
}

bool CManagerRace::LoadPlayersOfRace(const int& raceId, CDatabase* database, TRowList* list) const {
    if (!KR_CHECK_LOADED(database) || !KR_CHECK_OUTPUT(list)) return false;
    return KR_QUERY_ALL_ROWS(database, " SELECT  *  FROM  Player_Listing  WHERE  idRaces  =  " + ToText(raceId),
                             DBTable_Player_Listing(), list, DBColumnCount_Player_Listing);
}

// ------------------------------------------------------------------ equipment

namespace {

// Hands every item of the query to the visitor with its slot (0 .. 3);
// items of no slot are passed over. The warning and false when the query
// could not be prepared.
template <class TVisitor>
bool ForEachEquipmentOfSlot(Sdk::CDatabaseQuery& query, TVisitor&& visit) {
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
        return false;
    }
    CDBRow row(DBColumnCount_Equipment_Listing);
    while (CQuery::FetchRow(query, &row)) {
        const int32_t type = row[5].GetInt32();
        if (type >= 1 && type <= 4) visit(type - 1, row);  // the four slots only
        row = CDBRow(DBColumnCount_Equipment_Listing);
    }
    return true;
}

} // namespace

bool CManagerRace::LoadEquipmentOfPlayerType(const int& typeId, CDatabase* database, TRowList* lists,
                                             bool onlyUseable, bool withCustom) const {
    if (!KR_CHECK_OUTPUT(lists) || !KR_CHECK_LOADED_WITH(database, "No database loaded loaded")) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Equipment_Listing  WHERE  idPlayer_Types  =  " +
                                            ToText(int32_t(typeId)) + "  AND  ( bUseable  =  1  OR  bUseable  =  " +
                                            ToText(onlyUseable) + " )  AND  ( bCustom  =  0  OR  bCustom  =  " +
                                            ToText(withCustom) + " ) ");
    return ForEachEquipmentOfSlot(query, [lists](int slot, const CDBRow& row) { lists[slot].push_back(row); });
}

bool CManagerRace::LoadEquipmentTypes(TRowList* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    return KR_QUERY_ALL_ROWS(GetMainDatabase(), " SELECT  *  FROM  Equipment_Types ",
                             DBTable_Equipment_Types(), list, DBColumnCount_Equipment_Types);
}

bool CManagerRace::LoadStartingEquipment(const int& typeId, CDatabase* database, CDBRow* rows) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    CDBRow level(DBColumnCount_Player_Levels);
    if (m_pCharacters && !m_pCharacters->GetPlayerLevelRowByLevel(1, &level)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Equipment_Listing  WHERE  idPlayer_Types  =  " +
                                            ToText(int32_t(typeId)) + "  AND  iDurability  =  0  AND  "
                                            "idPlayer_Levels  =  " + ToText(level.GetInt(DBColumn_ID_0())));
    return ForEachEquipmentOfSlot(query, [rows](int slot, const CDBRow& row) { rows[slot] = row; });
}

uint8_t CManagerRace::GetEquipmentLevel(const int& equipmentId, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return 0;
    Sdk::CDatabaseQuery query(database, " SELECT  idPlayer_Levels  FROM  Equipment_Listing  WHERE  ID  =  " +
                                            ToText(int32_t(equipmentId)));
    int32_t levelId = 0;
    if (!query.Step() || !query.GetColumnInt(0, levelId)) {
        KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
        return 0;
    }
    return static_cast<uint8_t>(m_pCharacters ? m_pCharacters->GetPlayerLevel(&levelId) : 1);
}

uint8_t CManagerRace::GetEquipmentVisualSet(const CDBRow& equipment, const CMatchCharacterInfo* character) const {
    const int32_t type = equipment.HasPosition(5) ? equipment[5].GetInt32() : 0;
    if (character && type >= 1 && type <= 4) return character->m_auVisualSets[type - 1];
    const int32_t visual = equipment.HasPosition(6) ? equipment[6].GetInt32() : 0;
    Sdk::CDatabaseQuery query(GetMainDatabase(), " SELECT  iSet  FROM  Equipment_Visuals  WHERE  ID  =  " +
                                                     ToText(visual));
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Equipment_Visuals(), visual);
        return 0;
    }
    int32_t set = 0;
    if (query.Step()) query.GetColumnInt(0, set);
    return static_cast<uint8_t>(set);
}

// ------------------------------------------------------------------ keys

int CManagerRace::GetRaceIdFromRow(const CDBRow& raceRow) {
    if (!raceRow.HasPosition(1)) return -1;
    const int32_t id = GetRaceIdFromName(raceRow.GetValueAsString(1));
    return id > 0 ? id : -1;
}

bool CManagerRace::GetCharacterTypeFromRow(const CDBRow& playerTypeRow, int* characterType) const {
    if (!KR_CHECK_OUTPUT(characterType)) return false;
    const std::string key = playerTypeRow.HasPosition(1) ? playerTypeRow.GetValueAsString(1) : std::string();
    *characterType = GetCharacterTypeIdFromKey(key);
    // A star player whose name the rules have not registered yet: its number
    // is its row's ID when that is a star number of the key's race.
    const std::string star = "AllStar_";
    if (*characterType == 0 && key.compare(0, star.size(), star) == 0) {
        const size_t end = key.find('_', star.size());
        const int32_t race = end == std::string::npos ? 0 : GetRaceIdFromName(key.substr(star.size(), end - star.size()));
        const int32_t id = playerTypeRow.GetInt(DBColumn_ID_0());
        if (race != 0 && GetCharacterTypeKind(id) == 2 && GetCharacterTypeRace(id) == race) *characterType = id;
    }
    return *characterType != 0;
}

} // namespace KR
