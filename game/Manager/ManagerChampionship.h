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
#include <string>
#include <utility>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/DB/DatabaseSet.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;
class CDBColumn;
class CEquipmentUpgradeCache;
class CLearnableSkillsCache;
class CManager;
struct CMatchPlayerResult;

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
    // The team screens' steps of the edited value of a kind: one up (never
    // beyond the maximum) and one down (never below 0).
    void Increment(int32_t kind);
    void Decrement(int32_t kind);
    uint8_t GetValue(int32_t kind) { return m_mapEdited[kind]; }
    uint8_t GetKeptValue(int32_t kind) { return m_mapKept[kind]; }
    uint8_t GetOwned(int32_t kind) { return m_mapOwned[kind]; }
    uint8_t GetMaximum(int32_t kind) { return m_mapMaximum[kind]; }
    // Kept value = edited value (a purchase window opens) / edited value =
    // kept value (the window is cancelled).
    void KeepValue(int32_t kind) { m_mapKept[kind] = m_mapEdited[kind]; }
    void RevertValue(int32_t kind) { m_mapEdited[kind] = m_mapKept[kind]; }

    bool m_bStale = true;  // the maps must be rebuilt before use
    std::map<int32_t, uint8_t> m_mapEdited;
    std::map<int32_t, uint8_t> m_mapKept;
    std::map<int32_t, uint8_t> m_mapOwned;
    std::map<int32_t, uint8_t> m_mapMaximum;
};

class CManagerChampionship : public CManagerBase {
public:
    // The roles of the user databases of the game's database set that the
    // championship manager tells apart (see docs/championships.md).
    static constexpr int kChampionshipDatabase = CDatabaseSet::USER_CHAMPIONSHIP;
    static constexpr int kCustomRaceDatabase = CDatabaseSet::USER_RACE;
    static constexpr int kSingleMatchTeamDatabase = CDatabaseSet::USER_TEAM_HOME;
    static constexpr int kOnlineTeamDatabase = CDatabaseSet::USER_TEAM_ONLINE;
    static constexpr int kCampaignDatabase = CDatabaseSet::USER_CAMPAIGN;
    static constexpr int kStoryCopySave = CDatabaseSet::USER_SAVE;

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
    // Books the match held by the match manager (standings, statistics,
    // treasury, popularity, careers, calendar row, rankings, the user's
    // tactics) in one transaction, then frees the match manager's teams.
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
    // The team staff table as it stands (no rebuild; null before Init).
    const CTeamStaffTable* PeekTeamStaffTable() const { return m_pTeamStaff.get(); }
    uint32_t GetUserTeamStartingCash() const { return m_uiUserTeamStartingCash; }
    uint32_t GetTeamSeasonCash() const { return m_uiTeamSeasonCash; }
    uint32_t GetTeamValueThreshold() const { return m_uiTeamValueThreshold; }

    // Reads the recruitment settings of a "Championship" node into settings
    // (replacing its roster weights). False when "AI/Recruitment/NextPurchase"
    // is missing or one of its "RosterWeight" entries has no "NbPlayers"
    // (the entries before it stay).
    static bool ReadRecruitmentSettings(const Sdk::CDataTree& node, CRecruitmentSettings& settings);


    // ======================================================================
    // Processes between matches (ChampionshipQueries.cpp, ChampionshipGroups.cpp,
    // ChampionshipEndOfPhase.cpp, ChampionshipAITeams.cpp, ChampionshipTactics.cpp).
    // Every random choice draws from the game's unsynchronised generator
    // (GetUnsyncRandom), never from the match source.

    // The manager set the processes reach the other managers through (set by
    // KR::CManager; null: none, the processes needing one fail).
    void SetManagerSet(const CManager* managers) { m_pManagers = managers; }
    const CManager* GetManagerSet() const { return m_pManagers; }

