#include "game/Manager/ManagerMatch.h"

#include <algorithm>
#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/Database.h"
#include "game/DB/Schema.h"

#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Serialize/ArchiveDatabase.h"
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

bool CManagerMatch::Init(const Sdk::CDataTree* node) {
    if (!InitTuning(node)) return false;
    RegisterManagerScriptFunction("MgrMatchSetSavedMatch",
                                  ManagerScriptCall<CManagerMatch, &CManagerMatch::OnScriptSetSavedMatch>);
    RegisterManagerScriptFunction("MgrPreMatchSetMoney",
                                  ManagerScriptCallInt<CManagerMatch, &CManagerMatch::OnScriptSetPreMatchMoney>);
    // The debug commands exist in debug mode only.
    if (const CManagerGameLink* game = GetServices().m_pGame; game && game->IsDebug()) {
        RegisterManagerScriptFunction("win", ManagerScriptCall<CManagerMatch, &CManagerMatch::OnDebugWin>);
        RegisterManagerScriptFunction("loose", ManagerScriptCall<CManagerMatch, &CManagerMatch::OnConsoleLoose>);
        RegisterManagerScriptFunction("score", MatchScriptScore);
    }
    return InitMatchDefaults(node);
}

void CManagerMatch::Release() {
    ResetTeams();
    m_pInducementAISettings.reset();
    m_mapDefaultAIPositions.reset();
    m_pDefaultTactics.reset();
    m_pDefaultFormations.reset();
    m_pDefaultRoles.reset();
    ReleaseTuning();
}

bool CManagerMatch::ArchiveMatchSetup(Sdk::CArchive& archive) {
    const bool variables = CGameVariables::GetInstance() != nullptr;
    int32_t stadium = 1;
    int32_t variant = 1;
    if (archive.IsStoring() && variables) {
        stadium = CGameVariables::GetInt("iStadium", 1);
        variant = CGameVariables::GetInt("LevelVariant", 1);
    }
    bool ok = archive.BeginSection("MatchSetup");
    ok = ok && archive.Serialize("idDifficultyLevels", m_iDifficulty);
    ok = ok && archive.Serialize("bDeathZoneEnabled", m_bDeathZoneEnabled);
    ok = ok && archive.Serialize("iStadium", stadium);
    ok = ok && archive.Serialize("iLevelVariant", variant);
    ok = ok && archive.Serialize("idHomeTeamListing", m_aiTeamId[0]);
    ok = ok && archive.Serialize("idAwayTeamListing", m_aiTeamId[1]);
    ok = ok && archive.Serialize("idHomeTactic", m_aiTeamChoiceId[0]);
    ok = ok && archive.Serialize("idAwayTactic", m_aiTeamChoiceId[1]);
    archive.EndSection("MatchSetup");
    if (archive.IsStoring()) return ok;

    if (ok) {
        if (variables) {
            char level[16];
            std::snprintf(level, sizeof(level), "%02d", stadium);
            CGameVariables::GetInstance()->Set("Level", Sdk::CAny(std::string(level)));
            CGameVariables::GetInstance()->Set("LevelVariant", Sdk::CAny(variant));
        }
        ok = InitTeamsFromDatabase(archive);
    }
    if (!ok) SDK_LOG(GetServices().m_pLog).WriteLine("Match Initialisation failed");
    return ok;
}

bool CManagerMatch::InitTeamsFromDatabase(const Sdk::CArchive& archive) {
    CreateTeams();
    CreateResults();
    // The teams of a stored match are the database's "Home_" and "Away_"
    // tables; a side whose table holds its team takes that listing.
    const auto* stored = Sdk::DynamicCast<const Sdk::CArchiveDatabase>(&archive);
    Sdk::CDatabase* database = stored != nullptr ? stored->GetDatabase() : nullptr;
    if (database == nullptr) return true;
    const char* prefixes[2] = {"Home_", "Away_"};
    for (size_t side = 0; side < 2; ++side) {
        Sdk::CDatabaseQuery query(database, std::string(" SELECT ID FROM ") + prefixes[side] + "Team_Listing LIMIT 1 ");
        int32_t id = 0;
        if (query.Step() && query.GetColumnInt(0, id)) m_aiTeamId[side] = id;
    }
    return true;
}

// ---------------------------------------------------------------- entries

void CManagerMatch::CreateTeams() {
    m_pTeams = std::make_unique<std::array<CMatchTeam, 2>>();
    (*m_pTeams)[0].m_eTeam = 0;
    (*m_pTeams)[1].m_eTeam = 1;
}

void CManagerMatch::CreateResults() { m_pTeamStatistics = std::make_unique<std::array<CMatchTeamResult, 2>>(); }

void CManagerMatch::CreateTeamDatabases() { m_pTeamDatabases = std::make_unique<std::array<CMatchTeamSlot, 2>>(); }

