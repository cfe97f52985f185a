// The run of one simulated match and its eight steps.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "game/DB/Database.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/ForcesAndWeaknesses.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerMessages.h"
#include "game/Manager/ManagerRows.h"
#include "game/DB/Query.h"
#include "game/Manager/MatchSimulator.h"

namespace KR {

// ---------------------------------------------------------------- records
// What the steps read of the players' rows, and the weighted choice.
struct CSimulatorRecords {
    static CDBRow& PlayerRow(CSimulatedPlayer& player) { return *player.m_pPlayer; }
    static CDBRow& PlayerStatistics(CSimulatedPlayer& player) { return *player.m_pStatistics; }
    static int32_t& Experience(CSimulatedPlayer& player) { return *player.m_pExperience; }
    static int32_t& FirstCasualty(CSimulatedPlayer& player) { return *player.m_pFirstCasualty; }

    // Adds one to a counter of a statistics row.
    static void Increment(CDBRow& row, const CDBColumn& column) { row.SetInt(column, row.GetInt(column) + 1); }
    static float Movement(const CSimulatedPlayer* player) {
        return player->m_pPlayer->GetFloat(DBColumn_Characteristics_fMovementAllowance_13());
    }
    static float Strength(const CSimulatedPlayer* player) {
        return player->m_pPlayer->GetFloat(DBColumn_Characteristics_fStrength_14());
    }
    static float Agility(const CSimulatedPlayer* player) {
        return player->m_pPlayer->GetFloat(DBColumn_Characteristics_fAgility_15());
    }
    static float Armour(const CSimulatedPlayer* player) {
        return player->m_pPlayer->GetFloat(DBColumn_Characteristics_fArmourValue_16());
    }
    static float CarrierWeight(const CSimulatedPlayer* player) {
        return Movement(player) + Agility(player) + Strength(player);
    }
    static int32_t Type(const CSimulatedPlayer* player) { return player->m_pPlayer->GetInt(DBColumn_idPlayer_Types_3()); }
    // Types 31 and 46 never pass, catch or intercept; type 10 never passes or catches.
    static bool IsNonHandler(const CSimulatedPlayer* player) {
        const int32_t type = Type(player);
        return type == 31 || type == 46;
    }
    static bool IsNonPasser(const CSimulatedPlayer* player) { return IsNonHandler(player) || Type(player) == 10; }
    static bool NoSkip(const CSimulatedPlayer*) { return false; }

