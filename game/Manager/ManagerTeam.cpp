#include "game/Manager/ManagerTeam.h"

namespace KR {

CManagerTeam::CManagerTeam() = default;
CManagerTeam::~CManagerTeam() = default;

bool CManagerTeam::Init(const Sdk::CDataTree* /*node*/) { return true; }

void CManagerTeam::Release() {
    m_raceEntries.clear();
    m_raceIndices.clear();
}

bool CManagerTeam::FindRaceEntries(const std::string& raceKey, const TRaceEntryList** list, int* index) const {
    const auto entries = m_raceEntries.find(raceKey);
    const TRaceEntryList* found = entries != m_raceEntries.end() ? &entries->second : nullptr;
    if (index) {
        *index = 0;
        if (found && !found->empty()) {
            const auto stored = m_raceIndices.find(raceKey);
            if (stored != m_raceIndices.end()) {
                const int count = static_cast<int>(found->size());
                // A stored index outside the list is brought back into it.
                *index = stored->second >= count ? count - 1 : (stored->second < 0 ? 0 : stored->second);
            }
        }
    }
    if (list) *list = found;
    return found != nullptr;
}

void CManagerTeam::SetRaceEntries(const std::string& raceKey, TRaceEntryList entries) {
    m_raceEntries[raceKey] = std::move(entries);
}

void CManagerTeam::SetRaceIndex(const std::string& raceKey, int index) { m_raceIndices[raceKey] = index; }

} // namespace KR
