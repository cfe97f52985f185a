#include "game/Manager/ManagerCharacter.h"

#include <algorithm>
#include <array>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Common/ListParse.h"
#include "Sdk/Utility/Random.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/NameGenerator.h"
#include "game/Manager/MatchCharacterInfo.h"
#include "game/Manager/MatchPlayerInit.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CManagerCharacter, "CManagerCharacter")

namespace {

// Level rows: "ID" 0, "iLevel" 3, "iMaxExperience" 4.
constexpr size_t kLevelRowWidth = 6;

uint8_t ReadCharacterUInt8(const Sdk::CDataTree& node, const char* key) {
    uint8_t value = 0;
    if (const Sdk::CDataTree* child = node.FindChild(key)) child->GetValue().GetUInt8(value);
    return value;
}

float ReadCharacterFloat(const Sdk::CDataTree& node, const char* key) { return node.GetChildFloat(key, 0.0f); }

int32_t ReadCharacterInt32(const Sdk::CDataTree& node, const char* key) { return node.GetChildInt(key, 0); }

uint32_t ReadCharacterUInt32(const Sdk::CDataTree& node, const char* key) { return node.GetChildUInt(key, 0); }

int32_t LevelRowInt(const CDBRow& row, size_t position) {
    return row.HasPosition(static_cast<int>(position)) ? row[position].GetInt32() : 0;
}

// Copies the six values of a cached level row into the caller's row.
void CopyLevelRow(const CDBRow& level, CDBRow* row) { row->CopyFirstValues(level, kLevelRowWidth); }

} // namespace

CManagerCharacter::CManagerCharacter() = default;
CManagerCharacter::~CManagerCharacter() { UnregisterDebugScriptCommands(); }

const std::vector<const char*>& CManagerCharacter::GetRequiredKeys() {
    static const std::vector<const char*> keys = {
        "PlayerValue/Dividor",
        "PlayerValue/SkillValue",
        "PlayerValue/DoubleSkillValue",
        "PlayerValue/MVorAVValue",
        "PlayerValue/AGValue",
        "PlayerValue/STValue",
        "Generation/DefaultAgeing",
        "Generation/Rookie/NbPerPlayerType",
        "Generation/Rookie/PlayerTypePricePercentage",
        "Generation/Rookie/ContractDuration",
        "Generation/Experienced/NbPerPlayerType",
        "Generation/Experienced/RandomLevel",
        "Generation/Experienced/RandomAgeingModifier",
        "LevelUp/ArmourValueSteps",
        "LevelUp/NbDiceSides",
        "LevelUp/Results/IncreaseARorMV",
        "LevelUp/Results/IncreaseAG",
        "LevelUp/Results/IncreaseST",
        "ExperienceGains/PerCasualty",
        "ExperienceGains/PerTouchdown",
        "ExperienceGains/PerInterception",
        "ExperienceGains/PerPassingCompletion",
        "ExperienceGains/PerMVP",
        "AgeingLosses/PerKO",
        "AgeingLosses/PerStun",
        "AgeingLosses/PerCasualty",
        "AgeingLosses/WhenPlayingMatch",
        "Negotiation/DefaultNbRemainingTries",
        "Negotiation/ContractDuration/RangeContractDuration",
        "Negotiation/ContractDuration/SubtractToAgeing",
        "Negotiation/ContractDuration/AgeingDivisor",
        "Negotiation/ContractDuration/DefaultDuration",
        "Negotiation/Salary/RandomModifier",
        "Negotiation/Salary/AddToPlayerTypePrice",
        "Negotiation/Salary/ExperienceMultiplier",
        "Negotiation/Demands/TeamRanking/RandomMinRanking",
        "Negotiation/Demands/TotalPlayersExperience/RandomMinTotalExperience",
        "Negotiation/Demands/MoreOrLessExperience/Threshold",
    };
    return keys;
}

bool CManagerCharacter::CheckConfiguration(const Sdk::CDataTree* node) {
    return HasAllConfigKeys(node, GetRequiredKeys());
}

bool CManagerCharacter::LoadArmourValueSteps(const Sdk::CDataTree* node) {
    if (!node || !m_pLevelUp) return false;
    std::vector<float>& steps = m_pLevelUp->m_armourValueSteps;
    for (const auto& child : node->GetChildren())
        if (Sdk::DataNameEquals(child->GetName(), "Step")) steps.push_back(child->GetValue().GetFloat());
    std::sort(steps.begin(), steps.end());
    return true;
}

bool CManagerCharacter::LoadAgeingSteps(const Sdk::CDataTree* node) {
    if (!node || !m_pAgeingLosses) return false;
    for (const auto& child : node->GetChildren()) {
        if (!Sdk::DataNameEquals(child->GetName(), "Step")) continue;
        if (!child->HasChild("Range") || !child->HasChild("DecreaseCaracBy")) return false;
        SAgeingStep step;
        const std::pair<int32_t, int32_t> range = child->GetRange("Range");
        step.m_iMin = std::min(range.first, range.second);
        step.m_iMax = std::max(range.first, range.second);
        step.m_fDecrease = child->GetChildFloat("DecreaseCaracBy", 0.0f);
        m_pAgeingLosses->m_steps.push_back(step);
    }
    return true;
}

CDatabase* CManagerCharacter::GetMainDatabase() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetMain() : nullptr;
}

bool CManagerCharacter::Init(const Sdk::CDataTree* node) {
    RegisterDebugScriptCommands();
    if (!CheckConfiguration(node)) return false;
    const Sdk::CDataTree& config = *node;

    m_pGeneration = std::make_unique<SGenerationTuning>();
    m_pGeneration->m_fDefaultAgeing = ReadCharacterFloat(config, "Generation/DefaultAgeing");
    m_pGeneration->m_fRookiePricePercentage = ReadCharacterFloat(config, "Generation/Rookie/PlayerTypePricePercentage");
    m_pGeneration->m_uiRookiesPerType = ReadCharacterUInt8(config, "Generation/Rookie/NbPerPlayerType");
    m_pGeneration->m_uiExperiencedPerType = ReadCharacterUInt8(config, "Generation/Experienced/NbPerPlayerType");
    m_pGeneration->m_RandomLevel = config.GetRange("Generation/Experienced/RandomLevel");
    m_pGeneration->m_RandomAgeingModifier = config.GetFloatRange("Generation/Experienced/RandomAgeingModifier");
    m_pGeneration->m_uiRookieContractDuration = ReadCharacterUInt8(config, "Generation/Rookie/ContractDuration");
    m_pGeneration->m_uiRookieContractDurationAtTeamCreation =
        ReadCharacterUInt8(config, "Generation/Rookie/ContractDurationAtTeamCreation");

    m_pLevelUp = std::make_unique<SLevelUpTuning>();
    m_pLevelUp->m_uiNbDiceSides = ReadCharacterUInt8(config, "LevelUp/NbDiceSides");
    m_pLevelUp->m_uiMaxCharacteristicIncrease = ReadCharacterUInt8(config, "LevelUp/MaxCharacteristicIncrease");
    m_pLevelUp->m_uiIncreaseARorMV = ReadCharacterUInt8(config, "LevelUp/Results/IncreaseARorMV");
    m_pLevelUp->m_uiIncreaseAG = ReadCharacterUInt8(config, "LevelUp/Results/IncreaseAG");
    m_pLevelUp->m_uiIncreaseST = ReadCharacterUInt8(config, "LevelUp/Results/IncreaseST");
    if (!LoadArmourValueSteps(config.FindChild("LevelUp/ArmourValueSteps"))) return false;

    m_pExperienceGains = std::make_unique<SExperienceGains>();
    m_pExperienceGains->m_uiCasualty = ReadCharacterUInt8(config, "ExperienceGains/PerCasualty");
    m_pExperienceGains->m_uiTouchdown = ReadCharacterUInt8(config, "ExperienceGains/PerTouchdown");
    m_pExperienceGains->m_uiInterception = ReadCharacterUInt8(config, "ExperienceGains/PerInterception");
    m_pExperienceGains->m_uiPassingCompletion = ReadCharacterUInt8(config, "ExperienceGains/PerPassingCompletion");
    m_pExperienceGains->m_uiMVP = ReadCharacterUInt8(config, "ExperienceGains/PerMVP");
    const SExperienceGains& gains = *m_pExperienceGains;
    if (gains.m_uiCasualty == 0 || gains.m_uiTouchdown == 0 || gains.m_uiInterception == 0 ||
        gains.m_uiPassingCompletion == 0 || gains.m_uiMVP == 0) {
        SDK_WARNING("ExperienceGains must not be 0");
        return false;
    }

    m_pAgeingLosses = std::make_unique<SAgeingLosses>();
    m_pAgeingLosses->m_fPerKO = ReadCharacterFloat(config, "AgeingLosses/PerKO");
    m_pAgeingLosses->m_fPerStun = ReadCharacterFloat(config, "AgeingLosses/PerStun");
    m_pAgeingLosses->m_fPerCasualty = ReadCharacterFloat(config, "AgeingLosses/PerCasualty");
    m_pAgeingLosses->m_fWhenPlayingMatch = ReadCharacterFloat(config, "AgeingLosses/WhenPlayingMatch");
    if (!LoadAgeingSteps(config.FindChild("AgeingLosses"))) return false;

    m_pNegotiation = std::make_unique<SNegotiationTuning>();
    SNegotiationTuning& negotiation = *m_pNegotiation;
    negotiation.m_uiDefaultNbRemainingTries = ReadCharacterUInt8(config, "Negotiation/DefaultNbRemainingTries");
    negotiation.m_RangeContractDuration = config.GetRange("Negotiation/ContractDuration/RangeContractDuration");
    negotiation.m_fSubtractToAgeing = ReadCharacterFloat(config, "Negotiation/ContractDuration/SubtractToAgeing");
    negotiation.m_fAgeingDivisor = ReadCharacterFloat(config, "Negotiation/ContractDuration/AgeingDivisor");
    negotiation.m_uiDefaultDuration = ReadCharacterUInt8(config, "Negotiation/ContractDuration/DefaultDuration");
    negotiation.m_SalaryRandomModifier = config.GetFloatRange("Negotiation/Salary/RandomModifier");
    negotiation.m_iSalaryExperienceMultiplier = ReadCharacterInt32(config, "Negotiation/Salary/ExperienceMultiplier");
    negotiation.m_iAddToPlayerTypePrice = ReadCharacterInt32(config, "Negotiation/Salary/AddToPlayerTypePrice");
    negotiation.m_RandomMinTotalExperience =
        config.GetRange("Negotiation/Demands/TotalPlayersExperience/RandomMinTotalExperience");
    negotiation.m_RandomMinRanking = config.GetRange("Negotiation/Demands/TeamRanking/RandomMinRanking");
    negotiation.m_fMoreOrLessExperienceThreshold =
        ReadCharacterFloat(config, "Negotiation/Demands/MoreOrLessExperience/Threshold");
    if (negotiation.m_fAgeingDivisor == 0.0f) {
        SDK_WARNING("AgeingDivisor must not be 0");
        return false;
    }

    m_pPlayerValue = std::make_unique<SPlayerValueTuning>();
    m_pPlayerValue->m_uiDividor = ReadCharacterUInt32(config, "PlayerValue/Dividor");
    m_pPlayerValue->m_uiSkillValue = ReadCharacterUInt32(config, "PlayerValue/SkillValue");
    m_pPlayerValue->m_uiDoubleSkillValue = ReadCharacterUInt32(config, "PlayerValue/DoubleSkillValue");
    m_pPlayerValue->m_uiMVorAVValue = ReadCharacterUInt32(config, "PlayerValue/MVorAVValue");
    m_pPlayerValue->m_uiAGValue = ReadCharacterUInt32(config, "PlayerValue/AGValue");
    m_pPlayerValue->m_uiSTValue = ReadCharacterUInt32(config, "PlayerValue/STValue");
    if (m_pPlayerValue->m_uiDividor == 0) {
        SDK_WARNING("PlayerValue/Dividor must not be 0");
        return false;
    }

    m_pEquipment = std::make_unique<SEquipmentTuning>();
    m_pEquipment->m_RangeDurability = config.GetRange("Equipments/RangeDurability");
    m_pEquipment->m_RangeBonus = config.GetFloatRange("Equipments/RangeBonus");
    m_pEquipment->m_fStepBonus = ReadCharacterFloat(config, "Equipments/StepBonus");

    CDatabase* main = GetMainDatabase();
    m_pSkills = std::make_unique<TRowList>(kSkillCount, CDBRow(kSkillRowWidth));
    if (!LoadSkillTable(main)) return false;
    m_pCasualtyTypes = std::make_unique<std::map<int32_t, CDBRow>>();
    if (!LoadCasualtyTypes(main)) return false;
    m_pLevels = std::make_unique<TRowList>();
    if (!LoadLevels(main)) return false;
    m_bHasProgression = false;
    if (IsManagerDatabaseLoaded(main) && main->TableExists(DBTable_Player_Type_Skill_Progression())) {
        m_bHasProgression = true;
        if (!LoadProgression(main)) return false;
    }
    return true;
}

