// What the lying, out-of-field and waiting states read and do on the
// character: the character's share answers here (least answers where the
// character keeps nothing yet: the Igor and blood-lust marks, the real-time
// action points).
#include "game/Game/Actors/Character/AftermathLinks.h"

#include <cmath>

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Match/CharacteristicScales.h"

namespace KR {

// A one-shot animation of the model runs until its end time (nothing runs
// without a model).
bool CAftermathLinks::IsAnimationRunning(const CActorCharacter& character) {
    return character.HasModel() && character.GetCurrentAnimation() != nullptr && character.GetAnimEndTime() >= 0 &&
           character.GetAnimClock() < character.GetAnimEndTime();
}

void CAftermathLinks::PlayAnimation(CActorCharacter& character, const char* name) {
    if (const CAnimSet* animation = FindCharacterAnimation(name)) character.PlayAnimation(animation);
}

void CAftermathLinks::PlayOneShotAnimation(CActorCharacter& character, const char* name, int32_t /*blendMs*/,
                                           int /*variant*/) {
    if (const CAnimSet* animation = FindCharacterAnimation(name)) character.PlayActionAnimation(animation);
}

int32_t CAftermathLinks::GetAnimationLength(const char* name) {
    return KR::GetAnimationLength(FindCharacterAnimation(name));
}

// The flag the lying states clear on Enter and set on Exit is the status's
// busy flag: a character lying at rest may be fouled or pushed by a ball and
// chain, and the state that replaces the lying one is an action under way.
void CAftermathLinks::SetLying(CActorCharacter& character, bool lying) { character.GetStatus()->m_bBusy = lying; }
bool CAftermathLinks::IsLying(const CActorCharacter& character) { return character.GetStatus()->m_bBusy; }

bool CAftermathLinks::TakeLandingMark(CActorCharacter& character) {
    const bool landed = character.GetStatus()->m_bLanded;
    character.GetStatus()->m_bLanded = false;
    return landed;
}

bool CAftermathLinks::TakeBloodLustMark(CActorCharacter& /*character*/) { return false; }

void CAftermathLinks::MarkActed(CActorCharacter& character, uint8_t acted) { character.SetFirstTurnToAct(acted); }

int32_t CAftermathLinks::GetActionKind(const CActorCharacter& character) { return character.GetPendingActionKind(); }

float CAftermathLinks::GetMovementSquares(const CActorCharacter& character) {
    return static_cast<float>(RatingToStars(character.GetMovementAllowance()));
}

void CAftermathLinks::SetCasualtyRecord(CActorCharacter& character, uint8_t entry, uint8_t subEntry) {
    character.GetStatus()->m_uCasualtyEntry = entry;
    character.GetStatus()->m_uCasualtySubEntry = subEntry;
}

void CAftermathLinks::SetRegenerationMark(CActorCharacter& character, bool on) {
    character.GetStatus()->m_bRegenerated = on;
}

void CAftermathLinks::SetIgorMark(CActorCharacter& /*character*/, bool /*on*/) {}
bool CAftermathLinks::GetIgorMark(const CActorCharacter& /*character*/) { return false; }
void CAftermathLinks::SetPendingInjury(CActorCharacter& character, int32_t kind) {
    character.SetPendingInjury(nullptr, kind, false);
}
void CAftermathLinks::CountSustainedInjury(CActorCharacter& character, int32_t kind) {
    character.CountSustainedInjury(kind);
}
void CAftermathLinks::CommitPendingInjury(CActorCharacter& character) { character.CommitPendingInjury(); }
bool CAftermathLinks::PostChangeStateTeleportHealedOnField(CActorCharacter& character) {
    return character.PostChangeStateTeleportHealedOnField();
}

bool CAftermathLinks::IsSpellOrSelectionPending() { return false; }

bool CAftermathLinks::IsHookActive(int hook) {
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && game->IsScenarioHookActive(hook);
}

bool CAftermathLinks::PayStandUpPoints(CActorCharacter& /*character*/) { return true; }

bool CAftermathLinks::PostChangeStateKnockedDown(CActorCharacter& character, bool deferred) {
    return character.PostChangeStateKnockedDown(deferred);
}

bool CAftermathLinks::PostPushStateKnockedDown(CActorCharacter& character, bool deferred) {
    return character.PostPushStateKnockedDown(deferred);
}

bool CAftermathLinks::PostPushStateStunned(CActorCharacter& character, bool deferred) {
    return character.PostPushStateStunned(deferred);
}

} // namespace KR
