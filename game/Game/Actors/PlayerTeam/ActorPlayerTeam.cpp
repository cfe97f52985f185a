#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"

#include "Sdk/App/StateMachine/StateMachine.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorPlayerTeam, "CActorPlayerTeam", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeam, "CStatePlayerTeam", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPlacement, "CStatePlayerTeamPlacement", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamWatchThrower, "CStatePlayerTeamWatchThrower",
                    &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamInterception, "CStatePlayerTeamInterception",
                    &KR::CStatePlayerTeamWatchThrower::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPassBlock, "CStatePlayerTeamPassBlock",
                    &KR::CStatePlayerTeamWatchThrower::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPushSideStepCharacter, "CStatePlayerTeamPushSideStepCharacter",
                    &KR::CStatePlayerTeam::GetClassDesc())

CActorPlayerTeam::CActorPlayerTeam() = default;
CActorPlayerTeam::~CActorPlayerTeam() = default;
CStatePlayerTeam::CStatePlayerTeam() = default;
CStatePlayerTeam::~CStatePlayerTeam() = default;

bool CStatePlayerTeamPlacement::PlaceCharacter(CActorCharacter* character, CCell* cell) {
    m_pCharacter = character;
    m_pCell = cell;
    return true;
}

void CStatePlayerTeamPushSideStepCharacter::ChoosePush(CActorCharacter* /*pusher*/, CActorCharacter* /*pushed*/,
                                                        uint8_t value, CCell* cell) {
    m_pCell = cell;
    m_iValue = value;
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

} // namespace KR