void CManagerCharacter::Release() {
    m_pGeneration.reset();
    m_pLevelUp.reset();
    m_pExperienceGains.reset();
    m_pAgeingLosses.reset();
    m_pNegotiation.reset();
    m_pPlayerValue.reset();
    m_pEquipment.reset();
    m_pSkills.reset();
    m_pCasualtyTypes.reset();
    m_pLevels.reset();
}

// ------------------------------------------------------------------ caches

bool CManagerCharacter::LoadSkillTable(CDatabase* mainDatabase) {
    if (!m_pSkills) return false;
    Sdk::CDatabaseQuery query(mainDatabase, " SELECT  *  FROM  Skill_Listing ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Skill_Listing());
        return false;
    }
    CDBRow row(kSkillRowWidth);
    while (CQuery::FetchRow(query, &row)) {
        const int32_t id = row.GetInt(DBColumn_ID_0());
        if (id >= 0 && static_cast<size_t>(id) < kSkillCount) {
            (*m_pSkills)[static_cast<size_t>(id)] = row;
        } else {
            SDK_WARNING("Skill ID out of range: " + std::to_string(id));
        }
        row = CDBRow(kSkillRowWidth);
    }
    return true;
}

bool CManagerCharacter::LoadCasualtyTypes(CDatabase* main) {
    m_pCasualtyTypes->clear();
    Sdk::CDatabaseQuery query(main, " SELECT  *  FROM  " + DBTable_Player_Casualty_Types() + " ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Casualty_Types());
        return false;
    }
    CDBRow row(DBColumnCount_Player_Casualty_Types);
    while (CQuery::FetchRow(query, &row)) {
        (*m_pCasualtyTypes)[row.GetInt(DBColumn_ID_0())] = row;
        row = CDBRow(DBColumnCount_Player_Casualty_Types);
    }
    return true;
}

bool CManagerCharacter::LoadLevels(CDatabase* main) {
    m_pLevels->clear();
    return KR_QUERY_ALL_ROWS(main, " SELECT  *  FROM  " + DBTable_Player_Levels() + "  ORDER  BY  iLevel  ASC ",
                             DBTable_Player_Levels(), m_pLevels.get(), DBColumnCount_Player_Levels);
}

bool CManagerCharacter::LoadProgression(CDatabase* main) {
    Sdk::CDatabaseQuery query(main, " SELECT  *  FROM  " + DBTable_Player_Type_Skill_Progression() + " ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Type_Skill_Progression());
        return false;
    }
    while (query.Step()) {
        int32_t typeId = 0;
        query.GetColumnInt(1, typeId);
        if (typeId < 0 || static_cast<size_t>(typeId) >= kListCount) {
            SDK_WARNING("Player type ID out of range: " + std::to_string(typeId));
            continue;
        }
        m_aProgression[static_cast<size_t>(typeId)] = Sdk::CAny(query.GetColumnText(2)).GetAsIntVector();
    }
    return true;
}

bool CManagerCharacter::LoadSkillsMap(int32_t skillId, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (!m_pSkills) {
        SDK_WARNING("Null map skills pointer!");
        return false;
    }
    if (skillId < 0 || static_cast<size_t>(skillId) >= kSkillCount) {
        SDK_WARNING("Skill ID out of range: " + std::to_string(skillId));
        return false;
    }
    row->CopyFirstValues((*m_pSkills)[static_cast<size_t>(skillId)], kSkillRowWidth);
    return true;
}

bool CManagerCharacter::GetCasualtyTypes(TRowList* list) const {
    if (!m_pCasualtyTypes) return false;
    if (!KR_CHECK_OUTPUT(list)) return false;
    list->clear();
    for (const auto& [id, row] : *m_pCasualtyTypes) list->push_back(row);
    return true;
}

bool CManagerCharacter::GetPlayerLevels(TRowList* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    if (!m_pLevels) return false;
    *list = *m_pLevels;
    return true;
}

// ------------------------------------------------------------------ records

bool CManagerCharacter::LoadPlayerById(const int& playerId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (row && CQuery::SelectById(DBTable_Player_Listing(), database, playerId, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
    return false;
}

bool CManagerCharacter::InsertPlayer(const CDBRow& row, CDatabase* database, int32_t* newId) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (CQuery::InsertRow(DBTable_Player_Listing(), database, row, true, newId)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing());
    return false;
}

bool CManagerCharacter::RenamePlayer(const int& playerId, CDatabase* database, const std::string& name) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (name.empty()) return false;
    if (CQuery::Update(DBTable_Player_Listing(), database, DBColumn_strName_2(), playerId, name)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
    return false;
}

int32_t CManagerCharacter::ComputePlayerValue(const int& playerId, CDatabase* database, bool mainAttached) const {
    if (!KR_CHECK_LOADED(database)) return 0;
    if (!m_pPlayerValue || m_pPlayerValue->m_uiDividor == 0) return 0;
    CDatabaseAttachment attachment;
    if (!mainAttached) attachment.Attach(database, GetMainDatabase(), "MainDB");
    const SPlayerValueTuning& value = *m_pPlayerValue;
    const std::string player = ToText(int32_t(playerId));
    // The player's skills whose category is one of the type's categories of
    // that table (and, for the double table, not one of its normal ones).
    auto countCategory = [&player](const std::string& table, bool excludeNormal) {
        std::string text = " ( SELECT  COUNT ( Skill_Listing.ID )  FROM  MainDB.Skill_Listing  ,  " + table +
                           "  ,  Player_Skills  WHERE  Skill_Listing.idSkill_Categories  =  " + table +
                           ".idSkill_Categories  AND  " + table +
                           ".idPlayer_Types  =  Player_Listing.idPlayer_Types  AND  Skill_Listing.ID  =  "
                           "Player_Skills.idSkill_Listing  AND  Player_Skills.idPlayer_Listing  =  " +
                           player;
        if (excludeNormal)
            text += "  AND  Skill_Listing.idSkill_Categories  NOT IN  ( SELECT  idSkill_Categories  FROM  "
                    "Player_Type_Skill_Categories_Normal  WHERE  Player_Type_Skill_Categories_Normal.idPlayer_Types  "
                    "=  Player_Listing.idPlayer_Types ) ";
        return text + " ) ";
    };
    auto countSkills = [&player](const std::string& skills) {
        return " ( SELECT  COUNT ( Player_Skills.ID )  FROM  Player_Skills  WHERE  idSkill_Listing  IN  ( " + skills +
               " )  AND  idPlayer_Listing  =  " + player + " ) ";
    };
    const std::string statement =
        " SELECT  ( ( SELECT  Player_Types.iPrice  FROM  Player_Types  WHERE  Player_Types.ID  =  "
        "Player_Listing.idPlayer_Types )  +  " +
        countCategory("Player_Type_Skill_Categories_Normal", false) + " * " + std::to_string(value.m_uiSkillValue) +
        "  +  " + countCategory("Player_Type_Skill_Categories_Double", true) + " * " +
        std::to_string(value.m_uiDoubleSkillValue) + "  +  " + countSkills("2") + " * " +
        std::to_string(value.m_uiSTValue) + "  +  " + countSkills("3") + " * " + std::to_string(value.m_uiAGValue) +
        "  +  " + countSkills("5 , 4") + " * " + std::to_string(value.m_uiMVorAVValue) + " )  /  " +
        std::to_string(value.m_uiDividor) + "  FROM  Player_Listing  WHERE  Player_Listing.ID  =  " + player;
    Sdk::CDatabaseQuery query(database, statement);
    int32_t result = 0;
    if (query.Step()) {
        query.GetColumnInt(0, result);
        return result;
    }
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
    return 0;
}

bool CManagerCharacter::UpdatePlayerValue(const int& playerId, CDatabase* database, bool mainAttached) const {
    const int32_t value = ComputePlayerValue(playerId, database, mainAttached);
    if (value == 0) return false;
    return CQuery::Update(DBTable_Player_Listing(), database, DBColumn_iValue_33(), playerId, value);
}

// ------------------------------------------------------------------ player queries

bool CManagerCharacter::LoadPlayerSkillIds(const int32_t& playerId, CDatabase* database, TIntList* skills) const {
    if (!KR_CHECK_OUTPUT(skills) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  idSkill_Listing  FROM  Player_Skills  WHERE  idPlayer_Listing  =  " +
                                            ToText(playerId));
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Skills());
        return false;
    }
    while (query.Step()) {
        int32_t id = 0;
        query.GetColumnInt(0, id);
        skills->push_back(id);
    }
    return true;
}

