#pragma once
// Table filters of user databases: each filter is a fixed list of rules that
// say which table of the source database becomes which table of the user
// database and which of its rows are copied.

#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"

namespace KR {

class CDatabase;

// One rule: source table, SQL condition without the word WHERE (empty: every
// row; "ID=0" or "ID=1": only that row), target table.
struct CUserTableRule {
    std::string m_strSourceTable;
    std::string m_strCondition;
    std::string m_strTargetTable;
};
using TUserTableRuleList = std::vector<CUserTableRule>;

class CDatabaseUserTablesFilter {
public:
    virtual ~CDatabaseUserTablesFilter() = default;
    // Appends the filter's rules in their fixed order. The source database
    // is passed along; no filter of the game reads it.
    virtual void GetTables(TUserTableRuleList& rules, const CDatabase* source) const = 0;
    // Appends one rule.
    static void AddTableRule(TUserTableRuleList& rules, const std::string& sourceTable,
                             const std::string& targetTable, const std::string& condition = std::string());
};

// Team databases of the team-selection and team-management screens and of the online lobby.
class CDatabaseUserTablesFilterTeam : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// The coach database.
class CDatabaseUserTablesFilterCoach : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// The race database.
class CDatabaseUserTablesFilterRace : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// The rule-set database.
class CDatabaseUserTablesFilterRules : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// The team of a network match.
class CDatabaseUserTablesFilterNetTeamCreation : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// The match report "MatchReport.sqlite" written at the end of a match.
class CDatabaseUserTablesFilterMatchExport : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// The two teams of a match: every team table under "Home_" and again under
// "Away_". The match manager also uses these rules on their own, as the list
// of tables to empty in a match database.
class CDatabaseUserTablesFilterMatchTeams : public CDatabaseUserTablesFilter {
    SDK_DECLARE_ROOT_CLASS(CDatabaseUserTablesFilterMatchTeams)
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// Championship databases: the match-teams rules, then the championship tables.
class CDatabaseUserTablesFilterChampionship : public CDatabaseUserTablesFilterMatchTeams {
    SDK_DECLARE_CLASS(CDatabaseUserTablesFilterChampionship)
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// Saved matches.
class CDatabaseUserTablesFilterMatch : public CDatabaseUserTablesFilterMatchTeams {
    SDK_DECLARE_CLASS(CDatabaseUserTablesFilterMatch)
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// Replays.
class CDatabaseUserTablesFilterReplay : public CDatabaseUserTablesFilterMatchTeams {
    SDK_DECLARE_CLASS(CDatabaseUserTablesFilterReplay)
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

// Campaign databases: the championship list with "Team_Prestiges" and
// "Campaign_Listing" before "Races_StarPlayers".
class CDatabaseUserTablesFilterCampaign : public CDatabaseUserTablesFilterMatchTeams {
    SDK_DECLARE_CLASS(CDatabaseUserTablesFilterCampaign)
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase* source) const override;
};

} // namespace KR
