#pragma once
// KR::CManagerMatch: the match manager. It keeps the state of the match being
// set up or played: two team entries, two result entries, two team-database
// entries and a pre-match training record, read and changed through the
// accessors below. Sides are 0 (home) and 1 (away); every per-side accessor
// answers a side outside 0 .. 1 as it answers a missing entry.
//
// Console commands: "win", "loose" and "score", in debug mode only
// (registered by Init). "MgrPreMatchSetMoney" and "MgrMatchSetSavedMatch" are
// registered by Init in every mode.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/DB/Database.h"
#include "game/Manager/ManagerBase.h"
#include "game/Manager/MatchManagerTuning.h"
#include "game/Manager/MatchPlayerInit.h"

namespace Sdk {
class CArchive;
class CRandom;
class CDatabaseStatement;
}

namespace KR {


// A player of the match named by his side and his "Player_Listing" ID (IDs
// are unique within a side: added players get theirs from NewPlayerId). It
// stays valid while rosters grow or lose players; CManagerMatch::FindPlayer
// answers the record (null once the player left the roster).
struct CMatchPlayerRef {
    int32_t m_iSide = -1;     // 0 home, 1 away; -1 none
    int32_t m_iPlayerId = 0;
    bool IsSet() const { return m_iSide == 0 || m_iSide == 1; }
    bool operator<(const CMatchPlayerRef& other) const {
        return m_iSide != other.m_iSide ? m_iSide < other.m_iSide : m_iPlayerId < other.m_iPlayerId;
    }
    bool operator==(const CMatchPlayerRef& other) const = default;
};

// One side of the match. Fields without an archive key are filled by the
// match set-up and only copied.
struct CMatchTeam {
    CMatchTeam();  // the lists reserve room for 32 entries
    CMatchTeam(const CMatchTeam& other) = default;
    // Copies every field; copied players still link to the source's types and
    // team (CManagerMatch::SetMatchTeam links them to their new slot).
    CMatchTeam& operator=(const CMatchTeam& other);

    int32_t m_iRaceId = 0;       // race identifier (0: not known yet)
    // Who controls the side: 0 a player at this machine, 1 the computer, 2 the
    // player at the other end of a network match, 3 a replay; -1 until set.
    int32_t m_ePlayerType = -1;
    int32_t m_eTeam = -1;        // 0 home, 1 away; -1 until set
    CDBRow m_team = CDBRow(20);  // "Team_Listing" row
    CDBRow m_race = CDBRow(6);   // "Races" row
    std::vector<CDBRow> m_playerTypes;  // "Player_Types" rows of the race (stars included)
    std::vector<CMatchPlayer> m_vecPlayersInit;       // the roster
    std::vector<CMatchPlayer> m_vecExtraPlayersInit;  // the extra player two races bring
    // The computer side's pre-match training: the player it improved (index
    // in m_vecPlayersInit, -1 none), whether it did, the bonus and its amount.
    int32_t m_iTrainedPlayer = -1;
    bool m_bTrained = false;
    int32_t m_iTrainingBonusId = 0;
    float m_fTrainingBonus = 0.0f;
    std::map<int32_t, std::vector<CDBRow>> m_mapAIPositions;  // idAI_Tactics -> "AI_Positions" rows
    std::vector<CDBRow> m_aiTactics;                          // "AI_Tactics" rows
    bool m_bHasWizard = false;
    uint8_t m_uiSpectatorsboost = 0;     // percent
    uint8_t m_uiNbBriberyOfReferee = 0;
    uint8_t m_uiNbApothecary = 0;
    uint8_t m_uiNbGrogmeisterBabe = 0;
    int8_t m_iRerollModifer = 0;
    bool m_bHalflingMasterChef = false;
    bool m_bIgor = false;
    uint8_t m_uiNbDopedPlayers = 0;
    uint8_t m_uiPettyCashSet = 0;        // 1 once the side's own contribution was set
    uint32_t m_uiPettyCashTotal = 0;     // bonus plus own contribution
    uint32_t m_uiPettyCashBonus = 0;     // from the difference in team value
    uint32_t m_uiPettyCashUsed = 0;
    std::vector<int32_t> m_vecRemovedStarPlayers;  // star types both sides hired
    uint8_t m_auReserved[4] = {};