bool CManagerCharacter::HasPlayerSkill(int32_t skillId, const int32_t& playerId, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  1  FROM  Player_Skills  WHERE  idPlayer_Listing  =  " +
                                            ToText(playerId) + "  AND  idSkill_Listing  =  " + ToText(skillId));
    return query.Step();
}

bool CManagerCharacter::LoadPlayerCasualties(const int32_t& playerId, CDatabase* database,
                                             TIntList* casualties) const {
    if (!KR_CHECK_OUTPUT(casualties) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  idPlayer_Casualty_Types  FROM  Player_Casualties  WHERE  "
                                        "idPlayer_Listing  =  " + ToText(playerId) + "  ORDER BY  ID  DESC ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Casualties());
        return false;
    }
    while (query.Step()) {
        int32_t id = 0;
        query.GetColumnInt(0, id);
        casualties->push_back(id);
    }
    return true;
}

bool CManagerCharacter::LoadCasualtyTypeById(const int32_t& casualtyTypeId, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (CQuery::SelectById(DBTable_Player_Casualty_Types(), GetMainDatabase(), casualtyTypeId, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Casualty_Types(), casualtyTypeId);
    return false;
}

bool CManagerCharacter::LoadNegotiationConditionTypeById(const int32_t& conditionId, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (CQuery::SelectById(DBTable_Negotiation_Condition_Types(), GetMainDatabase(), conditionId, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Negotiation_Condition_Types(), conditionId);
    return false;
}

bool CManagerCharacter::EquipPlayer(const int32_t& playerId, CDatabase* database, int slotKind,
                                    int32_t itemId) const {
    if (!KR_CHECK_LOADED(database)) return false;
    const int item = GetEquipmentColumnIndex(slotKind);
    const int durability = GetEquipmentDurabilityColumnIndex(slotKind);
    if (item == 0 || durability == 0) return false;
    const std::string itemColumn = DBColumnAt_Player_Listing(item).m_strName;
    const std::string durabilityColumn = DBColumnAt_Player_Listing(durability).m_strName;
    // The WHERE EXISTS keeps an unknown item from storing a NULL durability.
    const std::string statement = " UPDATE  Player_Listing  SET  " + itemColumn + "  =  " + ToText(itemId) + "  ,  " +
                                  durabilityColumn +
                                  "  =  ( SELECT  Equipment_Listing.iDurability  FROM  Equipment_Listing  WHERE  "
                                  "Equipment_Listing.ID  =  " + ToText(itemId) + " )  WHERE  ID  =  " +
                                  ToText(playerId) + "  AND  EXISTS  ( SELECT  1  FROM  Equipment_Listing  WHERE  "
                                  "Equipment_Listing.ID  =  " + ToText(itemId) + " ) ";
    int changes = 0;
    if (database->ExecuteDML(statement, &changes) && changes > 0) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
    return false;
}

bool CManagerCharacter::GetInjuryTypes(TRowList* list, const Sdk::CDataTree* probabilities) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    list->clear();
    TRowList rows;
    if (!KR_QUERY_ALL_ROWS(GetMainDatabase(), " SELECT  *  FROM  Player_Injury_Types ", DBTable_Player_Injury_Types(),
                           &rows, DBColumnCount_Player_Injury_Types))
        return false;
    for (CDBRow& row : rows) {
        if (probabilities) row[3] = Sdk::CAny(probabilities->GetChildInt(row.GetValueAsString(4), 0));
        list->push_back(std::move(row));
    }
    return true;
}

bool CManagerCharacter::GetPlayerCasualtyTypes(const int32_t& playerId, CDatabase* database, TRowList* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED(database)) return false;
    CDatabaseAttachment attachment(database, GetMainDatabase(), "MainDB");
    return KR_QUERY_ALL_ROWS(database,
                             " SELECT  *  FROM  MainDB.Player_Casualty_Types  WHERE  ID  IN  ( SELECT  "
                             "Player_Casualties.idPlayer_Casualty_Types  FROM  Player_Casualties  WHERE  "
                             "Player_Casualties.idPlayer_Listing  =  " + ToText(playerId) + " ) ",
                             DBTable_Player_Casualty_Types(), list, DBColumnCount_Player_Casualty_Types);
}

bool CManagerCharacter::GetCharacteristics(TRowList* list, bool orderById) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    return KR_QUERY_ALL_ROWS(GetMainDatabase(),
                             std::string(" SELECT  *  FROM  Characteristics ") + (orderById ? "  ORDER  BY  ID  ASC " : ""),
                             DBTable_Characteristics(), list, DBColumnCount_Characteristics);
}

bool CManagerCharacter::GetLearnableSkills(const int32_t& playerId, CDatabase* database, TRowList* list,
                                           bool doubles) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED(database)) return false;
    int32_t typeId = 0;
    if (!CQuery::SelectIntById(DBTable_Player_Listing(), database, DBColumn_idPlayer_Types_3(), playerId, &typeId)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
        return false;
    }
    const std::string type = ToText(typeId);
    std::string statement =
        " SELECT  *  FROM  MainDB.Skill_Listing  WHERE  ID  NOT  IN  ( SELECT  idSkill_Listing  FROM  Player_Skills  "
        "WHERE  idPlayer_Listing  =  " + ToText(playerId) + "  UNION  SELECT  idSkill_Listing  FROM  "
        "Player_Type_Skills  WHERE  idPlayer_Types  =  " + type + " )  AND  ( idSkill_Categories  IN  ( SELECT  "
        "idSkill_Categories  FROM  Player_Type_Skill_Categories_Normal  WHERE  idPlayer_Types  =  " + type + " ) ";
    if (doubles)
        statement += "  OR  idSkill_Categories  IN  ( SELECT  idSkill_Categories  FROM  "
                     "Player_Type_Skill_Categories_Double  WHERE  idPlayer_Types  =  " + type + " ) ";
    statement += " ) ";
    TRowList rows;
    {
        CDatabaseAttachment attachment(database, GetMainDatabase(), "MainDB");
        if (!KR_QUERY_ALL_ROWS(database, statement, DBTable_Skill_Listing(), &rows, DBColumnCount_Skill_Listing))
            return false;
    }
    int32_t excluded = 0;
    if (HasPlayerSkill(36, playerId, database)) excluded = 37;
    else if (HasPlayerSkill(37, playerId, database)) excluded = 36;
    for (CDBRow& row : rows)
        if (row.GetInt(DBColumn_ID_0()) != excluded) list->push_back(std::move(row));
    return true;
}

bool CManagerCharacter::GetSkillCategoriesOfPlayerType(const int32_t& typeId, CDatabase* database, TRowList* list,
                                                       bool normal, bool doubles) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED(database)) return false;
    if (!normal && !doubles) return false;
    const std::string type = ToText(typeId);
    std::string statement = " SELECT  Skill_Categories.*  FROM  MainDB.Skill_Categories  WHERE  ";
    if (normal)
        statement += " ID  IN  ( SELECT  idSkill_Categories  FROM  Player_Type_Skill_Categories_Normal  WHERE  "
                     "idPlayer_Types  =  " + type + " ) ";
    if (normal && doubles) statement += " OR ";
    if (doubles)
        statement += " ID  IN  ( SELECT  idSkill_Categories  FROM  Player_Type_Skill_Categories_Double  WHERE  "
                     "idPlayer_Types  =  " + type + " ) ";
    CDatabaseAttachment attachment(database, GetMainDatabase(), "MainDB");
    return KR_QUERY_ALL_ROWS(database, statement, DBTable_Skill_Categories(), list, DBColumnCount_Skill_Categories);
}

bool CManagerCharacter::GetAllEquipment(CDatabase* database, TRowList* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(database, "DB not loaded")) return false;
    return KR_QUERY_ALL_ROWS(database, " SELECT  *  FROM  Equipment_Listing ", DBTable_Equipment_Listing(), list,
                             DBColumnCount_Equipment_Listing);
}

bool CManagerCharacter::GetFreePlayers(const char* column, int32_t id, CDatabase* database, TRowList* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED(database)) return false;
    return KR_QUERY_ALL_ROWS(database,
                             " SELECT  *  FROM  Player_Listing  WHERE  " + std::string(column) + "  =  " + ToText(id) +
                                 "  AND  bDead  =  0  AND  ( ( idTeam_Listing  =  0  AND  iExperience  !=  0 )  OR  "
                                 "idTeam_Listing_Previous  !=  0 )  ORDER  BY  idPlayer_Types  ASC  ,  "
                                 "idPlayer_Levels  DESC  ,  iExperience  DESC ",
                             DBTable_Player_Listing(), list, DBColumnCount_Player_Listing);
}

bool CManagerCharacter::GetFreePlayersOfRace(const int32_t& raceId, CDatabase* database, TRowList* list) const {
    return GetFreePlayers("idRaces", raceId, database, list);
}

bool CManagerCharacter::GetFreePlayersOfType(const int32_t& typeId, CDatabase* database, TRowList* list) const {
    return GetFreePlayers("idPlayer_Types", typeId, database, list);
}

// ------------------------------------------------------------------ skills

namespace {

// Player row positions of the four characteristics.
constexpr int kPlayerMovement = 13;
constexpr int kPlayerStrength = 14;
constexpr int kPlayerAgility = 15;
constexpr int kPlayerArmour = 16;
constexpr float kCharacteristicFloor = 2.777778f;

Sdk::CAny CharacteristicValue(float value) {
    Sdk::CAny any;
    any.SetFloat(value);
    return any;
}

// Moves the characteristic of a characteristic skill by one shown point.
void StepCharacteristicOfSkill(int32_t skillId, CDBRow& player, int direction) {
    auto at = [&player](int position) -> Sdk::CAny* {
        return player.HasPosition(position) ? &player[static_cast<size_t>(position)] : nullptr;
    };
    switch (skillId) {
    case 2:
        if (Sdk::CAny* value = at(kPlayerStrength))
            *value = CharacteristicValue(TenScaleToValue(ValueToTenScale(value->GetFloat()) + direction));
        break;
    case 3:
        if (Sdk::CAny* value = at(kPlayerAgility))
            *value = CharacteristicValue(FacesToPercent(ConvertValueRulesVersion(value->GetFloat()) + direction));
        break;
    case 4:
        if (Sdk::CAny* value = at(kPlayerMovement))
            *value = CharacteristicValue(StarsToRating(RatingToStars(value->GetFloat()) + direction));
        break;
    case 5:
        if (Sdk::CAny* value = at(kPlayerArmour)) {
            const float armour = value->GetFloat();
            *value = CharacteristicValue(direction > 0 ? StepArmourValue(armour, 1)
                                             : ThresholdStepToPercent(GetThresholdStep(armour) - 1));
        }
        break;
    default: break;
    }
}

} // namespace