    // The weighted choice: walks the players adding each weight to start;
    // the first after whose addition the sum reaches x. Null when none does
    // (skipped players add nothing).
    template <class TWeight, class TSkip>
    static CSimulatedPlayer* Choose(const std::vector<CSimulatedPlayer*>& players, float start, float x,
                                    TWeight weight, TSkip skip) {
        float sum = start;
        for (CSimulatedPlayer* player : players) {
            if (skip(player)) continue;
            sum += weight(player);
            if (sum >= x) return player;
        }
        return nullptr;
    }
    static std::vector<CSimulatedPlayer*> Pointers(std::vector<CSimulatedPlayer>& players) {
        std::vector<CSimulatedPlayer*> out;
        out.reserve(players.size());
        for (CSimulatedPlayer& player : players) out.push_back(&player);
        return out;
    }
};

using R = CSimulatorRecords;

// ---------------------------------------------------------------- the run of a match

uint8_t CMatchSimulator::ComputeFanAdvantage(uint32_t own, uint32_t other) {
    if (own <= other) return 0;
    return static_cast<uint64_t>(own) >= 2ull * other ? 2 : 1;
}

void CSimulatedTeam::AddPlayer(const CSimulatedPlayer& player) {
    const float movement = R::Movement(&player), armour = R::Armour(&player);
    const float strength = R::Strength(&player), agility = R::Agility(&player);
    m_fArmourTotal += armour;
    m_fStrengthTotal += strength;
    m_fAgilityTotal += agility;
    if (!R::IsNonHandler(&player)) m_fHandlingAgilityTotal += agility;
    m_fCarrierWeightTotal += movement + agility + strength;
    m_vecPlayerRows.push_back(*player.m_pPlayer);
    m_vecPlayers.push_back(player);
    player.m_pStatistics->SetInt(DBColumn_iMatchPlayed_2(), 1);
    *player.m_pExperience = 0;
    // A side without an available player keeps an average agility of 0.
    m_fAverageAgility = m_fAgilityTotal / static_cast<float>(m_vecPlayers.size());
}

bool CMatchSimulator::SetUpSimulatedTeams(const CSimulatedSide (&sides)[2],
                                          const std::vector<CSimulatedPlayer> (&players)[2],
                                          const CForcesAndWeaknessesTuning* forces) {
    CreateSimulatedTeams();
    std::array<CSimulatedTeam, 2>& teams = *m_pSimulatedTeams;
    for (size_t side = 0; side < 2; ++side) {
        CSimulatedTeam& team = teams[side];
        team.m_side = sides[side];
        if (team.m_side.m_pStatistics) team.m_side.m_pStatistics->SetInt(DBColumn_iMatchPlayed_2(), 1);
        team.m_vecPlayers.reserve(players[side].size());
        for (const CSimulatedPlayer& player : players[side]) team.AddPlayer(player);
    }
    if (!forces && m_pManagerMatch) forces = m_pManagerMatch->GetForcesAndWeaknessesSettings();
    for (size_t side = 0; side < 2; ++side) {
        CSimulatedTeam& team = teams[side];
        if (!ComputeForcesAndWeaknesses(team.m_vecPlayerRows, teams[1 - side].m_vecPlayerRows, forces,
                                        &team.m_fPassRunRatio, &team.m_fCoolViolentRatio, &team.m_fSlowFastRatio))
            return false;
    }
    return true;
}

void CMatchSimulator::ComputeGates(const uint32_t (&popularity)[2], uint32_t (&spectators)[2],
                                   uint8_t (&fanAdvantage)[2]) {
    Sdk::CRandom& random = Random();
    for (size_t side = 0; side < 2; ++side) {
        const uint32_t first = random.RangeUInt(1, 6);
        const uint32_t second = random.RangeUInt(1, 6);
        spectators[side] = (popularity[side] + first + second) * 1000u;
    }
    fanAdvantage[0] = ComputeFanAdvantage(spectators[0], spectators[1]);
    fanAdvantage[1] = ComputeFanAdvantage(spectators[1], spectators[0]);
}

void CMatchSimulator::RunSteps() {
    if (!m_pSimulatedTeams || !m_pTuning) return;
    ComputeScore();
    ComputeBallPossession();
    ComputePitchOccupation();
    ComputeNumberOfDead();
    ComputeNumberOfKOs();
    ComputeNumberOfCasualties();
    ComputeMainStatistics();
    ComputeInterdependentStatistics();
}

bool CMatchSimulator::SimulateMatch(const CDBRow& match, const CDBRow& rules) {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Simulate match");
    CDatabase* database = m_pManagerChampionship ? m_pManagerChampionship->GetDatabase() : nullptr;
    if (!m_pManagerChampionship || !m_pManagerChampionship->IsLoaded()) {
        SDK_WARNING("No championship loaded");
        return false;
    }
    if (!m_pManagerMatch || !m_pTuning) return false;
    if (!m_pManagerMatch->InitMatch(nullptr, 1, database, 1, database, match, rules, 2, true, true)) return false;

    // Progress: the first match of the run shows 1/N, the last 1.
    if (m_uiNbMatches != 0) {
        const uint32_t left = std::min(static_cast<uint32_t>(GetNbQueued()), m_uiNbMatches);
        const float progress = static_cast<float>(m_uiNbMatches + 1 - left) / static_cast<float>(m_uiNbMatches);
        CStateMsgGuiMsgBoxUpdate message(progress, std::string("Simulating games"));
        if (CManagerGameLink* game = GetServices().m_pGame) game->SendToGameActor(message);
    }
    const CDBRow& calendar = m_pManagerMatch->GetMatchCalendar();
    char line[64];
    std::snprintf(line, sizeof(line), "Team ID %02d vs Team ID %02d", calendar.GetInt(DBColumn_idTeam_Listing_Home_2()),
                  calendar.GetInt(DBColumn_idTeam_Listing_Away_1()));
    SDK_LOG(log).WriteLine(line);

    if (!BuildSimulatedResults()) return false;
    CMatchTeamResult* results[2] = {m_pManagerMatch->GetTeamData(0), m_pManagerMatch->GetTeamData(1)};

    // Gates: home, home, away, away dice.
    const uint32_t popularity[2] = {static_cast<uint32_t>(results[0]->m_team.GetInt(DBColumn_iPopularity_8())),
                                    static_cast<uint32_t>(results[1]->m_team.GetInt(DBColumn_iPopularity_8()))};
    uint32_t spectators[2] = {0, 0};
    uint8_t fanAdvantage[2] = {0, 0};
    ComputeGates(popularity, spectators, fanAdvantage);

    CSimulatedSide sides[2];
    std::vector<CSimulatedPlayer> players[2];
    for (size_t side = 0; side < 2; ++side) {
        CMatchTeamResult& result = *results[side];
        result.m_uiSpectators = spectators[side];
        result.m_uiFanAdvantage = fanAdvantage[side];
        sides[side] = {static_cast<int32_t>(result.m_uiTeamId), &result.m_team, &result.m_statistics, &result.m_uiScore};
        // The available players: neither suspended nor dead.
        for (CMatchPlayerResult& player : result.m_players) {
            player.m_fAgeing = 0.0f;
            if (player.m_player.GetInt(DBColumn_iMatchSuspended_34()) != 0 || player.m_player.GetBool(DBColumn_bDead_42()))
                continue;
            players[side].push_back(
                {&player.m_player, &player.m_statistics, &player.m_iExperience, &player.m_aiCasualties[0]});
        }
    }
    if (!SetUpSimulatedTeams(sides, players)) return false;
    RunSteps();
    for (CMatchTeamResult* result : results)
        for (CMatchPlayerResult& player : result->m_players) player.m_bDead = player.m_player.GetBool(DBColumn_bDead_42());

    if (!m_pManagerMatch->ComputeMatchStatistics(Random())) return false;
    if (!m_pManagerChampionship->ProcessEndOfMatch()) return false;
    DeleteSimulatedTeams();
    return true;
}

bool CMatchSimulator::BuildSimulatedResults() {
    return m_pManagerMatch->CreateTeamResults() && m_pManagerMatch->GetTeamData(0) && m_pManagerMatch->GetTeamData(1);
}

// ---------------------------------------------------------------- score, possession, occupation

void CMatchSimulator::ComputeScore() {
    SDK_LOG(GetServices().m_pLog).WriteLine("Compute score");
    std::array<CSimulatedTeam, 2>& teams = *m_pSimulatedTeams;
    CSimulatedSide& home = teams[0].m_side;
    CSimulatedSide& away = teams[1].m_side;
    const int32_t valueHome = (*home.m_pTeam).GetInt(DBColumn_iValue_7());
    const int32_t valueAway = (*away.m_pTeam).GetInt(DBColumn_iValue_7());
    const bool awayStronger = valueHome <= valueAway;
    CSimulatedSide& strong = awayStronger ? away : home;
    CSimulatedSide& weak = awayStronger ? home : away;
    const uint32_t vStrong = static_cast<uint32_t>(awayStronger ? valueAway : valueHome);
    const uint32_t vWeak = static_cast<uint32_t>(awayStronger ? valueHome : valueAway);
    const uint32_t difference = static_cast<uint32_t>(std::abs(valueHome - valueAway));
    const uint32_t x = vStrong + 2u * difference;
    const uint32_t t = x + vWeak;
    const uint32_t r = t + (m_pTuning->m_uWorstTeamValuePercentage * t) / 100u;
    Sdk::CRandom& random = Random();
    const uint32_t d = random.RangeUInt(1, r);
    const bool weakWins = d >= x && x < t;
    CSimulatedSide& winner = weakWins ? weak : strong;
    CSimulatedSide& loser = weakWins ? strong : weak;
    const int32_t lost = random.RangeInt(m_pTuning->m_RangeNbTouchdownsLoser.first,
                                         m_pTuning->m_RangeNbTouchdownsLoser.second);
    const int32_t won = random.RangeInt(lost + m_pTuning->m_RangeNbTouchdownsWinnerToAdd.first,
                                        lost + m_pTuning->m_RangeNbTouchdownsWinnerToAdd.second);
    (*winner.m_pScore) = static_cast<uint8_t>(won);
    (*loser.m_pScore) = static_cast<uint8_t>(lost);
}

void CMatchSimulator::ComputeBallPossession() {
    SDK_LOG(GetServices().m_pLog).WriteLine("Compute ball possession");
    std::array<CSimulatedTeam, 2>& teams = *m_pSimulatedTeams;
    const float x = static_cast<float>((2.0 - (static_cast<double>(teams[0].m_fSlowFastRatio) +
                                               static_cast<double>(teams[0].m_fPassRunRatio))) *
                                           25.0 +
                                       m_pTuning->m_uBallPossessionStart);
    const int32_t p = static_cast<int32_t>(std::clamp(x, 0.0f, 100.0f));
    (*teams[0].m_side.m_pStatistics).SetInt(DBColumn_iPossessionBall_36(), p);
    (*teams[1].m_side.m_pStatistics).SetInt(DBColumn_iPossessionBall_36(), 100 - p);
}

void CMatchSimulator::ComputePitchOccupation() {
    SDK_LOG(GetServices().m_pLog).WriteLine("Compute pitch occupation");
    std::array<CSimulatedTeam, 2>& teams = *m_pSimulatedTeams;
    CSimulatedSide& home = teams[0].m_side;
    CSimulatedSide& away = teams[1].m_side;
    const int32_t pHome = static_cast<uint8_t>((*home.m_pStatistics).GetInt(DBColumn_iPossessionBall_36()));
    const int32_t pAway = static_cast<uint8_t>((*away.m_pStatistics).GetInt(DBColumn_iPossessionBall_36()));
    const int32_t tHome = (*home.m_pScore), tAway = (*away.m_pScore);
    const double d = tHome + tAway > 0 ? static_cast<double>(tHome - tAway) / (tHome + tAway) : 0.0;
    const float a = static_cast<float>(m_pTuning->m_uPitchOccupationStart + 20.0 + 20.0 * d);
    float o = static_cast<float>(a + 20.0 + 20.0 * (pHome - pAway) / 100.0);
    o = std::clamp(o, 0.0f, 100.0f);
    const int32_t own = static_cast<int32_t>(o);
    (*home.m_pStatistics).SetInt(DBColumn_Occupation_iOwn_37(), own);
    (*home.m_pStatistics).SetInt(DBColumn_Occupation_iTheir_38(), 100 - own);
    (*away.m_pStatistics).SetInt(DBColumn_Occupation_iOwn_37(), 100 - own);
    (*away.m_pStatistics).SetInt(DBColumn_Occupation_iTheir_38(), own);
}

// ---------------------------------------------------------------- numbers of dead, KOs, casualties

uint32_t CMatchSimulator::DrawCountFromSteps(const std::map<uint32_t, CMatchSimulatorTuning::CCountStep>& steps) {
    const uint32_t highest = steps.empty() ? 0u : steps.rbegin()->first;
    const uint32_t raw = Random().NextRaw();
    // A bound of 4294967295 would take the draw modulo 0: every value fits it.
    const uint32_t u = highest == 0xFFFFFFFFu ? raw : raw % (highest + 1u);
    const auto step = steps.lower_bound(u);
    return step == steps.end() ? 0u : step->second.m_uNb;
}

void CMatchSimulator::ShareOutByArmour(uint32_t count, uint32_t CSimulatedTeam::*field) {
    std::array<CSimulatedTeam, 2>& teams = *m_pSimulatedTeams;
    const float total = teams[1].m_fArmourTotal + teams[0].m_fArmourTotal;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = Random().RangeFloat(0.0f, total);
        ++(teams[teams[0].m_fArmourTotal >= x ? 0 : 1].*field);
    }
}