    CMatchPlayer* GetTrainedPlayer();
};

// A bought inducement of a side: the inducement ID and its target, if any.
struct CMatchTeamInducement {
    int32_t m_iInducementId = 0;
    CMatchPlayerRef m_player;
};

// The team slot of one side: the database the side's team is read from and
// written to (not owned), its bought inducements and its types' skills.
struct CMatchTeamSlot {
    CDatabase* m_pDatabase = nullptr;
    std::vector<CMatchTeamInducement> m_inducements;
    std::map<int32_t, std::vector<CDBRow>> m_playerTypeSkills;  // idPlayer_Types -> "Player_Type_Skills" rows
    // A database the match opened itself (m_pDatabase then points to it): the
    // reset closes it. Databases handed over by the caller stay open.
    std::unique_ptr<CDatabase> m_pOwnedDatabase;
};
using CMatchTeamDatabase = CMatchTeamSlot;

// One side after a match.
struct CMatchTeamResult {
    uint32_t m_uiTeamId = 0;
    CDatabase* m_pDatabase = nullptr;     // the side's team database (not owned)
    int32_t m_ePlayerType = -1;           // 0: played at this machine
    int32_t m_eTeam = -1;
    CDBRow m_statistics = CDBRow(39);     // "Statistics_Teams" row of the match
    std::vector<CMatchPlayerResult> m_players;  // in roster order
    CDBRow m_team = CDBRow(20);           // "Team_Listing" row
    CDBRow m_race = CDBRow(6);            // "Races" row
    std::vector<CDBRow> m_playerTypes;    // "Player_Types" rows of the race
    uint8_t m_uiScore = 0;
    int32_t m_iMoneySpent = 0;            // spiralling expenses
    int32_t m_iMoneyEarned = 0;           // (fan advantage + winnings die) x 10000 and the rest
    int8_t m_iPopularityChange = 0;
    uint8_t m_uiFanAdvantage = 0;         // 0 .. 2
    uint32_t m_uiSpectators = 0;
    uint8_t m_uiNbSentOff = 0;            // sent off by the referee
    uint8_t m_auiPopularityDice[3] = {};
    uint8_t m_uiWinningsDie = 0;
    // Set when the side's place was chosen by the side selection.
    int32_t m_iSideSelection = 0;
};
using CMatchResult = CMatchTeamResult;

// The inducements aimed at one player while they are resolved.
struct CPlayerInducementMarks {
    bool m_bBodyguard = false;
    bool m_bDopeTest = false;
    bool m_bBoost = false;
    bool m_bBribery = false;
    bool m_bDope = false;
    int32_t m_iBriberTeam = 0;
    int32_t m_iDopeTestTeam = 0;
};

// One outcome of the inducement resolution, shown by the pre-match result screens.
struct CInducementResult {
    int32_t m_iTeam = 0;     // the side whose inducement it was
    int32_t m_iKind = 0;     // "Inducements" ID
    CMatchPlayerRef m_player;
    bool m_bApplied = false;
    uint8_t m_uiCount = 0;
};

// The computer's inducement purchase settings, read from the "Match" node's
// "Inducements/AI" (keys relative to it); every field an unsigned 32-bit
// value, 0 when its key is absent. The computer's petty cash
// ("Inducements/PettyCash/AI/...") is read once, with the tuning, into
// CInducementsTuning.
struct CInducementsAISettings {
    uint32_t m_uiStopWhenCashLessThan = 0;        // "StopWhenCashLessThan"
    uint32_t m_uiWizardWeight = 0;                // "Wizard/Weight"
    uint32_t m_uiSupporterWeightIfWizardBought = 0;  // "Supporter/WeightIfWizardBought"
    uint32_t m_uiBriberyOfRefereeWeight = 0;      // "BriberyOfReferee/Weight"
    uint32_t m_uiBriberyOfPlayerWeight = 0;       // "BriberyOfPlayer/Weight"
    uint32_t m_uiBodyguardWeight = 0;             // "Bodyguard/Weight"
    uint32_t m_uiDopeTestWeight = 0;              // "DopeTest/Weight"
    uint32_t m_uiHooliganOpponentCashThreshold = 0;  // "Hooligan/NbOpponentCashThreshold"
    uint32_t m_uiHooliganWeightIfLess = 0;
    uint32_t m_uiHooliganWeightIfMore = 0;
    uint32_t m_uiBoostPlayersThreshold = 0;       // "BoostPlayer/NbPlayersThreshold"
    uint32_t m_uiBoostWeightIfLess = 0;
    uint32_t m_uiBoostWeightIfMore = 0;
    uint32_t m_uiDopePlayersThreshold = 0;        // "DopePlayer/NbPlayersThreshold"
    uint32_t m_uiDopeWeightIfLess = 0;
    uint32_t m_uiDopeWeightIfMore = 0;
    uint32_t m_uiLuckRerollsThreshold = 0;        // "Luck/NbRerollsThreshold"
    uint32_t m_uiLuckWeightIfLess = 0;
    uint32_t m_uiLuckWeightIfMore = 0;
    uint32_t m_uiBadLuckRerollsThreshold = 0;     // "BadLuck/NbRerollsThreshold"
    uint32_t m_uiBadLuckWeightIfLess = 0;
    uint32_t m_uiBadLuckWeightIfMore = 0;
};

// A match to be started or restored (saves, replays, scripts).
struct CMatchSetup {
    int32_t m_aiReserved[3] = {0, 0, 0};
    int32_t m_iStadium = 1;
    int32_t m_iStadiumVariant = -1;
    int32_t m_iDifficultyLevel = 1;
    bool m_bDeathZone = true;
    CDBRow m_calendar = CDBRow(75);  // "Calendar" row
    CDBRow m_rules = CDBRow(46);     // "Rule_Listing" row
    CMatchTeam m_home;
    CMatchTeam m_away;
};

class CRandomMersenneTwister;
class CManagerCharacter;
class CManagerRace;
class CManagerTeam;
class CNameGenerator;

// One entry of the match event log (the character actions append them while
// a match is played; the team reset empties the log).
struct CMatchEvent {
    int32_t m_iKind = 0;
    uint8_t m_uiActorNumber = 0;   // shirt number of the acting player, 0 none
    int32_t m_iActorSide = 0;      // his side, 0 none
    uint8_t m_uiOtherNumber = 0;   // shirt number of the other player, 0 none
    int32_t m_iOtherSide = 0;
    int32_t m_iTime = 0;           // match time given by the caller
};

// Row orders for a standard sort: the highest "iPrice" (position 11) first;
// the lowest "iNumber" (position 12) first.
bool CompareRowsByPriceDescending(const CDBRow* a, const CDBRow* b);
bool CompareRowsByNumber(const CDBRow* a, const CDBRow* b);

class CManagerMatch : public CManagerBase {
public:
    CManagerMatch();
    ~CManagerMatch() override;

