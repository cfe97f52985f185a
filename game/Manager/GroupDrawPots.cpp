#include "game/Manager/GroupDrawPots.h"

#include <utility>

#include "game/Manager/ManagerChampionship.h"

namespace KR {

uint32_t CGroupDrawPots::AddPot(TPot pot) {
    m_pots.push_back(std::move(pot));
    return static_cast<uint32_t>(m_pots.size() - 1);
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