void CManagerMatch::ClearMatch() { ResetTeams(); }

// ---------------------------------------------------------------- accessors

bool CManagerMatch::IsMatchLoaded() const { return m_pTeams || m_pTeamStatistics; }

bool CManagerMatch::HasTeamsAndResults() const { return m_pTeams && m_pTeamStatistics; }

int32_t* CManagerMatch::GetTeamListingIdRef(int side) { return IsSide(side) ? &m_aiTeamId[side] : nullptr; }

int32_t* CManagerMatch::GetTacticSlot(int side) { return IsSide(side) ? &m_aiTeamChoiceId[side] : nullptr; }

void CManagerMatch::SetTactic(int side, int32_t value) {
    if (IsSide(side)) m_aiTeamChoiceId[side] = value;
}

CMatchTeam* CManagerMatch::GetTeam(int side) const {
    return m_pTeams && IsSide(side) ? &(*m_pTeams)[static_cast<size_t>(side)] : nullptr;
}

CMatchTeamSlot* CManagerMatch::GetTeamSlot(int side) const {
    return m_pTeamDatabases && IsSide(side) ? &(*m_pTeamDatabases)[static_cast<size_t>(side)] : nullptr;
}

CDatabase* CManagerMatch::GetTeamDatabase(int side) const {
    const CMatchTeamSlot* slot = GetTeamSlot(side);
    return slot ? slot->m_pDatabase : nullptr;
}

std::vector<CMatchTeamInducement>* CManagerMatch::GetTeamInducements(int side) const {
    CMatchTeamSlot* slot = GetTeamSlot(side);
    return slot ? &slot->m_inducements : nullptr;
}

int CManagerMatch::GetControllerKind(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_ePlayerType : -1;
}

void CManagerMatch::SetControllerKind(int side, int kind) {
    if (CMatchTeam* team = GetTeam(side)) team->m_ePlayerType = kind;
}

uint32_t CManagerMatch::GetTeamPettyCashTotal(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_uiPettyCashTotal : 0;
}

uint32_t CManagerMatch::GetTeamPettyCashBonus(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_uiPettyCashBonus : 0;
}

uint32_t CManagerMatch::GetTeamPettyCashUsed(int side) const {
    const CMatchTeam* team = GetTeam(side);
    return team ? team->m_uiPettyCashUsed : 0;
}

void CManagerMatch::AddTeamPettyCashUsed(int side, uint32_t amount) {
    if (CMatchTeam* team = GetTeam(side)) team->m_uiPettyCashUsed += amount;
}

std::map<int32_t, std::vector<CDBRow>>* CManagerMatch::GetTeamAIPositions(int side) const {
    CMatchTeam* team = GetTeam(side);
    return team ? &team->m_mapAIPositions : nullptr;
}

std::vector<CDBRow>* CManagerMatch::GetTeamAITactics(int side) const {
    CMatchTeam* team = GetTeam(side);
    return team ? &team->m_aiTactics : nullptr;
}

CMatchTeamResult* CManagerMatch::GetTeamData(int side) const {
    return m_pTeamStatistics && IsSide(side) ? &(*m_pTeamStatistics)[static_cast<size_t>(side)] : nullptr;
}

CMatchPlayer* CManagerMatch::FindPlayer(const CMatchPlayerRef& player) const {
    CMatchTeam* team = GetTeam(player.m_iSide);
    if (!team) return nullptr;
    for (std::vector<CMatchPlayer>* roster : {&team->m_vecPlayersInit, &team->m_vecExtraPlayersInit})
        for (CMatchPlayer& entry : *roster)
            if (entry.GetId() == player.m_iPlayerId) return &entry;
    return nullptr;
}

bool CManagerMatch::HasControllerKinds(int homeKind, int awayKind) const {
    return m_pTeams && (*m_pTeams)[0].m_ePlayerType == homeKind && (*m_pTeams)[1].m_ePlayerType == awayKind;
}

bool CManagerMatch::AreBothSidesLocal() const { return HasControllerKinds(0, 0); }

int CManagerMatch::GetLocalSide() const {
    if (!m_pTeams) return -1;
    const bool home = (*m_pTeams)[0].m_ePlayerType == 0;
    const bool away = (*m_pTeams)[1].m_ePlayerType == 0;
    if (home && away) return m_iHigherValueTeam;
    if (home) return 0;
    if (away) return 1;
    return -1;
}

CMatchTeam* CManagerMatch::GetLocalTeam() const {
    if (!m_pTeams) return nullptr;
    return PickLocalTeam(&(*m_pTeams)[0], &(*m_pTeams)[1], m_iHigherValueTeam);
}