    bool Init(const Sdk::CDataTree* node) override;
    // Resets the match and frees what Init created.
    void Release() override;

    // ---- the match's entries
    void CreateTeams();
    void CreateResults();
    void CreateTeamDatabases();
    // Forgets the match (as ResetTeams).
    void ClearMatch();
    // Empties every "Home_"/"Away_" team table of the match-teams filter that
    // the database holds (the others are skipped), all or none: a failed
    // delete ("Delete from <table> failed") leaves every table as it was.
    // False also when the database is not open.
    bool ClearMatchTeams(CDatabase* database) const;
    void SetLocalTwoPlayerMatch(bool on) { m_bBothHuman = on; }
    // The side that counts as the local player's when both are human.
    void SetPreferredSide(int side) { m_iHigherValueTeam = side; }
    int GetPreferredSide() const { return m_iHigherValueTeam; }

    // ---- set-up (MatchInitialisation.cpp)
    // Sets the match up from the team databases: resets the match, copies the
    // rules row (a "Max_iExperienceLevel" of 0 becomes the highest level) and
    // the calendar row (ID 0 becomes 1), reads each side (team, race, types,
    // type skills, AI tactics and positions, players with their type, level,
    // looks, lasting injuries, equipment bonuses, skills, casualties; the
    // extra player of races 10 and 17), tops short rosters up with
    // freebooters and computes the petty cash. attachMain: each side is read
    // in one transaction with the main database attached as "MainDB" (the
    // simulator passes false). False (and no match) when a step fails.
    bool InitMatch(CRandomMersenneTwister* random, int32_t homeType, CDatabase* homeDatabase, int32_t awayType,
                   CDatabase* awayDatabase, const CDBRow& calendar, const CDBRow& rules, int32_t difficulty,
                   bool deathZone, bool attachMain);
    bool LoadTeamAIPositions(CMatchTeam& team, CDatabase* database, const std::string& prefix) const;
    // Races 10 and 17 bring one generated player of type 55 / 86 to every match.
    bool AddRaceExtraPlayer(CDatabase* database, CMatchTeam& team);
    // Freebooters up to the lower bound of the team manager's "RangeNbPlayers".
    bool CompleteRosters();
    bool AddFreebooters(int32_t count, CDatabase* database, CMatchTeam* team);
    // Copies the record into the side's slot and links its players to it
    // (false when a player's type is not in the slot's types).
    bool SetMatchTeam(int side, const CMatchTeam& team);
    // A hired, star or menu-added player (row of 44 values) with skill 44 and the extra skill.
    bool AddPlayerToMatchTeam(int side, const CDBRow& row, int32_t extraSkill);
    // The next free player identifier of the match (0: none of 100 tried was free).
    int32_t NewPlayerId();
    static void AddEquipmentBonuses(CMatchPlayer& player, uint8_t bonus, float probability);
    // The type's "strName", or its localised text when that is empty.
    std::string GetPlayerTypeName(const CDBRow& type) const;
    // Discards the current match: teams, slots (closing only databases the
    // match opened itself), results, rows, inducements, marks, player IDs;
    // resets the training state. Settings and default tables stay.
    void ResetTeams();
    const CDBRow& GetMatchRules() const { return m_rules; }
    // The match's "Calendar" row ("iRating" is the match's rating).
    const CDBRow& GetMatchCalendar() const { return m_calendar; }
    CDBRow& GetMatchCalendar() { return m_calendar; }