bool CManagerCharacter::ApplyCharacteristicSkill(const int32_t* skillId, CDBRow* player, TIntList* skills) const {
    if (!player || !skillId) {
        SDK_WARNING("Trying yo use a null pointer as output");
        return false;
    }
    StepCharacteristicOfSkill(*skillId, *player, +1);
    if (skills) skills->push_back(*skillId);
    return true;
}

bool CManagerCharacter::RevertCharacteristicSkill(const int32_t* skillId, CDBRow* player, TIntList* skills) const {
    if (!player || !skillId) {
        SDK_WARNING("Trying yo use a null pointer as output");
        return false;
    }
    StepCharacteristicOfSkill(*skillId, *player, -1);
    if (skills) {
        const auto found = std::find(skills->begin(), skills->end(), *skillId);
        if (found != skills->end()) skills->erase(found);
    }
    return true;
}

bool CManagerCharacter::ApplyCasualtyCharacteristic(const CDBRow& player, const int32_t* casualtyTypeId,
                                                    CDBRow* out) const {
    if (!KR_CHECK_OUTPUT(out)) return false;
    *out = player;
    if (!casualtyTypeId || *casualtyTypeId <= 0) return true;
    CDBRow casualty(DBColumnCount_Player_Casualty_Types);
    if (!CQuery::SelectById(DBTable_Player_Casualty_Types(), GetMainDatabase(), *casualtyTypeId, &casualty)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Casualty_Types(), *casualtyTypeId);
        return false;
    }
    const int32_t characteristic = casualty[3].GetInt32();
    if (characteristic < 1 || characteristic > 4) return true;
    const int position = kPlayerMovement + characteristic - 1;
    if (!player.HasPosition(position) || !out->HasPosition(position)) return true;
    const float value = player[static_cast<size_t>(position)].GetFloat();
    float lowered = value;
    switch (characteristic) {
    case 1: lowered = value - 8.333333f; break;
    case 2: lowered = value - 10.0f; break;
    case 3: lowered = value - GetFaceStep(); break;
    default: lowered = StepArmourValue(value, -1); break;
    }
    (*out)[static_cast<size_t>(position)] = CharacteristicValue(std::max(lowered, kCharacteristicFloor));
    return true;
}

bool CManagerCharacter::ChangePlayerSkill(int32_t playerId, CDatabase* database, int32_t skillId, bool add) const {
    int changes = 0;
    const std::string player = ToText(playerId);
    const std::string skill = ToText(skillId);
    const std::string statement =
        add ? " INSERT  INTO  Player_Skills  ( idPlayer_Listing  ,  idSkill_Listing )  VALUES  ( " + player + " , " +
                  skill + " ) "
            : " DELETE  FROM  Player_Skills  WHERE  ID  =  ( SELECT  ID  FROM  Player_Skills  WHERE  "
              "idPlayer_Listing  =  " + player + "  AND  idSkill_Listing  =  " + skill + "  LIMIT 1 ) ";
    if (!database->ExecuteDML(statement, &changes)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Skills());
        return false;
    }
    // Removing a skill the player does not hold changes nothing.
    if (!add && changes == 0) return false;
    CDBRow row(DBColumnCount_Player_Listing);
    if (!CQuery::SelectById(DBTable_Player_Listing(), database, playerId, &row)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
        return false;
    }
    StepCharacteristicOfSkill(skillId, row, add ? +1 : -1);
    CQueryContext context;
    if (!CQuery::UpdateRow(DBTABLE_Player_Listing, database, row, DBColumn_ID_0(), context)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
        return false;
    }
    return true;
}

bool CManagerCharacter::AddPlayerSkill(const int32_t* playerId, CDatabase* database, const int32_t* skillId) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (!playerId || !skillId) return false;
    return RunManagerTransaction(database, [&] { return ChangePlayerSkill(*playerId, database, *skillId, true); });
}

bool CManagerCharacter::RemovePlayerSkill(const int32_t* playerId, CDatabase* database,
                                          const int32_t* skillId) const {
    if (!KR_CHECK_LOADED(database)) return false;
    if (!playerId || !skillId) return false;
    return RunManagerTransaction(database, [&] { return ChangePlayerSkill(*playerId, database, *skillId, false); });
}

bool CManagerCharacter::HasSkill(int32_t skillId, const TRowList& skills) {
    for (const CDBRow& row : skills)
        if (!row.empty() && row[0].GetInt32() == skillId) return true;
    return false;
}

uint32_t CManagerCharacter::ComputePlayerValueFromRows(const CDBRow& player, const TRowList& skills,
                                                       CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return 0;
    if (!m_pPlayerValue || m_pPlayerValue->m_uiDividor == 0) return 0;
    const SPlayerValueTuning& tuning = *m_pPlayerValue;
    const std::string type = ToText(player.GetInt(DBColumn_idPlayer_Types_3()));
    int32_t price = 0;
    {
        Sdk::CDatabaseQuery query(database, " SELECT  iPrice  FROM  Player_Types  WHERE  ID  =  " + type);
        if (!query.Step() || !query.GetColumnInt(0, price)) {
            KR_WARN_QUERY_FAILED(DBTable_Player_Types());
            return 0;
        }
    }
    uint32_t sum = static_cast<uint32_t>(price);
    if (skills.empty()) return sum / tuning.m_uiDividor;
    auto readCategories = [&](const std::string& table, std::vector<int32_t>& categories) {
        Sdk::CDatabaseQuery query(database,
                                  " SELECT  idSkill_Categories  FROM  " + table + "  WHERE  idPlayer_Types  =  " + type);
        if (!query.IsOpen()) {
            KR_WARN_QUERY_FAILED(table);
            return false;
        }
        while (query.Step()) {
            int32_t category = 0;
            query.GetColumnInt(0, category);
            categories.push_back(category);
        }
        return true;
    };
    std::vector<int32_t> normal, twice;
    if (!readCategories(DBTable_Player_Type_Skill_Categories_Normal(), normal) ||
        !readCategories(DBTable_Player_Type_Skill_Categories_Double(), twice))
        return 0;
    for (const CDBRow& skill : skills) {
        const int32_t id = skill.HasPosition(0) ? skill[0].GetInt32() : 0;
        const int32_t category = skill.HasPosition(4) ? skill[4].GetInt32() : 0;
        if (id == 2) sum += tuning.m_uiSTValue;
        else if (id == 3) sum += tuning.m_uiAGValue;
        else if (id == 4 || id == 5) sum += tuning.m_uiMVorAVValue;
        if (std::find(normal.begin(), normal.end(), category) != normal.end()) sum += tuning.m_uiSkillValue;
        else if (std::find(twice.begin(), twice.end(), category) != twice.end()) sum += tuning.m_uiDoubleSkillValue;
    }
    return sum / tuning.m_uiDividor;
}

// ------------------------------------------------------------------ negotiation

bool CManagerCharacter::IsCampaignLoaded() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set && IsManagerDatabaseLoaded(set->GetUser(CDatabaseSet::USER_CAMPAIGN));
}

bool CManagerCharacter::InitNegotiation(CDatabase* database, CDBRow* player) {
    if (!KR_CHECK_OUTPUT(player) || !KR_CHECK_LOADED(database)) return false;
    if (!m_pNegotiation || !player->HasPosition(32)) return false;
    Sdk::CRandomGenerator& random = *GetUnsyncRandom();
    (*player)[31] = Sdk::CAny(int32_t(m_pNegotiation->m_uiDefaultNbRemainingTries));
    (*player)[30] = Sdk::CAny(int32_t(0));
    if (random.RangeInt(0, 1) == 0) return true;
    int32_t condition = IsCampaignLoaded() ? random.RangeInt(2, 4) : random.RangeInt(1, 4);
    int32_t demand = 0;
    if (condition == 1) {
        demand = random.RangeInt(m_pNegotiation->m_RandomMinRanking.first, m_pNegotiation->m_RandomMinRanking.second);
    } else if (condition == 2) {
        demand = random.RangeInt(m_pNegotiation->m_RandomMinTotalExperience.first,
                                 m_pNegotiation->m_RandomMinTotalExperience.second);
    } else {
        condition = random.RangeInt(0, 1) == 0 ? 4 : 3;
    }
    (*player)[30] = Sdk::CAny(condition);
    (*player)[32] = Sdk::CAny(demand);
    return true;
}

int32_t CManagerCharacter::ApplySalaryModifier(int32_t base, float percent) {
    const int32_t thousands = static_cast<int32_t>(static_cast<float>(base) * percent / 100.0f / -1000.0f);
    return base - 1000 * thousands;
}

bool CManagerCharacter::ComputeNegotiationSalary(const CDBRow& player, CDatabase* database, int32_t* salary) {
    SDK_LOG(GetServices().m_pLog).WriteLine("Compute negotiation salary of player ID " +
                                            std::string(player.GetInt(DBColumn_ID_0()) < 10 ? "0" : "") +
                                            std::to_string(player.GetInt(DBColumn_ID_0())));
    if (!KR_CHECK_OUTPUT(salary) || !KR_CHECK_LOADED(database)) return false;
    if (!m_pNegotiation) return false;
    CDBRow type(DBColumnCount_Player_Types);
    const int32_t typeId = player.GetInt(DBColumn_idPlayer_Types_3());
    if (!CQuery::SelectById(DBTable_Player_Types(), database, typeId, &type)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types(), typeId);
        return false;
    }
    int64_t base = int64_t(m_pNegotiation->m_iSalaryExperienceMultiplier) * player.GetInt(DBColumn_iExperience_18()) +
                   m_pNegotiation->m_iAddToPlayerTypePrice + type.GetInt(DBColumn_iPrice_11());
    for (int slot = 1; slot <= 4; ++slot) {
        const int32_t item = player.HasPosition(GetEquipmentColumnIndex(slot))
                                 ? player[static_cast<size_t>(GetEquipmentColumnIndex(slot))].GetInt32()
                                 : 0;
        if (item == 0) continue;
        CDBRow equipment(DBColumnCount_Equipment_Listing);
        if (!CQuery::SelectById(DBTable_Equipment_Listing(), database, item, &equipment) &&
            !CQuery::SelectById(DBTable_Equipment_Listing(), GetMainDatabase(), item, &equipment)) {
            KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing(), item);
            return false;
        }
        const int32_t price = equipment[7].GetInt32();
        const int32_t durability = equipment[9].GetInt32();
        const int32_t left = player[static_cast<size_t>(GetEquipmentDurabilityColumnIndex(slot))].GetInt32();
        base += durability != 0 ? int64_t(left) * price / durability : price;
    }
    // One draw: a + (b - a) x a unit float, as the kit's RangeFloat.
    const std::pair<float, float>& range = m_pNegotiation->m_SalaryRandomModifier;
    const float unit = static_cast<float>(GetUnsyncRandom()->Next() / 4294967295.0);
    const float percent = range.first + (range.second - range.first) * unit;
    *salary = ApplySalaryModifier(static_cast<int32_t>(base), percent);
    return true;
}

