// The end-of-match statistics and debriefing of the match manager: the merge
// of the players' figures into the teams', the calendar row, the MVPs and
// ageing, the popularity roll, spectators, winnings, spiralling expenses and
// the match rating.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Utility/Random.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/MatchStatistics.h"

namespace KR {

namespace {

// A die of the debriefing: the generator's next non-negative value modulo 6, plus 1.
uint8_t DebriefingDie(Sdk::CRandom& generator) { return static_cast<uint8_t>(generator.NextInt() % 6 + 1); }

// The statistics column of a player's figure, read as a signed 32-bit integer.
int32_t PlayerFigure(const CMatchPlayerResult& player, int position) {
    return player.m_statistics.HasPosition(position) ? player.m_statistics.GetIntAt(static_cast<size_t>(position)) : 0;
}

int32_t TeamFigure(const CMatchTeamResult& team, int position) {
    return team.m_statistics.HasPosition(position) ? team.m_statistics.GetIntAt(static_cast<size_t>(position)) : 0;
}

} // namespace

bool CManagerMatch::ComputeMatchStatistics(Sdk::CRandom& generator) {
    Sdk::CLog* log = GetServices().m_pLog;
    if (log) Sdk::CLog::SetCurrent(log);
    Sdk::CLogBlock block(log, "Compute match statistics");
    if (m_calendar.size() < MatchStatistics::kCalendarColumns) {
        SDK_WARNING("Null calendar row pointer!");
        return false;
    }
    if (!m_pTeamStatistics) {
        SDK_WARNING("Null team data pointer!");
        return false;
    }
    if (!ComputeTeamsStatistics()) return false;

    CMatchTeamResult& home = (*m_pTeamStatistics)[0];
    CMatchTeamResult& away = (*m_pTeamStatistics)[1];
    m_calendar[MatchStatistics::kCalendarHomeScore].SetUInt8(home.m_uiScore);
    m_calendar[MatchStatistics::kCalendarAwayScore].SetUInt8(away.m_uiScore);
    SDK_LOG(log).WriteLine("Insert home team stats in match stats");
    MatchStatistics::CopyTeamFiguresToCalendar(home.m_statistics, m_calendar, true);
    SDK_LOG(log).WriteLine("Insert away team stats in match stats");
    MatchStatistics::CopyTeamFiguresToCalendar(away.m_statistics, m_calendar, false);

    const bool done = ComputeMVPsAndAgeing(generator) && RollPopularity(generator) && ComputeSpectators() &&
                      ComputeWinnings(generator) && ComputeSpirallingExpenses() && ComputeMatchRating();
    // The MVPs and the cash earned are known only now: the calendar keeps
    // the final figures, not those of before the debriefing.
    MatchStatistics::CopyTeamFiguresToCalendar(home.m_statistics, m_calendar, true);
    MatchStatistics::CopyTeamFiguresToCalendar(away.m_statistics, m_calendar, false);
    return done;
}

bool CManagerMatch::ComputeTeamsStatistics() {
    Sdk::CLog* log = GetServices().m_pLog;
    if (log) Sdk::CLog::SetCurrent(log);
    Sdk::CLogBlock block(log, "Compute teams statistics");
    if (m_calendar.size() < MatchStatistics::kCalendarColumns) {
        SDK_WARNING("Null calendar row pointer!");
        return false;
    }
    if (!m_pTeamStatistics) return false;
    SDK_LOG(log).WriteLine("Merge players stats to team stats");
    for (CMatchTeamResult& team : *m_pTeamStatistics) {
        std::vector<const CDBRow*> players;
        for (const CMatchPlayerResult& player : team.m_players) players.push_back(&player.m_statistics);
        MatchStatistics::MergePlayerFigures(team.m_statistics, players);
    }
    SDK_LOG(log).WriteLine("Set sustained values");
    MatchStatistics::ExchangeSustainedFigures((*m_pTeamStatistics)[0].m_statistics,
                                              (*m_pTeamStatistics)[1].m_statistics);
    return true;
}

bool CManagerMatch::ComputeMVPsAndAgeing(Sdk::CRandom& generator) {
    m_apMVP[0] = nullptr;
    m_apMVP[1] = nullptr;
    if (!m_pTeamStatistics) return true;
    const CManagerCharacter::SAgeingLosses* ageing = m_pCharacters ? m_pCharacters->GetAgeingLosses() : nullptr;
    const CManagerCharacter::SExperienceGains* gains =
        m_pCharacters ? m_pCharacters->GetExperienceGains() : nullptr;
    const bool onlyPlayers = IsRulesAbove_1_0_1_7();

    for (int side = 0; side < 2; ++side) {
        CMatchTeamResult& team = (*m_pTeamStatistics)[static_cast<size_t>(side)];
        int mvps = 1;
        if (m_iCurrentTeam == side) mvps = 0;
        else if (m_iCurrentTeam == 1 - side) mvps = 2;

        std::vector<CMatchPlayerResult*> candidates;
        for (CMatchPlayerResult& player : team.m_players) {
            if (player.m_bDead) player.m_player.SetInt(DBColumn_bDead_42(), 1);
            const int32_t played = PlayerFigure(player, MatchStatistics::kPlayerMatchPlayed);
            if (!onlyPlayers || played != 0) candidates.push_back(&player);
            if (played == 0) continue;
            if (ageing) {
                const double cost = static_cast<double>(ageing->m_fPerStun) *
                                        PlayerFigure(player, MatchStatistics::kPlayerSustainedStuns) +
                                    static_cast<double>(ageing->m_fPerCasualty) *
                                        PlayerFigure(player, MatchStatistics::kPlayerSustainedCasualties) +
                                    PlayerFigure(player, MatchStatistics::kPlayerSustainedKO) *
                                        static_cast<double>(ageing->m_fPerKO);
                player.m_fAgeing = static_cast<float>(cost + static_cast<double>(ageing->m_fWhenPlayingMatch));
            }
            const float stored = player.m_player.GetFloat(DBColumn_fAgeing_11());
            player.m_player.SetFloat(DBColumn_fAgeing_11(), stored >= 0.0f ? stored : 0.0f);
        }

        if (mvps == 0 || candidates.size() < static_cast<size_t>(mvps)) continue;
        // Drawn without repetition; the pool holds at least as many
        // candidates as there are awards, so it never runs dry here.
        Sdk::CRandomSequence draw(0, static_cast<int32_t>(candidates.size()) - 1, &generator);
        for (int award = 0; award < mvps; ++award) {
            CMatchPlayerResult*& slot = m_apMVP[0] == nullptr ? m_apMVP[0] : m_apMVP[1];
            const int32_t position = draw.Draw();
            CMatchPlayerResult* mvp = candidates[static_cast<size_t>(position)];
            mvp->m_iExperience += gains ? gains->m_uiMVP : 0;
            mvp->m_statistics[MatchStatistics::kPlayerMVP].SetInt32(1);
            slot = mvp;
            Sdk::CAny& teamMVPs = team.m_statistics[MatchStatistics::kTeamMVP];
            teamMVPs.SetInt32(teamMVPs.GetInt32() + 1);
        }
    }
    return true;
}

bool CManagerMatch::RollPopularity(Sdk::CRandom& generator) {
    if (!m_pTeamStatistics) return true;
    CMatchTeamResult* sides[2] = {&(*m_pTeamStatistics)[0], &(*m_pTeamStatistics)[1]};
    for (CMatchTeamResult* side : sides) side->m_iPopularityChange = 0;
    const auto popularity = [](const CMatchTeamResult& side) { return side.m_team.GetInt(DBColumn_iPopularity_8()); };
    if (sides[0]->m_uiScore != sides[1]->m_uiScore) {
        CMatchTeamResult& winner = *sides[sides[0]->m_uiScore > sides[1]->m_uiScore ? 0 : 1];
        CMatchTeamResult& loser = *sides[sides[0]->m_uiScore > sides[1]->m_uiScore ? 1 : 0];
        int sum = 0;
        for (uint8_t& die : winner.m_auiPopularityDice) sum += die = DebriefingDie(generator);
        if (sum > popularity(winner)) winner.m_iPopularityChange = 1;
        sum = 0;
        for (int d = 0; d < 2; ++d) sum += loser.m_auiPopularityDice[d] = DebriefingDie(generator);
        if (sum < popularity(loser)) loser.m_iPopularityChange = -1;
    } else {
        for (CMatchTeamResult* side : sides) {
            int sum = 0;
            for (int d = 0; d < 2; ++d) sum += side->m_auiPopularityDice[d] = DebriefingDie(generator);
            const int32_t own = popularity(*side);
            side->m_iPopularityChange = static_cast<int8_t>(sum > own ? 1 : sum < own ? -1 : 0);
        }
    }
    if (IsSide(m_iCurrentTeam)) sides[m_iCurrentTeam]->m_iPopularityChange = -1;
    return true;
}

bool CManagerMatch::ComputeSpectators() {
    if (!m_pTeamStatistics || m_calendar.size() < MatchStatistics::kCalendarColumns) return true;
    const uint32_t total = (*m_pTeamStatistics)[0].m_uiSpectators + (*m_pTeamStatistics)[1].m_uiSpectators;
    m_calendar[MatchStatistics::kCalendarSpectators].SetUInt32(total);
    return true;
}

bool CManagerMatch::ComputeWinnings(Sdk::CRandom& generator) {
    if (!m_pTeamStatistics) return true;
    CMatchTeamResult& home = (*m_pTeamStatistics)[0];
    CMatchTeamResult& away = (*m_pTeamStatistics)[1];
    home.m_uiWinningsDie = DebriefingDie(generator);
    away.m_uiWinningsDie = DebriefingDie(generator);
    const uint8_t dice[2] = {home.m_uiWinningsDie, away.m_uiWinningsDie};
    const uint8_t fans[2] = {home.m_uiFanAdvantage, away.m_uiFanAdvantage};
    const uint8_t scores[2] = {home.m_uiScore, away.m_uiScore};
    int32_t cash[2] = {0, 0};
    MatchStatistics::ComputeWinnings(dice, fans, scores, m_iCurrentTeam, cash);
    home.m_iMoneyEarned = cash[0];
    away.m_iMoneyEarned = cash[1];
    home.m_statistics[MatchStatistics::kTeamCashEarned].SetUInt32(static_cast<uint32_t>(cash[0]));
    away.m_statistics[MatchStatistics::kTeamCashEarned].SetUInt32(static_cast<uint32_t>(cash[1]));
    return true;
}

bool CManagerMatch::ComputeSpirallingExpenses() {
    if (!m_pTeamStatistics || !m_pDebriefingSettings) return true;
    const CMatchDebriefingTuning& tuning = *m_pDebriefingSettings;
    for (CMatchTeamResult& team : *m_pTeamStatistics) {
        const uint32_t value = static_cast<uint32_t>(team.m_team.GetInt(DBColumn_iValue_7()));
        if (value >= tuning.m_uSpirallingMaxValue) {
            // Every full step above the maximum value costs the step's cash on
            // top of the last bracket's. A step of 0 adds no steps, an empty
            // bracket list no bracket cash (the tuning should hold neither).
            const uint32_t steps =
                tuning.m_uSpirallingMaxStep != 0 ? (value - tuning.m_uSpirallingMaxValue) / tuning.m_uSpirallingMaxStep : 0;
            const int32_t last =
                tuning.m_vecSpirallingExpenses.empty() ? 0 : tuning.m_vecSpirallingExpenses.back().m_iCash;
            team.m_iMoneySpent = static_cast<int32_t>(steps * tuning.m_uSpirallingMaxCash) + last;
            continue;
        }
        for (const CSpirallingExpensesBracket& bracket : tuning.m_vecSpirallingExpenses) {
            if (static_cast<uint32_t>(bracket.m_iMin) <= value && value <= static_cast<uint32_t>(bracket.m_iMax)) {
                team.m_iMoneySpent = bracket.m_iCash;
                break;
            }
        }
    }
    return true;
}

bool CManagerMatch::ComputeMatchRating() {
    if (!m_pTeamStatistics || !m_pDebriefingSettings || m_calendar.size() < MatchStatistics::kCalendarColumns)
        return true;
    const CMatchDebriefingTuning& tuning = *m_pDebriefingSettings;
    const CMatchTeamResult& home = (*m_pTeamStatistics)[0];
    const CMatchTeamResult& away = (*m_pTeamStatistics)[1];
    const bool realTime = m_rules.size() > 5 && m_rules.GetBool(DBColumn_bRealTime_5());

    int32_t ballActions = 0;
    for (const CMatchTeamResult* team : {&home, &away})
        ballActions += TeamFigure(*team, MatchStatistics::kTeamInflictedPasses) +
                       TeamFigure(*team, MatchStatistics::kTeamInflictedInterceptions) +
                       TeamFigure(*team, MatchStatistics::kTeamInflictedCatches);
    ballActions = std::min<int32_t>(ballActions, tuning.m_iBallActionMax);
    const int32_t homeTouchdowns = TeamFigure(home, MatchStatistics::kTeamInflictedTouchdowns);
    const int32_t awayTouchdowns = TeamFigure(away, MatchStatistics::kTeamInflictedTouchdowns);
    int32_t touchdowns = homeTouchdowns + awayTouchdowns;
    int32_t casualties = TeamFigure(home, MatchStatistics::kTeamInflictedCasualties) +
                         TeamFigure(away, MatchStatistics::kTeamInflictedCasualties);
    const std::vector<CDeadRatingBonus>* bonuses = &tuning.m_vecDeadTT;
    if (realTime) {
        ballActions = static_cast<int32_t>(tuning.m_fBallActionMultiplier * static_cast<float>(ballActions));
        casualties = static_cast<int32_t>(tuning.m_fCasualtyMultiplier * static_cast<float>(casualties));
        bonuses = &tuning.m_vecDeadRT;
    } else {
        touchdowns = static_cast<int32_t>(tuning.m_fTouchdownMultiplier * static_cast<float>(touchdowns));
    }
    casualties = std::min<int32_t>(casualties, tuning.m_iCasualtyMax);
    touchdowns = std::min<int32_t>(touchdowns, tuning.m_iTouchdownMax);

    const int32_t dead =
        TeamFigure(home, MatchStatistics::kTeamInflictedDead) + TeamFigure(away, MatchStatistics::kTeamInflictedDead);
    int32_t deadBonus = 0;
    for (const CDeadRatingBonus& bonus : *bonuses)
        if (bonus.m_iNb > dead) deadBonus += bonus.m_iAdd;

    const uint8_t difference = static_cast<uint8_t>(std::abs(homeTouchdowns - awayTouchdowns));
    const int8_t over = static_cast<int8_t>(difference - static_cast<uint8_t>(tuning.m_iScoreDifferenceThreshold));
    const int32_t deduction = over < 0 ? 0 : std::min<int32_t>(over, tuning.m_iScoreDifferenceMax);

    int32_t rating = ballActions - deduction + casualties + deadBonus + touchdowns;
    if (rating < tuning.m_iRatingMin) rating = tuning.m_iRatingMin;
    else if (rating > tuning.m_iRatingMax) rating = tuning.m_iRatingMax;
    m_calendar[MatchStatistics::kCalendarRating].SetInt32(rating);
    return true;
}

} // namespace KR
