#pragma once
// KR::CManagerChampionship: the championship manager. Its database is the
// championship user database of the game's database set.

#include <cstdint>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CDBColumn;
class CDBRow;

class CManagerChampionship : public CManagerBase {
public:
    CManagerChampionship();
    ~CManagerChampionship() override;

    // Takes the championship database of the database set (none without a set). True.
    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;
    // Called every frame through the manager owner; true.
    virtual bool Step(float frameTime);

    // The championship database is open.
    bool IsLoaded() const;
    CDatabase* GetDatabase() const { return m_pDatabase; }
    // The rules row of the loaded championship (the "Rule_Listing" row of its
    // database, 46 values) into *row. False, with a warning, without a loaded
    // championship or when the row cannot be read.
    bool LoadCurrentRules(CDBRow* row) const;

private:
    CDatabase* m_pDatabase = nullptr;
};

// Adds the amount to the player statistic in the column (the cell read as an
// integer, written back as a 32-bit integer) and marks the player as having
// played the match ("iMatchPlayed" = 1). A column outside the record changes
// nothing there.
void AddToPlayerStatistic(CDBRow& record, const CDBColumn& column, int32_t amount);

} // namespace KR