bool CManagerCharacter::ComputeNegotiationContractDuration(const CDBRow& player, int32_t* duration) const {
    SDK_LOG(GetServices().m_pLog).WriteLine("Compute negotiation contract duration of player ID " +
                                            std::string(player.GetInt(DBColumn_ID_0()) < 10 ? "0" : "") +
                                            std::to_string(player.GetInt(DBColumn_ID_0())));
    if (!KR_CHECK_OUTPUT(duration)) return false;
    if (!m_pNegotiation || m_pNegotiation->m_fAgeingDivisor == 0.0f) return false;
    CDBRow level(kLevelRowWidth);
    const int32_t levelId = player.GetInt(DBColumn_idPlayer_Levels_17());
    GetPlayerLevelRow(&levelId, &level);
    const int32_t preferred = level[5].GetInt32();
    const float ageing = player.HasPosition(11) ? player[11].GetFloat() : 0.0f;
    const int32_t k = static_cast<int32_t>((ageing - m_pNegotiation->m_fSubtractToAgeing) /
                                           m_pNegotiation->m_fAgeingDivisor);
    int32_t result = (preferred + 5 - std::abs(k)) / 2;
    const std::pair<int32_t, int32_t>& range = m_pNegotiation->m_RangeContractDuration;
    if (result < range.first) result = range.first;
    if (result > range.second) result = range.second;
    *duration = result;
    return true;
}

bool CManagerCharacter::SetContractDuration(int32_t duration, CDBRow* player) const {
    if (!KR_CHECK_OUTPUT(player)) return false;
    if (IsCampaignLoaded()) duration = static_cast<int32_t>(static_cast<float>(duration) * m_fCampaignContractMultiplier);
    if (!player->HasPosition(29)) return false;
    (*player)[28] = Sdk::CAny(duration);
    (*player)[29] = Sdk::CAny(duration);
    return true;
}

bool CManagerCharacter::SetPlayerSalary(const int32_t* playerId, CDatabase* database, int32_t salary) const {
    if (!playerId || !KR_CHECK_LOADED(database)) return false;
    if (CQuery::Update(DBTable_Player_Listing(), database, DBColumn_iSalary_27(), *playerId, salary)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), *playerId);
    return false;
}

bool CManagerCharacter::SetPlayerContractDuration(const int32_t* playerId, CDatabase* database,
                                                  int32_t duration) const {
    if (!playerId) return false;
    CDBRow row(DBColumnCount_Player_Listing);
    if (!LoadPlayerById(*playerId, database, &row) || !SetContractDuration(duration, &row)) return false;
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Player_Listing, database, row, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), *playerId);
    return false;
}

bool CManagerCharacter::UpdatePlayer(const CDBRow& player, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Player_Listing, database, player, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), player.GetInt(DBColumn_ID_0()));
    return false;
}

bool CManagerCharacter::GetNegotiationFeedbacks(int32_t type, TRowList* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    const std::string statement =
        " SELECT  *  FROM  Negotiation_Feedbacks  WHERE  idNegotiation_Feedback_Types  =  " + ToText(type) + " ";
    return KR_QUERY_ALL_ROWS(GetMainDatabase(), statement, DBTable_Negotiation_Feedbacks(), list,
                             DBColumnCount_Negotiation_Feedbacks);
}

bool CManagerCharacter::Negotiate(CDatabase* database, int32_t salary, int32_t duration, CDBRow* player,
                                  CDBRow* feedback) {
    if (!KR_CHECK_OUTPUT(feedback) || !KR_CHECK_OUTPUT(player) || !KR_CHECK_LOADED(database)) return false;
    if (!player->HasPosition(31)) return false;
    const int32_t tries = (*player)[31].GetInt32();
    // No try left: the negotiation is over.
    if (tries <= 0) return false;
    const int32_t current = (*player)[27].GetInt32();
    const int32_t demanded = (*player)[28].GetInt32();
    const int32_t difference = std::abs(duration - demanded);
    const int64_t raise = static_cast<int64_t>(static_cast<double>(int64_t(current) * difference * 5) / 100.0);
    const int32_t demand = static_cast<int32_t>((int64_t(current) + raise) / 1000 * 1000);
    const int32_t type = salary >= demand ? 1 : (tries - 1 != 0 ? 2 : 3);
    TRowList feedbacks;
    if (!GetNegotiationFeedbacks(type, &feedbacks)) return false;
    if (feedbacks.empty()) {
        SDK_WARNING("No negotiation feedback of type " + std::to_string(type));
        return false;
    }
    const int32_t index = GetUnsyncRandom()->RangeInt(0, static_cast<int32_t>(feedbacks.size()) - 1);
    *feedback = feedbacks[static_cast<size_t>(index)];
    (*player)[31] = Sdk::CAny(tries - 1);
    (*player)[27] = Sdk::CAny(demand);
    return UpdatePlayer(*player, database);
}

// ------------------------------------------------------------------ casualties

bool CManagerCharacter::AddCasualty(const int32_t& playerId, const int32_t& casualtyTypeId, CDatabase* database,
                                    CDBRow* player) {
    Sdk::CLog* log = GetServices().m_pLog;
    if (log) Sdk::CLog::SetCurrent(log);
    Sdk::CLogBlock block(log, "Add casualty ID " + std::to_string(casualtyTypeId) + " to player ID " +
                                  std::to_string(playerId));
    if (!KR_CHECK_LOADED(database)) return false;
    CDBRow type(DBColumnCount_Player_Casualty_Types);
    if (!CQuery::SelectById(DBTable_Player_Casualty_Types(), GetMainDatabase(), casualtyTypeId, &type)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Casualty_Types(), casualtyTypeId);
        return false;
    }
    const int32_t characteristic = type[3].GetInt32();
    const bool persistent = type[5].GetInt32() != 0;
    const bool suspended = type[6].GetInt32() != 0;
    if (characteristic != 0) {
        std::map<int32_t, CDBRow> types;
        TIntList recorded;
        if (!LoadCasualtyTypeMap(&types) || !LoadPlayerCasualties(playerId, database, &recorded)) return false;
        int same = 0;
        for (const int32_t id : recorded) {
            const auto found = types.find(id);
            if (found != types.end() && found->second[3].GetInt32() == characteristic) ++same;
        }
        if (same >= 2) {
            SDK_LOG(log).WriteLine("Discarding casualty: too many of this kind");
            return true;
        }
    }
    const int position = characteristic >= 1 && characteristic <= 4 ? kPlayerMovement + characteristic - 1 : 0;
    return RunManagerTransaction(database, [&] {
        if (characteristic != 0 || persistent) {
            SDK_LOG(log).WriteLine("Insert casualty");
            if (!database->ExecuteDML(" INSERT  INTO  Player_Casualties  (  idPlayer_Listing  ,  "
                                      "idPlayer_Casualty_Types  )  VALUES  (  " + ToText(playerId) + "  ,  " +
                                      ToText(casualtyTypeId) + "  ) ")) {
                KR_WARN_QUERY_FAILED(DBTable_Player_Casualties());
                return false;
            }
        }
        if (suspended) {
            if (player && player->HasPosition(34)) {
                (*player)[34] = Sdk::CAny(true);
            } else if (!CQuery::Update(DBTable_Player_Listing(), database, DBColumn_iMatchSuspended_34(), playerId,
                                       int32_t(1))) {
                KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
                return false;
            }
            SDK_LOG(log).WriteLine("Player is suspended for next match");
        }
        if (position == 0) return true;
        SDK_LOG(log).WriteLine("Updating characteristic ID " + std::to_string(characteristic));
        const CDBColumn column = DBColumnAt_Player_Listing(position);
        float old = 0.0f;
        if (player && player->HasPosition(position)) {
            old = (*player)[static_cast<size_t>(position)].GetFloat();
        } else if (!CQuery::SelectFloatById(DBTable_Player_Listing(), database, column, playerId, &old)) {
            KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
            return false;
        }
        float lowered = old, lowest = 0.0f;
        switch (characteristic) {
        case 1: lowered = StarsToRating(RatingToStars(old) - 1); lowest = StarsToRating(1); break;
        case 2: lowered = TenScaleToValue(ValueToTenScale(old) - 1); lowest = TenScaleToValue(1); break;
        case 3: lowered = FacesToPercent(ConvertValueRulesVersion(old) - 1); lowest = FacesToPercent(1); break;
        default: lowered = StepArmourValue(old, -1); lowest = ThresholdStepToPercent(2); break;
        }
        if (lowest > lowered) lowered = lowest;
        if (player && player->HasPosition(position)) {
            (*player)[static_cast<size_t>(position)] = CharacteristicValue(lowered);
            return true;
        }
        if (CQuery::Update(DBTable_Player_Listing(), database, column, playerId, lowered)) return true;
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
        return false;
    });
}

int32_t CManagerCharacter::GetNbNiggles(const int32_t& playerId, CDatabase* database,
                                        const CMatchPlayerInit* record) const {
    if (record) return record->m_iInjuryDiceModifier + (HasSkill(59, record->m_skills) ? 1 : 0);
    if (!KR_CHECK_LOADED(database)) return 0;
    int32_t count = HasPlayerSkill(59, playerId, database) ? 1 : 0;
    TIntList recorded;
    std::map<int32_t, CDBRow> types;
    if (!LoadPlayerCasualties(playerId, database, &recorded) || !LoadCasualtyTypeMap(&types)) return 0;
    for (const int32_t id : recorded) {
        const auto found = types.find(id);
        if (found != types.end()) count += found->second[5].GetInt32();
    }
    return count;
}

// ------------------------------------------------------------------ increase limits

bool CManagerCharacter::LoadCasualtyTypeMap(std::map<int32_t, CDBRow>* map) const {
    if (!KR_CHECK_OUTPUT(map)) return false;
    Sdk::CDatabaseQuery query(GetMainDatabase(), " SELECT  *  FROM  Player_Casualty_Types ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Casualty_Types());
        return false;
    }
    CDBRow row(DBColumnCount_Player_Casualty_Types);
    while (CQuery::FetchRow(query, &row)) {
        (*map)[row.GetInt(DBColumn_ID_0())] = row;
        row = CDBRow(DBColumnCount_Player_Casualty_Types);
    }
    return true;
}

