#pragma once
// KR::CManagerMatch: the match manager. It keeps the state of the match being
// set up or played: two team entries, two result entries, two team-database
// entries and a pre-match training record, read and changed through the
// accessors below. Sides are 0 (home) and 1 (away); every per-side accessor
// answers a side outside 0 .. 1 as it answers a missing entry.
//
// Console commands: "loose" and "score", in debug mode only (registered by
// Init). "MgrPreMatchSetMoney" and "MgrMatchSetSavedMatch" come with the
// pre-match screens.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/DB/Database.h"
#include "game/Manager/ManagerBase.h"
#include "game/Manager/MatchManagerTuning.h"
#include "game/Manager/MatchPlayerInit.h"

namespace Sdk {
class CArchive;
class CDatabaseStatement;
}

namespace KR {

// The pre-match training of the match being set up.
struct CMatchTrainingRecord {
    float m_fDuration = 0.0f;  // seconds
    float m_fElapsed = 0.0f;   // seconds
    float m_fEnergy = 0.0f;
    int32_t m_iRunning = 0;    // non-zero while the training runs
    bool m_bChosen = false;
    bool m_bDone = false;
    float m_fResult = 0.0f;
};

// One side of the match being set up.
struct CMatchTeam {
    // 0: played by a person at this machine; other values come from the match
    // set-up, the network and the replay code; -1 in a fresh entry.
    int32_t m_iControllerKind = -1;
    uint32_t m_uTrainingRef = 0;  // non-zero when the side has a pre-match training
    bool m_bTrainingDone = false;
    float m_fTrainingResult = 0.0f;
    std::map<int32_t, std::vector<CDBRow>> m_placements;  // tactic id -> placement rows
    // The players of the side ("vecPlayersInit"), by "iNumber"; each holds its
    // "Player_Listing" row ("idPlayer_Types" tells the type).
    std::vector<CMatchPlayerInit> m_players;
    std::vector<CMatchPlayerInit> m_extraPlayers;  // "vecExtraPlayersInit"
    std::vector<CDBRow> m_tactics;
    bool m_bPreMatch = false;
    // The money of the pre-match purchases.
    int32_t m_iBudget = 0;
    int32_t m_iAllowance = 0;
    int32_t m_iSpending = 0;
    // The side's race id (0: not known yet).
    int32_t m_iRaceId = 0;
    // Dope and boost tests made on the side's players by the inducements.
    uint8_t m_uDopeTests = 0;
};

// The team database of one side and the (identifier, value) pairs that the
// vicious-moves screens read.
struct CMatchTeamDatabase {
    CDatabase m_database;
    std::vector<std::pair<int32_t, int32_t>> m_viciousProperties;
};

// The result of one side.
struct CMatchResult {
    uint32_t m_uController = 0;  // zero: played at this machine
    uint8_t m_uScore = 0;
    int32_t m_iGains = 0;        // holds (fame + gains die) x 10000
    uint8_t m_uFame = 0;         // 0 .. 2
    int32_t m_iSpectators = 0;
    uint8_t m_uGainsDie = 0;
    // Set when the side's place was chosen by the side selection.
    int32_t m_iSideSelection = 0;
    // The side's "Statistics_Teams" row of the match and its players'
    // "Player_Listing" rows.
    CDBRow m_statistics;
    std::vector<CDBRow> m_players;
    // Players sent off by the referee (counted at the end of the match).
    uint8_t m_uSentOff = 0;
};

class CRandomMersenneTwister;

class CManagerMatch : public CManagerBase {
public:
    CManagerMatch();
    ~CManagerMatch() override;

    bool Init(const Sdk::CDataTree* node) override;
    // Forgets the match (teams, results, team databases, training).
    void Release() override;

    // ---- the match's entries
    void CreateTeams();
    void CreateResults();
    void CreateTeamDatabases();
    CMatchTrainingRecord* CreateTrainingRecord();
    // Forgets teams, results, team databases and training.
    void ClearMatch();
    void SetLocalTwoPlayerMatch(bool on) { m_bLocalTwoPlayer = on; }
    void SetPreferredSide(int side) { m_iPreferredSide = side; }
    int GetPreferredSide() const { return m_iPreferredSide; }
    CMatchTrainingRecord* GetTrainingRecord() const { return m_pTraining.get(); }

    // ---- set-up
    // Sets the match up from the team databases (least form): both must be
    // open and hold the teams of the calendar row's "idTeam_Listing_Home"
    // and "idTeam_Listing_Away" in "Team_Listing". It creates the team,
    // result and team-database entries, keeps the team listing ids, the
    // calendar and rules rows (flow, durations, features) and the
    // difficulty, and fills each team entry with its "Player_Listing" rows
    // ordered by "iNumber". False, with a warning, when a database or a team
    // is missing; the entries are then left as they were.
    bool InitMatch(CRandomMersenneTwister* random, int32_t homeSource, CDatabase* homeDatabase, int32_t awaySource,
                   CDatabase* awayDatabase, const CDBRow& calendar, const CDBRow& rules, int32_t difficulty,
                   bool flag1, bool flag2);
    // Resets both team entries (no players, per-team counters cleared) and
    // the team listing ids.
    void ResetTeams();
    const CDBRow& GetMatchRules() const { return m_rules; }
    // The match's "Calendar" row ("iRating" is the match's rating).
    const CDBRow& GetMatchCalendar() const { return m_calendar; }
    CDBRow& GetMatchCalendar() { return m_calendar; }

