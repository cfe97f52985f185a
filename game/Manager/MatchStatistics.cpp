#include "game/Manager/MatchStatistics.h"

namespace KR {

namespace MatchStatistics {

namespace {

int32_t ReadFigure(const CDBRow& row, int position) { return row.HasPosition(position) ? row.GetIntAt(position) : 0; }

void CopyFigure(const CDBRow& from, int fromPosition, CDBRow& to, int toPosition) {
    if (from.HasPosition(fromPosition) && to.HasPosition(toPosition))
        to[static_cast<size_t>(toPosition)] = from[static_cast<size_t>(fromPosition)];
}

// The calendar position of the first figure (possession) and of the cash of a side.
constexpr int kCalendarHomePossession = 44;
constexpr int kCalendarAwayPossession = 13;
constexpr int kCalendarHomeCash = 43;
constexpr int kCalendarAwayCash = 12;

} // namespace

const std::vector<CMergePair>& GetMergePairs() {
    static const std::vector<CMergePair> pairs = {
        {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {12, 11},
        {13, 12}, {14, 13}, {15, 14}, {16, 17}, {17, 19}, {18, 20}, {19, 21}, {21, 22}, {22, 23},
    };
    return pairs;
}

void MergePlayerFigures(CDBRow& team, const std::vector<const CDBRow*>& players) {
    for (const CMergePair& pair : GetMergePairs()) {
        int32_t sum = 0;
        for (const CDBRow* player : players)
            if (player) sum += ReadFigure(*player, pair.m_iPlayer);
        if (team.HasPosition(pair.m_iTeam)) team[static_cast<size_t>(pair.m_iTeam)].SetInt32(sum);
    }
}

void ExchangeSustainedFigures(CDBRow& home, CDBRow& away) {
    // Passes, catches, touchdowns, metres running, metres passing.
    for (const int inflicted : {4, 5, 7, 13, 14}) {
        const int sustained = inflicted + kTeamFigureCount;
        CopyFigure(away, inflicted, home, sustained);
        CopyFigure(home, inflicted, away, sustained);
    }
}

void CopyTeamFiguresToCalendar(const CDBRow& team, CDBRow& calendar, bool home) {
    int position = home ? kCalendarHomePossession : kCalendarAwayPossession;
    // Possession, own occupation, their occupation, MVPs.
    for (const int figure : {kTeamPossession, kTeamOccupationOwn, kTeamOccupationTheir, kTeamMVP})
        CopyFigure(team, figure, calendar, position++);
    // The 11 inflicted then the 11 sustained figures follow one another in both rows.
    for (int figure = kTeamInflictedFirst; figure < kTeamSustainedFirst + kTeamFigureCount; ++figure)
        CopyFigure(team, figure, calendar, position++);
    CopyFigure(team, kTeamCashEarned, calendar, home ? kCalendarHomeCash : kCalendarAwayCash);
}

void ComputeWinnings(const uint8_t dice[2], const uint8_t fanAdvantages[2], const uint8_t scores[2], int conceding,
                     int32_t cashEarned[2]) {
    for (int side = 0; side < 2; ++side) cashEarned[side] = (dice[side] + fanAdvantages[side]) * 10000;
    if (scores[0] >= scores[1]) cashEarned[0] += 10000;
    if (scores[1] >= scores[0]) cashEarned[1] += 10000;
    if (conceding == 0 || conceding == 1) {
        const int other = 1 - conceding;
        cashEarned[other] += cashEarned[conceding];
        cashEarned[conceding] = 0;
    }
}

} // namespace MatchStatistics

} // namespace KR
