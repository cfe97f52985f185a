#pragma once
// KR::CMatchSimulator: plays, without a pitch, the matches of a championship
// or campaign day that the user does not play, one match per Update. Each
// match is set up in the match manager like a played match, its result and
// statistics are drawn in eight steps, and the match manager's statistics
// and the championship's end-of-match processing book it.
//
// Every draw comes from the game's unsynchronised generator (the services'
// m_pUnsyncRandom): a simulated day never moves the match generator.
//
// Init reads the simulator's tuning below "Simulator" of the "Match" node
// (27 required paths, see GetTuningKeys) and copies the character manager's
// casualty types (the first row is the type of a simulated casualty, the
// last the type of a simulated death).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Sdk/Utility/Random.h"
#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerCharacter;
class CManagerChampionship;
class CManagerMatch;
struct CForcesAndWeaknessesTuning;

// The simulator's tuning ("Simulator/..." below the "Match" node).
struct CMatchSimulatorTuning {
    // A dead or casualty step: the count of events and its (unused) cool-violent multiplier.
    struct CCountStep {
        uint8_t m_uNb = 0;
        uint8_t m_uCoolViolentRatioMultiplier = 0;
    };

    std::pair<int32_t, int32_t> m_RangeNbTouchdownsLoser{0, 0};
    std::pair<int32_t, int32_t> m_RangeNbTouchdownsWinnerToAdd{0, 0};
    uint8_t m_uWorstTeamValuePercentage = 0;
    uint8_t m_uBallPossessionStart = 0;
    uint8_t m_uPitchOccupationStart = 0;
    std::pair<float, float> m_InterceptionMultiplier{0.0f, 0.0f};
    uint8_t m_uPassingAgilityDivisor = 0;
    uint8_t m_uPassingPassRunMultiplier = 0;
    uint8_t m_uPassingPercentage = 0;
    uint8_t m_uRunningMultiplier = 0;
    uint8_t m_uRunningMaxAverageAgility = 0;
    uint8_t m_uRunningAgilityDivisor = 0;
    uint8_t m_uRunningPassRunMultiplier = 0;  // kept; no step uses it
    std::pair<int32_t, int32_t> m_RangeNbBallCarriers{0, 0};
    uint8_t m_uRunningPercentage = 0;
    std::pair<int32_t, int32_t> m_RangeNbTackles{0, 0};
    uint8_t m_uPassesMinModifier = 0;
    uint8_t m_uPassesMinPassRunMultiplier = 0;
    uint8_t m_uPassesMaxModifier = 0;
    uint8_t m_uPassesMaxPassRunMultiplier = 0;
    std::pair<int32_t, int32_t> m_RangeCatchesPercentage{0, 0};
    std::map<uint8_t, uint8_t> m_mapKOSteps;  // upper bound "Max" -> "Nb"
    uint8_t m_uKOSpectatorsPercentage = 0;
    std::map<uint32_t, CCountStep> m_mapDeadSteps;
    uint8_t m_uDeadSpectatorsPercentage = 0;
    std::map<uint32_t, CCountStep> m_mapCasualtySteps;
    uint8_t m_uCasualtySpectatorsPercentage = 0;
};

// What the steps read and write of one player's result record (not owned).
struct CSimulatedPlayer {
    CDBRow* m_pPlayer = nullptr;         // "Player_Listing" row ("bDead" is written)
    CDBRow* m_pStatistics = nullptr;     // "Statistics_Players" row of the match
    int32_t* m_pExperience = nullptr;    // match experience
    int32_t* m_pFirstCasualty = nullptr; // casualty type suffered in the match
};

// What the steps read and write of a side's result record (not owned).
struct CSimulatedSide {
    int32_t m_iTeamId = 0;
    CDBRow* m_pTeam = nullptr;        // "Team_Listing" row ("iValue", "iPopularity")
    CDBRow* m_pStatistics = nullptr;  // "Statistics_Teams" row of the match
    uint8_t* m_pScore = nullptr;
};

// One side of the match being simulated (0 home, 1 away).
struct CSimulatedTeam {
    float m_fArmourTotal = 0.0f;
    float m_fStrengthTotal = 0.0f;
    float m_fAgilityTotal = 0.0f;
    float m_fHandlingAgilityTotal = 0.0f;  // players of types other than 31 and 46
    float m_fCarrierWeightTotal = 0.0f;    // movement + agility + strength
    float m_fAverageAgility = 0.0f;
    float m_fPassRunRatio = 0.0f;
    float m_fCoolViolentRatio = 0.0f;
    float m_fSlowFastRatio = 0.0f;
    uint32_t m_uDead = 0;           // inflicted by the side
    uint32_t m_uCasualties = 0;
    uint32_t m_uKOs = 0;
    uint32_t m_uPasses = 0;
    uint32_t m_uCatches = 0;
    uint32_t m_uTackles = 0;
    uint32_t m_uInterceptions = 0;
    CSimulatedSide m_side;                         // the side's result record
    std::vector<CDBRow> m_vecPlayerRows;           // copies of the players' rows, in order
    std::vector<CSimulatedPlayer> m_vecPlayers;    // the available players, in order
    std::vector<CSimulatedPlayer*> m_vecPassers;   // in the order of their first pass