    // ---- accessors of the loaded championship
    // The user's team ("Team_Listing" row of SavedGameInfo's
    // "Championship_idTeam_Listing") into *row (20 values).
    bool LoadCurrentChampionship(CDBRow* row) const;
    // "Championship_iCurrentDay" of SavedGameInfo (0 on failure).
    uint8_t GetCurrentDay() const;
    // "idRule_Types" of the rules row (-1 on failure).
    int32_t GetCompetitionFormat() const;
    // The rules row's "bSponsor" is 1.
    bool AreSponsorsEnabled() const;
    // The teams of the competition (the team manager's list, filter 0, any
    // race; with the campaign flag the campaign's list), appended.
    bool GetTeams(std::vector<CDBRow>* list, bool campaign) const;
    // The teams that have a "Team_Rankings" row (any rule type, season), once each.
    bool GetRankedTeams(std::vector<CDBRow>* list) const;
    // The teams ranked in the current rule type and season.
    bool GetTeamsOfCurrentPhase(std::vector<CDBRow>* list) const;

    // ---- caches of the loaded championship (ChampionshipQueries.cpp)
    // Replaces the learnable-skills cache, then the equipment-upgrade cache,
    // with caches built from the database; false for a null database or a
    // failed build.
    bool CreateCaches(CDatabase* database);
    void DeleteCaches();
    const CLearnableSkillsCache* GetSkillsCache() const { return m_pSkillsCache.get(); }
    const CEquipmentUpgradeCache* GetEquipmentCache() const { return m_pEquipmentCache.get(); }

    // ---- groups and calendars (ChampionshipGroups.cpp)
    // The group generators of a phase of kind 1 (league divisions), 2 (cup
    // pools) and 4 (play-off ties); they append to the group table.
    bool GenerateGroupsChampionship();
    bool GenerateGroupsCup();
    bool GenerateGroupsPlayoff();
    // Empties the group table and runs the generator of the phase kind
    // (false for any other kind).
    bool GenerateGroups(int32_t phaseKind);
    // Writes every group's round robin into "Calendar" (current season and
    // rule type), all in one transaction.
    bool GenerateRoundRobinCalendar();
    // One ranking row per team of the group table for the current rule type
    // and season (group, team value), in one transaction; empties the table.
    bool InsertTeamsRanking();

    using TGroupTable = std::map<uint8_t, std::vector<int32_t>>;
    TGroupTable& GetGroupTeams() { return m_mapGroupTeams; }
    const TGroupTable& GetGroupTeams() const { return m_mapGroupTeams; }

    // ---- progress flags read and written by the processes
    bool IsNewChampionship() const { return m_bNewChampionship; }
    void SetNewChampionship(bool on) { m_bNewChampionship = on; }
    int32_t GetNextPhaseKind() const { return m_iNextPhaseKind; }
    void SetNextPhaseKind(int32_t kind) { m_iNextPhaseKind = kind; }
    int32_t GetEndedPhaseKind() const { return m_iEndedPhaseKind; }
    void SetEndedPhaseKind(int32_t kind) { m_iEndedPhaseKind = kind; }
    bool IsEndOfPhase() const { return m_bEndOfPhase; }
    void SetEndOfPhase(bool on) { m_bEndOfPhase = on; }
    bool IsEndOfSeason() const { return m_bEndOfSeason; }
    void SetEndOfSeason(bool on) { m_bEndOfSeason = on; }
    bool AreSponsorsPending() const { return m_bSponsorsPending; }
    bool AreContractsPending() const { return m_bContractsPending; }
    bool IsUserTeamInRunning() const { return m_bUserTeamInRunning; }

