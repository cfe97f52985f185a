#include "game/Game/Actors/PlayerTeam/StatePlayerTeamToss.h"

#include <cstdlib>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossCreateResults, "CStatePlayerTeamTossCreateResults",
                    &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseGob, "CStatePlayerTeamTossChooseGob", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseGobHuman, "CStatePlayerTeamTossChooseGobHuman",
                    &KR::CStatePlayerTeamTossChooseGob::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseGobAI, "CStatePlayerTeamTossChooseGobAI",
                    &KR::CStatePlayerTeamTossChooseGob::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseGobNet, "CStatePlayerTeamTossChooseGobNet",
                    &KR::CStatePlayerTeamTossChooseGob::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseRole, "CStatePlayerTeamTossChooseRole", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseRoleHuman, "CStatePlayerTeamTossChooseRoleHuman",
                    &KR::CStatePlayerTeamTossChooseRole::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseRoleAI, "CStatePlayerTeamTossChooseRoleAI",
                    &KR::CStatePlayerTeamTossChooseRole::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamTossChooseRoleNet, "CStatePlayerTeamTossChooseRoleNet",
                    &KR::CStatePlayerTeamTossChooseRole::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamWeather, "CStatePlayerTeamWeather", &KR::CStatePlayerTeam::GetClassDesc())

namespace {

CNetCommandManager* TossCommands() { return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance()); }

CActorPlayerTeam* TossOwnerTeam(const Sdk::CState& state) { return Sdk::DynamicCast<CActorPlayerTeam>(state.GetOwner()); }

// The side decides for itself: a local human (0) or the computer (1).
bool TossSideDecidesHere(const Sdk::CState& state) {
    const CActorPlayerTeam* playerTeam = TossOwnerTeam(state);
    const CActorTeam* team = playerTeam != nullptr ? playerTeam->GetTeam() : nullptr;
    return team != nullptr && (team->GetControllerKind() == 0 || team->GetControllerKind() == 1);
}

// The seed of the general generator: the clock, or the test hook's value
// when its game variable is set.
uint32_t TossGeneralSeed() {
    const char* name = CStatePlayerTeamTossCreateResults::kTestHookTossSeed;
    if (!CGameVariables::Exists(name)) return Sdk::CRandomGenerator::CLOCK_SEED;
    const std::string text = CGameVariables::GetString(name, "0");
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

// The factory of the state the controller flags select among four forms
// (human, computer, network, replay); null without a flow bit.
Sdk::StateFactory TossPickFactory(uint32_t flags, Sdk::StateFactory human, Sdk::StateFactory computer,
                                  Sdk::StateFactory network, Sdk::StateFactory replay) {
    if ((flags & (CActorPlayerTeam::FLAG_REAL_TIME | CActorPlayerTeam::FLAG_TURN_BASED)) == 0) return nullptr;
    if ((flags & CActorPlayerTeam::FLAG_HUMAN) != 0) return human;
    if ((flags & CActorPlayerTeam::FLAG_COMPUTER) != 0) return computer;
    if ((flags & CActorPlayerTeam::FLAG_NETWORK) != 0) return network;
    if ((flags & CActorPlayerTeam::FLAG_REPLAY) != 0) return replay;
    return nullptr;
}

template <class T>
Sdk::StateFactory TossFactory() {
    return &Sdk::CStateMachine::CreateState<T>;
}

} // namespace

// ---------------------------------------------------------------- toss value

uint32_t CStatePlayerTeamTossCreateResults::MakeTossValue(uint32_t teamIdSum, uint32_t raw) {
    const uint32_t s = teamIdSum;
    return (s ^ (raw >> 16)) + ((s << 16) ^ (raw << 16));
}

void CStatePlayerTeamTossCreateResults::Enter(Sdk::CState* previous) {
    CStatePlayerTeam::Enter(previous);
    if (m_bSent || !TossSideDecidesHere(*this)) return;
    const CActorGame* game = CActorGame::GetCurrent();
    const CActorTeam* home = game != nullptr ? game->GetTeam(0) : nullptr;
    const CActorTeam* away = game != nullptr ? game->GetTeam(1) : nullptr;
    if (home == nullptr || away == nullptr) {
        SDK_LOG(GetLog()).WriteLine("CStatePlayerTeamTossCreateResults: the match has not two teams, no toss value");
        return;
    }
    Sdk::CRandomGenerator* general = CThrowableObject::GetGeneralRandom();
    general->Seed(TossGeneralSeed());
    const uint32_t raw = general->Next();
    const uint32_t sum = static_cast<uint32_t>(home->GetTeamId()) + static_cast<uint32_t>(away->GetTeamId());
    const uint32_t value = MakeTossValue(sum, raw);
    SDK_LOG(GetLog()).WriteLine("CStatePlayerTeamTossCreateResults sends Randomize");
    m_bSent = true;
    if (CNetCommandManager* commands = TossCommands()) commands->MakeRandomize(value);
    else SDK_LOG(GetLog()).WriteLine("CStatePlayerTeamTossCreateResults: no command manager");
}

