#pragma once
// KR::CManagerChampionship: the championship manager. Its database is the
// championship user database of the game's database set.
//
// Init reads the "Championship" node: "UserTeamStartingCash",
// "TeamSeasonCash" and "GroupGeneration/Championship/TeamValueThreshold"
// (uint32, 0 when missing), the computer teams' recruitment settings below
// "AI/Recruitment" and, required, the roster weights of
// "AI/Recruitment/NextPurchase" (each "RosterWeight" needs "NbPlayers").

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CDBColumn;
class CDBRow;

// The weights of the next purchase of a computer team whose roster has
// m_uNbPlayers players ("RosterWeight").
struct CRosterWeight {
    uint8_t m_uNbPlayers = 0;       // "NbPlayers" (required)
    uint32_t m_uRookiePlayer = 0;   // "RookiePlayer"
    uint32_t m_uSkilledPlayer = 0;  // "SkilledPlayer"
    uint32_t m_uCheerleader = 0;    // "Cheerleader"
    uint32_t m_uReroll = 0;         // "Reroll"
    uint32_t m_uApothecary = 0;     // "Apothecary"
};

// The computer teams' recruitment settings ("AI/Recruitment/...").
struct CRecruitmentSettings {
    std::pair<int32_t, int32_t> m_RangeNbPlayers{0, 0};  // "RangeNbPlayers"
    int32_t m_iMaxPriceModifier = 0;                      // "MaxPriceModifier"
    float m_fExperiencedMinAgeingPercentage = 0.0f;       // "ExperiencedPlayer/MinAgeingPercentage"
    int32_t m_iRookieMaxPrice = 0;                        // "RookiePlayer/MaxPrice"
    uint8_t m_uRookieMinNbPlayers = 0;                    // "RookiePlayer/MinNbPlayers"
    std::vector<CRosterWeight> m_vecRosterWeights;        // "NextPurchase", in file order
};

// The team staff values being edited for the player's team, by staff kind
// (1 balms, 2 popularity, 3 cheerleaders, 11 apothecary, 12 re-rolls,
// 13 assistant coaches). Every map reads 0 for the six kinds until set.
struct CTeamStaffTable {
    CTeamStaffTable();
    bool m_bStale = true;  // the maps must be rebuilt before use
    std::map<int32_t, uint8_t> m_mapEdited;
    std::map<int32_t, uint8_t> m_mapKept;
    std::map<int32_t, uint8_t> m_mapOwned;
    std::map<int32_t, uint8_t> m_mapMaximum;
};

class CManagerChampionship : public CManagerBase {
public:
    CManagerChampionship();
    ~CManagerChampionship() override;

    // Takes the championship database of the database set (none without a
    // set) and reads the settings (see above). False without a node or when
    // the roster weights are missing or malformed; the team staff table is
    // then not built.
    bool Init(const Sdk::CDataTree* node) override;
    // Deletes the recruitment settings and the team staff table.
    void Release() override;
    // Called every frame through the manager owner; true.
    virtual bool Step(float frameTime);
    // The end-of-match processing of the match held by the match manager
    // (least form: nothing is booked yet; true).
    virtual bool ProcessEndOfMatch();

    // ---- end of phase
    // The end-of-phase initialisation of a cup (log block "Init end of cup").
    // Least form: nothing is processed yet; true.
    virtual bool InitEndOfCup();

    // The championship database is open.
    bool IsLoaded() const;
    CDatabase* GetDatabase() const { return m_pDatabase; }
    // Points the manager to another database (the campaign database, a
    // network save ...); null leaves it without one.
    void SetDatabase(CDatabase* database) { m_pDatabase = database; }
    // The rules row of the loaded championship (the "Rule_Listing" row of its
    // database, 46 values) into *row. False, with a warning, without a loaded
    // championship or when the row cannot be read.
    bool LoadCurrentRules(CDBRow* row) const;

    // The current rule type (-1 on failure) and season (0 on failure) of the
    // loaded championship: "Championship_idRule_Types_Current" and
    // "Championship_iCurrentSeason" of its "SavedGameInfo" row 1 ("No
    // championship loaded" / "Query FAILED on TABLE SavedGameInfo").
    int32_t GetCurrentRuleType() const;
    uint32_t GetCurrentSeason() const;

    const CRecruitmentSettings* GetRecruitmentSettings() const { return m_pRecruitment.get(); }
    const CTeamStaffTable* GetTeamStaffTable() const { return m_pTeamStaff.get(); }
    uint32_t GetUserTeamStartingCash() const { return m_uiUserTeamStartingCash; }
    uint32_t GetTeamSeasonCash() const { return m_uiTeamSeasonCash; }
    uint32_t GetTeamValueThreshold() const { return m_uiTeamValueThreshold; }

    // Reads the recruitment settings of a "Championship" node into settings
    // (replacing its roster weights). False when "AI/Recruitment/NextPurchase"
    // is missing or one of its "RosterWeight" entries has no "NbPlayers"
    // (the entries before it stay).
    static bool ReadRecruitmentSettings(const Sdk::CDataTree& node, CRecruitmentSettings& settings);

private:
    std::unique_ptr<CRecruitmentSettings> m_pRecruitment;
    std::unique_ptr<CTeamStaffTable> m_pTeamStaff;
    uint32_t m_uiUserTeamStartingCash = 0;
    uint32_t m_uiTeamSeasonCash = 0;
    uint32_t m_uiTeamValueThreshold = 0;
    CDatabase* m_pDatabase = nullptr;
};

// Adds the amount to the player statistic in the column (the cell read as an
// integer, written back as a 32-bit integer) and marks the player as having
// played the match ("iMatchPlayed" = 1). A column outside the record changes
// nothing there.
void AddToPlayerStatistic(CDBRow& record, const CDBColumn& column, int32_t amount);

} // namespace KR