    // ---- end of phase and season (ChampionshipEndOfPhase.cpp)
    // Dispatches the end of the ended phase to its handler (1 league, 2 cup,
    // 4 play-off); false while no phase has ended or for another kind.
    bool InitEndOfPhase();
    virtual bool InitEndOfChampionship();
    virtual bool InitEndOfPlayoff();
    // "Init end of season": season cash, campaign period flags, the user's
    // season result flags; the sponsor step comes next, then the contracts.
    bool InitEndOfSeason();
    // One end-of-season step per call: sponsors, contracts, then the start of
    // the new season. True when there was nothing to do.
    bool StepEndOfSeason();
    // Every ranked team's sponsor, in one transaction (none when sponsors are off).
    bool ProcessSponsors();
    virtual bool ComputeSponsor(const CDBRow& team);
    virtual bool ProcessContracts();
    virtual bool StartNewSeason();

    // ---- computer teams between matches (ChampionshipAITeams.cpp)
    // A generated experienced player waiting to be inserted.
    struct CGeneratedPlayer {
        CDBRow m_player = CDBRow(44);      // "Player_Listing" row
        CDBRow m_statistics = CDBRow(23);  // "Statistics_Players" row
        std::vector<int32_t> m_skills;     // its skills
    };
    // Every computer team of the current phase (the user's too while the game
    // variable "TestChamp" is true: 10 purchase passes): roster update,
    // purchases, level-ups, each team in one transaction; then the market of
    // experienced players is stocked. False at the first failure (the teams
    // before it keep their changes, the failing team has none).
    bool ProcessAITeams();
    // One purchase pass of a computer team: the planned item when the cash
    // allows, players while the roster is at or below the recruitment minimum
    // (or a player is planned), then the next plan; one transaction.
    bool ProcessAIBuy(const int32_t& teamId, const CDBRow& rules, bool seasonStart, const std::vector<CDBRow>& items,
                      const std::vector<CDBRow>& players);
    // A former player of the team whose type is wanted and whose salary is
    // below the team's cash, else a market player of a wanted type within it.
    bool PickExperiencedPlayer(const CDBRow& team, const std::map<int32_t, int32_t>& wanted, CDBRow* player,
                               bool* found);
    // One step of the generation of experienced players: the players of one
    // type, or the insertion of all generated players (one transaction), or
    // the end of the generation.
    bool GenerateExperiencedPlayersStep();
    // Reads whether the rules buy experienced players and, when they do, the
    // player types short of generated players.
    bool PrepareExperiencedPlayers();
    bool IsBuyingExperiencedPlayers() const { return m_bBuyExperiencedPlayers; }
    const std::vector<std::pair<int32_t, int32_t>>& GetGenerationPlayerTypes() const {
        return m_vecGenerationPlayerTypes;
    }
    // "iPrice" of the player type (0 on failure).
    int32_t GetPlayerTypePrice(int32_t typeId) const;
    // The race's re-roll price, doubled unless single.
    int32_t GetRerollPrice(int32_t raceId, bool single) const;
    // A rookie of the type for a computer team, with the competition's
    // contract when the rules have contracts.
    bool CreateRookie(int32_t typeId, CDBRow* row);
    // The team's living former players without a team, aged at least the
    // recruitment minimum, cheapest first (appended).
    bool GetExperiencedPlayerCandidates(int32_t teamId, std::vector<CDBRow>* list) const;
    virtual bool ProcessAIUpdateRoster(const CDBRow& team, const std::vector<CDBRow>& casualties,
                                       std::vector<CDBRow>& players);
    virtual bool ProcessAIPlayersLevelUp(const CDBRow& team, std::vector<CDBRow>& players);

    // ======================================================================
    // Sponsors (ChampionshipSponsors.cpp), careers and contracts
    // (ChampionshipCareers.cpp). ProcessAIUpdateRoster and
    // ProcessAIPlayersLevelUp (above) live in ChampionshipAIRoster.cpp,
    // ComputeSponsor and ProcessContracts (above) in these two files.