    // ---- accessors
    bool IsMatchLoaded() const;       // team entries or result entries exist
    bool HasTeamsAndResults() const;  // both exist
    bool IsLocalTwoPlayerMatch() const { return m_bBothHuman; }
    int32_t* GetTeamListingIdRef(int side);
    // The row the player last picked in a list of the in-match screens.
    int32_t* GetTacticSlot(int side);
    void SetTactic(int side, int32_t value);
    CMatchTeam* GetTeam(int side) const;
    CMatchTeamSlot* GetTeamSlot(int side) const;
    CDatabase* GetTeamDatabase(int side) const;
    std::vector<CMatchTeamInducement>* GetTeamInducements(int side) const;
    // The match set-up in an archive (the replay header), in a section
    // "MatchSetup": difficulty level, death zone, stadium ("iStadium") and
    // level variant ("LevelVariant"), the two team listings and tactics.
    // Loading reads it back, sets the game variables "Level" (the stadium,
    // "%02d") and "LevelVariant", and creates the match teams (a side whose
    // "Home_" / "Away_" team table in the archive's database holds a team
    // takes its listing); a missing set-up logs "Match Initialisation
    // failed" and gives false.
    bool ArchiveMatchSetup(Sdk::CArchive& archive);
    // The player kind of a match team: 0 human, 1 computer, 2 network, 3 replay.
    void SetTeamPlayerKind(int side, int kind) { SetControllerKind(side, kind); }
    int32_t GetDifficultyLevel() const { return m_iDifficulty; }
    void SetDifficultyLevel(int32_t level) { m_iDifficulty = level; }
    bool IsDeathZoneEnabled() const { return m_bDeathZoneEnabled; }
    void SetDeathZoneEnabled(bool on) { m_bDeathZoneEnabled = on; }
    // The side's ePlayerType; -1 without teams; setting without teams does nothing.
    int GetControllerKind(int side) const;
    void SetControllerKind(int side, int kind);
    // Petty cash of a side (0 without teams).
    uint32_t GetTeamPettyCashTotal(int side) const;
    uint32_t GetTeamPettyCashBonus(int side) const;
    uint32_t GetTeamPettyCashUsed(int side) const;
    void AddTeamPettyCashUsed(int side, uint32_t amount);
    std::map<int32_t, std::vector<CDBRow>>* GetTeamAIPositions(int side) const;
    std::vector<CDBRow>* GetTeamAITactics(int side) const;
    CMatchTeamResult* GetTeamData(int side) const;
    // Both controller kinds equal the given ones (false without teams).
    bool HasControllerKinds(int homeKind, int awayKind) const;
    bool AreBothSidesLocal() const;
    // The side played at this machine: the only side of kind 0, the preferred
    // side when both are, -1 when none is or without teams.
    int GetLocalSide() const;
    CMatchTeam* GetLocalTeam() const;
    // The result entry of the side played here (ePlayerType 0): the only
    // such entry, entry 1 when both are and the preferred side is not 0,
    // else entry 0; null when none is or without results.
    CMatchTeamResult* GetLocalTeamData() const;
    // 0 or 1 for the side with the greater score; -1 on equal scores or without results.
    int GetWinnerSide() const;
    // Stores ComputeFame(own, opponent) as the side's fan advantage; false without results.
    bool SetTeamFame(int side, uint32_t ownSpectators, uint32_t opponentSpectators);
    // The player a reference names (null when he is not in the rosters).
    CMatchPlayer* FindPlayer(const CMatchPlayerRef& player) const;
    const std::vector<CInducementResult>* GetInducementResults() const { return m_pInducementResults.get(); }
    const CInducementsAISettings* GetInducementAISettings() const { return m_pInducementAISettings.get(); }
    CMatchPlayerResult* GetMVP(int index) const { return index == 0 || index == 1 ? m_apMVP[index] : nullptr; }
    uint8_t GetPointsForWin() const { return m_uiPointsForWin; }

    // ---- default AI tables (loaded by Init from the main database)
    const std::map<int32_t, std::vector<CDBRow>>* GetDefaultAIPositions() const { return m_mapDefaultAIPositions.get(); }
    const std::vector<CDBRow>* GetDefaultRoles() const { return m_pDefaultRoles.get(); }
    const std::vector<CDBRow>* GetDefaultFormations() const { return m_pDefaultFormations.get(); }
    const std::vector<CDBRow>* GetDefaultTactics() const { return m_pDefaultTactics.get(); }

    // ---- pre-match training (MatchTraining.cpp)
    // The percentage a session of these rows may add: 20, or 25/30/45 for
    // intensities 1/2/3, plus 5/10/25 for loads 1/2/3; halved for
    // characteristic 2; at most 70.
    static uint8_t GetTrainingPercentage(const CDBRow& characteristic, const CDBRow& loadType,
                                         const CDBRow& intensityType);
    // Starts a session on the side's player of that "Player_Listing" ID (none
    // found: the session runs without a player). False without the training
    // state or the match teams, else true.
    bool StartTrainingSession(const int& playerId, int side, const CDBRow& characteristic, const CDBRow& loadType,
                              const CDBRow& intensityType);
    // Stops the session: past progress 1 the player is suspended for the
    // match, else his buff of the characteristic grows by percentage x
    // progress^2 (at most 100); the side keeps the result. False, with "No
    // training session running!", without a player.
    bool StopTrainingSession();
    // Clears the session (the current duration back to the default).
    void ResetTraining();
    // elapsed += milliseconds x 0.001, progress = (elapsed / duration)^2;
    // false without a session player.
    bool UpdateTraining(int32_t frameMilliseconds);
    float GetTrainingProgress() const;
    // A side's last training result (the training state's without match teams).
    bool GetTrainingSucceeded(int side) const;
    float GetTrainingGain(int side) const;
    bool HasTrained(int side) const;
    // Applies a training result that the menus send (see MatchTraining.cpp).
    void SetPlayerTraining(int side, int8_t playerIndex, int8_t characteristicIndex, float gain, uint8_t injured);
    // Appends a copy of the tactic with the next free ID (the highest + 1)
    // and its positions under that ID. False without match teams or when the
    // side has no tactic of ID 1 or more.
    bool AddTeamTactic(int side, const CDBRow& tactic, const std::vector<CDBRow>& positions);

