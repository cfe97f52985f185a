#pragma once
// KR::CManagerTeam: the team manager. Among its data it keeps, per race key
// name, a list of entries and a stored index into that list.

#include <map>
#include <string>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerTeam : public CManagerBase {
public:
    using TRaceEntryList = std::vector<CDBRow>;

    CManagerTeam();
    ~CManagerTeam() override;

    bool Init(const Sdk::CDataTree* node) override;
    // Forgets the race entries and indices.
    void Release() override;

    // The entries of a race key name: the list (null when the name has none)
    // into *list, and into *index the stored index, lowered to the last entry
    // when it lies beyond the list (0 without a list, an empty list or a
    // stored index). Either output may be null. True when the name has a list.
    bool FindRaceEntries(const std::string& raceKey, const TRaceEntryList** list, int* index) const;

    void SetRaceEntries(const std::string& raceKey, TRaceEntryList entries);
    void SetRaceIndex(const std::string& raceKey, int index);

private:
    std::map<std::string, TRaceEntryList> m_raceEntries;
    std::map<std::string, int> m_raceIndices;
};

} // namespace KR
