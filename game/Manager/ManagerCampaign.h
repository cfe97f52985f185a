#pragma once
// KR::CManagerCampaign: the campaign manager. Init reads the "Campaign" node
// ("NbPeriods" required, "ContractDurationMultiplier", the "NewCampaign"
// node (required) with its "TeamPrestige" ranges) and keeps the rows of the
// main database's "Campaign_Rule_Listing" by their "strName".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CManager;

// Starting prestige of a new campaign's team by its value ("TeamPrestige").
struct CPrestigeRange {
    int32_t iValueMin = 0;     // "RangeValue"
    int32_t iValueMax = 0;
    int32_t iPrestigeMin = 0;  // "RangePrestige"
    int32_t iPrestigeMax = 0;
};

class CManagerCampaign : public CManagerBase {
public:
    CManagerCampaign();
    ~CManagerCampaign() override;

    // Fails without a node, without "NbPeriods" or "NewCampaign", or when
    // "Campaign_Rule_Listing" cannot be read from the main database
    // ("Query FAILED on TABLE Campaign_Rule_Listing").
    bool Init(const Sdk::CDataTree* node) override;
    // Empties the campaign rules.
    void Release() override;

    // The node has a child for every required key ("NbPeriods").
    static bool HasRequiredKeys(const Sdk::CDataTree* node);

    uint8_t GetNbPeriods() const { return m_uiNbPeriods; }
    int32_t GetContractDurationMultiplier() const { return m_iContractDurationMultiplier; }
    const std::vector<CPrestigeRange>& GetPrestigeRanges() const { return m_vecPrestigeRanges; }
    bool IsSimulatingChampionships() const { return m_bSimulatingChampionships; }
    bool IsCampaignMode() const { return m_bCampaignMode; }
    // Sponsors are processed within the campaign (cleared at construction and at each new cycle).
    bool AreSponsorsAllowed() const { return m_bSponsorsAllowed; }
    void SetSponsorsAllowed(bool on) { m_bSponsorsAllowed = on; }
    void SetCampaignMode(bool on) { m_bCampaignMode = on; }
    size_t GetNbCampaignRules() const { return m_mapCampaignRules.size(); }

    // The stored rule of that "strName" (exact, case-sensitive) into *row.
    // Null output: a warning and false; an unknown name: false.
    bool GetCampaignRule(const std::string& name, CDBRow* row) const;

    // ======================================================================
    // The campaign's life: queries and prestige (CampaignPeriods.cpp), a new
    // campaign and the end of a period (CampaignPeriods.cpp), the simulation of
    // the period's other championships (CampaignSimulation.cpp). Everything
    // works on the campaign's saved-game database (user database 7); random
    // draws come from the game's unsynchronised generator.

    // The manager set the campaign reaches the championship, race and
    // ranking managers through (set by KR::CManager; null: none).
    void SetManagerSet(const CManager* managers) { m_pManagers = managers; }
    // The campaign database of the database set (null without one).
    CDatabase* GetDatabase() const;

    // ---- flags read by the championship processing
    bool IsEndOfPeriod() const { return m_bEndOfPeriod; }
    void SetEndOfPeriod(bool on) { m_bEndOfPeriod = on; }
    bool IsLastPeriod() const { return m_bLastPeriod; }
    // Raising the last period also allows the sponsors (they settle once a
    // cycle, at the end of its last period; see AreSponsorsAllowed).
    void SetLastPeriod(bool on);
    const std::vector<CDBRow>& GetPlayedTeams() const { return m_vecPlayedTeams; }

    // ---- queries and prestige
    // "Rule_Listing" row 1 of the campaign database (46 values).
    bool LoadCurrentRules(CDBRow* row) const;
    // The "Campaign_Listing" row of SavedGameInfo's chosen campaign (12 values).
    bool LoadCurrentCampaign(CDBRow* row) const;
    // Every "Campaign_Listing" row, appended in the database's order.
    bool GetCampaigns(std::vector<CDBRow>* list) const;
    // Every "Team_Prestiges" row, highest prestige first, appended.
    bool GetTeamPrestigeRanking(std::vector<CDBRow>* list) const;
    // SavedGameInfo's "Campaign_iTeamPrestige" / "Campaign_iCurrentPeriod" (0
    // on failure) and whether a campaign championship is chosen.
    int32_t GetUserTeamPrestige() const;
    int32_t GetCurrentPeriod() const;
    bool IsCampaignChosen() const;
    // Some "Campaign_Listing" row is still locked (false when the count fails).
    bool HasLockedCampaigns() const;
    bool GetTeamPrestige(int32_t teamId, int32_t* prestige) const;
    bool SetTeamPrestige(int32_t teamId, int32_t prestige) const;
    // The reward of the campaign row's prestige range by rank (teams best
    // first): the first gains the maximum, the last the minimum, the others
    // a linear share truncated toward zero; prestige never below 0.
    bool UpdateTeamsPrestige(const CDBRow& campaign, const std::vector<int32_t>& teams) const;
    // "iMatchSuspended" = 0 for every player.
    bool ResetSuspendedPlayers() const;
    // Empties the season statistics, the calendar and the rankings.
    bool ResetChampionship() const;

    // ---- new campaign and periods
    // Adds the user's team (cash = the championship's starting cash), the
    // prestige rows and SavedGameInfo to a new campaign database and adjusts
    // its rules row (real time, and every option when asked).
    bool PopulateNewCampaignDatabase(const std::string& name, bool realTime, int32_t difficulty, CDBRow& team,
                                     bool allOptions);
    // Day 1, season 1 and the chosen campaign in SavedGameInfo; the rule
    // row's ten format columns into "Rule_Listing" row 1; the starting phase.
    bool StartCampaignChampionship(const CDBRow& campaign, const CDBRow& rule);
    // Prestige rewards of the finished championship, unlocking, the campaign
    // marked played, SavedGameInfo back between championships, the played
    // teams kept for the simulation, suspensions lifted.
    bool ProcessEndOfPeriod();
    // The next period (after the last: 1 and "Start of new cycle"), the
    // period flags cleared and the championship tables emptied.
    bool ProcessToNextPeriod();
    // Leaves the campaign (championship manager reset, database closed); true.
    bool QuitCampaign();
    // A save left past its single season is taken through the end of period
    // and the next period; *chosen (may be null) then becomes 0.
    bool CheckAndFixIntegrity(int32_t* chosen);

    // ---- simulation of the period's other championships
    // Each unplayed championship of the current period is settled by a draw
    // weighted by team value among the campaign's teams that played nothing
    // this period; prestige rewarded, championship marked played.
    bool SimulateChampionships();
    bool GetChampionshipsToSimulate(std::vector<CDBRow>* list) const;
    bool GetCampaignTeams(std::vector<CDBRow>* list) const;
    bool GetTeamsForSimulation(std::vector<CDBRow>* list) const;
    // SavedGameInfo's "Championship_strTeamName" (empty on failure).
    std::string GetPlayerTeamName() const;
    // ======================================================================

private:
    const CManager* m_pManagers = nullptr;
    bool m_bSimulatingChampionships = false;
    uint8_t m_uiNbPeriods = 0;
    bool m_bCampaignMode = false;
    bool m_bEndOfPeriod = false;
    bool m_bLastPeriod = false;
    std::vector<CDBRow> m_vecPlayedTeams;
    bool m_bSponsorsAllowed = false;
    std::vector<CPrestigeRange> m_vecPrestigeRanges;
    std::map<std::string, std::unique_ptr<CDBRow>> m_mapCampaignRules;
    int32_t m_iContractDurationMultiplier = 0;
};

} // namespace KR