    // Signs the contract of every ranked computer team (the user's team is
    // left to the menus); false at the first team that fails.
    virtual bool ProcessAISponsors();
    // Signs the team's contract when it is not signed: targets drawn from the
    // sponsor settings, objective 3 (popular team) or 6, a sponsor name when
    // it has none, and the signing payment added to the team's cash.
    bool ProcessAISponsor(const CDBRow& team);

    // What a match did to a player of a competition team (suspension,
    // casualties, experience and levels, ageing, equipment wear, leaving the
    // team), written to his row and his statistics in the database.
    virtual bool UpdatePlayerCareer(CDatabase* database, const CDBRow& rules, CMatchPlayerResult& result);
    // Runs down the contracts of the team's players, lets those whose contract
    // ends leave with a free agent's offer and takes the salaries from the
    // team's cash (floored at 0). *left tells whether someone left.
    bool UpdateTeamContracts(int32_t teamId, bool* left);
    // The team's players with a contract running ("Contract_iSeasonRemaining"
    // not 0), appended.
    bool GetContractedPlayers(int32_t teamId, std::vector<CDBRow>* list) const;
    // ======================================================================

    // ======================================================================
    // Progression of a competition: calendars, queries, the match day, the
    // stages (day, phase, season, start of phase), phase starts and ends and
    // the end of a match (ChampionshipCalendar.cpp, ChampionshipMatchDay.cpp,
    // ChampionshipProgression.cpp, ChampionshipPhases.cpp,
    // ChampionshipEndOfMatch.cpp). The stage steps take the frame's elapsed
    // milliseconds (not read; null allowed).

    // ---- calendars (ChampionshipCalendar.cpp)
    // The generator of the phase kind m_iNextPhaseKind (1 league, 2 cup, 4
    // play-off); false for another kind, the group table then left as it was.
    bool GenerateGroups();
    bool GenerateCalendar();
    bool GenerateCalendarChampionship();
    bool GenerateCalendarCup();
    // Every round of the play-off (level "Playoff_iStartingLevel" halved per
    // round; two legs each with "Playoff_iDoubleElimination"), the first
    // round's teams from the group table, all in one transaction. False when
    // a first-round tie has fewer than two teams.
    bool GenerateCalendarPlayoff();

    // ---- rankings of the groups (ChampionshipCalendar.cpp)
    // Season 2 on, in a league phase: (G - g) x 200000 to every team of
    // division g of G, in one transaction.
    bool AddDivisionCash();
    // Rebuilds the first season's rankings from its calendar (one row per
    // team and group, no duplicate of an existing row; team 0 removed).
    bool RegenerateRankings();

    // ---- calendar and team queries (ChampionshipCalendar.cpp); lists are appended to
    bool GetMatchesOfDay(std::vector<CDBRow>* list) const;
    // day 0, group 0 and rule type -1 mean any.
    bool GetMatches(uint32_t season, uint8_t day, uint8_t group, int32_t ruleType, std::vector<CDBRow>* list) const;
    bool GetTeamsOfGroup(uint8_t group, std::vector<CDBRow>* list) const;
    bool GetRacesOfRankedTeams(std::vector<CDBRow>* list) const;
    // All trophies (team 0: any team) by season, then ID.
    bool GetTrophies(std::vector<CDBRow>* list, int32_t teamId = 0) const;
    bool GetTrophyMatchTeams(std::vector<CDBRow>* list) const;

    // ---- match day (ChampionshipMatchDay.cpp)
    // The opponents offered to the user's team in a challenge league (those
    // met least often first); stops when the group has too few teams; false
    // for 0 groups or outside a league or cup phase.
    bool GetChallengeOpponents(int32_t teamId, std::vector<CDBRow>* list);
    // One simulated match of the day per call; the last closes the day.
    bool StepEndOfDay(int32_t* elapsed = nullptr);
    // Every calendar entry of the old team goes to the new one (false for a
    // negative ID or a failed update).
    bool ReplacePlayingTeam(int32_t oldTeam, int32_t newTeam);

