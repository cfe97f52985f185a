#pragma once
// KR::CManagerRules: the rule-set manager. It reads the rule sets
// ("Rule_Listing", 46 values a row) and rule types ("Rule_Types", 3 values)
// of the main database for the menus, fills a fresh rule row with the
// configured caps, writes an edited rule set into a rule-set save (user
// database 2), and holds the configured bounds of the competition editors
// (node "Rule"): the caps, team-value caps and prizes, team-count ranges,
// group and play-off constraints, and the lists of match and turn
// durations. The competition-format choices built on those bounds live in
// RulesFormats.cpp.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CDBRow;

// The configured bounds of the competition editors (node "Rule").
struct CRulesConfig {
    uint8_t m_uMaxBalms = 0;            // "MaxBalms"
    uint8_t m_uMaxRerolls = 0;          // "MaxRerolls"
    uint8_t m_uMaxPopularity = 0;       // "MaxPopularity"
    uint8_t m_uMaxPomPom = 0;           // "MaxPomPom" (cheerleaders)
    uint8_t m_uMaxExperienceLevel = 0;  // "MaxExperienceLevel"
    uint8_t m_uRuleFlag = 0;            // turn-based (non-zero) or real-time durations, as the menus set it
    // "Constraints/Solo/RangeNbTeams" and "Constraints/GameCenter/RangeNbTeams"
    // (min, max); a missing range is empty (1, 0): it offers no team count.
    std::pair<int32_t, int32_t> m_SoloRangeNbTeams{1, 0};
    std::pair<int32_t, int32_t> m_OnlineRangeNbTeams{1, 0};
    uint32_t m_uMinNbTeamsPerGroup = 0;  // "Constraints/MinNbTeamsPerGroup"
    // Number of teams -> number of groups -> attribute ("ElimStart") -> value.
    std::map<uint32_t, std::map<uint32_t, std::map<std::string, uint32_t>>> m_mapGroupConstraints;
    std::vector<int32_t> m_vecMaxTeamValues;  // "ListMaxTeamValue"
    std::vector<int32_t> m_vecWinnerPrizes;   // "WinningPrice"
    std::vector<int32_t> m_vecRunnerUpPrizes; // "SecondPrice"
    std::map<uint32_t, bool> m_mapPlayoffOnly;  // "CanPlayoffOnly" of each "Team"
    std::vector<int32_t> m_vecMatchDurations;   // "Constraints/RT/MatchDuration" (seconds)
    std::vector<int32_t> m_vecClassicTurnDurations;  // "Constraints/TT/Classic/TurnDuration"
    std::vector<int32_t> m_vecBlitzTurnDurations;    // "Constraints/TT/Blitz/TurnDuration"
    uint8_t m_uNbTurns = 0;                          // "Constraints/TT/NbTurn"
};

class CManagerRules : public CManagerBase {
    SDK_DECLARE_ROOT_CLASS(CManagerRules)
public:
    CManagerRules();
    ~CManagerRules() override;

    // Reads the node. False for a missing node or when "MaxBalms",
    // "MaxRerolls", "MaxPopularity", "MaxExperienceLevel", "ListMaxTeamValue"
    // or "Constraints" is missing (nothing is made then), and when a "Team"
    // entry has no "Nb" or one of its "Group" entries lacks "Nb" or
    // "ElimStart" (the record read so far stays until Release).
    bool Init(const Sdk::CDataTree* node) override;
    // Frees the record; a second call does nothing.
    void Release() override;

    // The record's caps; 0 without a record.
    uint8_t GetBalms() const;
    uint8_t GetRerolls() const;
    uint8_t GetPopularity() const;
    uint8_t GetPomPom() const;
    uint8_t GetExperience() const;
    uint8_t GetNbTurns() const;
    uint8_t GetRuleFlag() const;
    void SetRuleFlag(uint8_t flag);

    const CRulesConfig* GetConfig() const { return m_pConfig.get(); }

    // ---- rule sets
    // Appends every rule set of the main database (46 values), grouped by
    // rule type in ascending order.
    bool LoadRules(std::vector<CDBRow>* rows) const;
    // Appends every rule type of the main database (3 values).
    bool LoadRuleTypes(std::vector<CDBRow>* rows) const;
    // Overwrites the row's 46 values: every value 0, the five caps, and
    // "bEquipment" true. False only for a null row.
    bool InitRuleRow(CDBRow* row) const;
    // Writes the row as rule set 1 of the database (ID 1, no localised
    // name): an update of the stored row 1.
    bool SaveRules(CDBRow& row, CDatabase* database) const;
    // SaveRules into the rule-set save (user database 2, "No rule loaded"
    // when closed) and a "SavedGameInfo" row naming the save ("strName") and
    // the version ("strVersion"): both or neither (one transaction).
    bool SaveNewRules(CDBRow& row) const;

    // ---- the configured lists (copied into the output)
    bool GetListMaxTeamValue(std::vector<int32_t>* values) const;
    bool GetMatchDurations(std::vector<int32_t>* values) const;
    bool GetTurnDurations(bool blitz, std::vector<int32_t>* values) const;

    // ---- competition formats (RulesFormats.cpp)
    // Appends the team counts of the solo (or online) range from its minimum
    // in steps of 2 that are at least the minimum given.
    bool GetTeamCountChoices(std::vector<int32_t>* counts, bool online, int32_t minimum) const;
    // Appends every configured number of teams, ascending.
    bool GetConstrainedTeamCounts(std::vector<int32_t>* counts) const;
    // Appends the configured group counts of that number of teams, ascending.
    bool GetGroupCounts(uint32_t teams, std::vector<int32_t>* counts) const;
    // The configured "ElimStart"; 0 when none is configured.
    uint32_t GetElimStart(uint32_t teams, uint32_t groups) const;
    // (n - 1, 2 (n - 1)) with n teams a group: single and home-and-away round
    // robins. 0 groups, or fewer teams than groups, give (0, 0).
    bool GetMatchesPerGroupChoices(uint32_t teams, uint32_t groups, std::pair<int32_t, int32_t>* choices) const;
    // The adjusted number of teams (odd counts one more; a play-off's the
    // largest power of two not above), the league division counts (rule
    // types 1 and 3), the cup pool counts and play-off levels (types other
    // than 1 and 4) and a play-off's single level. Does nothing when an
    // output is null.
    void GetFormatChoices(int32_t ruleType, int32_t teams, int32_t* adjustedTeams, std::vector<int32_t>* divisions,
                          std::vector<int32_t>* pools, std::vector<int32_t>* playoffLevels) const;
    // Replaces the list with the play-off levels open to that many teams in
    // that many pools (a play-off: half its teams).
    void GetPlayoffLevels(int32_t ruleType, int32_t teams, int32_t pools, std::vector<int32_t>* levels) const;

private:
    // The smallest group size of the formats, never below 1 (0 would let a
    // group of no team through and never end the division-count loop).
    uint32_t GetMinTeamsPerGroup() const;
    std::unique_ptr<CRulesConfig> m_pConfig;
};

} // namespace KR
