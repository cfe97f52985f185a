#include "game/Game/Scenario/ActionPreMatch.h"

#include <cstdio>

#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Scenario/CharacterReference.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Net/NetCommandManager.h"

namespace KR::Scenario {

namespace {

constexpr size_t kCalendarValueCount = 75;
constexpr size_t kRulesValueCount = 46;

const Sdk::CState* GameActorState() {
    const CActorGame* game = GetScenarioGameActor();
    return game != nullptr ? game->GetCurrentState() : nullptr;
}

} // namespace

CDBRow MakePreMatchCalendarRow(const SPreMatchSetUp& setUp) {
    CDBRow row(kCalendarValueCount);
    row.SetInt(DBColumn_idTeam_Listing_Home_2(), setUp.iHome);
    row.SetInt(DBColumn_idTeam_Listing_Away_1(), setUp.iAway);
    return row;
}

CDBRow MakePreMatchRulesRow(const SPreMatchSetUp& setUp) {
    CDBRow row(kRulesValueCount);
    row.SetBool(DBColumn_bRealTime_5(), setUp.bRealTime);
    row.SetBool(DBColumn_bTraining_44(), true);
    row.SetBool(DBColumn_bExtendedInducements_42(), true);
    row.SetBool(DBColumn_bPreMatchEvent_27(), true);
    row.SetBool(DBColumn_bStarPlayers_33(), true);
    row.SetBool(DBColumn_bEquipment_34(), true);
    row.SetInt(DBColumn_MatchDuration_iRT_37(), setUp.iDurationRT);
    row.SetInt(DBColumn_MatchDuration_iTT_38(), setUp.iDurationTT);
    return row;
}

std::string FormatPreMatchLevel(int32_t stadium) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", stadium);
    return text;
}

bool SetUpPreMatch(const SPreMatchSetUp& setUp, CManagerMatch* manager, CDatabase* database,
                   CGameVariables* variables, CRandomMersenneTwister* random) {
    if (variables != nullptr) variables->Set("Level", Sdk::CAny(FormatPreMatchLevel(setUp.iStadium)));
    if (manager == nullptr) return false;
    if (!manager->InitMatch(random, 0, database, 0, database, MakePreMatchCalendarRow(setUp),
                            MakePreMatchRulesRow(setUp), setUp.iDifficulty, true, true))
        return false;
    const CMatchTeam* home = manager->GetTeam(0);
    const CMatchTeam* away = manager->GetTeam(1);
    if (home == nullptr || away == nullptr || home->m_vecPlayersInit.empty() || away->m_vecPlayersInit.empty())
        manager->ResetTeams();
    return true;
}

bool LaunchPreMatch(CActorGame* game) {
    if (game == nullptr) return false;
    CActorGui* gui = game->GetGuiActor();
    if (gui != nullptr) gui->SetScenarioMatch(true);
    game->PostChangeState(&CreateStateGameMatchLoad);
    if (gui != nullptr) gui->PostPopState();
    return true;
}

// ------------------------------------------------------------ set-up

bool CActionPreMatchInit::ReadParamsFrom(const SParamSource& source) {
    SPreMatchSetUp setUp;
    source.Read({"RT", "Home", "Away", "DurationRT", "DurationTT", "Difficulty", "Stadium"},
                {&setUp.bRealTime, &setUp.iHome, &setUp.iAway, &setUp.iDurationRT, &setUp.iDurationTT,
                 &setUp.iDifficulty, &setUp.iStadium});
    if (setUp.iDifficulty < 1 || setUp.iDifficulty > 3) setUp.iDifficulty = 2;
    m_setUp = setUp;
    return true;
}

bool CActionPreMatchInit::RunSetUp() {
    if (!Sdk::IsKindOf<CStateGameMenus>(GameActorState())) return false;
    CGame* game = CGame::GetInstance();
    if (game == nullptr) return false;
    CManagerMatch* manager = game->GetManager() != nullptr ? game->GetManager()->GetManagerMatch() : nullptr;
    CDatabase* database = game->GetDatabaseSet() != nullptr ? game->GetDatabaseSet()->GetMain() : nullptr;
    return SetUpPreMatch(m_setUp, manager, database, game->GetGameVariables(), game->GetSyncRandom());
}

void CActionPreMatchInit::Start() {
    RunSetUp();
}

void CActionMatchLaunch::Start() {
    if (RunSetUp()) LaunchPreMatch(GetScenarioGameActor());
}

bool CActionMatchLaunch::IsDone() const {
    const Sdk::CState* state = GameActorState();
    return !Sdk::IsKindOf<Win32::CStateGameMatchLoad>(state) && !Sdk::IsKindOf<XBox::CStateGameMatchLoad>(state) &&
           !Sdk::IsKindOf<Psp::CStateGameMatchLoad>(state) && !Sdk::IsKindOf<CStateGameMenus>(state);
}

// ------------------------------------------------------------ exit

void CActionMatchExit::Start() {
    if (!Sdk::IsKindOf<CStateGameMatchPlay>(GameActorState())) return;
    if (Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance()) == nullptr) return;
    if (CActorMatch* match = GetScenarioMatchActor()) match->PostChangeState<CStateMatchEnd>();
}

bool CActionMatchExit::IsDone() const {
    const Sdk::CState* state = GameActorState();
    return !Sdk::IsKindOf<CStateGameMatchPlay>(state) && !Sdk::IsKindOf<CStateGameMatchUnload>(state);
}

} // namespace KR::Scenario
