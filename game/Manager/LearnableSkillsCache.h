#pragma once
// KR::CLearnableSkillsCache: what the computer's level-up choice needs to know
// of a championship's skills without a query per choice: the skill catalogue
// ("Skill_Listing" rows, in table order), and per player type the skills it
// starts with (87 flags) and its normal and double skill categories (7 flags
// each, categories 0 .. 6; other categories are never set). A type that the
// cache does not know reads as all flags false. (Least form: the championship
// manager builds and holds it.)

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "game/DB/DBRow.h"

namespace KR {

class CDatabase;

class CLearnableSkillsCache {
public:
    static constexpr size_t kSkillCount = 87;
    static constexpr size_t kCategoryCount = 7;

    // Reads the catalogue and the type tables of the database (the
    // championship's or the main one); false when a table cannot be read.
    bool Build(CDatabase* database);

    const std::vector<CDBRow>& GetSkills() const { return m_skills; }
    bool StartsWith(int32_t typeId, int32_t skillId) const;
    bool IsNormalCategory(int32_t typeId, int32_t categoryId) const;
    bool IsDoubleCategory(int32_t typeId, int32_t categoryId) const;

private:
    std::vector<CDBRow> m_skills;
    std::map<int32_t, std::array<bool, kSkillCount>> m_startSkills;
    std::map<int32_t, std::array<bool, kCategoryCount>> m_normal;
    std::map<int32_t, std::array<bool, kCategoryCount>> m_double;
};

} // namespace KR