    // Adds the four (characteristic number, modifier) pairs of the query's
    // current row (columns 10/11, 12/13, 14/15, 16/17) to the player's
    // characteristics: characteristic n is characteristics[n - 1]; number 0
    // and numbers beyond the span are skipped.
    static void ApplyCharacteristicModifiers(const Sdk::CDatabaseStatement& query, std::span<float> characteristics);

    // ---- rules
    // The entry played at this machine (ePlayerType 0): the only one, or
    // by the preferred side when both are; null when neither is.
    static CMatchTeam* PickLocalTeam(CMatchTeam* first, CMatchTeam* second, int preferredSide);
    // 0 when own is not above the opponent's, 2 from twice the opponent's, else 1.
    static uint8_t ComputeFame(uint32_t ownSpectators, uint32_t opponentSpectators);
    // Whether a race may buy an inducement.
    static bool IsInducementAvailable(int raceId, int inducementId);

    // Takes skill 44 (the first such row) from every living generated player
    // (a journeyman) of the side. False without teams or for another side.
    bool RemoveJourneymenSkill(int side);

    // Re-rolls the winnings die of the winner of an online match and sends
    // KR::CStateMsgGuiGCMatchGainsRerolled with the new money earned to the
    // game actor. Nothing without results, on equal scores or without a random source.
    void RerollWinnerGains();

    // The side that conceded (or ended) the match, -1 when none did.
    int GetConcedingSide() const { return m_iCurrentTeam; }
    void SetConcedingSide(int side) { m_iCurrentTeam = side; }

    // Debug command "win": the other side concedes and the match is left; in
    // a story the game variable "StoryWon" becomes 1 first.
    void ForceLocalSideWin();
    int OnDebugWin();
    // Console command "loose": the local side concedes and the match is left.
    void ForceLocalSideLoss();
    int OnConsoleLoose();
    // Debug command "score" (home, away): with a match running, sets the game
    // variables "ForceScore" (true), "HomeScore" and "AwayScore" (unsigned
    // 32-bit) and leaves the match; the match statistics take the score from
    // them. Nothing without a match.
    void ForceScore(int32_t home, int32_t away);

    // ==== statistics, debriefing, report, export and integrity
    // (MatchCollect.cpp, MatchDebriefing.cpp, MatchReport.cpp, MatchExport.cpp,
    // MatchIntegrity.cpp, MatchQueries.cpp)

    // Builds the two result records from the team actors of the match that
    // was played (read through the game link). Removes the game variables
    // "ForceScore", "HomeScore" and "AwayScore" on every path.
    bool CollectMatchStatistics();
    // A side (0, 1) ended the match before its time (-1: nobody): the other
    // side gets the touchdowns that give it the configured lead (exactly one
    // with the flag), each credited to one of its available players drawn
    // from the random source.
    bool ApplyPrematureEndOfMatch(Sdk::CRandom& random, int side, bool flag);
    bool ProcessPrematureEndOfMatch(Sdk::CRandom& random, int side, bool flag) {
        return ApplyPrematureEndOfMatch(random, side, flag);
    }

    // The end-of-match statistics and debriefing of both result records;
    // the dice come from the generator handed in.
    bool ComputeMatchStatistics(Sdk::CRandom& generator);
    bool ComputeTeamsStatistics();
    bool ComputeMVPsAndAgeing(Sdk::CRandom& generator);
    bool RollPopularity(Sdk::CRandom& generator);
    bool ComputeSpectators();
    bool ComputeWinnings(Sdk::CRandom& generator);
    bool ComputeSpirallingExpenses();
    bool ComputeMatchRating();

    // Writes the match report (a file of its own, "MatchReport.sqlite" in
    // the user's folder for the no-argument form). The new report replaces
    // the old one only once it is complete; on any failure the old one stays
    // and the answer is false.
    bool ExportMatchReport(const std::string& path);
    bool ExportMatchReport();
    static constexpr const char* kMatchReportFile = "MatchReport.sqlite";

    // Copies every row of a side's team into the destination's "Home_" or
    // "Away_" tables, in one transaction (nothing stays when a statement fails).
    bool ExportMatchTeamTables(int side, CDatabase* destination);
    bool ExportTeam(int side, CDatabase* destination) { return ExportMatchTeamTables(side, destination); }

    // Checks that the match saved in a championship database can be resumed
    // and brings its "Home_"/"Away_" tables in line with the championship's
    // own; all in one transaction, rolled back when the answer is false.
    bool CheckAndFixIntegrity(CDatabase* database);