void CMatchSimulator::ComputeNumberOfDead() {
    SDK_LOG(GetServices().m_pLog).WriteLine("Compute number of dead");
    ShareOutByArmour(DrawCountFromSteps(m_pTuning->m_mapDeadSteps), &CSimulatedTeam::m_uDead);
}

void CMatchSimulator::ComputeNumberOfKOs() {
    SDK_LOG(GetServices().m_pLog).WriteLine("compute number of KOs");
    std::array<CSimulatedTeam, 2>& teams = *m_pSimulatedTeams;
    const int32_t u = Random().NextInt() % 101;
    const auto step = m_pTuning->m_mapKOSteps.lower_bound(static_cast<uint8_t>(u));
    const uint32_t count = step == m_pTuning->m_mapKOSteps.end() ? 0u : step->second;
    const float total = teams[1].m_fStrengthTotal + teams[0].m_fStrengthTotal;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = Random().RangeFloat(0.0f, total);
        ++teams[teams[0].m_fStrengthTotal > x ? 0 : 1].m_uKOs;
    }
}

void CMatchSimulator::ComputeNumberOfCasualties() {
    SDK_LOG(GetServices().m_pLog).WriteLine("compute number of casualties");
    ShareOutByArmour(DrawCountFromSteps(m_pTuning->m_mapCasualtySteps), &CSimulatedTeam::m_uCasualties);
}

