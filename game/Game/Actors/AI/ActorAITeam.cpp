#include "game/Game/Actors/AI/ActorAITeam.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorAITeam, "CActorAITeam", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorAITeamRT, "CActorAITeamRT", &KR::CActorAITeam::GetClassDesc())

CActorAITeam::CActorAITeam() = default;
CActorAITeam::~CActorAITeam() = default;

SAICharacterRecord* CActorAITeamRT::GetRecord(size_t number) {
    return number < m_records.size() ? &m_records[number] : nullptr;
}

void CActorAITeamRT::AssignRole(uint8_t number, uint8_t role, uint8_t /*flag*/) {
    if (SAICharacterRecord* record = GetRecord(number)) record->iRole = role;
}

void CActorAITeamRT::SetCharacterDelay(uint8_t slot, uint8_t seconds) {
    if (SAICharacterRecord* record = GetRecord(slot)) record->iDelay = static_cast<int32_t>(seconds) * 1000;
}

void CActorAITeamRT::SetRoleType(uint8_t number, int32_t kind) {
    if (SAICharacterRecord* record = GetRecord(number)) record->iRoleType = kind;
}

} // namespace KR
