#include "game/Manager/GroupDrawPots.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "Sdk/Common/Output.h"

namespace KR {

uint32_t CGroupDrawPots::AddPot(TPot pot) {
    m_pots.push_back(std::move(pot));
    return static_cast<uint32_t>(m_pots.size() - 1);
}

void CGroupDrawPots::Fill(Sdk::CRandomGenerator* generator, int32_t reference, const std::vector<CDBRow>& rows) {
    m_pots.clear();
    m_pots.reserve(23);
    const CDBColumn value = DBColumn_iValue_7();
    for (const CDBRow& row : rows) {
        const int32_t race = row.GetInt(DBColumn_idRaces_2());
        if (race < 1) {
            SDK_WARNING("Team " + row.GetValueAsString(0) + " has no race (" + std::to_string(race) +
                        "): left out of the draw");
            continue;
        }
        if (m_pots.size() < static_cast<size_t>(race)) m_pots.resize(static_cast<size_t>(race));
        CDBRow copy = row;
        const int64_t distance = std::llabs(static_cast<int64_t>(reference) - row.GetInt(value));
        copy.SetInt(value, static_cast<int32_t>(distance));
        m_pots[static_cast<size_t>(race) - 1].push_back(std::move(copy));
    }
    InitPotBag(generator);
    for (TPot& pot : m_pots) {
        ShuffleRows(&pot, generator);
        std::stable_sort(pot.begin(), pot.end(), [&value](const CDBRow& a, const CDBRow& b) {
            return a.GetInt(value) > b.GetInt(value);
        });
    }
}

void CGroupDrawPots::InitPotBag(Sdk::CRandom* random) {
    m_potBag.Reset(0, static_cast<int32_t>(m_pots.size()) - 1, random);
}

void CGroupDrawPots::InitPotBag(Sdk::CRandomGenerator* generator) {
    m_potBag.Reset(0, static_cast<int32_t>(m_pots.size()) - 1, generator);
}

size_t CGroupDrawPots::GetRemaining() const {
    size_t count = 0;
    for (const TPot& pot : m_pots) count += pot.size();
    return count;
}

uint32_t CGroupDrawPots::TakeLastRow(uint32_t pot, CDBRow* row) {
    m_uCurrentPot = pot;
    TPot& rows = m_pots[pot];
    const uint32_t id = rows.back().empty() ? 0u : rows.back()[0].GetUInt32();
    if (row) *row = rows.back();
    rows.pop_back();
    return id;
}

uint32_t CGroupDrawPots::DrawTeam(CDBRow* row) {
    const size_t count = m_pots.size();
    if (count == 0) return 0;
    for (size_t tries = 0; tries < count; ++tries) {
        m_uCurrentPot = static_cast<uint32_t>(m_potBag.Draw());
        if (m_uCurrentPot < count && !m_pots[m_uCurrentPot].empty()) return TakeLastRow(m_uCurrentPot, row);
    }
    // The bag's round may have restarted during the tries and missed a pot
    // that still holds teams: no team is left out of the draw.
    for (uint32_t pot = 0; pot < count; ++pot)
        if (!m_pots[pot].empty()) return TakeLastRow(pot, row);
    return 0;
}

bool EndOfPhaseCupStep(CManagerChampionship* manager) { return manager ? manager->InitEndOfCup() : false; }

} // namespace KR