    // ---- stages (ChampionshipProgression.cpp)
    bool StartEndOfDay();
    bool ProceedToNextDay();
    bool SetCurrentDay(uint8_t day);
    bool StepEndOfPhase(int32_t* elapsed = nullptr);
    bool SelectNextPhase();
    bool StepStartOfPhase(int32_t* elapsed = nullptr);
    bool InitForceEndOfSeason();
    bool StepForceEndOfSeason(int32_t* elapsed = nullptr);
    // Rebuilds the first phase of the current season when its calendar is empty.
    bool CheckAndFixIntegrity();

    // ---- phase starts and ends (ChampionshipPhases.cpp)
    // The first phase of the rules' format (1 and 3: league, 2: cup, 4:
    // play-off); false (kind -1) for another format.
    bool SetStartingPhase(const CDBRow& rules);
    bool InitStartOfPhase();
    bool InitStartOfChampionship();
    bool InitStartOfCup();
    bool InitStartOfPlayoff();
    // Sends the winners of the day's play-off ties into the next round.
    bool ProcessEndOfPlayoffDay();

    // ---- stage flags
    bool IsEndOfDay() const { return m_bEndOfDay; }
    void SetEndOfDay(bool on) { m_bEndOfDay = on; }
    bool IsStartOfPhase() const { return m_bStartOfPhase; }
    void SetStartOfPhase(bool on) { m_bStartOfPhase = on; }
    bool IsForceEndOfSeason() const { return m_bForceEndOfSeason; }
    void SetUserTeamInRunning(bool on) { m_bUserTeamInRunning = on; }
    // The user's season result flags (0 .. 4; false past them).
    bool GetSeasonResult(size_t index) const { return index < 5 ? m_abSeasonResult[index] : false; }


    // ---- default tactics (ChampionshipTactics.cpp)
    // Copies every default computer tactic of the main database, with its
    // positions re-keyed, into the target database for the team; all in one
    // transaction (nothing stays after a failure).
    bool PopulateNewTactics(CDatabase* target, const int& teamId);

private:
    // What every group draw starts from: the rules, the user's team (none
    // while a campaign simulates a championship without it) and its value.
    struct SGroupDrawStartOut {
        CDBRow m_rules;
        CDBRow m_user;
        bool m_bSimulating = false;
        int32_t m_iUserTeam = 0;
        int32_t m_iReference = 0;
    };
    bool StartGroupDraw(SGroupDrawStartOut& start) const;
    // The draw of a new competition's groups from the pots of its teams:
    // groups 1 .. G (a cup) or G .. 1 (a league), P draws each; the user's
    // team, when not drawn among the first P of a group, replaces the last
    // drawn team of the group drawn first.
    bool DrawNewGroups(const SGroupDrawStartOut& start, uint8_t groups, uint8_t places, bool firstGroupFirst);
    // Posts a message-box update (text, progress; -1: none) to the game.
    void PostMessageBox(const std::string& text, float progress = -1.0f) const;
    // The campaign's saved-game database is open.
    bool IsCampaignDatabaseLoaded() const;
    // The plan of a computer team's next purchase (roster weights of its count).
    int32_t DrawNextPurchase(const CDBRow& team, const CDBRow& rules, uint8_t count);

