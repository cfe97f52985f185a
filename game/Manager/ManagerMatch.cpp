#include "game/Manager/ManagerMatch.h"

#include <algorithm>

#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Utility/Random.h"
#include "game/App/GameVariables.h"
#include "game/Manager/ManagerMessages.h"
#include "game/Manager/ManagerScript.h"

namespace KR {

namespace {

using TMatchScript = TManagerScriptInstance<CManagerMatch>;

int MatchScriptScore(lua_State*) {
    const int32_t home = ManagerScriptIntArg();
    const int32_t away = ManagerScriptIntArg();
    if (CManagerMatch* match = TMatchScript::Get()) match->ForceScore(home, away);
    return ManagerScriptDone();
}

} // namespace

CManagerMatch::CManagerMatch() { TMatchScript::Set(this); }

CManagerMatch::~CManagerMatch() {
    TMatchScript::Clear(this);
    ClearMatch();
}

bool CManagerMatch::Init(const Sdk::CDataTree* /*node*/) {
    // The debug commands exist in debug mode only.
    if (const CManagerGameLink* game = GetServices().m_pGame; game && game->IsDebug()) {
        RegisterManagerScriptFunction("loose", ManagerScriptCall<CManagerMatch, &CManagerMatch::OnConsoleLoose>);
        RegisterManagerScriptFunction("score", MatchScriptScore);
    }
    return true;
}

void CManagerMatch::Release() { ClearMatch(); }

bool CManagerMatch::ArchiveMatchSetup(Sdk::CArchive& /*archive*/) { return true; }

// ---------------------------------------------------------------- entries

void CManagerMatch::CreateTeams() { m_pTeams = std::make_unique<std::array<CMatchTeam, 2>>(); }

void CManagerMatch::CreateResults() { m_pResults = std::make_unique<std::array<CMatchResult, 2>>(); }

void CManagerMatch::CreateTeamDatabases() {
    if (m_pTeamDatabases)
        for (CMatchTeamDatabase& entry : *m_pTeamDatabases) entry.m_database.Release();
    m_pTeamDatabases = std::make_unique<std::array<CMatchTeamDatabase, 2>>();
}

CMatchTrainingRecord* CManagerMatch::CreateTrainingRecord() {
    m_pTraining = std::make_unique<CMatchTrainingRecord>();
    return m_pTraining.get();
}

void CManagerMatch::ClearMatch() {
    if (m_pTeamDatabases)
        for (CMatchTeamDatabase& entry : *m_pTeamDatabases) entry.m_database.Release();
    m_pTeamDatabases.reset();
    m_pTeams.reset();
    m_pResults.reset();
    m_pTraining.reset();
}

// ---------------------------------------------------------------- accessors

bool CManagerMatch::IsMatchLoaded() const { return m_pTeams || m_pResults; }

bool CManagerMatch::HasTeamsAndResults() const { return m_pTeams && m_pResults; }

int32_t* CManagerMatch::GetTeamListingIdRef(int side) { return IsSide(side) ? &m_aiTeamListingIds[side] : nullptr; }

int32_t* CManagerMatch::GetTacticSlot(int side) { return IsSide(side) ? &m_aiTactics[side] : nullptr; }

void CManagerMatch::SetTactic(int side, int32_t value) {
    if (IsSide(side)) m_aiTactics[side] = value;
}

CMatchTeam* CManagerMatch::GetTeam(int side) const {
    return m_pTeams && IsSide(side) ? &(*m_pTeams)[static_cast<size_t>(side)] : nullptr;
}

CDatabase* CManagerMatch::GetTeamDatabase(int side) const {
    return m_pTeamDatabases && IsSide(side) ? &(*m_pTeamDatabases)[static_cast<size_t>(side)].m_database : nullptr;
}

std::vector<std::pair<int32_t, int32_t>>* CManagerMatch::GetTeamViciousProperties(int side) const {
    return m_pTeamDatabases && IsSide(side) ? &(*m_pTeamDatabases)[static_cast<size_t>(side)].m_viciousProperties
                                            : nullptr;
}

int CManagerMatch::GetControllerKind(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_iControllerKind : -1;
}

void CManagerMatch::SetControllerKind(int side, int kind) {
    if (CMatchTeam* team = GetTeam(side)) team->m_iControllerKind = kind;
}

bool CManagerMatch::GetTeamPreMatchFlag(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team && team->m_bPreMatch;
}

int32_t CManagerMatch::GetTeamBudget(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_iBudget : 0;
}

int32_t CManagerMatch::GetTeamAllowance(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_iAllowance : 0;
}

int32_t CManagerMatch::GetTeamSpending(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_iSpending : 0;
}

void CManagerMatch::AddTeamSpending(int side, int32_t amount) {
    if (CMatchTeam* team = GetTeam(side)) team->m_iSpending += amount;
}

std::map<int32_t, std::vector<CDBRow>>* CManagerMatch::GetTeamPlacements(int side) const {
    CMatchTeam* team = GetTeam(side);
    return team ? &team->m_placements : nullptr;
}

std::vector<CDBRow>* CManagerMatch::GetTeamTactics(int side) const {
    CMatchTeam* team = GetTeam(side);
    return team ? &team->m_tactics : nullptr;
}

CMatchResult* CManagerMatch::GetTeamData(int side) const {
    return m_pResults && IsSide(side) ? &(*m_pResults)[static_cast<size_t>(side)] : nullptr;
}

bool CManagerMatch::HasControllerKinds(int homeKind, int awayKind) const {
    return m_pTeams && (*m_pTeams)[0].m_iControllerKind == homeKind && (*m_pTeams)[1].m_iControllerKind == awayKind;
}

bool CManagerMatch::AreBothSidesLocal() const { return HasControllerKinds(0, 0); }

int CManagerMatch::GetLocalSide() const {
    if (!m_pTeams) return -1;
    const bool home = (*m_pTeams)[0].m_iControllerKind == 0;
    const bool away = (*m_pTeams)[1].m_iControllerKind == 0;
    if (home && away) return m_iPreferredSide;
    if (home) return 0;
    if (away) return 1;
    return -1;
}

CMatchTeam* CManagerMatch::GetLocalTeam() const {
    if (!m_pTeams) return nullptr;
    return PickLocalTeam(&(*m_pTeams)[0], &(*m_pTeams)[1], m_iPreferredSide);
}

CMatchResult* CManagerMatch::GetLocalTeamData() const {
    if (!m_pResults) return nullptr;
    CMatchResult& home = (*m_pResults)[0];
    CMatchResult& away = (*m_pResults)[1];
    const bool homeLocal = home.m_uController == 0;
    const bool awayLocal = away.m_uController == 0;
    if (homeLocal && awayLocal) return m_iPreferredSide != 0 ? &away : &home;
    if (homeLocal) return &home;
    if (awayLocal) return &away;
    return nullptr;
}

int CManagerMatch::GetWinnerSide() const {
    if (!m_pResults) return -1;
    const uint8_t home = (*m_pResults)[0].m_uScore;
    const uint8_t away = (*m_pResults)[1].m_uScore;
    if (home > away) return 0;
    if (away > home) return 1;
    return -1;
}

bool CManagerMatch::SetTeamFame(int side, uint32_t ownSpectators, uint32_t opponentSpectators) {
    CMatchResult* result = GetTeamData(side);
    if (!result) return false;
    result->m_uFame = ComputeFame(ownSpectators, opponentSpectators);
    return true;
}

// ---------------------------------------------------------------- training

bool CManagerMatch::HasTeamTraining(int side) const {
    if (m_pTeams) {
        const CMatchTeam* team = GetTeam(side);
        return team && team->m_uTrainingRef != 0;
    }
    return m_pTraining && m_pTraining->m_bChosen;
}

bool CManagerMatch::IsTeamTrainingDone(int side) const {
    if (m_pTeams) {
        const CMatchTeam* team = GetTeam(side);
        return team && team->m_bTrainingDone;
    }
    return m_pTraining && m_pTraining->m_bDone;
}

float CManagerMatch::GetTeamTrainingResult(int side) const {
    if (m_pTeams) {
        const CMatchTeam* team = GetTeam(side);
        return team ? team->m_fTrainingResult : 0.0f;
    }
    return m_pTraining ? m_pTraining->m_fResult : 0.0f;
}

bool CManagerMatch::IsTrainingChosen() const { return m_pTraining && m_pTraining->m_bChosen; }

void CManagerMatch::SetTrainingChosen(bool chosen) {
    if (m_pTraining) m_pTraining->m_bChosen = chosen;
}

float CManagerMatch::GetTrainingEnergy() const { return m_pTraining ? m_pTraining->m_fEnergy : 0.0f; }

bool CManagerMatch::AdvanceTraining(int32_t frameMilliseconds) {
    if (!m_pTraining || m_pTraining->m_iRunning == 0) return false;
    CMatchTrainingRecord& training = *m_pTraining;
    training.m_fElapsed += static_cast<float>(static_cast<double>(frameMilliseconds) * 0.001);
    const float ratio = training.m_fElapsed / training.m_fDuration;
    training.m_fEnergy = ratio * ratio;
    return true;
}

void CManagerMatch::ApplyCharacteristicModifiers(const Sdk::CDatabaseStatement& query,
                                                 std::span<float> characteristics) {
    uint8_t numbers[4] = {};
    float modifiers[4] = {};
    for (int pair = 0; pair < 4; ++pair) {
        int32_t number = 0;
        query.ReadInt(10 + 2 * pair, number);
        numbers[pair] = static_cast<uint8_t>(number);
        query.ReadFloat(11 + 2 * pair, modifiers[pair]);
    }
    for (int pair = 0; pair < 4; ++pair) {
        const size_t number = numbers[pair];
        if (number == 0 || number > characteristics.size()) continue;
        characteristics[number - 1] += modifiers[pair];
    }
}

// ---------------------------------------------------------------- rules

CMatchTeam* CManagerMatch::PickLocalTeam(CMatchTeam* first, CMatchTeam* second, int preferredSide) {
    const bool firstLocal = first && first->m_iControllerKind == 0;
    const bool secondLocal = second && second->m_iControllerKind == 0;
    if (firstLocal && secondLocal) return preferredSide == 0 ? first : second;
    if (firstLocal) return first;
    if (secondLocal) return second;
    return nullptr;
}

uint8_t CManagerMatch::ComputeFame(uint32_t ownSpectators, uint32_t opponentSpectators) {
    if (ownSpectators <= opponentSpectators) return 0;
    // Twice the opponent's in 64 bits, so that large counts do not wrap.
    if (static_cast<uint64_t>(ownSpectators) < 2ull * opponentSpectators) return 1;
    return 2;
}

bool CManagerMatch::IsInducementAvailable(int raceId, int inducementId) {
    const bool withoutApothecary = raceId == 10 || raceId == 16 || raceId == 17 || raceId == 18;
    switch (inducementId) {
    case 4: return raceId != 6;
    case 13: return !withoutApothecary;
    case 14: return raceId == 11;
    case 15: return raceId != 11;
    case 16: return withoutApothecary;
    case 17: return raceId == 6;
    default: return true;
    }
}

void CManagerMatch::RerollWinnerGains() {
    const int winner = GetWinnerSide();
    if (winner < 0) return;
    Sdk::CRandom* random = GetServices().m_pRandom;
    if (!random) return;
    CMatchResult& entry = *GetTeamData(winner);
    const int32_t value = random->NextInt();
    const uint8_t die = static_cast<uint8_t>(value % 6 + 1);
    entry.m_iGains = entry.m_iGains - (entry.m_uFame + entry.m_uGainsDie) * 10000 + (entry.m_uFame + die) * 10000;
    entry.m_uGainsDie = die;
    if (CManagerGameLink* game = GetServices().m_pGame) {
        CStateMsgGuiGCMatchGainsRerolled message(entry.m_iGains);
        game->SendToGameActor(message);
    }
}

void CManagerMatch::ForceLocalSideLoss() {
    CManagerGameLink* game = GetServices().m_pGame;
    if (!game || !game->HasMatchActor() || !m_pTeams) return;
    const int side = GetLocalSide();
    if (!IsSide(side)) return;
    game->SetConcedingSide(side);
    game->SetLeavingMatch();
}

int CManagerMatch::OnConsoleLoose() {
    ForceLocalSideLoss();
    return 1;
}

bool CManagerMatch::RemoveJourneymenSkill(int side) {
    CMatchTeam* team = GetTeam(side);
    if (!team) return false;
    for (CMatchPlayerInit& player : team->m_players) {
        if (player.m_player.size() <= 42 || player.m_player[42].GetInt32() != 0 || player.m_player[39].GetInt32() == 0)
            continue;
        const auto loner = std::find_if(player.m_skills.begin(), player.m_skills.end(),
                                        [](const CDBRow& row) { return !row.empty() && row[0].GetInt32() == 44; });
        if (loner != player.m_skills.end()) player.m_skills.erase(loner);
    }
    return true;
}

void CManagerMatch::ForceScore(int32_t home, int32_t away) {
    CManagerGameLink* game = GetServices().m_pGame;
    if (!game || !game->HasMatchActor()) return;
    if (CGameVariables* variables = CGameVariables::GetInstance()) {
        Sdk::CAny value;
        value.SetBool(true);
        variables->Set("ForceScore", value);
        value.SetUInt32(static_cast<uint32_t>(home));
        variables->Set("HomeScore", value);
        value.SetUInt32(static_cast<uint32_t>(away));
        variables->Set("AwayScore", value);
    }
    game->SetLeavingMatch();
}

} // namespace KR