// ---------------------------------------------------------------- main statistics

bool CMatchSimulator::CompareBallCarriers(const CSimulatedPlayer* a, const CSimulatedPlayer* b) {
    return R::CarrierWeight(a) < R::CarrierWeight(b);
}

void CMatchSimulator::ComputeMainStatistics() {
    for (CSimulatedTeam& team : *m_pSimulatedTeams) ComputeSideMainStatistics(team);
}

void CMatchSimulator::ComputeSideMainStatistics(CSimulatedTeam& team) {
    Sdk::CLog* log = GetServices().m_pLog;
    char title[64];
    std::snprintf(title, sizeof(title), "Compute main statistics of Team ID %02d", team.m_side.m_iTeamId);
    Sdk::CLogBlock block(log, title);
    Sdk::CRandom& random = Random();
    const CMatchSimulatorTuning& tuning = *m_pTuning;
    const std::vector<CSimulatedPlayer*> players = R::Pointers(team.m_vecPlayers);
    const CManagerCharacter::SExperienceGains* gains =
        m_pManagerCharacter ? m_pManagerCharacter->GetExperienceGains() : nullptr;
    const int32_t perCasualty = gains ? gains->m_uiCasualty : 0;
    const int32_t perPass = gains ? gains->m_uiPassingCompletion : 0;
    const int32_t perTouchdown = gains ? gains->m_uiTouchdown : 0;

    // Dead, casualties and KOs: the spectators' share first, else a player by strength.
    auto inflict = [&](uint32_t count, uint8_t percentage, const CDBColumn& column, int32_t experience, bool dead) {
        const float s = static_cast<float>(percentage * static_cast<double>(team.m_fStrengthTotal) / 100.0);
        const float total = team.m_fStrengthTotal + s;
        for (uint32_t i = 0; i < count; ++i) {
            const float x = random.RangeFloat(0.0f, total);
            if (s >= x) continue;
            CSimulatedPlayer* player = R::Choose(players, s, x, R::Strength, R::NoSkip);
            if (!player) continue;
            R::Increment(R::PlayerStatistics(*player), column);
            R::Experience(*player) += experience;
            if (dead) {
                CStateMsgManagerDeadPlayer message;
                message.m_strName = R::PlayerRow(*player).GetValueAsString(DBColumn_strName_2());
                if (CManagerGameLink* game = GetServices().m_pGame) game->SendToGameActor(message);
            }
        }
    };
    SDK_LOG(log).WriteLine("Compute inflicted dead");
    inflict(team.m_uDead, tuning.m_uDeadSpectatorsPercentage, DBColumn_Inflicted_iDead_13(), 0, true);
    SDK_LOG(log).WriteLine("Compute inflicted casualties");
    inflict(team.m_uCasualties, tuning.m_uCasualtySpectatorsPercentage, DBColumn_Inflicted_iCasualties_8(),
            perCasualty, false);
    SDK_LOG(log).WriteLine("Compute inflicted KOs");
    inflict(team.m_uKOs, tuning.m_uKOSpectatorsPercentage, DBColumn_Inflicted_iKO_10(), 0, false);

    SDK_LOG(log).WriteLine("Compute inflicted tackles");
    team.m_uTackles = random.RangeUInt(static_cast<uint32_t>(tuning.m_RangeNbTackles.first),
                                       static_cast<uint32_t>(tuning.m_RangeNbTackles.second));
    for (uint32_t i = 0; i < team.m_uTackles; ++i) {
        const float x = random.RangeFloat(1.0f, team.m_fStrengthTotal);
        if (CSimulatedPlayer* player = R::Choose(players, 0.0f, x, R::Strength, R::NoSkip))
            R::Increment(R::PlayerStatistics(*player), DBColumn_Inflicted_iTackles_9());
    }

    // Passes: a negative pass-run ratio gives no negative bound.
    SDK_LOG(log).WriteLine("Compute inflicted passes");
    const int32_t high = std::max(
        0, static_cast<int32_t>(tuning.m_uPassesMaxPassRunMultiplier * team.m_fPassRunRatio) + tuning.m_uPassesMaxModifier);
    const int32_t low = std::max(
        0, static_cast<int32_t>(tuning.m_uPassesMinPassRunMultiplier * team.m_fPassRunRatio) + tuning.m_uPassesMinModifier);
    team.m_uPasses = random.RangeUInt(static_cast<uint32_t>(low), static_cast<uint32_t>(high));
    for (uint32_t i = 0; i < team.m_uPasses; ++i) {
        const float x = random.RangeFloat(1.0f, team.m_fHandlingAgilityTotal);
        CSimulatedPlayer* player = R::Choose(players, 0.0f, x, R::Agility, R::IsNonPasser);
        if (!player) continue;
        CDBRow& statistics = R::PlayerStatistics(*player);
        R::Increment(statistics, DBColumn_Inflicted_iPasses_4());
        R::Experience(*player) += perPass;
        if (statistics.GetInt(DBColumn_Inflicted_iPasses_4()) == 1) team.m_vecPassers.push_back(player);
    }

    SDK_LOG(log).WriteLine("Compute inflicted catches");
    const uint32_t r = random.RangeUInt(static_cast<uint32_t>(tuning.m_RangeCatchesPercentage.first),
                                        static_cast<uint32_t>(tuning.m_RangeCatchesPercentage.second));
    team.m_uCatches = team.m_uPasses + (r * team.m_uPasses) / 100u;
    for (uint32_t i = 0; i < team.m_uCatches; ++i) {
        const float x = random.RangeFloat(1.0f, team.m_fHandlingAgilityTotal);
        if (CSimulatedPlayer* player = R::Choose(players, 0.0f, x, R::Agility, R::IsNonPasser))
            R::Increment(R::PlayerStatistics(*player), DBColumn_Inflicted_iCatches_5());
    }

    // Metres passing (a divisor of 0 divides nothing).
    SDK_LOG(log).WriteLine("Compute inflicted meters passing");
    if (!team.m_vecPassers.empty() && team.m_uPasses != 0) {
        const float ratio = team.m_fPassRunRatio > 0.2f ? team.m_fPassRunRatio : 0.2f;
        const float divisor = tuning.m_uPassingAgilityDivisor ? tuning.m_uPassingAgilityDivisor : 1.0f;
        float total = static_cast<float>((team.m_fAverageAgility / divisor) *
                                         (tuning.m_uPassingPassRunMultiplier * ratio) * team.m_uPasses);
        const float perPassMetres = total / static_cast<float>(team.m_uPasses);
        std::sort(team.m_vecPassers.begin(), team.m_vecPassers.end(),
                  [](CSimulatedPlayer* a, CSimulatedPlayer* b) {
                      return R::PlayerStatistics(*a).GetInt(DBColumn_Inflicted_iPasses_4()) <
                             R::PlayerStatistics(*b).GetInt(DBColumn_Inflicted_iPasses_4());
                  });
        for (size_t i = 0; i + 1 < team.m_vecPassers.size(); ++i) {
            CDBRow& statistics = R::PlayerStatistics(*team.m_vecPassers[i]);
            const float m = statistics.GetInt(DBColumn_Inflicted_iPasses_4()) * perPassMetres;
            const float e = tuning.m_uPassingPercentage * m / 100.0f;
            const float v = random.RangeFloat(m - e, m + e);
            statistics.SetFloat(DBColumn_Inflicted_iMetersPassing_15(), v);
            total -= v;
        }
        R::PlayerStatistics(*team.m_vecPassers.back()).SetFloat(DBColumn_Inflicted_iMetersPassing_15(), total);
    }

    SDK_LOG(log).WriteLine("Compute inflicted meters running");
    {
        const float divisor = tuning.m_uRunningAgilityDivisor ? tuning.m_uRunningAgilityDivisor : 1.0f;
        float total = static_cast<float>(((tuning.m_uRunningMaxAverageAgility - team.m_fAverageAgility) / divisor) *
                                         (team.m_fPassRunRatio + 1.0) * tuning.m_uRunningMultiplier);
        const int32_t c = static_cast<uint8_t>(players.size());
        const int32_t a = tuning.m_RangeNbBallCarriers.first, b = tuning.m_RangeNbBallCarriers.second;
        const int32_t highCarriers = std::min(b, c);
        const int32_t lowCarriers = std::max(0, c >= b ? a : a - b + c);
        const uint8_t n = random.GetRangeU8(static_cast<uint8_t>(std::clamp(lowCarriers, 0, 255)),
                                            static_cast<uint8_t>(std::clamp(highCarriers, 0, 255)));
        std::vector<CSimulatedPlayer*> pool = players;
        std::vector<CSimulatedPlayer*> carriers;
        float weightThird = 0.0f;
        for (uint8_t i = 0; i < n && !pool.empty(); ++i) {
            const float x = random.RangeFloat(0.0f, team.m_fCarrierWeightTotal);
            CSimulatedPlayer* player = R::Choose(pool, 0.0f, x, R::CarrierWeight, R::NoSkip);
            if (!player) continue;
            const float w = R::CarrierWeight(player);
            carriers.push_back(player);
            pool.erase(std::find(pool.begin(), pool.end(), player));
            team.m_fCarrierWeightTotal -= w;
            weightThird += w / 3.0f;
        }
        if (!carriers.empty()) {
            std::sort(carriers.begin(), carriers.end(), CompareBallCarriers);
            const float perUnit = weightThird != 0.0f ? total / weightThird : 0.0f;
            for (size_t i = 0; i + 1 < carriers.size(); ++i) {
                const float m = R::CarrierWeight(carriers[i]) / 3.0f * perUnit;
                const float e = tuning.m_uRunningPercentage * m / 100.0f;
                const float v = random.RangeFloat(m - e, m + e);
                R::PlayerStatistics(*carriers[i]).SetFloat(DBColumn_Inflicted_iMetersRunning_14(), v);
                total -= v;
            }
            R::PlayerStatistics(*carriers.back()).SetFloat(DBColumn_Inflicted_iMetersRunning_14(), total);
        }
    }

    // Touchdowns: with no candidate nobody is credited.
    SDK_LOG(log).WriteLine("Compute inflicted touchdowns");
    std::vector<CSimulatedPlayer*> candidates;
    for (CSimulatedPlayer* player : players) {
        const CDBRow& statistics = R::PlayerStatistics(*player);
        if (statistics.GetInt(DBColumn_Inflicted_iMetersRunning_14()) != 0 ||
            statistics.GetInt(DBColumn_Inflicted_iCatches_5()) != 0)
            candidates.push_back(player);
    }
    if (!candidates.empty()) {
        for (uint32_t i = 0; i < (*team.m_side.m_pScore); ++i) {
            const uint8_t index =
                random.GetRangeU8(0, static_cast<uint8_t>(std::min<size_t>(candidates.size() - 1, 255)));
            CSimulatedPlayer* player = candidates[std::min<size_t>(index, candidates.size() - 1)];
            R::Increment(R::PlayerStatistics(*player), DBColumn_Inflicted_iTouchdowns_7());
            R::Experience(*player) += perTouchdown;
        }
    }
}

