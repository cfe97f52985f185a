#pragma once
// KR::CLearnableSkillsCache: what the computer's level-up choice needs to know
// of a championship's skills without a query per choice: the skill catalogue
// ("Skill_Listing" rows, in table order), and per player type 1 .. 134 the
// skills it starts with (87 flags, skills 0 .. 86) and its normal and double
// skill categories (8 flags each, categories 0 .. 7). Rows naming a skill or
// category outside the flags are skipped with a warning. A type that the
// cache does not know reads as all flags false. The championship manager
// builds and holds it (CreateCaches).
//
// KR::CEquipmentUpgradeCache: per player type, the item ("Equipment_Listing"
// ID) of each equipment type 1 .. 4 that a player of level 1 .. 7 wears,
// from the items' visual sets.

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
    static constexpr size_t kCategoryCount = 8;
    static constexpr int32_t kLastPlayerType = 134;

    // Reads the catalogue and the type tables of the database (the
    // championship's or the main one); false, with "Invalid Learnable-Skills
    // cache" and no entries, when the database or a table cannot be read.
    // The catalogue ("Skill_Listing") comes from the catalogue database when
    // one is given (a championship keeps it in the main database).
    bool Build(CDatabase* database, CDatabase* catalogue = nullptr);
    // The database of the last successful build (null otherwise).
    CDatabase* GetDatabase() const { return m_pDatabase; }
    bool HasType(int32_t typeId) const { return m_startSkills.count(typeId) != 0; }

    const std::vector<CDBRow>& GetSkills() const { return m_skills; }
    bool StartsWith(int32_t typeId, int32_t skillId) const;
    bool IsNormalCategory(int32_t typeId, int32_t categoryId) const;
    bool IsDoubleCategory(int32_t typeId, int32_t categoryId) const;

private:
    CDatabase* m_pDatabase = nullptr;
    std::vector<CDBRow> m_skills;
    std::map<int32_t, std::array<bool, kSkillCount>> m_startSkills;
    std::map<int32_t, std::array<bool, kCategoryCount>> m_normal;
    std::map<int32_t, std::array<bool, kCategoryCount>> m_double;
};

class CEquipmentUpgradeCache {
public:
    static constexpr size_t kSlotCount = 40;  // level x 5 + equipment type
    using TSlots = std::array<int32_t, kSlotCount>;

    // Reads "Equipment_Listing" of the database; false, with "Invalid
    // Equipment-Upgrade cache" and no entries, when it cannot be read.
    bool Build(CDatabase* database);
    // The item a player of the type wears at the level (1 .. 7) for the
    // equipment type (1 .. 4); 0 when none is known.
    int32_t GetItem(int32_t typeId, int32_t level, int32_t equipmentType) const;
    // The type's 40 slots (all 0 for an unknown type).
    TSlots GetSlots(int32_t typeId) const;
    bool HasType(int32_t typeId) const { return m_slots.count(typeId) != 0; }

private:
    std::map<int32_t, TSlots> m_slots;
};

} // namespace KR