    const CManager* m_pManagers = nullptr;
    std::unique_ptr<CLearnableSkillsCache> m_pSkillsCache;
    std::unique_ptr<CEquipmentUpgradeCache> m_pEquipmentCache;
    TGroupTable m_mapGroupTeams;
    bool m_bNewChampionship = false;
    bool m_bEndOfPhase = false;
    bool m_bEndOfSeason = false;
    bool m_bSponsorsPending = false;
    bool m_bContractsPending = false;
    bool m_bUserTeamInRunning = false;
    int32_t m_iNextPhaseKind = -1;
    int32_t m_iEndedPhaseKind = 0;
    bool m_bBuyExperiencedPlayers = false;
    std::vector<std::pair<int32_t, int32_t>> m_vecGenerationPlayerTypes;
    int32_t m_iNbGenerationPlayerTypes = 0;
    std::vector<CGeneratedPlayer> m_vecGeneratedPlayers;
    // The phase of that kind is played from day 1 (SavedGameInfo row 1).
    bool StartPhaseOfKind(int32_t kind);
    // Rewards and trophies of the ended phase of that kind (1 or 4).
    bool RewardPhaseOfKind(int32_t kind);
    // The ID of the campaign being played (0 outside a campaign).
    bool GetCurrentCampaignId(int32_t* id) const;
    // The end of a campaign season raises the campaign's end of period.
    bool MarkCampaignEndOfPeriod();
    // The stages of the progression and their sub-steps.
    bool m_bEndOfDay = false;
    bool m_bStartOfPhase = false;
    bool m_bForceEndOfSeason = false;
    bool m_bInitEndOfDay = false;
    bool m_bInitEndOfPhase = false;
    bool m_bInitEndOfSeason = false;
    bool m_bInitStartOfPhase = false;
    bool m_bGenerateGroups = false;
    bool m_bGenerateCalendar = false;
    bool m_bInsertData = false;
    bool m_bGenerateSponsors = false;
    bool m_abSeasonResult[5] = {false, false, false, false, false};
    // ======================================================================

public:
    // ======================================================================
    // Championship core (ChampionshipCore.cpp, ChampionshipNew.cpp,
    // ChampionshipMenuQueries.cpp, ChampionshipStaff.cpp, ChampionshipScript.cpp):
    // reset and save, season upkeep, a new championship, the queries of the
    // menus and the story, the match-day lookups, the team staff table and
    // the script commands.

    // ---- reset and save
    // Clears the progress flags (season results 0, 1, 2 and 4), drops both
    // caches, marks the staff table stale; with reopen the database is closed
    // and the manager points back to the championship database (the name
    // generator reloads its tables). Without reopen the database stays.
    void ResetState(bool reopen);
    // The user's team (staff values when the table is not stale) and its
    // cash, popularity, value and name into "SavedGameInfo" row 1.
    bool UpdateSavedGameInfo();
    // "Save championship": UpdateSavedGameInfo, then the save of the
    // championship (or campaign) database; the online team database is only
    // updated. While a story plays, the database is copied to the story save
    // of the coach's name instead.
    bool SaveChampionship();

    // ---- accessors
    // "Match_idDifficultyLevels" (2 on failure, "Championship not loaded").
    int32_t GetDifficultyLevel() const;
    // Days of a phase of that kind under the rules: 1 league matches per
    // group, 2 cup matches per group, 4 the play-off rounds (1 + halvings of
    // the starting level until 1); 0 for another kind.
    static uint8_t GetNbDaysOfPhase(const CDBRow& rules, int32_t kind);
    uint8_t GetNbDaysOfPhaseKind(int32_t kind) const;
    uint8_t GetNbDaysOfCurrentPhase() const;
    // Inserts the trophy row (the database chooses its ID).
    bool AddTrophy(const CDBRow& row) const;

    // ---- season upkeep
    // The race's re-roll price, doubled once the team has played a match
    // (0 when its statistics cannot be read).
    int32_t GetTeamRerollPrice(const CDBRow& team) const;
    // 9 before the user's team has played, else the rules' "Max_iPopularity".
    uint8_t GetMaxPopularity() const;
    bool HasPlayerTeamNeverPlayed() const;
    // The user's match of the day has it at home with no away team.
    bool HasPlayerTeamBye() const;
    // The player types (ID, number generated) of the races ranked in the
    // current season and rule type (of the team when given) with fewer
    // generated players than the character manager's "Generation/
    // Experienced/NbPerPlayerType"; All-Star types never. Appended.
    bool SelectGenerationPlayerTypes(std::vector<std::pair<int32_t, int32_t>>* list, int32_t team = 0) const;
    // Dead players and the rankings, calendars and season statistics of
    // earlier seasons go, in one transaction; then the file is compacted.
    bool PurgeDatabase();

