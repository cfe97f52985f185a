// Injuries, the crowd, healing and the questions' tests of the character.

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOutOfField.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/CharacterStatus.h"

namespace KR {

void CActorCharacter::AddStatistic(size_t column, int32_t amount) {
    if (m_pStatistics) m_pStatistics->Add(column, amount);
}

int32_t CActorCharacter::GetStatistic(size_t column) const {
    return m_pStatistics ? m_pStatistics->Get(column) : 0;
}

void CActorCharacter::SetPendingInjury(CActorCharacter* inflictor, int32_t kind, bool credit) {
    m_pendingInjury.m_bPending = true;
    m_pendingInjury.m_pInflictor = inflictor;
    m_pendingInjury.m_iKind = kind;
    m_pendingInjury.m_bCredit = credit;
}

void CActorCharacter::CountSustainedInjury(int32_t kind) {
    AddStatistic(STAT_SUSTAINED_INJURIES);
    switch (kind) {
    case 0: AddStatistic(STAT_SUSTAINED_STUNS); break;
    case 1: AddStatistic(STAT_SUSTAINED_KO); break;
    case 2: AddStatistic(STAT_SUSTAINED_CASUALTIES); break;
    default: break;
    }
}

// Nothing while the match is in extra time; else the record is cleared and
// its injury counted for the victim and for an inflictor other than it.
void CActorCharacter::CommitPendingInjury() {
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && match->IsInExtraTime()) return;
    const SPendingInjury injury = m_pendingInjury;
    m_pendingInjury = SPendingInjury();
    if (!injury.m_bPending || injury.m_iKind < 0) return;
    CActorCharacter* inflictor = injury.m_pInflictor != this ? injury.m_pInflictor : nullptr;
    const bool dead = m_status.GetStatus() == STATUS_DEAD;
    CountSustainedInjury(injury.m_iKind);
    if (injury.m_iKind == 2 && dead) AddStatistic(STAT_SUSTAINED_DEAD);
    if (inflictor != nullptr) {
        inflictor->AddStatistic(STAT_INFLICTED_INJURIES);
        switch (injury.m_iKind) {
        case 0: inflictor->AddStatistic(STAT_INFLICTED_STUNS); break;
        case 1: inflictor->AddStatistic(STAT_INFLICTED_KO); break;
        case 2:
            if (dead) inflictor->AddStatistic(STAT_INFLICTED_DEAD);
            if (injury.m_bCredit) inflictor->AddStatistic(STAT_INFLICTED_CASUALTIES);
            break;
        default: break;
        }
    }
    if (match != nullptr && (injury.m_iKind == 1 || injury.m_iKind == 2))
        match->RequestInstantReplay(injury.m_pInflictor, this, injury.m_iKind);
}

void CActorCharacter::ApplyCasualty(int /*casualtyIndex*/) {}
void CActorCharacter::ApplyCrowdInjury(float value) { ApplyCrowdInjuryTo(*this, value); }
void CActorCharacter::PlaceAtZoneSpot() { KR::PlaceAtZoneSpot(*this); }

bool CActorCharacter::IsAtMoveOutPoint() const {
    if (m_pInterpolated == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    const float dx = m_afMoveOutPoint[0] - x;
    const float dy = m_afMoveOutPoint[1] - y;
    return dx * dx + dy * dy < 1e-6f;
}

bool CActorCharacter::CanGazeNow() const { return false; }
bool CActorCharacter::CanUseSkill80Now() const { return false; }
void CActorCharacter::CollectGazeTargets(std::vector<CActorCharacter*>& out) const { out.clear(); }
void CActorCharacter::GetCommandCells(std::vector<CCell*>& out) const { out.clear(); }

} // namespace KR