// ---------------------------------------------------------------- heads or tails

void CStatePlayerTeamTossChooseGobAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamTossChooseGob::Enter(previous);
    m_iElapsed = 0;
}

bool CStatePlayerTeamTossChooseGobAI::Step(int32_t dt) {
    CStatePlayerTeamTossChooseGob::Step(dt);
    if (m_bSent) return true;
    m_iElapsed += dt > 0 ? dt : 0;
    if (m_iElapsed < kCallDelayMs) return true;
    Sdk::CRandom general(CThrowableObject::GetGeneralRandom(), false);
    const auto call = static_cast<uint8_t>(general.RangeInt(0, 1));
    m_bSent = true;
    if (CNetCommandManager* commands = TossCommands()) commands->MakeTossChoiceResult(call);
    return true;
}

// ---------------------------------------------------------------- kick or receive

void CStatePlayerTeamTossChooseRoleAI::Enter(Sdk::CState* previous) {
    CStatePlayerTeamTossChooseRole::Enter(previous);
    if (m_bSent) return;
    m_bSent = true;
    if (CNetCommandManager* commands = TossCommands()) commands->MakeTossChoiceRole(1);
}

// ---------------------------------------------------------------- weather

void CStatePlayerTeamWeather::Enter(Sdk::CState* previous) {
    CStatePlayerTeam::Enter(previous);
    if (m_bSent || !TossSideDecidesHere(*this)) return;
    m_bSent = true;
    if (CNetCommandManager* commands = TossCommands()) commands->MakeWeather(255, 0, 0);
}

// ---------------------------------------------------------------- dispatch

bool CActorPlayerTeam::PostChangeToTossCreateResults(bool deferred) {
    const uint32_t flags = GetControllerFlags();
    const Sdk::StateFactory f = TossFactory<CStatePlayerTeamTossCreateResults>();
    const Sdk::StateFactory factory = TossPickFactory(flags, f, f, f, f);
    return factory != nullptr && PostChangeState(factory, deferred);
}

bool CActorPlayerTeam::PostChangeToTossChooseGob(bool deferred) {
    const Sdk::StateFactory factory =
        TossPickFactory(GetControllerFlags(), TossFactory<CStatePlayerTeamTossChooseGobHuman>(),
                        TossFactory<CStatePlayerTeamTossChooseGobAI>(), TossFactory<CStatePlayerTeamTossChooseGobNet>(),
                        TossFactory<CStatePlayerTeamTossChooseGob>());
    return factory != nullptr && PostChangeState(factory, deferred);
}

bool CActorPlayerTeam::PostChangeToTossChooseRole(bool deferred) {
    const Sdk::StateFactory factory =
        TossPickFactory(GetControllerFlags(), TossFactory<CStatePlayerTeamTossChooseRoleHuman>(),
                        TossFactory<CStatePlayerTeamTossChooseRoleAI>(), TossFactory<CStatePlayerTeamTossChooseRoleNet>(),
                        TossFactory<CStatePlayerTeamTossChooseRole>());
    return factory != nullptr && PostChangeState(factory, deferred);
}

bool CActorPlayerTeam::PostPushWeather(bool deferred) {
    const Sdk::StateFactory f = TossFactory<CStatePlayerTeamWeather>();
    const Sdk::StateFactory factory = TossPickFactory(GetControllerFlags(), f, f, f, f);
    return factory != nullptr && PostPushState(factory, deferred);
}

bool TossPostChangeToWaiting(CActorPlayerTeam& playerTeam) {
    const Sdk::StateFactory factory =
        TossPickFactory(playerTeam.GetControllerFlags(), TossFactory<CStatePlayerTeamWaitingHuman>(),
                        TossFactory<CStatePlayerTeamWaitingAI>(), TossFactory<CStatePlayerTeamWaiting>(),
                        TossFactory<CStatePlayerTeamWaiting>());
    return factory != nullptr && playerTeam.PostChangeState(factory);
}

} // namespace KR