    // ---- a new championship
    // Fills the new (open, empty) championship database: the rules as rule
    // set 1, the user's custom race, the user's team (cash and value from the
    // settings) and "SavedGameInfo" row 1; all in one transaction, values
    // bound. Then the starting phase of the format. False (nothing written)
    // on any failure.
    bool PopulateNewChampionshipDatabase(const std::string& name, CDBRow& rules, int32_t difficulty, CDBRow* team);
    // The available-races text of a race mask: "%04x" (races 1, 2 and 5: "0013").
    static std::string FormatAvailableRaces(uint32_t mask);

    // ---- queries of the menus and the story
    bool GetMatch(int32_t id, CDBRow* row) const;
    // The team's match of the rule type with the latest season, day and ID.
    bool GetLastMatchOfTeam(int32_t team, int32_t ruleType, CDBRow* row) const;
    bool HasSavedMatch() const;
    // Empties "Match_strSave" of every row and the match tables.
    bool ClearSavedMatch() const;
    // The points a win against the opponent is worth (0 unless day 1 or both ranked).
    uint8_t GetWinPointsAgainst(const CDBRow& opponent) const;
    // Makes the team the user's opponent of the day (the idle team of the
    // group takes its place in its own match); one transaction.
    bool ChangeOpponentOfDay(int32_t team) const;
    bool AreContractsEnabled() const;
    bool IsNegotiationEnabled() const;

    // ---- match-day lookups
    // The team's first unplayed match of the current day, season and rule
    // type (a first leg before its return leg). False without a match.
    bool GetTeamMatchOfDay(int32_t team, CDBRow* row) const;
    // A team ranked in the group with no calendar row today.
    bool FindIdleTeamOfGroup(uint8_t group, int32_t* team) const;
    bool UpdateCalendarRow(const CDBRow& row) const;

    // ---- team staff table
    // The table, rebuilt from the user's team and the rules when stale; null
    // without a loaded championship.
    CTeamStaffTable* GetTeamStaffTable();

    // ---- script commands ("MgrChamp..."); each answers 1
    int OnScriptSetPlayerTeamId(int32_t team);
    int OnScriptLoadStoryFile(const std::string& name);
    int OnScriptRegenerateRankings();
    int OnScriptSetMatch(int32_t number, int32_t home, int32_t away);
    int OnScriptReplacePlayingTeam(int32_t oldTeam, int32_t newTeam);

private:
    // Registers the five commands on the current script binding (constructor)
    // and lets them go (destructor).
    void RegisterScriptCommands();
    void UnregisterScriptCommands();
    // The database of that user entry of the game's set (null without a set).
    CDatabase* GetUserDatabase(int user) const;
    bool IsUserDatabase(int user) const;
    // ======================================================================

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

// Reorders the rows at random: each draw (the generator's 0 .. 2147483646
// value modulo the rows left) moves one of the remaining rows to the back.
// Nothing happens without a list or a generator.
void ShuffleRows(std::vector<CDBRow>* rows, Sdk::CRandomGenerator* generator);

// Appends the round-robin days of the teams as "Calendar" rows (home, away,
// day from 1, elimination level 0, not played): the last team stays while the
// others turn; an even count of n plays n - 1 days of n / 2 matches, an odd
// count n days of (n - 1) / 2 matches, one team resting each day. With return
// legs the days repeat with home and away exchanged. *days (when given)
// receives the number of days. False for no output or no team.
bool MakeRoundRobinDays(const std::vector<int32_t>& teams, std::vector<CDBRow>* rows, bool returnLegs,
                        uint32_t* days = nullptr);

} // namespace KR