    // Adds a player to the side and to its totals (movement, strength,
    // agility, armour of his row; the handling total without types 31 and
    // 46), copies his row and clears his experience; then the average
    // agility (0 for a side without players).
    void AddPlayer(const CSimulatedPlayer& player);
};

class CMatchSimulator : public CManagerBase {
public:
    CMatchSimulator();
    ~CMatchSimulator() override;

    // See above. False (nothing created) for a null node or a missing key;
    // false after reading the tuning when the character manager has no
    // casualty types.
    bool Init(const Sdk::CDataTree* node) override;
    // Ends any run and frees the queue, the rules and the tuning.
    void Release() override;
    // Simulates the next queued match (the last row first). True while all is
    // well; a failed match ends the run (the remaining rows are dropped) and
    // gives false once.
    virtual bool Update(float frameTime);

    // The managers a simulated match goes through (set by KR::CManager before Init).
    void SetManagers(CManagerCharacter* character, CManagerMatch* match, CManagerChampionship* championship);

    // Starts a run over the calendar rows with the competition's rules row
    // (any previous run is dropped). True.
    bool Start(const std::vector<CDBRow>& matches, const CDBRow& rules);
    bool IsRunning() const { return m_bRunning; }
    uint32_t GetNbMatches() const { return m_uiNbMatches; }
    size_t GetNbQueued() const { return m_pQueue ? m_pQueue->size() : 0; }

    // With an empty queue: done, true. Otherwise simulates the last queued
    // row, removes it, done = the queue is empty; the simulation's result.
    bool SimulateNext(bool& done);
    // One simulated match of the calendar row under the rules row.
    bool SimulateMatch(const CDBRow& match, const CDBRow& rules);

    // Sets the two sides up for the steps: their records, their available
    // players (with the totals) and their match-up ratios from the match
    // manager's forces-and-weaknesses tuning (the given one when not null).
    // False when the ratios cannot be computed.
    bool SetUpSimulatedTeams(const CSimulatedSide (&sides)[2], const std::vector<CSimulatedPlayer> (&players)[2],
                             const CForcesAndWeaknessesTuning* forces = nullptr);
    // The gates of both sides ((popularity + d6 + d6) x 1000, home dice
    // first) and their fan advantages.
    void ComputeGates(const uint32_t (&popularity)[2], uint32_t (&spectators)[2], uint8_t (&fanAdvantage)[2]);
    // The eight steps, in order.
    void RunSteps();

    // The eight steps of a match, in this order.
    void ComputeScore();
    void ComputeBallPossession();
    void ComputePitchOccupation();
    void ComputeNumberOfDead();
    void ComputeNumberOfKOs();
    void ComputeNumberOfCasualties();
    void ComputeMainStatistics();
    void ComputeInterdependentStatistics();

    // True when a's movement + agility + strength is lower than b's.
    static bool CompareBallCarriers(const CSimulatedPlayer* a, const CSimulatedPlayer* b);

    // The 27 paths of the tuning, in checking order.
    static const std::vector<const char*>& GetTuningKeys();
    // Every tuning path exists below the node (false for a null node).
    static bool HasAllTuningKeys(const Sdk::CDataTree* node);
    const CMatchSimulatorTuning* GetTuning() const { return m_pTuning.get(); }
    const std::vector<CDBRow>& GetCasualtyTypes() const { return m_vecCasualtyTypes; }
    // The working records of the match being simulated (null between matches).
    std::array<CSimulatedTeam, 2>* GetSimulatedTeams() const { return m_pSimulatedTeams.get(); }
    void CreateSimulatedTeams();
    void DeleteSimulatedTeams();
    // Sets the tuning of the steps (replacing the one read by Init).
    void SetTuning(const CMatchSimulatorTuning& tuning) { m_pTuning = std::make_unique<CMatchSimulatorTuning>(tuning); }
    void SetCasualtyTypes(const std::vector<CDBRow>& types) { m_vecCasualtyTypes = types; }
    // Fan advantage of a gate against the other's: 0 when not above it, 2
    // from twice it, else 1.
    static uint8_t ComputeFanAdvantage(uint32_t own, uint32_t other);

private:
    // The draws of the simulation (the unsynchronised generator).
    Sdk::CRandom& Random();
    void StopRun();
    // Counts events from a dead or casualty step table.
    uint32_t DrawCountFromSteps(const std::map<uint32_t, CMatchSimulatorTuning::CCountStep>& steps);
    void ShareOutByArmour(uint32_t count, uint32_t CSimulatedTeam::*field);
    void ComputeSideMainStatistics(CSimulatedTeam& team);
    void ComputeSideInterdependentStatistics(CSimulatedTeam& team, CSimulatedTeam& other);

    bool m_bRunning = false;
    uint32_t m_uiNbMatches = 0;
    std::unique_ptr<CMatchSimulatorTuning> m_pTuning;
    std::unique_ptr<std::vector<CDBRow>> m_pQueue;
    std::unique_ptr<CDBRow> m_pRules;
    std::unique_ptr<std::array<CSimulatedTeam, 2>> m_pSimulatedTeams;
    std::vector<CDBRow> m_vecCasualtyTypes;

    CManagerCharacter* m_pManagerCharacter = nullptr;
    CManagerMatch* m_pManagerMatch = nullptr;
    CManagerChampionship* m_pManagerChampionship = nullptr;
    Sdk::CRandom m_random;
};

} // namespace KR