    // ---- comparisons, queries, events
    bool IsHomeTeamValueNotGreater() const;
    int GetMostValuedSide() const;
    bool IsMostValuedSideTurn() const;
    bool CanTeamAfford(int side, uint32_t amount) const;
    void GetSpirallingExpensesBracket(int side, int32_t* low, int32_t* high) const;
    int GetRealTimeHalfDuration() const;
    int GetTurnBasedDuration() const;
    CMatchPlayerResult* FindResultPlayerByNumber(int side, uint8_t number) const;
    bool LoadInducementTypes(int32_t inducementId, std::vector<CDBRow>* rows) const;
    void AddMatchEvent(int32_t kind, const IMatchCharacter* actor, const IMatchCharacter* other, int32_t time);
    void AppendMatchEvent(int32_t kind, uint8_t actorNumber, int32_t actorSide, uint8_t otherNumber,
                          int32_t otherSide, int32_t time);
    const std::vector<CMatchEvent>& GetMatchEvents() const { return m_matchEvents; }
    // ---- inducements (MatchInducements.cpp)
    // Lets computer sides buy, then resolves both sides' bought inducements
    // into the team and player records and the results list; turns every
    // player's buff and debuff chances into outcomes (one d100 each) and
    // removes a star player both sides hired. False when a purchase or the
    // "Inducements" query fails.
    bool ComputeInducements(Sdk::CRandom* random);
    // The computer side's purchases: hired players up to 12, one star player,
    // then weighted inducements while its cash is above the stop threshold.
    bool BuyComputerTeamInducements(const CDBRow& rules, Sdk::CRandom* random, CMatchTeam& team, CMatchTeam& opponent);
    // The weighted choice: r = draw modulo (total + 1); the first candidate
    // after whose weight r falls below 1 (-1 without candidates).
    static int PickWeightedCandidate(const std::vector<uint32_t>& weights, uint32_t draw);

    // ---- saved-match swap (MatchSavedSwap.cpp)
    // "MgrMatchSetSavedMatch" (home, away): moves the match kept in the
    // championship save to two other teams (calendar row, the set-up's team
    // parts, characters sent off back in play, the player's team), all in one
    // transaction; console "Update <file>" or the warning "Update failed".
    void SetSavedMatch(int32_t home, int32_t away);
    int OnScriptSetSavedMatch();
    // "MgrPreMatchSetMoney" (amount): the open pre-match inducements panel's
    // expended total moves by the difference to the amount set before, the
    // amount becomes the panel's, and the panel refreshes; outside that
    // screen nothing happens.
    void SetPreMatchMoney(int32_t amount);
    int OnScriptSetPreMatchMoney(int32_t amount);

    // ---- set-up archive (MatchArchive.cpp)
    // Writes the current match into the archive (and the archive's
    // database: the "SavedGameInfo" row's match columns, fresh team tables
    // when it is not the current save), or reads a set-up back and installs
    // it ("Level", "LevelVariant", the team records, type skills from the
    // "Home_" / "Away_" tables). A set-up that cannot be read logs "Match
    // Initialisation failed", installs nothing and gives false.
    bool SerializeMatch(Sdk::CArchive& archive);
    bool SerializeMatchSetup(Sdk::CArchive& archive, CMatchSetup& setup);
    // A team record under the section name ("Home" / "Away"), then its tables.
    bool SerializeMatchTeam(Sdk::CArchive& archive, CMatchTeam& team, const std::string& name);
    // "size" and one section "_<i>" per player.
    static bool SerializePlayersInit(Sdk::CArchive& archive, const std::string& key, std::vector<CMatchPlayer>& players);
    // Restores a side's rows from the "<name>_" tables and re-links its players by shirt number.
    bool CopyTeamDatabase(const std::string& name, CDatabase* database, CMatchTeam& team);
    bool PrepareMatch(const CMatchTeam& home, const CMatchTeam& away, const CDBRow& calendar, const CDBRow& rules,
                      int32_t difficulty, bool deathZone);
    // The championship save of the database set.
    bool IsCurrentSaveDatabase(const CDatabase* database) const;

    // ---- other managers (handed over by KR::CManager)
    void SetManagers(const CManagerTeam* teams, const CManagerRace* races, CManagerCharacter* characters) {
        m_pTeamManager = teams;
        m_pRaces = races;
        m_pCharacters = characters;
    }
    void SetNameGenerator(CNameGenerator* names) { m_pNames = names; }

    // ---- settings and default AI tables (MatchServices.cpp)
    // The computer's purchase settings below "Inducements/AI" (node null: false).
    bool ReadAIInducementSettings(const Sdk::CDataTree* node);
    // Init's part: "Inducements/AI", the computer's petty cash, and the
    // default formations, tactics, roles and AI positions of the main database.
    bool InitMatchDefaults(const Sdk::CDataTree* node);
    bool LoadFormations();
    bool LoadTactics();
    bool LoadRoles();
    bool LoadAIPositions();

