#include "game/DB/DatabaseUserFilter.h"

#include "game/DB/Schema.h"

namespace KR {

SDK_IMPLEMENT_CLASS(CDatabaseUserTablesFilterMatchTeams, "CDatabaseUserTablesFilterMatchTeams")
SDK_IMPLEMENT_CLASS(CDatabaseUserTablesFilterChampionship, "CDatabaseUserTablesFilterChampionship",
                    &CDatabaseUserTablesFilterMatchTeams::GetClassDesc())
SDK_IMPLEMENT_CLASS(CDatabaseUserTablesFilterMatch, "CDatabaseUserTablesFilterMatch",
                    &CDatabaseUserTablesFilterMatchTeams::GetClassDesc())
SDK_IMPLEMENT_CLASS(CDatabaseUserTablesFilterReplay, "CDatabaseUserTablesFilterReplay",
                    &CDatabaseUserTablesFilterMatchTeams::GetClassDesc())
SDK_IMPLEMENT_CLASS(CDatabaseUserTablesFilterCampaign, "CDatabaseUserTablesFilterCampaign",
                    &CDatabaseUserTablesFilterMatchTeams::GetClassDesc())

namespace {

const char* const kOnlyRow0 = "ID=0";
const char* const kOnlyRow1 = "ID=1";

// Same name in source and target.
void Add(TUserTableRuleList& rules, const std::string& table, const char* condition = "") {
    CDatabaseUserTablesFilter::AddTableRule(rules, table, table, condition);
}

// The championship tables, shared by championship and campaign databases.
void AddChampionshipTables(TUserTableRuleList& rules, bool campaign) {
    Add(rules, DBTable_SavedGameInfo());
    Add(rules, DBTable_Player_Listing());
    Add(rules, DBTable_Player_Name_Types());
    Add(rules, DBTable_Player_Types());
    Add(rules, DBTable_Player_Type_Skills());
    Add(rules, DBTable_Player_Type_Skill_Categories_Normal());
    Add(rules, DBTable_Player_Type_Skill_Categories_Double());
    Add(rules, DBTable_Player_Skills());
    Add(rules, DBTable_Player_Casualties());
    Add(rules, DBTable_Equipment_Listing());
    Add(rules, DBTable_Team_Listing());
    Add(rules, DBTable_Races());
    Add(rules, DBTable_Statistics_Players());
    Add(rules, DBTable_Statistics_Season_Players());
    Add(rules, DBTable_Statistics_Teams());
    Add(rules, DBTable_Statistics_Season_Teams());
    Add(rules, DBTable_Calendar());
    Add(rules, DBTable_Trophy_Listing());
    Add(rules, DBTable_Team_Sponsors());
    Add(rules, DBTable_Team_Rankings());
    Add(rules, DBTable_AI_Positions(), kOnlyRow0);
    Add(rules, DBTable_AI_Tactics(), kOnlyRow0);
    Add(rules, DBTable_Rule_Listing(), kOnlyRow1);
    if (campaign) {
        Add(rules, DBTable_Team_Prestiges());
        Add(rules, DBTable_Campaign_Listing());
    }
    Add(rules, DBTable_Races_StarPlayers());
}

} // namespace

void CDatabaseUserTablesFilter::AddTableRule(TUserTableRuleList& rules, const std::string& sourceTable,
                                             const std::string& targetTable, const std::string& condition) {
    rules.push_back(CUserTableRule{sourceTable, condition, targetTable});
}

void CDatabaseUserTablesFilterTeam::GetTables(TUserTableRuleList& rules, const CDatabase*) const {
    Add(rules, DBTable_SavedGameInfo());
    for (const std::string& table :
         {DBTable_Player_Listing(), DBTable_Player_Types(), DBTable_Player_Skills(), DBTable_Player_Type_Skills(),
          DBTable_Player_Type_Skill_Categories_Normal(), DBTable_Player_Type_Skill_Categories_Double(),
          DBTable_Player_Casualties(), DBTable_Equipment_Listing(), DBTable_Team_Listing(), DBTable_Races(),
          DBTable_Team_Rankings(), DBTable_Statistics_Players(), DBTable_Statistics_Season_Players(),
          DBTable_Statistics_Teams(), DBTable_Statistics_Season_Teams(), DBTable_AI_Positions(), DBTable_AI_Tactics()})
        Add(rules, table, kOnlyRow0);
    Add(rules, DBTable_Races_StarPlayers());
}

void CDatabaseUserTablesFilterCoach::GetTables(TUserTableRuleList& rules, const CDatabase*) const {
    Add(rules, DBTable_Coach());
    Add(rules, DBTable_SavedGameInfo());
}

void CDatabaseUserTablesFilterRace::GetTables(TUserTableRuleList& rules, const CDatabase*) const {
    Add(rules, DBTable_SavedGameInfo());
    for (const std::string& table :
         {DBTable_Races(), DBTable_Player_Types(), DBTable_Player_Type_Skills(),
          DBTable_Player_Type_Skill_Categories_Normal(), DBTable_Player_Type_Skill_Categories_Double(),
          DBTable_Equipment_Listing()})
        Add(rules, table, kOnlyRow0);
}

void CDatabaseUserTablesFilterRules::GetTables(TUserTableRuleList& rules, const CDatabase*) const {
    Add(rules, DBTable_Rule_Listing(), kOnlyRow1);
    Add(rules, DBTable_SavedGameInfo());
}

void CDatabaseUserTablesFilterNetTeamCreation::GetTables(TUserTableRuleList& rules, const CDatabase*) const {
    Add(rules, DBTable_SavedGameInfo());
    Add(rules, DBTable_Player_Listing(), kOnlyRow0);
    Add(rules, DBTable_Player_Name_Types());
    Add(rules, DBTable_Player_Types());
    Add(rules, DBTable_Player_Type_Skills());
    Add(rules, DBTable_Player_Type_Skill_Categories_Normal());
    Add(rules, DBTable_Player_Type_Skill_Categories_Double());
    Add(rules, DBTable_Player_Skills(), kOnlyRow0);
    Add(rules, DBTable_Player_Casualties());
    Add(rules, DBTable_Equipment_Listing());
    Add(rules, DBTable_Team_Listing(), kOnlyRow0);
    Add(rules, DBTable_Races());
    Add(rules, DBTable_Statistics_Players());
    Add(rules, DBTable_Statistics_Season_Players());
    Add(rules, DBTable_Statistics_Teams());
    Add(rules, DBTable_Statistics_Season_Teams());
    Add(rules, DBTable_Calendar());
    Add(rules, DBTable_Trophy_Listing());
    Add(rules, DBTable_Team_Sponsors());
    Add(rules, DBTable_Team_Rankings());
    Add(rules, DBTable_AI_Positions(), kOnlyRow0);
    Add(rules, DBTable_AI_Tactics(), kOnlyRow0);
    Add(rules, DBTable_Rule_Listing(), kOnlyRow0);
    Add(rules, DBTable_Races_StarPlayers());
}

void CDatabaseUserTablesFilterMatchExport::GetTables(TUserTableRuleList& rules, const CDatabase*) const {
    Add(rules, DBTable_Calendar(), kOnlyRow0);
    Add(rules, DBTable_Rule_Listing(), kOnlyRow0);
    for (const std::string& table : {DBTable_Inducements_Listing(), DBTable_Player_Casualties(),
                                     DBTable_Player_Listing(), DBTable_Team_Listing(), DBTable_Statistics_Players(),
                                     DBTable_Equipment_Listing()}) {
        AddTableRule(rules, table, "Home_" + table, kOnlyRow0);
        AddTableRule(rules, table, "Away_" + table, kOnlyRow0);
    }
}

void CDatabaseUserTablesFilterMatchTeams::GetTables(TUserTableRuleList& rules, const CDatabase*) const {
    for (const char* prefix : {"Home_", "Away_"}) {
        for (const std::string& table :
             {DBTable_Player_Listing(), DBTable_Player_Types(), DBTable_Player_Skills(), DBTable_Player_Type_Skills(),
              DBTable_Player_Type_Skill_Categories_Normal(), DBTable_Player_Type_Skill_Categories_Double(),
              DBTable_Player_Casualties(), DBTable_Equipment_Listing(), DBTable_Team_Listing(), DBTable_Races(),
              DBTable_Team_Rankings(), DBTable_Statistics_Players(), DBTable_Statistics_Season_Players(),
              DBTable_Statistics_Teams(), DBTable_Statistics_Season_Teams()})
            AddTableRule(rules, table, prefix + table, kOnlyRow0);
        for (const std::string& table : {DBTable_AI_Positions(), DBTable_AI_Tactics(), DBTable_Races_StarPlayers()})
            AddTableRule(rules, table, prefix + table);
    }
}

void CDatabaseUserTablesFilterChampionship::GetTables(TUserTableRuleList& rules, const CDatabase* source) const {
    CDatabaseUserTablesFilterMatchTeams::GetTables(rules, source);
    AddChampionshipTables(rules, false);
}

void CDatabaseUserTablesFilterCampaign::GetTables(TUserTableRuleList& rules, const CDatabase* source) const {
    CDatabaseUserTablesFilterMatchTeams::GetTables(rules, source);
    AddChampionshipTables(rules, true);
}

void CDatabaseUserTablesFilterMatch::GetTables(TUserTableRuleList& rules, const CDatabase* source) const {
    CDatabaseUserTablesFilterMatchTeams::GetTables(rules, source);
    Add(rules, DBTable_SavedGameInfo());
    Add(rules, DBTable_Calendar(), kOnlyRow0);
    Add(rules, DBTable_Rule_Listing(), kOnlyRow0);
}

void CDatabaseUserTablesFilterReplay::GetTables(TUserTableRuleList& rules, const CDatabase* source) const {
    CDatabaseUserTablesFilterMatchTeams::GetTables(rules, source);
    Add(rules, DBTable_SavedGameInfo());
    Add(rules, DBTable_Calendar(), kOnlyRow0);
    Add(rules, DBTable_Rule_Listing(), kOnlyRow0);
    Add(rules, DBTable_Replay_NetCommands());
}

} // namespace KR
