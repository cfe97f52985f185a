#include "game/Manager/LearnableSkillsCache.h"

#include "game/DB/Schema.h"
#include "game/Manager/ManagerRows.h"

namespace KR {

namespace {

// Sets flag [index] of the type's entry for every (type, index) pair of the
// statement; indexes outside the flags are ignored.
template <size_t N>
bool ReadTypeFlags(CDatabase* database, const std::string& statement, const std::string& table,
                   std::map<int32_t, std::array<bool, N>>& flags) {
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(table);
        return false;
    }
    while (query.Step()) {
        int32_t type = 0, index = 0;
        query.GetColumnInt(0, type);
        query.GetColumnInt(1, index);
        auto& entry = flags.try_emplace(type).first->second;
        if (index >= 0 && static_cast<size_t>(index) < N) entry[static_cast<size_t>(index)] = true;
    }
    return true;
}

template <size_t N>
bool ReadFlag(const std::map<int32_t, std::array<bool, N>>& flags, int32_t type, int32_t index) {
    const auto entry = flags.find(type);
    return entry != flags.end() && index >= 0 && static_cast<size_t>(index) < N && entry->second[size_t(index)];
}

} // namespace

bool CLearnableSkillsCache::Build(CDatabase* database) {
    m_skills.clear();
    m_startSkills.clear();
    m_normal.clear();
    m_double.clear();
    if (!KR_CHECK_LOADED(database)) return false;
    if (!KR_QUERY_ALL_ROWS(database, " SELECT  *  FROM  Skill_Listing ", DBTable_Skill_Listing(), &m_skills,
                           DBColumnCount_Skill_Listing))
        return false;
    return ReadTypeFlags(database, " SELECT  idPlayer_Types  ,  idSkill_Listing  FROM  Player_Type_Skills ",
                         DBTable_Player_Type_Skills(), m_startSkills) &&
           ReadTypeFlags(database, " SELECT  idPlayer_Types  ,  idSkill_Categories  FROM  "
                                   "Player_Type_Skill_Categories_Normal ",
                         DBTable_Player_Type_Skill_Categories_Normal(), m_normal) &&
           ReadTypeFlags(database, " SELECT  idPlayer_Types  ,  idSkill_Categories  FROM  "
                                   "Player_Type_Skill_Categories_Double ",
                         DBTable_Player_Type_Skill_Categories_Double(), m_double);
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

} // namespace KR