    // ---- menu lists of the main database (appended; false: null list or failed query)
    bool GetAvailableStadiums(std::vector<CDBRow>* list) const;  // rows whose "3D/Level/Level_%02d" exists
    bool ListInducementTypes(std::vector<CDBRow>* list) const;
    bool ListInducementsOfType(int32_t typeId, std::vector<CDBRow>* list) const;
    bool ListInducementsOfTypeForRace(int32_t typeId, const int32_t& raceId, std::vector<CDBRow>* list) const;
    bool ListInducements(std::vector<CDBRow>* list) const;
    bool ListInducementsForRace(const int32_t& raceId, std::vector<CDBRow>* list) const;
    bool LoadAvailableInducements(const int32_t& raceId, std::vector<CDBRow>* list) const {
        return ListInducementsForRace(raceId, list);
    }
    bool ListDifficultyLevels(std::vector<CDBRow>* list) const;
    // Ordered by "Modifier_fProgressSpeed".
    bool ListTrainingLoadTypes(std::vector<CDBRow>* list) const;
    bool ListTrainingIntensityTypes(std::vector<CDBRow>* list) const;
    // Every "Inducements" row at the index of its ID (IDs outside 0 .. 17 skipped).
    static constexpr int kInducementCount = 18;
    bool LoadInducements(std::array<CDBRow, kInducementCount>* table) const;

    // ---- team loaders (prefix "", "Home_" or "Away_")
    bool LoadTeamSkills(CDatabase* database, CMatchTeam& team, const std::string& prefix) const;
    bool LoadTeamCasualties(CDatabase* database, CMatchTeam& team, const std::string& prefix) const;
    // The team's "AI_Tactics" rows, else the default tactics.
    bool LoadTeamTactics(CMatchTeam& team, CDatabase* database, const std::string& prefix) const;
    bool LoadRaceEquipment(const int32_t& raceId, CDatabase* database, std::array<std::vector<CDBRow>, 4>* lists,
                           const std::string& prefix) const;
    // The "Skill_Listing" rows of the race's types (and of race 0's) by type.
    bool LoadRaceTypeSkills(const int32_t& raceId, CDatabase* database,
                            std::map<int32_t, std::vector<CDBRow>>* skills, const std::string& prefix) const;
    // Gives the player his type's skills (the category-5 flag with them).
    static bool RegisterMatchPlayer(std::map<int32_t, std::vector<CDBRow>>& skills, CMatchPlayer* player);
    static bool AssignTypeSkills(std::map<int32_t, std::vector<CDBRow>>& skills, CMatchPlayer* player) {
        return RegisterMatchPlayer(skills, player);
    }

    // ---- lookups and counts
    bool IsRealTime() const;
    // The lowest shirt number from 1 that no row wears.
    static uint8_t GetFirstFreeNumber(const std::vector<CDBRow>& rows);
    static uint8_t GetFreeShirtNumber(const CMatchTeam& team);  // players and extra players
    static const CDBRow* FindPlayerTypeRow(const CMatchTeam& team, int32_t typeId);
    const CDBRow* FindPlayerTypeById(int side, const int32_t& typeId) const;
    bool CopyPlayerTypeById(int side, const int32_t& typeId, CDBRow* out) const;
    CMatchPlayer* FindPlayerByNumber(int side, uint8_t number) const;
    CMatchPlayer* FindPlayerById(int side, const int32_t& id) const;
    int CountAvailablePlayers(int side) const;
    int CountAvailablePlayersOfType(int side, const int32_t& typeId) const;
    // The side's players neither suspended nor dead, in roster order:
    // pointers into the roster, or copies.
    bool GetAvailablePlayerRefs(int side, std::vector<CMatchPlayer*>* out) const;
    bool GetAvailablePlayers(int side, std::vector<CMatchPlayer>* out) const;
    bool GetMatchPlayers(int side, std::vector<CMatchPlayerResult*>* out) const;
    bool GetAvailablePlayerResults(int side, std::vector<CMatchPlayerResult*>* out) const {
        return GetMatchPlayers(side, out);
    }
    // Living players of a result (regular: not generated; of a type when given).
    static uint8_t CountResultPlayers(const CMatchTeamResult& result, bool regularOnly, const int32_t* typeId);
    uint8_t CountAlivePlayers(int side) const { return CountTeamPlayers(side, false, nullptr); }
    uint8_t CountAliveRegularPlayers(int side) const { return CountTeamPlayers(side, true, nullptr); }
    uint8_t CountAlivePlayersOfType(int side, const int32_t& typeId) const { return CountTeamPlayers(side, false, &typeId); }
    uint8_t CountAliveRegularPlayersOfType(int side, const int32_t& typeId) const {
        return CountTeamPlayers(side, true, &typeId);
    }
    // Both results from the match teams (player types linked); false without teams.
    bool CreateTeamResults();
    bool BuildResultRecords() { return CreateTeamResults(); }
    bool GetTeamPlayers(int side, std::vector<CDBRow>* out, bool onlyAvailable) const;
    bool ListJourneymen(int side, std::vector<CDBRow>* out) const;
    bool CanHireJourneymen(int side) const;
    bool GetTypeSkills(int side, const int32_t& typeId, std::vector<CDBRow>* out) const;
    // Appends a bought inducement to the side's list (false without team slots).
    bool AppendInducement(int side, int32_t inducementId, const CMatchPlayerRef& player = {});
    bool AddBoughtInducement(int side, int32_t inducementId, const CMatchPlayerRef& player = {}) {
        return AppendInducement(side, inducementId, player);
    }
    // Both sides human: the turn passes from the more valued side to the
    // other (true), or back (false: both have bought).
    bool SwitchInducementTurn();
    // New names for the side's living generated non-star players.
    bool RenameJourneymen(int side);
    // A pre-match screen's request: a new player of the type, or the race's
    // star player of that type; true unless the side or the star list is missing.
    bool AddPlayerOfType(int side, int32_t typeId, bool star, int32_t extraSkill);
    // A player inducement for the player of that ID (own side first, then the other).
    bool AddPlayerInducement(int side, const int32_t& inducementId, const int32_t& playerId);