    // ---- accessors
    bool IsMatchLoaded() const;       // team entries or result entries exist
    bool HasTeamsAndResults() const;  // both exist
    bool IsLocalTwoPlayerMatch() const { return m_bLocalTwoPlayer; }
    int32_t* GetTeamListingIdRef(int side);
    int32_t* GetTacticSlot(int side);
    void SetTactic(int side, int32_t value);
    CMatchTeam* GetTeam(int side) const;
    CDatabase* GetTeamDatabase(int side) const;
    std::vector<std::pair<int32_t, int32_t>>* GetTeamViciousProperties(int side) const;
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
    int32_t GetDifficultyLevel() const { return m_iDifficultyLevel; }
    void SetDifficultyLevel(int32_t level) { m_iDifficultyLevel = level; }
    bool IsDeathZoneEnabled() const { return m_bDeathZone; }
    void SetDeathZoneEnabled(bool on) { m_bDeathZone = on; }
    // -1 without teams; setting without teams does nothing.
    int GetControllerKind(int side) const;
    void SetControllerKind(int side, int kind);
    bool GetTeamPreMatchFlag(int side) const;
    int32_t GetTeamBudget(int side) const;
    int32_t GetTeamAllowance(int side) const;
    int32_t GetTeamSpending(int side) const;
    void AddTeamSpending(int side, int32_t amount);
    std::map<int32_t, std::vector<CDBRow>>* GetTeamPlacements(int side) const;
    std::vector<CDBRow>* GetTeamTactics(int side) const;
    CMatchResult* GetTeamData(int side) const;
    // Both controller kinds equal the given ones (false without teams).
    bool HasControllerKinds(int homeKind, int awayKind) const;
    bool AreBothSidesLocal() const;
    // The side played at this machine: the only side of kind 0, the preferred
    // side when both are, -1 when none is or without teams.
    int GetLocalSide() const;
    CMatchTeam* GetLocalTeam() const;
    // The result entry of the side played here (controller field 0): the
    // only such entry, entry 1 when both are and the preferred side is not 0,
    // else entry 0; null when none is or without results.
    CMatchResult* GetLocalTeamData() const;
    // 0 or 1 for the side with the greater score; -1 on equal scores or without results.
    int GetWinnerSide() const;
    // Stores ComputeFame(own, opponent) as the side's fame; false without results.
    bool SetTeamFame(int side, uint32_t ownSpectators, uint32_t opponentSpectators);

    // ---- pre-match training (the record when there are no teams)
    bool HasTeamTraining(int side) const;
    bool IsTeamTrainingDone(int side) const;
    float GetTeamTrainingResult(int side) const;
    bool IsTrainingChosen() const;
    void SetTrainingChosen(bool chosen);
    float GetTrainingEnergy() const;
    // While the training runs: elapsed += milliseconds / 1000, energy =
    // (elapsed / duration)^2, true. False when it does not run (or there is none).
    bool AdvanceTraining(int32_t frameMilliseconds);

    // Adds the four (characteristic number, modifier) pairs of the query's
    // current row (columns 10/11, 12/13, 14/15, 16/17) to the player's
    // characteristics: characteristic n is characteristics[n - 1]; number 0
    // and numbers beyond the span are skipped.
    static void ApplyCharacteristicModifiers(const Sdk::CDatabaseStatement& query, std::span<float> characteristics);

    // ---- rules
    // The entry played at this machine (controller kind 0): the only one, or
    // by the preferred side when both are; null when neither is.
    static CMatchTeam* PickLocalTeam(CMatchTeam* first, CMatchTeam* second, int preferredSide);
    // 0 when own is not above the opponent's, 2 from twice the opponent's, else 1.
    static uint8_t ComputeFame(uint32_t ownSpectators, uint32_t opponentSpectators);
    // Whether a race may buy an inducement.
    static bool IsInducementAvailable(int raceId, int inducementId);

    // Takes skill 44 (the first such row) from every living generated player
    // (a journeyman) of the side. False without teams or for another side.
    bool RemoveJourneymenSkill(int side);

    // Re-rolls the gains die of the winner of an online match and sends
    // KR::CStateMsgGuiGCMatchGainsRerolled with the new gains to the game
    // actor. Nothing without results, on equal scores or without a random source.
    void RerollWinnerGains();

    // The side that conceded the match, -1 when none did.
    int GetConcedingSide() const { return m_iConcedingSide; }
    void SetConcedingSide(int side) { m_iConcedingSide = side; }

    // Console command "loose": the local side concedes and the match is left.
    void ForceLocalSideLoss();
    int OnConsoleLoose();
    // Debug command "score" (home, away): with a match running, sets the game
    // variables "ForceScore" (true), "HomeScore" and "AwayScore" (unsigned
    // 32-bit) and leaves the match; the match statistics take the score from
    // them. Nothing without a match.
    void ForceScore(int32_t home, int32_t away);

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
    std::unique_ptr<CTrainingTuning> m_pTrainingState;

    bool InitTeamsFromDatabase(const Sdk::CArchive& archive);

    std::unique_ptr<CMatchTrainingRecord> m_pTraining;
    int32_t m_aiTeamListingIds[2] = {0, 0};
    int32_t m_aiTactics[2] = {0, 0};
    std::unique_ptr<std::array<CMatchTeam, 2>> m_pTeams;
    std::unique_ptr<std::array<CMatchTeamDatabase, 2>> m_pTeamDatabases;
    std::unique_ptr<std::array<CMatchResult, 2>> m_pResults;
    bool m_bLocalTwoPlayer = false;
    int32_t m_iDifficultyLevel = 0;
    bool m_bDeathZone = false;
    int m_iPreferredSide = -1;
    CDBRow m_rules;
    CDBRow m_calendar;
    int m_iConcedingSide = -1;
};

} // namespace KR