bool CManagerCharacter::GetCharacteristicIncreaseLimits(const CDBRow& player, const TIntList& results,
                                                        CDatabase* database, const TIntList* casualties,
                                                        bool& armour, bool& agility, bool& strength,
                                                        bool& movement) const {
    TIntList casualtyIds;
    if (casualties) {
        casualtyIds = *casualties;
    } else if (IsManagerDatabaseLoaded(database)) {
        if (!LoadPlayerCasualties(player.GetInt(DBColumn_ID_0()), database, &casualtyIds)) return false;
    }
    armour = agility = strength = movement = true;
    // Increases taken, per characteristic: movement, strength, agility, armour.
    int counts[4] = {0, 0, 0, 0};
    for (const int32_t code : results) {
        if (code == 4) ++counts[0];
        else if (code == 2) ++counts[1];
        else if (code == 3) ++counts[2];
        else if (code == 5) ++counts[3];
    }
    for (const int32_t id : casualtyIds) {
        if (!m_pCasualtyTypes) break;
        const auto type = m_pCasualtyTypes->find(id);
        if (type == m_pCasualtyTypes->end()) continue;
        const int32_t characteristic = type->second[3].GetInt32();
        if (characteristic >= 1 && characteristic <= 4) --counts[characteristic - 1];
    }
    auto value = [&player](int position) { return player.HasPosition(position) ? player[size_t(position)].GetFloat() : 0.0f; };
    const int boards[4] = {RatingToStars(value(kPlayerMovement)), ValueToTenScale(value(kPlayerStrength)),
                           ConvertValueRulesVersion(value(kPlayerAgility)), GetThresholdStep(value(kPlayerArmour))};
    const int most = m_pLevelUp ? m_pLevelUp->m_uiMaxCharacteristicIncrease : 0;
    auto allowed = [&](int k) { return counts[k] < most && boards[k] + 1 <= 10; };
    armour = allowed(3);
    strength = allowed(1);
    agility = allowed(2);
    movement = allowed(0);
    return true;
}

bool CManagerCharacter::LoadPlayerSkills(const int32_t& playerId, const int32_t& typeId, CDatabase* database,
                                         TRowList* rows, const CMatchPlayerInit* record) const {
    if (playerId == 0 && typeId == 0) return false;
    if (!KR_CHECK_OUTPUT(rows)) return false;
    if (record) {
        *rows = record->m_skills;
        return true;
    }
    if (!KR_CHECK_LOADED_WITH(database, "Database not loaded!")) return false;
    auto append = [&](const std::string& table, const char* column, int32_t id) {
        Sdk::CDatabaseQuery query(database, " SELECT  idSkill_Listing  FROM  " + table + "  WHERE  " + column +
                                                "  =  " + ToText(id) + " ");
        if (!query.IsOpen()) {
            KR_WARN_QUERY_FAILED(table, id);
            return false;
        }
        while (query.Step()) {
            int32_t skill = 0;
            query.GetColumnInt(0, skill);
            CDBRow row(kSkillRowWidth);
            LoadSkillsMap(skill, &row);
            rows->push_back(std::move(row));
        }
        return true;
    };
    if (playerId != 0 && !append(DBTable_Player_Skills(), "idPlayer_Listing", playerId)) return false;
    if (typeId != 0 && !append(DBTable_Player_Type_Skills(), "idPlayer_Types", typeId)) return false;
    return true;
}

bool CManagerCharacter::LoadPlayerTypeSkills(const int32_t& typeId, CDatabase* database, TRowList* rows) const {
    if (typeId == 0) return false;
    return LoadPlayerSkills(0, typeId, database, rows);
}

bool CManagerCharacter::LoadSkillsOfCategory(const int32_t& categoryId, TRowList* rows) const {
    if (!KR_CHECK_OUTPUT(rows)) return false;
    return KR_QUERY_ALL_ROWS(GetMainDatabase(),
                             " SELECT  *  FROM  Skill_Listing  WHERE  idSkill_Categories  =  " + ToText(categoryId) + " ",
                             DBTable_Skill_Listing(), rows, kSkillRowWidth);
}

bool CManagerCharacter::LoadPlayerTypeSkillsOfCategory(const int32_t& typeId, const int32_t& categoryId,
                                                       CDatabase* database, TRowList* rows) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    CDatabaseAttachment attachment(database, GetMainDatabase(), "MainDB");
    return KR_QUERY_ALL_ROWS(database,
                             " SELECT  *  FROM  MainDB  .  Skill_Listing  WHERE  ID  IN  (  SELECT  "
                             "Player_Type_Skills.idSkill_Listing  FROM  Player_Type_Skills  WHERE  "
                             "Player_Type_Skills.idPlayer_Types  =  " +
                                 ToText(typeId) + "  )  AND  idSkill_Categories  =  " + ToText(categoryId) + " ",
                             DBTable_Skill_Listing(), rows, kSkillRowWidth);
}

bool CManagerCharacter::LoadLearnableSkills(const int32_t& typeId, CDatabase* database, TRowList* rows,
                                            bool doubles) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    CDatabaseAttachment attachment(database, GetMainDatabase(), "MainDB");
    const std::string type = ToText(typeId);
    std::string statement =
        " SELECT  *  FROM  MainDB  .  Skill_Listing  WHERE  ID  NOT  IN  (  SELECT  ID  FROM  MainDB  .  "
        "Skill_Listing  WHERE  ID  IN  (  SELECT  Player_Type_Skills.idSkill_Listing  FROM  Player_Type_Skills  "
        "WHERE  Player_Type_Skills.idPlayer_Types  =  " + type + "  )  )  AND  (  idSkill_Categories  IN  (  SELECT  "
        "Player_Type_Skill_Categories_Normal.idSkill_Categories  FROM  Player_Type_Skill_Categories_Normal  WHERE  "
        "Player_Type_Skill_Categories_Normal.idPlayer_Types  =  " + type + "  ) ";
    if (doubles)
        statement += " OR  idSkill_Categories  IN  (  SELECT  Player_Type_Skill_Categories_Double.idSkill_Categories  "
                     "FROM  Player_Type_Skill_Categories_Double  WHERE  "
                     "Player_Type_Skill_Categories_Double.idPlayer_Types  =  " + type + "  ) ";
    statement += " )  AND  AI_iWeight  !=  0  AND  AI_iWeight  IS NOT NULL  ORDER  BY  AI_iWeight  ASC ";
    return KR_QUERY_ALL_ROWS(database, statement, DBTable_Skill_Listing(), rows, kSkillRowWidth);
}

// ------------------------------------------------------------------ level-up choice

bool CManagerCharacter::LoadLearnableSkillsCached(int32_t typeId, CDatabase* database, TRowList* rows, bool doubles,
                                                  int32_t* weightSum, const TIntList& excluded,
                                                  const CLearnableSkillsCache* cache) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    if (!cache) {
        SDK_WARNING("Invalid cache");
        return false;
    }
    std::array<bool, kSkillCount> skip{};
    for (const int32_t id : excluded) {
        if (id >= 0 && static_cast<size_t>(id) < kSkillCount) skip[static_cast<size_t>(id)] = true;
        if (id == 36) skip[37] = true;
        if (id == 37) skip[36] = true;
    }
    for (const CDBRow& skill : cache->GetSkills()) {
        const int32_t id = skill.GetInt(DBColumn_ID_0());
        if (id < 0 || static_cast<size_t>(id) >= kSkillCount) continue;
        if (cache->StartsWith(typeId, id) || skip[static_cast<size_t>(id)]) continue;
        const int32_t category = skill.HasPosition(4) ? skill[4].GetInt32() : 0;
        if (!cache->IsNormalCategory(typeId, category) && !(doubles && cache->IsDoubleCategory(typeId, category)))
            continue;
        CDBRow row(kSkillRowWidth);
        LoadSkillsMap(id, &row);
        if (weightSum) *weightSum += row[9].GetInt32();
        rows->push_back(std::move(row));
    }
    return true;
}

int32_t CManagerCharacter::ChooseLevelUpResult(CDatabase* database, uint8_t last, uint8_t previous,
                                               const CDBRow& player, const TIntList* casualties,
                                               const TIntList& results, const CLearnableSkillsCache* cache) {
    const int32_t type = player.GetInt(DBColumn_idPlayer_Types_3());
    const bool doubles = last == previous;
    const uint8_t total = static_cast<uint8_t>(last + previous);
    bool armour = false, agility = false, strength = false, movement = false;
    if (!GetCharacteristicIncreaseLimits(player, results, database, casualties, armour, agility, strength, movement))
        return 0;
    const SLevelUpTuning* tuning = m_pLevelUp.get();
    agility = agility && tuning && total == tuning->m_uiIncreaseAG;
    armour = armour && tuning && total == tuning->m_uiIncreaseARorMV;
    movement = movement && tuning && total == tuning->m_uiIncreaseARorMV;
    strength = strength && tuning && total == tuning->m_uiIncreaseST;

    TRowList candidates;
    int32_t weights = 0;
    const TIntList* progression = m_bHasProgression ? GetSkillProgression(type) : nullptr;
    if (progression && !progression->empty()) {
        if (!LoadLearnableSkillsCached(type, database, &candidates, doubles, &weights, results, cache)) return 0;
        for (const int32_t code : *progression) {
            if ((code == 3 && agility) || (code == 5 && armour) || (code == 4 && movement) || (code == 2 && strength))
                return code;
            if (HasSkill(code, candidates)) return code;
        }
    }
    Sdk::CRandomGenerator& random = *GetUnsyncRandom();
    if (armour && movement) return random.RangeInt(0, 1) == 0 ? 5 : 4;
    if (agility) return 3;
    if (armour) return 5;
    if (movement) return 4;
    if (strength) return 2;
    if (candidates.empty() &&
        !LoadLearnableSkillsCached(type, database, &candidates, doubles, &weights, results, cache))
        return 0;
    int32_t draw = random.RangeInt(0, weights);
    for (const CDBRow& candidate : candidates) {
        draw -= candidate[9].GetInt32();
        if (draw <= 0) return candidate.GetInt(DBColumn_ID_0());
    }
    return 0;
}

bool CManagerCharacter::ApplyNextLevelUp(CDBRow* player, CDatabase* database, const TIntList* casualties,
                                         TIntList* results, const CLearnableSkillsCache* cache) {
    if (!KR_CHECK_OUTPUT(player) || !KR_CHECK_OUTPUT(results)) return false;
    uint8_t last = 0, previous = 0;
    if (!GetLevelUpRoll(&last, &previous, *player)) return false;
    const int32_t result = ChooseLevelUpResult(database, last, previous, *player, casualties, *results, cache);
    if (result == 0 || !m_pPlayerValue || m_pPlayerValue->m_uiDividor == 0) return false;
    results->push_back(result);
    PopLevelUpRoll(player);
    StepCharacteristicOfSkill(result, *player, +1);
    CDBRow skill(kSkillRowWidth);
    if (!LoadSkillsMap(result, &skill)) return false;
    const int32_t type = player->GetInt(DBColumn_idPlayer_Types_3());
    const SPlayerValueTuning& value = *m_pPlayerValue;
    uint32_t increment = value.m_uiSkillValue;
    if (cache && cache->IsDoubleCategory(type, skill[4].GetInt32())) increment = value.m_uiDoubleSkillValue;
    else if (result == 2) increment = value.m_uiSTValue;
    else if (result == 3) increment = value.m_uiAGValue;
    else if (result == 4 || result == 5) increment = value.m_uiMVorAVValue;
    const uint32_t current = static_cast<uint32_t>(player->GetInt(DBColumn_iValue_33()));
    (*player)[33] = Sdk::CAny(static_cast<int32_t>(current + increment / value.m_uiDividor));
    return true;
}