CMatchTeamResult* CManagerMatch::GetLocalTeamData() const {
    if (!m_pTeamStatistics) return nullptr;
    CMatchTeamResult& home = (*m_pTeamStatistics)[0];
    CMatchTeamResult& away = (*m_pTeamStatistics)[1];
    const bool homeLocal = home.m_ePlayerType == 0;
    const bool awayLocal = away.m_ePlayerType == 0;
    if (homeLocal && awayLocal) return m_iHigherValueTeam != 0 ? &away : &home;
    if (homeLocal) return &home;
    if (awayLocal) return &away;
    return nullptr;
}

int CManagerMatch::GetWinnerSide() const {
    if (!m_pTeamStatistics) return -1;
    const uint8_t home = (*m_pTeamStatistics)[0].m_uiScore;
    const uint8_t away = (*m_pTeamStatistics)[1].m_uiScore;
    if (home > away) return 0;
    if (away > home) return 1;
    return -1;
}

bool CManagerMatch::SetTeamFame(int side, uint32_t ownSpectators, uint32_t opponentSpectators) {
    CMatchTeamResult* result = GetTeamData(side);
    if (!result) return false;
    result->m_uiFanAdvantage = ComputeFame(ownSpectators, opponentSpectators);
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
    const bool firstLocal = first && first->m_ePlayerType == 0;
    const bool secondLocal = second && second->m_ePlayerType == 0;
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
    CMatchTeamResult& entry = *GetTeamData(winner);
    const int32_t value = random->NextInt();
    const uint8_t die = static_cast<uint8_t>(value % 6 + 1);
    entry.m_iMoneyEarned =
        entry.m_iMoneyEarned - (entry.m_uiFanAdvantage + entry.m_uiWinningsDie) * 10000 + (entry.m_uiFanAdvantage + die) * 10000;
    entry.m_uiWinningsDie = die;
    if (CManagerGameLink* game = GetServices().m_pGame) {
        CStateMsgGuiGCMatchGainsRerolled message(entry.m_iMoneyEarned);
        game->SendToGameActor(message);
    }
}

void CManagerMatch::ForceLocalSideLoss() {
    CManagerGameLink* game = GetServices().m_pGame;
    if (!game || !game->HasMatchActor() || !m_pTeams) return;
    const int side = GetLocalSide();
    if (!IsSide(side)) return;
    m_iCurrentTeam = side;
    game->SetConcedingSide(side);
    game->SetLeavingMatch();
}

void CManagerMatch::ForceLocalSideWin() {
    CManagerGameLink* game = GetServices().m_pGame;
    if (!game || !game->HasMatchActor() || !m_pTeams) return;
    // The local side: the one whose controller is a player here (both: the
    // preferred side; neither: none).
    const int side = GetLocalSide();
    if (!IsSide(side)) return;
    // A story counts the match as won.
    if (game->IsStoryPlaying())
        if (CGameVariables* variables = CGameVariables::GetInstance()) variables->Set("StoryWon", Sdk::CAny(int32_t(1)));
    // The other side concedes: the local side wins.
    m_iCurrentTeam = 1 - side;
    game->SetConcedingSide(1 - side);
    game->SetLeavingMatch();
}

int CManagerMatch::OnDebugWin() {
    ForceLocalSideWin();
    return 1;
}

int CManagerMatch::OnConsoleLoose() {
    ForceLocalSideLoss();
    return 1;
}

bool CManagerMatch::RemoveJourneymenSkill(int side) {
    CMatchTeam* team = GetTeam(side);
    if (!team) return false;
    for (CMatchPlayerInit& player : team->m_vecPlayersInit) {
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

namespace KR {

void CManagerMatch::ResetTeams() {
    m_iCurrentTeam = -1;
    m_aiTeamChoiceId[0] = 0;
    m_aiTeamChoiceId[1] = 0;
    // Only a database the match opened itself is closed: the databases of
    // the save slots stay with their owners.
    if (m_pTeamDatabases)
        for (CMatchTeamSlot& slot : *m_pTeamDatabases) {
            if (slot.m_pOwnedDatabase) slot.m_pOwnedDatabase->Release();
            slot.m_pDatabase = nullptr;
        }
    m_pTeamStatistics.reset();
    m_pTeams.reset();
    m_pTeamDatabases.reset();
    m_calendar.clear();
    m_rules.clear();
    m_pInducementResults.reset();
    m_mapPlayerMarks.clear();
    m_matchEvents.clear();
    m_apMVP[0] = nullptr;
    m_apMVP[1] = nullptr;
    // The points of a win are the debriefing settings' as they stand at the reset.
    if (m_pDebriefingSettings) m_uiPointsForWin = m_pDebriefingSettings->m_uPointsWin;
    m_setMatchPlayerIds.clear();
    m_iNextPlayerId = 1;
    ResetTraining();
}

} // namespace KR