// ---------------------------------------------------------------- interdependent statistics

void CMatchSimulator::ComputeInterdependentStatistics() {
    std::array<CSimulatedTeam, 2>& teams = *m_pSimulatedTeams;
    ComputeSideInterdependentStatistics(teams[0], teams[1]);
    ComputeSideInterdependentStatistics(teams[1], teams[0]);
}

void CMatchSimulator::ComputeSideInterdependentStatistics(CSimulatedTeam& team, CSimulatedTeam& other) {
    Sdk::CLog* log = GetServices().m_pLog;
    char line[80];
    std::snprintf(line, sizeof(line), "Compute interdependent statistics of Team ID %02d", team.m_side.m_iTeamId);
    SDK_LOG(log).WriteLine(line);
    Sdk::CRandom& random = Random();
    const std::vector<CSimulatedPlayer*> players = R::Pointers(team.m_vecPlayers);
    // An empty casualty-type table records no type.
    const int32_t deathType = m_vecCasualtyTypes.empty() ? 0 : m_vecCasualtyTypes.back().GetInt(DBColumn_ID_0());
    const int32_t casualtyType = m_vecCasualtyTypes.empty() ? 0 : m_vecCasualtyTypes.front().GetInt(DBColumn_ID_0());

    SDK_LOG(log).WriteLine("Compute sustained dead");
    std::vector<CSimulatedPlayer*> pool = players;
    float total = team.m_fArmourTotal;
    for (; other.m_uDead > 0; --other.m_uDead) {
        const float x = random.RangeFloat(0.0f, total);
        CSimulatedPlayer* victim = R::Choose(pool, 0.0f, x, R::Armour, R::NoSkip);
        if (!victim) continue;
        R::PlayerRow(*victim).SetBool(DBColumn_bDead_42(), true);
        CDBRow& statistics = R::PlayerStatistics(*victim);
        R::Increment(statistics, DBColumn_Sustained_iDead_22());
        R::Increment(statistics, DBColumn_Sustained_iCasualties_17());
        R::Increment(statistics, DBColumn_Sustained_iInjuries_21());
        R::FirstCasualty(*victim) = deathType;
        pool.erase(std::find(pool.begin(), pool.end(), victim));
        total -= R::Armour(victim);
    }

    // The dead are no casualties: only the living are candidates.
    SDK_LOG(log).WriteLine("Compute sustained casualties");
    pool.clear();
    total = 0.0f;
    for (CSimulatedPlayer* player : players) {
        if (R::PlayerRow(*player).GetBool(DBColumn_bDead_42())) continue;
        pool.push_back(player);
        total += R::Armour(player);
    }
    for (; other.m_uCasualties > 0; --other.m_uCasualties) {
        const float x = random.RangeFloat(0.0f, total);
        CSimulatedPlayer* victim = R::Choose(pool, 0.0f, x, R::Armour, R::NoSkip);
        if (!victim) continue;
        CDBRow& statistics = R::PlayerStatistics(*victim);
        R::Increment(statistics, DBColumn_Sustained_iCasualties_17());
        R::Increment(statistics, DBColumn_Sustained_iInjuries_21());
        R::FirstCasualty(*victim) = casualtyType;
        pool.erase(std::find(pool.begin(), pool.end(), victim));
        total -= R::Armour(victim);
    }

    SDK_LOG(log).WriteLine("Compute sustained KOs");
    for (; other.m_uKOs > 0; --other.m_uKOs) {
        const float x = random.RangeFloat(0.0f, team.m_fArmourTotal);
        if (CSimulatedPlayer* victim = R::Choose(players, 0.0f, x, R::Armour, R::NoSkip)) {
            R::Increment(R::PlayerStatistics(*victim), DBColumn_Sustained_iKO_19());
            R::Increment(R::PlayerStatistics(*victim), DBColumn_Sustained_iInjuries_21());
        }
    }

    SDK_LOG(log).WriteLine("Compute sustained tackles");
    std::vector<CSimulatedPlayer*> runners;
    uint32_t metres = 0;
    for (CSimulatedPlayer* player : players) {
        const CDBRow& statistics = R::PlayerStatistics(*player);
        if (statistics.GetInt(DBColumn_Inflicted_iPasses_4()) == 0 && statistics.GetInt(DBColumn_Inflicted_iCatches_5()) == 0 &&
            statistics.GetInt(DBColumn_Inflicted_iTouchdowns_7()) == 0)
            continue;
        runners.push_back(player);
        metres += static_cast<uint32_t>(statistics.GetInt(DBColumn_Inflicted_iMetersRunning_14()));
    }
    for (; other.m_uTackles > 0; --other.m_uTackles) {
        const uint32_t r = random.RangeUInt(1, metres);
        uint32_t sum = 0;
        for (CSimulatedPlayer* player : runners) {
            sum += static_cast<uint32_t>(R::PlayerStatistics(*player).GetInt(DBColumn_Inflicted_iMetersRunning_14()));
            if (sum >= r) {
                R::Increment(R::PlayerStatistics(*player), DBColumn_Sustained_iTackles_18());
                break;
            }
        }
    }

    SDK_LOG(log).WriteLine("Compute inflicted interceptions");
    const float m = random.RangeFloat(m_pTuning->m_InterceptionMultiplier.first, m_pTuning->m_InterceptionMultiplier.second);
    team.m_uInterceptions = static_cast<uint32_t>(std::max(0.0f, static_cast<float>(other.m_uPasses) * m));
    const CManagerCharacter::SExperienceGains* gains =
        m_pManagerCharacter ? m_pManagerCharacter->GetExperienceGains() : nullptr;
    const int32_t perInterception = gains ? gains->m_uiInterception : 0;
    for (uint32_t i = 0; i < team.m_uInterceptions; ++i) {
        const float x = random.RangeFloat(1.0f, team.m_fHandlingAgilityTotal);
        if (CSimulatedPlayer* player = R::Choose(players, 0.0f, x, R::Agility, R::IsNonHandler)) {
            R::Increment(R::PlayerStatistics(*player), DBColumn_Inflicted_iInterceptions_6());
            R::Experience(*player) += perInterception;
        }
    }

    SDK_LOG(log).WriteLine("Compute sustained interceptions");
    if (!other.m_vecPassers.empty()) {
        for (uint32_t i = 0; i < team.m_uInterceptions; ++i) {
            const uint8_t index = random.GetRangeU8(
                0, static_cast<uint8_t>(std::min<size_t>(other.m_vecPassers.size() - 1, 255)));
            CSimulatedPlayer* passer = other.m_vecPassers[std::min<size_t>(index, other.m_vecPassers.size() - 1)];
            R::Increment(R::PlayerStatistics(*passer), DBColumn_Sustained_iInterceptions_16());
        }
    }
}

} // namespace KR