bool CManagerCharacter::GenerateExperiencedPlayer(const CDBRow& type, const CDBRow* equipment, CDatabase* database,
                                                  CDBRow* player, TIntList* results, CDBRow* statistics,
                                                  const CLearnableSkillsCache* cache) {
    const int32_t typeId = type.GetInt(DBColumn_ID_0());
    SDK_LOG(GetServices().m_pLog).WriteLine("Generate experienced player of type " +
                                            std::string(typeId < 10 ? "0" : "") + std::to_string(typeId));
    if (!KR_CHECK_OUTPUT(player) || !KR_CHECK_OUTPUT(results) || !KR_CHECK_OUTPUT(statistics)) return false;
    if (!KR_CHECK_LOADED(database)) return false;
    if (!m_pGeneration || !m_pPlayerValue || !m_pNegotiation || !m_pLevels || m_pLevels->empty() ||
        !player->HasPosition(43))
        return false;
    CLearnableSkillsCache ownCache;
    if (!cache) {
        if (!ownCache.Build(database)) return false;
        cache = &ownCache;
    }
    Sdk::CRandomGenerator& random = *GetUnsyncRandom();
    const std::pair<int32_t, int32_t>& range = m_pGeneration->m_RandomLevel;
    uint8_t level = static_cast<uint8_t>(random.RangeInt(range.first, range.second));
    // Never above the highest level there is.
    const uint8_t highest = static_cast<uint8_t>(LevelRowInt(m_pLevels->back(), 3));
    if (level > highest) level = highest;
    CDBRow levelRow(kLevelRowWidth), below(kLevelRowWidth);
    if (!GetPlayerLevelRowByLevel(level, &levelRow) ||
        !GetPlayerLevelRowByLevel(static_cast<uint8_t>(level - 1), &below))
        return false;
    if (level <= 1) below = CDBRow(kLevelRowWidth);
    const int32_t experience = random.RangeInt(LevelRowInt(below, 4) + 2, LevelRowInt(levelRow, 4));
    const uint32_t price = static_cast<uint32_t>(type.GetInt(DBColumn_iPrice_11()));
    const std::pair<float, float>& ageingRange = m_pGeneration->m_RandomAgeingModifier;
    const float modifier = ageingRange.first + (ageingRange.second - ageingRange.first) *
                                                   static_cast<float>(random.Next() / 4294967295.0);
    const double ageing = double(m_pGeneration->m_fDefaultAgeing) - double(modifier) * experience;
    std::string name;
    if (!m_pNames || !m_pNames->GenerateName(type.GetInt(DBColumn_idPlayer_Name_Types_4()), &name)) return false;

    CDBRow& row = *player;
    row[2] = Sdk::CAny(name);
    row[6] = type[2];
    row[3] = type[0];
    for (size_t i = 0; i < 4; ++i) row[13 + i] = type[7 + i];
    row[33] = Sdk::CAny(static_cast<int32_t>(price / m_pPlayerValue->m_uiDividor));
    row[18] = Sdk::CAny(experience);
    row[11] = CharacteristicValue(static_cast<float>(ageing));
    row[17] = levelRow[0];
    row[39] = Sdk::CAny(true);
    row[31] = Sdk::CAny(int32_t(m_pNegotiation->m_uiDefaultNbRemainingTries));
    row[30] = Sdk::CAny(int32_t(0));
    for (int slot = 0; slot < 4 && equipment; ++slot) row[19 + slot] = equipment[slot][0];

    for (uint8_t step = level; step > 1; --step) {
        const uint8_t first = random.GetRangeU8(1, 6);
        const uint8_t second = random.GetRangeU8(1, 6);
        AddLevelUpRoll(first, second, player);
        const TIntList noCasualties;
        if (!ApplyNextLevelUp(player, database, &noCasualties, results, cache)) return false;
    }

    SDK_LOG(GetServices().m_pLog).WriteLine("Generate player statistics");
    CDBRow baseType(DBColumnCount_Player_BaseTypes);
    const int32_t baseTypeId = type.GetInt(DBColumn_idPlayer_BaseTypes_3());
    if (!CQuery::SelectById(DBTable_Player_BaseTypes(), GetMainDatabase(), baseTypeId, &baseType)) {
        KR_WARN_QUERY_FAILED(DBTable_Player_BaseTypes(), baseTypeId);
        return false;
    }
    SCareer career;
    row[18] = Sdk::CAny(ShareExperience(experience, baseType, typeId, &career));
    if (statistics->HasPosition(8)) {
        (*statistics)[8] = Sdk::CAny(career.m_iCasualties);
        (*statistics)[4] = Sdk::CAny(career.m_iPasses);
        (*statistics)[3] = Sdk::CAny(career.m_iMVP);
        (*statistics)[6] = Sdk::CAny(career.m_iInterceptions);
        (*statistics)[7] = Sdk::CAny(career.m_iTouchdowns);
    }
    int32_t salary = 0;
    if (!ComputeNegotiationSalary(row, database, &salary)) return false;
    row[27] = Sdk::CAny(salary);
    return true;
}

// ------------------------------------------------------------------ level-up rolls

namespace {

CManagerCharacter::TIntList ParseLevelUpRolls(const std::string& text) {
    CManagerCharacter::TIntList rolls;
    if (!text.empty() && text != "0") Sdk::FromString(text, rolls);
    return rolls;
}

} // namespace

CManagerCharacter::TIntList CManagerCharacter::GetLevelUpRolls(const CDBRow& player) {
    return player.HasPosition(43) ? ParseLevelUpRolls(player.GetValueAsString(43)) : TIntList();
}

bool CManagerCharacter::HasPendingLevelUp(const CDBRow& player) { return !GetLevelUpRolls(player).empty(); }

bool CManagerCharacter::HasPendingLevelUpById(const int32_t& playerId, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database) || !m_pLevels) return false;
    CDBRow row(DBColumnCount_Player_Listing);
    if (!CQuery::SelectById(DBTable_Player_Listing(), database, playerId, &row)) return false;
    return HasPendingLevelUp(row);
}

bool CManagerCharacter::AddLevelUpRoll(uint8_t first, uint8_t second, CDBRow* player) const {
    if (!KR_CHECK_OUTPUT(player) || !player->HasPosition(43)) return false;
    TIntList rolls = GetLevelUpRolls(*player);
    rolls.push_back(first);
    rolls.push_back(second);
    (*player)[43] = Sdk::CAny(IntListToString(rolls));
    return true;
}

bool CManagerCharacter::PopLevelUpRoll(CDBRow* player) const {
    if (!KR_CHECK_OUTPUT(player)) return false;
    TIntList rolls = GetLevelUpRolls(*player);
    if (rolls.size() < 2) return false;
    rolls.resize(rolls.size() - 2);
    (*player)[43] = Sdk::CAny(IntListToString(rolls));
    return true;
}

bool CManagerCharacter::GetLevelUpRoll(uint8_t* last, uint8_t* previous, const CDBRow& player) const {
    const TIntList rolls = GetLevelUpRolls(player);
    if (rolls.size() < 2 || !last || !previous) return false;
    *last = static_cast<uint8_t>(rolls[rolls.size() - 1]);
    *previous = static_cast<uint8_t>(rolls[rolls.size() - 2]);
    return true;
}

namespace {

// The stored "strLevelUp" of a player; false (with the warning) when it cannot be read.
bool ReadStoredLevelUp(CDatabase* database, int32_t playerId, std::string* text) {
    Sdk::CDatabaseQuery query(database, " SELECT  strLevelUp  FROM  Player_Listing  WHERE  ID  =  " + ToText(playerId));
    if (!query.Step()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
        return false;
    }
    *text = query.GetColumnText(0);
    return true;
}

} // namespace

bool CManagerCharacter::PopLevelUpRollById(const int32_t& playerId, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    std::string text;
    if (!ReadStoredLevelUp(database, playerId, &text)) return false;
    TIntList rolls = ParseLevelUpRolls(text);
    if (rolls.size() < 2) return false;
    rolls.resize(rolls.size() - 2);
    // The list text is a value of the statement, never a part of its text.
    if (database->ExecuteDML(" UPDATE  Player_Listing  SET  strLevelUp  =  ?  WHERE  ID  =  ? ",
                             {Sdk::CDatabaseParam(IntListToString(rolls)), Sdk::CDatabaseParam(playerId)}))
        return true;
    KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), playerId);
    return false;
}

bool CManagerCharacter::GetLevelUpRollById(const int32_t& playerId, CDatabase* database, uint8_t* last,
                                           uint8_t* previous) const {
    if (!KR_CHECK_LOADED(database)) return false;
    std::string text;
    if (!ReadStoredLevelUp(database, playerId, &text)) return false;
    CDBRow row(DBColumnCount_Player_Listing);
    row[43] = Sdk::CAny(text);
    return GetLevelUpRoll(last, previous, row);
}

bool CManagerCharacter::GetLastLevelUpRollIndex(const CMatchPlayerResult& result, int32_t* index,
                                                CDatabase* database) const {
    if (!KR_CHECK_OUTPUT(index) || !KR_CHECK_LOADED(database)) return false;
    const size_t count = GetLevelUpRolls(result.m_player).size();
    *index = count >= 2 ? static_cast<int32_t>(count - 1) : 0;
    return true;
}

// ------------------------------------------------------------------ equipment

bool CManagerCharacter::ChooseEquipment(CDatabase* database, int slot, CDBRow* player, uint8_t level) const {
    if (!KR_CHECK_OUTPUT(player) || !KR_CHECK_LOADED(database)) return false;
    const int column = GetEquipmentColumnIndex(slot);
    const int durability = GetEquipmentDurabilityColumnIndex(slot);
    if (column == 0 || !player->HasPosition(column) || !player->HasPosition(durability)) return false;
    CDBRow levelRow(kLevelRowWidth);
    if (!GetPlayerLevelRowByLevel(level, &levelRow)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Equipment_Listing  WHERE  idPlayer_Types  =  " +
                                            ToText(player->GetInt(DBColumn_idPlayer_Types_3())) +
                                            "  AND  bCustom  =  0  AND  idPlayer_Levels  =  " +
                                            ToText(levelRow.GetInt(DBColumn_ID_0())) +
                                            "  AND  idEquipment_Types  =  " + ToText(slot) + " ");
    CDBRow item(DBColumnCount_Equipment_Listing);
    if (!query.IsOpen() || !CQuery::FetchRow(query, &item)) {
        KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
        return false;
    }
    (*player)[static_cast<size_t>(column)] = Sdk::CAny(item.GetInt(DBColumn_ID_0()));
    (*player)[static_cast<size_t>(durability)] = Sdk::CAny(int32_t(0));
    return true;
}

