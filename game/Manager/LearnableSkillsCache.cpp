#include "game/Manager/LearnableSkillsCache.h"

#include "game/DB/Schema.h"
#include "game/Manager/ManagerRows.h"

namespace KR {

namespace {

// Every player type 1 .. 134 gets its flags (all false), then flag [index]
// is set for every (type, index) pair of the statement; an index outside
// the flags is skipped with a warning, types outside 1 .. 134 are ignored.
template <size_t N>
bool ReadTypeFlags(CDatabase* database, const std::string& statement, const std::string& table,
                   std::map<int32_t, std::array<bool, N>>& flags) {
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(table);
        return false;
    }
    for (int32_t type = 1; type <= CLearnableSkillsCache::kLastPlayerType; ++type) flags[type].fill(false);
    while (query.Step()) {
        int32_t type = 0, index = 0;
        query.GetColumnInt(0, type);
        query.GetColumnInt(1, index);
        const auto entry = flags.find(type);
        if (entry == flags.end()) continue;
        if (index < 0 || static_cast<size_t>(index) >= N) {
            SDK_WARNING(table + ": index " + std::to_string(index) + " of player type " + std::to_string(type) +
                        " is out of range; row skipped");
            continue;
        }
        entry->second[static_cast<size_t>(index)] = true;
    }
    return true;
}

template <size_t N>
bool ReadFlag(const std::map<int32_t, std::array<bool, N>>& flags, int32_t type, int32_t index) {
    const auto entry = flags.find(type);
    return entry != flags.end() && index >= 0 && static_cast<size_t>(index) < N && entry->second[size_t(index)];
}

} // namespace

bool CLearnableSkillsCache::Build(CDatabase* database, CDatabase* catalogue) {
    m_skills.clear();
    m_startSkills.clear();
    m_normal.clear();
    m_double.clear();
    m_pDatabase = nullptr;
    const bool built =
        IsManagerDatabaseLoaded(database) &&
        KR_QUERY_ALL_ROWS(catalogue ? catalogue : database, " SELECT  *  FROM  Skill_Listing ", DBTable_Skill_Listing(),
                          &m_skills, DBColumnCount_Skill_Listing) &&
        ReadTypeFlags(database, " SELECT  idPlayer_Types  ,  idSkill_Listing  FROM  Player_Type_Skills ",
                         DBTable_Player_Type_Skills(), m_startSkills) &&
           ReadTypeFlags(database, " SELECT  idPlayer_Types  ,  idSkill_Categories  FROM  "
                                   "Player_Type_Skill_Categories_Normal ",
                         DBTable_Player_Type_Skill_Categories_Normal(), m_normal) &&
           ReadTypeFlags(database, " SELECT  idPlayer_Types  ,  idSkill_Categories  FROM  "
                                   "Player_Type_Skill_Categories_Double ",
                         DBTable_Player_Type_Skill_Categories_Double(), m_double);
    if (!built) {
        SDK_WARNING("Invalid Learnable-Skills cache");
        m_startSkills.clear();
        m_normal.clear();
        m_double.clear();
        return false;
    }
    m_pDatabase = database;
    return true;
}

bool CLearnableSkillsCache::StartsWith(int32_t typeId, int32_t skillId) const {
    return ReadFlag(m_startSkills, typeId, skillId);
}

bool CLearnableSkillsCache::IsNormalCategory(int32_t typeId, int32_t categoryId) const {
    return ReadFlag(m_normal, typeId, categoryId);
}

bool CLearnableSkillsCache::IsDoubleCategory(int32_t typeId, int32_t categoryId) const {
    return ReadFlag(m_double, typeId, categoryId);
}

// ------------------------------------------------------------------ equipment upgrades

namespace {

// The levels (first, last) that an item of the equipment type and visual set
// serves; (0, -1) for none.
std::pair<int32_t, int32_t> GetUpgradeLevels(int32_t equipmentType, int32_t visual) {
    static constexpr int32_t kLevels[4][3][2] = {
        {{1, 2}, {3, 4}, {5, 7}}, {{1, 1}, {2, 2}, {3, 7}}, {{1, 3}, {4, 5}, {6, 7}}, {{1, 1}, {2, 6}, {7, 7}}};
    if (equipmentType < 1 || equipmentType > 4 || visual < 1 || visual > 3) return {0, -1};
    const auto& range = kLevels[equipmentType - 1][visual - 1];
    return {range[0], range[1]};
}

} // namespace

bool CEquipmentUpgradeCache::Build(CDatabase* database) {
    m_slots.clear();
    std::vector<CDBRow> items;
    if (!IsManagerDatabaseLoaded(database) ||
        !KR_QUERY_ALL_ROWS(database, " SELECT  *  FROM  Equipment_Listing ", DBTable_Equipment_Listing(), &items,
                           DBColumnCount_Equipment_Listing)) {
        SDK_WARNING("Invalid Equipment-Upgrade cache");
        return false;
    }
    for (const CDBRow& item : items) {
        const int32_t type = item.GetIntAt(5);
        const auto [first, last] = GetUpgradeLevels(type, item.GetIntAt(6));
        if (first > last) continue;
        TSlots& slots = m_slots.try_emplace(item.GetIntAt(4)).first->second;
        for (int32_t level = first; level <= last; ++level) slots[static_cast<size_t>(level * 5 + type)] = item.GetIntAt(0);
    }
    return true;
}

int32_t CEquipmentUpgradeCache::GetItem(int32_t typeId, int32_t level, int32_t equipmentType) const {
    if (level < 0 || level > 7 || equipmentType < 0 || equipmentType > 4) return 0;
    return GetSlots(typeId)[static_cast<size_t>(level * 5 + equipmentType)];
}

CEquipmentUpgradeCache::TSlots CEquipmentUpgradeCache::GetSlots(int32_t typeId) const {
    const auto entry = m_slots.find(typeId);
    if (entry != m_slots.end()) return entry->second;
    TSlots none{};
    return none;
}

} // namespace KR
