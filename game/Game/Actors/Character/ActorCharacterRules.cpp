// Rule computations of the later actions (blocks, passes) that the
// character offers; each answers its neutral value until its action lands.

#include "game/Game/Actors/Character/ActorCharacter.h"

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"

namespace KR {

// An opponent other than `except` stands next to the character, idle and
// exerting its tackle zone.
bool CActorCharacter::IsMarkedByOpponent(const CActorCharacter* except) const {
    const CCell* cell = GetCell();
    if (cell == nullptr) return false;
    for (const CCell* next : cell->GetNeighbours()) {
        const CActorCharacter* opponent = OnCell(next);
        if (opponent == nullptr || opponent == except || opponent == this) continue;
        if (opponent->GetTeamIndex() == GetTeamIndex()) continue;
        const auto* idle = Sdk::DynamicCast<CStateCharacterIdle>(opponent->GetState(0));
        if (idle != nullptr && idle->HasTackleZone()) return true;
    }
    return false;
}

// The team-mates next to the cell that assist this character there: their
// tackle zones intact, not committed elsewhere, idle (or waiting for the
// action while the cell's occupant uses Multiple Block), and either free of
// other opponents or able to use Guard (never in a foul).
int CActorCharacter::CountAssists(const CCell* cell) const {
    if (cell == nullptr) return 0;
    const CActorCharacter* occupant = OnCell(cell);
    const bool multipleBlock = occupant != nullptr && occupant->IsSkillActivated(SKILL_MULTIPLE_BLOCK);
    const bool foul = GetCurrentActionKind() == 8;
    int count = 0;
    for (const CCell* next : cell->GetNeighbours()) {
        const CActorCharacter* mate = OnCell(next);
        if (mate == nullptr || mate == this || mate->GetTeamIndex() != GetTeamIndex()) continue;
        const CCharacterStatus* status = mate->GetStatus();
        if (status->m_bTackleZoneSuspended || status->m_iEngagementId != -1) continue;
        if (mate->IsSkillActivated(SKILL_BONE_HEAD) || mate->IsSkillActivated(SKILL_REALLY_STUPID)) continue;
        const Sdk::CState* state = mate->GetState(0);
        const bool ready = Sdk::IsKindOf<CStateCharacterIdle>(state) ||
                           (multipleBlock && Sdk::IsKindOf<CStateCharacterWaitAction>(state));
        if (!ready) continue;
        if (mate->IsMarkedByOpponent(occupant) && (foul || !mate->CanUseSkill(SKILL_GUARD, true))) continue;
        ++count;
    }
    return count;
}

} // namespace KR