namespace {

// Copies every row of the query into the output row of its slot (1 .. 4).
void FetchEquipmentBySlot(Sdk::CDatabaseQuery& query, CDBRow* items) {
    CDBRow item(DBColumnCount_Equipment_Listing);
    while (CQuery::FetchRow(query, &item)) {
        const int32_t slot = item[5].GetInt32();
        if (slot >= 1 && slot <= 4) items[slot - 1] = item;
        item = CDBRow(DBColumnCount_Equipment_Listing);
    }
}

} // namespace

bool CManagerCharacter::LoadPlayerEquipment(const CDBRow& player, CDatabase* database, CDBRow* items,
                                            bool bare) const {
    if (!KR_CHECK_OUTPUT(items)) return false;
    if (bare) {
        for (int k = 0; k < 4; ++k) {
            if (items[k].size() <= 5) items[k].resize(DBColumnCount_Equipment_Listing);
            items[k][5] = Sdk::CAny(int32_t(k + 1));
        }
        return true;
    }
    if (!KR_CHECK_LOADED(database)) return false;
    std::string ids;
    for (int slot = 1; slot <= 4; ++slot) {
        const int column = GetEquipmentColumnIndex(slot);
        const int32_t id = player.HasPosition(column) ? player[static_cast<size_t>(column)].GetInt32() : 0;
        ids += (slot > 1 ? " , " : "") + ToText(id);
    }
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Equipment_Listing  WHERE  ID  IN  ( " + ids + " ) ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
        return false;
    }
    FetchEquipmentBySlot(query, items);
    return true;
}

bool CManagerCharacter::LoadPlayerEquipmentById(const int32_t* playerId, CDatabase* database, CDBRow* items) const {
    if (!KR_CHECK_OUTPUT(items) || !KR_CHECK_OUTPUT(playerId) ||
        !KR_CHECK_LOADED_WITH(database, "Database not loaded!"))
        return false;
    Sdk::CDatabaseQuery query(
        database, " SELECT  Equipment_Listing.*  FROM  Equipment_Listing ,  ( SELECT  idEquipment_Listing_Helmet  AS  "
                  "ID_HELMET ,  idEquipment_Listing_Pauldron  AS  ID_PAULDRON ,  idEquipment_Listing_Gauntlet  AS  "
                  "ID_GAUNTLET ,  idEquipment_Listing_Boot  AS  ID_BOOT  FROM  Player_Listing  WHERE  ID  =  " +
                      ToText(*playerId) +
                      " )  AS  PLAYER  WHERE  Equipment_Listing.ID  IN  ( PLAYER.ID_HELMET ,  PLAYER.ID_PAULDRON ,  "
                      "PLAYER.ID_GAUNTLET ,  PLAYER.ID_BOOT ) ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Listing(), *playerId);
        return false;
    }
    FetchEquipmentBySlot(query, items);
    return true;
}

// ------------------------------------------------------------------ generation

bool CManagerCharacter::EquipPlayerForLevel(CDatabase* database, CDBRow* player, uint8_t level) const {
    if (!KR_CHECK_OUTPUT(player) || !KR_CHECK_LOADED(database)) return false;
    CDBRow levelRow(kLevelRowWidth);
    if (!GetPlayerLevelRowByLevel(level, &levelRow)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Equipment_Listing  WHERE  idPlayer_Types  =  " +
                                            ToText(player->GetInt(DBColumn_idPlayer_Types_3())) +
                                            "  AND  bCustom  =  0  AND  idPlayer_Levels  =  " +
                                            ToText(levelRow.GetInt(DBColumn_ID_0())) + " ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
        return false;
    }
    CDBRow item(DBColumnCount_Equipment_Listing);
    while (CQuery::FetchRow(query, &item)) {
        const int column = GetEquipmentColumnIndex(item[5].GetInt32());
        if (column == 0 || !player->HasPosition(column)) return false;
        (*player)[static_cast<size_t>(column)] = Sdk::CAny(item.GetInt(DBColumn_ID_0()));
        item = CDBRow(DBColumnCount_Equipment_Listing);
    }
    return true;
}

bool CManagerCharacter::GenerateRookiePlayer(const int32_t& typeId, CDatabase* database, CDBRow* player) {
    SDK_LOG(GetServices().m_pLog).WriteLine("Generate rookie player of type " + std::string(typeId < 10 ? "0" : "") +
                                            std::to_string(typeId));
    if (!KR_CHECK_OUTPUT(player) || !KR_CHECK_LOADED(database)) return false;
    if (!m_pRaces || !m_pGeneration || !m_pPlayerValue || !player->HasPosition(43)) return false;
    CDBRow type(DBColumnCount_Player_Types);
    if (!m_pRaces->LoadPlayerTypeById(typeId, database, &type)) return false;
    const uint32_t price = static_cast<uint32_t>(type.GetInt(DBColumn_iPrice_11()));
    std::string name;
    const int32_t nameType = type.GetInt(DBColumn_idPlayer_Name_Types_4());
    if (!m_pNames || !m_pNames->GenerateName(nameType, &name)) return false;
    CDBRow& row = *player;
    row[2] = Sdk::CAny(name);
    row[6] = type[2];
    row[3] = type[0];
    row[33] = Sdk::CAny(static_cast<int32_t>(price / m_pPlayerValue->m_uiDividor));
    for (size_t i = 0; i < 4; ++i) row[13 + i] = type[7 + i];
    row[27] = Sdk::CAny(static_cast<int32_t>(price));
    row[11] = CharacteristicValue(m_pGeneration->m_fDefaultAgeing);
    row[39] = Sdk::CAny(true);
    CDBRow level(kLevelRowWidth);
    if (!m_pLevels || m_pLevels->empty() || !GetPlayerLevelRowByLevel(1, &level)) return false;
    row[17] = level[0];
    return EquipPlayerForLevel(database, player, 1);
}

int32_t CManagerCharacter::ShareExperience(int32_t experience, const CDBRow& baseType, int32_t typeId,
                                           SCareer* career) const {
    if (!career || !m_pExperienceGains) return 0;
    const SExperienceGains& gains = *m_pExperienceGains;
    auto share = [&baseType](size_t position) { return baseType.HasPosition(int(position)) ? baseType[position].GetInt32() : 0; };
    struct SKind {
        int32_t m_iShare;
        int32_t m_iGain;
        int32_t* m_pCount;
        bool m_bTakesPart;
    };
    const bool noBall = typeId == 10 || typeId == 31 || typeId == 46;
    // In the order of the remainder step for equal shares.
    SKind kinds[] = {
        {share(3), gains.m_uiCasualty, &career->m_iCasualties, true},
        {share(6), gains.m_uiMVP, &career->m_iMVP, true},
        {share(2), gains.m_uiPassingCompletion, &career->m_iPasses, !noBall},
        {share(4), gains.m_uiInterception, &career->m_iInterceptions, !noBall},
        {share(5), gains.m_uiTouchdown, &career->m_iTouchdowns, !noBall},
    };
    int32_t total = 0;
    for (SKind& kind : kinds) {
        *kind.m_pCount = kind.m_bTakesPart && kind.m_iGain != 0 ? kind.m_iShare * experience / 100 / kind.m_iGain : 0;
        total += *kind.m_pCount * kind.m_iGain;
    }
    if (total < experience) {
        std::vector<SKind*> order;
        for (SKind& kind : kinds)
            if (kind.m_bTakesPart && kind.m_iGain != 0) order.push_back(&kind);
        std::stable_sort(order.begin(), order.end(),
                         [](const SKind* a, const SKind* b) { return a->m_iShare > b->m_iShare; });
        for (SKind* kind : order)
            while (total + kind->m_iGain <= experience) {
                ++*kind->m_pCount;
                total += kind->m_iGain;
            }
    }
    return total;
}

int CManagerCharacter::GetEquipmentColumnIndex(int slotKind) {
    return slotKind >= 1 && slotKind <= 4 ? 18 + slotKind : 0;
}

int CManagerCharacter::GetEquipmentDurabilityColumnIndex(int slotKind) {
    return slotKind >= 1 && slotKind <= 4 ? 22 + slotKind : 0;
}

// ------------------------------------------------------------------ levels

Sdk::CAny CManagerCharacter::GetTopPlayerLevelId() const {
    if (!m_pLevels || m_pLevels->empty()) return Sdk::CAny(int32_t(0));
    const CDBRow& top = m_pLevels->back();
    return top.empty() ? Sdk::CAny(int32_t(0)) : top[0];
}

int32_t CManagerCharacter::GetPlayerLevel(const int32_t* levelId, const CMatchCharacterInfo* character) const {
    if (character) return character->m_iLevel;
    if (levelId && m_pLevels)
        for (const CDBRow& level : *m_pLevels)
            if (LevelRowInt(level, 0) == *levelId) return LevelRowInt(level, 3);
    return 1;
}

bool CManagerCharacter::GetPlayerLevelRow(const int32_t* levelId, CDBRow* row,
                                          const CMatchCharacterInfo* character) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (character) {
        if (row->HasPosition(3)) (*row)[3] = Sdk::CAny(character->m_iLevel);
        return true;
    }
    if (levelId && m_pLevels)
        for (const CDBRow& level : *m_pLevels)
            if (LevelRowInt(level, 0) == *levelId) {
                CopyLevelRow(level, row);
                break;
            }
    return true;
}

bool CManagerCharacter::GetPlayerLevelRowByLevel(uint8_t level, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    // An empty cache answers true with the row unchanged.
    if (!m_pLevels || m_pLevels->empty()) return true;
    if (level >= m_pLevels->size()) {
        CopyLevelRow(m_pLevels->back(), row);
        return true;
    }
    for (const CDBRow& cached : *m_pLevels)
        if (static_cast<uint8_t>(LevelRowInt(cached, 3)) == level) {
            CopyLevelRow(cached, row);
            break;
        }
    return true;
}

int32_t CManagerCharacter::GetMaxExperience(const int32_t* levelId) const {
    if (levelId && m_pLevels)
        for (const CDBRow& level : *m_pLevels)
            if (LevelRowInt(level, 0) == *levelId) return LevelRowInt(level, 4);
    return 0;
}

bool CManagerCharacter::GetPlayerLevelRowForExperience(uint32_t experience, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    if (!m_pLevels) return false;
    for (const CDBRow& level : *m_pLevels)
        if (static_cast<uint32_t>(LevelRowInt(level, 4)) >= experience) {
            CopyLevelRow(level, row);
            return true;
        }
    return false;
}

} // namespace KR