    // ---- petty cash
    // Team row "iValue" + generated available players' values + own contribution / 1000.
    uint32_t GetTeamValue(int side) const;
    // (richer value - own value) x 1000; 0 for the richer side (away on a tie).
    int32_t GetPettyCashBonus(int side) const;
    void SetPettyCash(int side, uint32_t amount);
    // A computer side whose treasury reaches the threshold adds the configured amount.
    bool GiveComputerPettyCash(CMatchTeam& team);
    bool AddComputerPettyCash(CMatchTeam& team) { return GiveComputerPettyCash(team); }

    // ---- tuning (MatchManagerTuning.cpp): the "Match" node's debriefing,
    // forces-and-weaknesses, inducement and training records, read by Init.
    // False (nothing read) when a required key is missing, or when a table
    // the readers need is missing or malformed.
    bool InitTuning(const Sdk::CDataTree* node);
    void ReleaseTuning();
    const CMatchDebriefingTuning* GetDebriefingSettings() const { return m_pDebriefingSettings.get(); }
    const CForcesAndWeaknessesTuning* GetForcesAndWeaknessesSettings() const {
        return m_pForcesAndWeaknessesSettings.get();
    }
    const CInducementsTuning* GetInducementSettings() const { return m_pInducementSettings.get(); }
    CTrainingTuning* GetTrainingState() const { return m_pTrainingState.get(); }

private:
    static bool IsSide(int side) { return side == 0 || side == 1; }
    // ---- tuning (MatchManagerTuning.cpp)
    std::unique_ptr<CMatchDebriefingTuning> m_pDebriefingSettings;
    std::unique_ptr<CForcesAndWeaknessesTuning> m_pForcesAndWeaknessesSettings;
    std::unique_ptr<CInducementsTuning> m_pInducementSettings;
    CDatabase* GetMainDatabase() const;
    bool SetupMatchSide(int side, CRandomMersenneTwister* random, int32_t playerType, CDatabase* database,
                        bool equipment, bool training, bool attachMain);
    static bool LinkTeamPlayers(CMatchTeam& team);
    uint8_t CountTeamPlayers(int side, bool regularOnly, const int32_t* typeId) const;
    bool InitTeamsFromDatabase(const Sdk::CArchive& archive);
    bool RaisePlayerForOpponent(int side, const CMatchPlayerResult& killed, int32_t journeymanType);
    bool CollectSide(int side, const int32_t journeymanTypes[2]);
    bool FillMatchReport(CDatabase& report);

    // (statistics, report, export and integrity)
    std::vector<CMatchEvent> m_matchEvents;

    int32_t m_iCurrentTeam = -1;  // the side that ended the match before its time
    std::unique_ptr<CTrainingTuning> m_pTrainingState;
    CDBRow m_calendar;            // "Calendar" row of the match (75 values; empty: none)
    CDBRow m_rules;               // "Rule_Listing" row of the match (46 values; empty: none)
    int32_t m_aiTeamId[2] = {0, 0};
    int32_t m_aiTeamChoiceId[2] = {0, 0};
    std::unique_ptr<std::vector<CInducementResult>> m_pInducementResults;
    std::unique_ptr<CInducementsAISettings> m_pInducementAISettings;
    uint8_t m_uiPointsForWin = 0;
    CMatchPlayerResult* m_apMVP[2] = {nullptr, nullptr};
    std::unique_ptr<std::map<int32_t, std::vector<CDBRow>>> m_mapDefaultAIPositions;
    std::unique_ptr<std::vector<CDBRow>> m_pDefaultRoles;
    std::unique_ptr<std::vector<CDBRow>> m_pDefaultFormations;
    std::unique_ptr<std::vector<CDBRow>> m_pDefaultTactics;
    std::unique_ptr<std::array<CMatchTeam, 2>> m_pTeams;
    std::unique_ptr<std::array<CMatchTeamSlot, 2>> m_pTeamDatabases;
    std::unique_ptr<std::array<CMatchTeamResult, 2>> m_pTeamStatistics;
    int32_t m_iDifficulty = 0;
    bool m_bDeathZoneEnabled = false;
    bool m_bBothHuman = false;
    std::map<CMatchPlayerRef, CPlayerInducementMarks> m_mapPlayerMarks;
    std::set<int32_t> m_setMatchPlayerIds;
    int32_t m_iNextPlayerId = 1;
    // The side whose team value is higher (0 on a tie); when both sides are
    // human it is the side that counts as the local player's.
    int m_iHigherValueTeam = -1;
    const CManagerTeam* m_pTeamManager = nullptr;
    const CManagerRace* m_pRaces = nullptr;
    CManagerCharacter* m_pCharacters = nullptr;
    CNameGenerator* m_pNames = nullptr;
};

} // namespace KR
