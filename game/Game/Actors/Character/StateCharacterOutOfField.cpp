// The crowd's injury of a character pushed out of the pitch.
#include "game/Game/Actors/Character/StateCharacterOutOfField.h"

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AftermathLinks.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"

#include <cmath>

namespace KR {

namespace {

constexpr int32_t kSkillThickSkull = 63;
// The crowd-gauge events of the outcomes.
constexpr int kCrowdEventStunned = 4;
constexpr int kCrowdEventKnockedOut = 3;
constexpr int kCrowdEventCasualty = 1;

CActorTeam* CrowdOpposingTeam(const CActorCharacter& character) {
    const CActorGame* game = CActorGame::GetCurrent();
    const int index = character.GetTeamIndex();
    return game != nullptr && index >= 0 ? game->GetTeam(index == 0 ? 1 : 0) : nullptr;
}

} // namespace

SDK_IMPLEMENT_CLASS(KR::CStateCharacterIsOutOfField, "CStateCharacterIsOutOfField",
                    &KR::CStateCharacter::GetClassDesc())

void PlaceAtZoneSpot(CActorCharacter& character) {
    const CActorTeam* team = character.GetTeam();
    float x = 0.0f, y = 0.0f;
    if (team != nullptr && team->GetZoneSpot(&character, character.GetZone(), x, y)) {
        character.SetPosition2D(x, y);
        // Facing the pitch centre: the opposite of the spot's vector.
        if (x != 0.0f || y != 0.0f) character.SetOrientation(std::atan2(x, y));
    }
    if (character.GetZone() != CActorTeam::ZONE_PITCH) {
        character.SetOccupiedCell(nullptr);
        character.SetCell(nullptr);
    }
    character.ClearPendingList();
}

void CStateCharacterIsOutOfField::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bStanding = m_bTurning = m_bStandAnimStarted = false;
    m_iFidgetTimer = 0;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    PlaceAtZoneSpot(*character);
    CAftermathLinks::SetLying(*character, false);
    const int32_t status = character->GetStatus()->GetStatus();
    const int32_t zone = character->GetZone();
    const bool standsInCasualtyBox =
        zone == CActorTeam::ZONE_CASUALTY && (status == STATUS_OUT_BY_REFEREE || status == STATUS_VAMPIRE_DIDNT_FEED);
    if (zone == CActorTeam::ZONE_RESERVES || standsInCasualtyBox) {
        CAftermathLinks::PlayAnimation(*character, "Breathing");
        m_bStanding = m_bStandAnimStarted = true;
    } else if (zone == CActorTeam::ZONE_CASUALTY && status == STATUS_DEAD) {
        CAftermathLinks::PlayOneShotAnimation(*character, "WaitFallF", 0, -1);
    } else if (zone == CActorTeam::ZONE_CASUALTY) {
        CAftermathLinks::PlayAnimation(*character, "WaitFallF");
    } else if (zone == CActorTeam::ZONE_KNOCKED_OUT) {
        CAftermathLinks::PlayAnimation(*character, "WaitFallB");
    }
}

SCrowdInjuryOutcome ApplyCrowdInjuryTo(CActorCharacter& character, float rawDie) {
    SCrowdInjuryOutcome outcome;
    const CActorMatch* match = CActorMatch::GetCurrent();
    const int limitKnockedOut = match != nullptr ? match->GetInjuryLimit(1) : 0;
    const int limitCasualty = match != nullptr ? match->GetInjuryLimit(2) : 0;
    const int total = static_cast<int>(rawDie) + character.GetInjuryModifier();
    if (total < limitKnockedOut) {
        outcome.iStatus = STATUS_OK;
    } else if (total < limitCasualty) {
        outcome.iStatus = STATUS_KNOCKED_OUT;
        if (character.CanUseSkill(kSkillThickSkull, true) && total - 1 < limitKnockedOut) {
            character.UseSkill(kSkillThickSkull);
            outcome.bSkillUsed = true;
            outcome.iStatus = STATUS_OK;
        }
    } else {
        outcome.iStatus = STATUS_INJURED;
    }
    const bool extra = match != nullptr && match->IsInExtraTime();
    if (extra && outcome.iStatus == STATUS_INJURED) outcome.iStatus = STATUS_KNOCKED_OUT;
    character.GetStatus()->SetStatus(outcome.iStatus);

    const int32_t kind = outcome.iStatus == STATUS_OK ? 0 : outcome.iStatus == STATUS_KNOCKED_OUT ? 1 : 2;
    character.PlayInjuryCue(kind);
    if (!extra) {
        // Counted once: the pending record alone under current rules (the
        // character's Idle commits it); older rules count it here.
        if (IsRulesVersionAbove(1, 1, 3, 3)) {
            outcome.iPendingKind = kind;
            CAftermathLinks::SetPendingInjury(character, kind);
        } else {
            outcome.bCountedAtOnce = true;
            CAftermathLinks::CountSustainedInjury(character, kind);
        }
    }
    outcome.iZone = outcome.iStatus == STATUS_OK           ? CActorTeam::ZONE_RESERVES
                    : outcome.iStatus == STATUS_KNOCKED_OUT ? CActorTeam::ZONE_KNOCKED_OUT
                                                            : CActorTeam::ZONE_CASUALTY;
    if (CActorTeam* team = character.GetTeam()) team->SetCharacterZone(&character, outcome.iZone);
    if (CActorTeam* opponents = CrowdOpposingTeam(character))
        opponents->GetPublicBar().AddEvent(kind == 0 ? kCrowdEventStunned
                                                     : kind == 1 ? kCrowdEventKnockedOut : kCrowdEventCasualty);
    return outcome;
}

} // namespace KR
