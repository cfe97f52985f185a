#pragma once
// The figures of a finished match as rows: the merge of the players'
// "Statistics_Players" figures into the team's "Statistics_Teams" figures,
// the figures one team sustains from what the other inflicts, the copy of a
// team's figures into the match's "Calendar" row, and the debriefing's
// arithmetic (winnings, spiralling expenses, match rating). The match
// manager (ManagerMatch.h) runs them on its result records.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/DB/DBRow.h"

namespace KR {

namespace MatchStatistics {

// Column counts of the rows these functions work on.
inline constexpr size_t kPlayerStatisticsColumns = 23;  // "Statistics_Players"
inline constexpr size_t kTeamStatisticsColumns = 39;    // "Statistics_Teams"
inline constexpr size_t kCalendarColumns = 75;          // "Calendar"

// "Statistics_Teams" positions.
inline constexpr int kTeamMVP = 3;
inline constexpr int kTeamInflictedFirst = 4;   // 11 inflicted figures: 4 .. 14
inline constexpr int kTeamSustainedFirst = 15;  // the same 11, sustained: 15 .. 25
inline constexpr int kTeamFigureCount = 11;
inline constexpr int kTeamInflictedPasses = 4;
inline constexpr int kTeamInflictedCatches = 5;
inline constexpr int kTeamInflictedInterceptions = 6;
inline constexpr int kTeamInflictedTouchdowns = 7;
inline constexpr int kTeamInflictedCasualties = 8;
inline constexpr int kTeamInflictedDead = 12;
inline constexpr int kTeamCashEarned = 35;
inline constexpr int kTeamPossession = 36;
inline constexpr int kTeamOccupationOwn = 37;
inline constexpr int kTeamOccupationTheir = 38;

// "Statistics_Players" positions.
inline constexpr int kPlayerMatchPlayed = 2;
inline constexpr int kPlayerMVP = 3;
inline constexpr int kPlayerInflictedTouchdowns = 7;
inline constexpr int kPlayerSustainedCasualties = 17;
inline constexpr int kPlayerSustainedKO = 19;
inline constexpr int kPlayerSustainedStuns = 20;

// "Calendar" positions of the figures of each side.
inline constexpr int kCalendarHomeScore = 41;
inline constexpr int kCalendarAwayScore = 10;
inline constexpr int kCalendarSpectators = 72;
inline constexpr int kCalendarRating = 73;

// One (player position, team position) pair of the merge, in merge order.
struct CMergePair {
    int m_iPlayer;
    int m_iTeam;
};
// The 18 pairs: "iMVP", the inflicted figures (stuns excepted) and the
// sustained interceptions, casualties, tackles, KOs, injuries and dead.
const std::vector<CMergePair>& GetMergePairs();

// Sets every team position of the merge to the sum, over the players, of
// their value at the player position (each read as a signed 32-bit integer,
// text converted as the tagged value converts it). No players: 0. Positions
// outside a row count 0 / are not written.
void MergePlayerFigures(CDBRow& team, const std::vector<const CDBRow*>& players);

// For "Passes", "Catches", "Touchdowns", "MetersRunning" and "MetersPassing":
// home sustained = away inflicted, then away sustained = home inflicted
// (values copied with their types).
void ExchangeSustainedFigures(CDBRow& home, CDBRow& away);

// Copies the team figures into the calendar's "Home_" or "Away_" columns, in
// calendar order: possession, own occupation, their occupation, MVPs, the 11
// inflicted, the 11 sustained, cash earned (values copied with their types).
void CopyTeamFiguresToCalendar(const CDBRow& team, CDBRow& calendar, bool home);

// The cash each side earns: (die + fan advantage) x 10000, 10000 more for the
// side with the higher score (both on a draw); a conceding side (0 or 1)
// gives its cash to the other. conceding -1: nobody conceded.
void ComputeWinnings(const uint8_t dice[2], const uint8_t fanAdvantages[2], const uint8_t scores[2], int conceding,
                     int32_t cashEarned[2]);

} // namespace MatchStatistics

} // namespace KR
