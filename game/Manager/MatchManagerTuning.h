#pragma once
// The match manager's tuning, read once by its Init from the "Match" node
// of the managers' configuration: the debriefing values, the forces and
// weaknesses of a team, the inducement money and the training state.
//
// Keys are slash-separated paths below the node, looked up without regard to
// case; an absent scalar reads 0 and an absent range (0, 0). Ranges are
// "(a,b)" texts, kept in the written order.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/Manager/MatchPlayerInit.h"

namespace Sdk {
class CDataTree;
}

namespace KR {

// One rating bonus by the number of dead players ("GreaterThan": "Nb", "Add").
struct CDeadRatingBonus {
    int8_t m_iNb = 0;
    int8_t m_iAdd = 0;
};

// One spiralling-expenses bracket ("Value": "Range", "Cash").
struct CSpirallingExpensesBracket {
    int32_t m_iMin = 0;
    int32_t m_iMax = 0;
    int32_t m_iCash = 0;
};

// "MatchDebriefing/...".
struct CMatchDebriefingTuning {
    int32_t m_iRatingMin = 0, m_iRatingMax = 0;  // "Rating/Range"
    float m_fTouchdownMultiplier = 0.0f;         // "Rating/Touchdowns/TT/Multiplier"
    int8_t m_iTouchdownMax = 0;                  // "Rating/Touchdowns/Max"
    float m_fCasualtyMultiplier = 0.0f;          // "Rating/Casualties/RT/Multiplier"
    int8_t m_iCasualtyMax = 0;                   // "Rating/Casualties/Max"
    float m_fBallActionMultiplier = 0.0f;        // "Rating/BallActions/RT/Multiplier"
    int8_t m_iBallActionMax = 0;                 // "Rating/BallActions/Max"
    int8_t m_iScoreDifferenceThreshold = 0;      // "Rating/ScoreDifference/Threshold"
    int8_t m_iScoreDifferenceMax = 0;            // "Rating/ScoreDifference/Max"
    std::vector<CDeadRatingBonus> m_vecDeadTT;   // "Rating/Dead/TT"
    std::vector<CDeadRatingBonus> m_vecDeadRT;   // "Rating/Dead/RT"
    uint8_t m_uWinnerPopularityProbability = 0;  // "Popularity/Winner/Probability"
    int8_t m_iWinnerPopularityNb = 0;            // "Popularity/Winner/Nb"
    uint8_t m_uLoserPopularityProbability = 0;   // "Popularity/Loser/Probability"
    int8_t m_iLoserPopularityNb = 0;             // "Popularity/Loser/Nb"
    uint8_t m_uTouchdownPopularityNb = 0;        // "Popularity/Touchdown/Nb"
    uint8_t m_uTouchdownProbabilityModifier = 0; // "Popularity/Touchdown/ProbabilityModifier"
    uint8_t m_uCasualtyPopularityNb = 0;         // "Popularity/Casualty/Nb"
    uint8_t m_uCasualtyProbabilityModifier = 0;  // "Popularity/Casualty/ProbabilityModifier"
    int32_t m_iRandomMoneyMin = 0, m_iRandomMoneyMax = 0;  // "Treasury/RandomMoney"
    uint32_t m_uAddPerDead = 0;                  // "Treasury/AddPerDead"
    uint32_t m_uAddToMVPTeam = 0;                // "Treasury/AddToMVPTeam"
    uint8_t m_uWinnerShare = 0;                  // "Treasury/Share/Winner"
    uint8_t m_uLoserShare = 0;                   // "Treasury/Share/Loser"
    uint32_t m_uSpectatorsMultiplier = 0;        // "Spectators/Multiplier"
    uint32_t m_uSpectatorsPerTouchdown = 0;      // "Spectators/AddPerTouchdown"
    uint32_t m_uSpectatorsPerCasualty = 0;       // "Spectators/AddPerCasualty"
    uint8_t m_uPointsWin = 0;                    // "Points/Win"
    uint8_t m_uPointsDraw = 0;                   // "Points/Draw"
    uint8_t m_uPointsLoss = 0;                   // "Points/Loss"
    uint8_t m_uPrematureEndTouchdowns = 0;       // "PrematureEndOfMatch/NbTouchdownsToAdd"
    std::vector<CSpirallingExpensesBracket> m_vecSpirallingExpenses;  // "SpirallingExpenses" "Value"s
    uint32_t m_uSpirallingMaxValue = 0;          // "SpirallingExpenses/Max/Value"
    uint32_t m_uSpirallingMaxStep = 0;           // "SpirallingExpenses/Max/Step"
    uint32_t m_uSpirallingMaxCash = 0;           // "SpirallingExpenses/Max/Cash"
};

// "ForcesAndWeaknesses/...".
struct CForcesAndWeaknessesTuning {
    uint32_t m_uRefresh = 0;
    uint32_t m_uAgilityDivisor = 0;
    uint32_t m_uMovementAllowanceDivisor = 0;
    uint32_t m_uArmourValueDivisor = 0;
    uint32_t m_uStrengthDivisor = 0;
    std::pair<float, float> m_PassRunClamp{0.0f, 0.0f};
    uint32_t m_uPassRunDivisor = 0;
    std::pair<float, float> m_CoolViolentClamp{0.0f, 0.0f};
    uint32_t m_uCoolViolentDivisor = 0;
    std::pair<float, float> m_SlowFastClamp{0.0f, 0.0f};
    uint32_t m_uSlowFastDivisor = 0;
};

// "Inducements/..." (money). The computer's purchase settings of
// "Inducements/AI" are read beside it by the match manager.
struct CInducementsTuning {
    uint32_t m_uMostValuedTeamCash = 0;            // "Cash/MostValuedTeamCash"
    uint32_t m_uTeamValueDifferenceMultiplier = 0; // "Cash/TeamValueDifferenceMultiplier"
    uint32_t m_uAIPettyCashThreshold = 0;          // "PettyCash/AI/CashThreshold"
    uint32_t m_uAIPettyCashToAdd = 0;              // "PettyCash/AI/CashToAdd"
};

// The training state: the one pre-match training session that may run.
struct CTrainingTuning {
    float m_fDefaultDuration = 0.0f;  // "Training/DefaultDuration", seconds
    float m_fCurrentDuration = 0.0f;  // of the running session
    float m_fProgress = 0.0f;         // (elapsed / duration)^2; above 1 the session failed
    float m_fElapsed = 0.0f;          // seconds since the start
    CMatchPlayerInit* m_pPlayer = nullptr;        // the trained player (not owned)
    std::unique_ptr<CDBRow> m_pCharacteristic;    // copy of the trained "Characteristics" row (9 values)
    bool m_bRunning = false;
    bool m_bSuccess = false;          // result of the last stop
    float m_fGain = 0.0f;             // progress gained by the last stop
};

// The keys that must be present below "Match" before anything is read (41,
// checked in order; false at the first absent one or for a null node).
bool HasRequiredMatchKeys(const Sdk::CDataTree* node);
// The required keys, in checking order (41 entries).
const std::vector<const char*>& GetRequiredMatchKeys();

// Reads every tuning value (not "Inducements/AI") into tuning, in the order
// of the configuration. False when "MatchDebriefing/Rating/Dead" is missing,
// one of its "GreaterThan" entries lacks "Nb" or "Add", or
// "MatchDebriefing/SpirallingExpenses" is missing; nothing is logged.
// The current training duration takes the default duration.
bool ReadMatchManagerTuning(const Sdk::CDataTree& node, CMatchDebriefingTuning& debriefing,
                            CForcesAndWeaknessesTuning& forces, CInducementsTuning& inducements,
                            CTrainingTuning& training);

// The spiralling-expenses table of a "SpirallingExpenses" node: every "Value"
// child ("Range" kept as written, "Cash") appended in order, then "Max/Value",
// "Max/Step", "Max/Cash". False for a null node.
bool ReadSpirallingExpenses(const Sdk::CDataTree* node, CMatchDebriefingTuning& tuning);

} // namespace KR
