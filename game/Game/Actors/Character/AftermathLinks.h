#pragma once
// What the lying, out-of-field and waiting states read and do on the
// character and the match around it: its animations, status marks, acted
// mark, movement allowance and the real-time action points. One place, so
// that those states reach the character the same way everywhere; each
// operation answers as the character's share of the code provides it.

#include <cstdint>

namespace KR {

class CActorCharacter;

class CAftermathLinks {
public:
    // ---- animations (the model's; nothing headless)
    static bool IsAnimationRunning(const CActorCharacter& character);
    static void PlayAnimation(CActorCharacter& character, const char* name);
    static void PlayOneShotAnimation(CActorCharacter& character, const char* name, int32_t blendMs, int variant);
    // The animation's length in ms (its first variant's).
    static int32_t GetAnimationLength(const char* name);

    // ---- status marks
    // The flag the lying states clear on Enter and set on Exit: the status's
    // busy flag (a lying character at rest is not busy).
    static void SetLying(CActorCharacter& character, bool lying);
    static bool IsLying(const CActorCharacter& character);
    // Takes (reads and clears) the landing mark / the blood-lust mark.
    static bool TakeLandingMark(CActorCharacter& character);
    static bool TakeBloodLustMark(CActorCharacter& character);
    // The character may not start another action before the next turn (1).
    static void MarkActed(CActorCharacter& character, uint8_t acted);
    // The kind of the character's current action (2 block).
    static int32_t GetActionKind(const CActorCharacter& character);
    // The effective movement allowance in squares.
    static float GetMovementSquares(const CActorCharacter& character);

    // The casualty record of the status (255, 255: none), the regeneration
    // mark (Idle then sends the character to the regeneration teleport) and
    // the Igor mark (Idle then pushes the Igor wait).
    static void SetCasualtyRecord(CActorCharacter& character, uint8_t entry, uint8_t subEntry);
    static void SetRegenerationMark(CActorCharacter& character, bool on);
    static void SetIgorMark(CActorCharacter& character, bool on);
    static bool GetIgorMark(const CActorCharacter& character);
    // The pending injury record (kind 0 stunned, 1 knocked out, 2 casualty;
    // no inflictor, no credit) and the direct count of older rules.
    static void SetPendingInjury(CActorCharacter& character, int32_t kind);
    static void CountSustainedInjury(CActorCharacter& character, int32_t kind);
    // Writes the character's pending injury to the statistics.
    static void CommitPendingInjury(CActorCharacter& character);
    // The walk-out of a character healed on the pitch.
    static bool PostChangeStateTeleportHealedOnField(CActorCharacter& character);

    // ---- match
    // A spell is being cast or a selection is pending in the turn-based
    // match (the knocked-down character keeps its action, the stunned one
    // rolls over at once).
    static bool IsSpellOrSelectionPending();
    static bool IsHookActive(int hook);
    // Real time: pays "StandUpValue" action points; false when short.
    static bool PayStandUpPoints(CActorCharacter& character);

    // ---- state entry
    static bool PostChangeStateKnockedDown(CActorCharacter& character, bool deferred = false);
    static bool PostPushStateKnockedDown(CActorCharacter& character, bool deferred = false);
    static bool PostPushStateStunned(CActorCharacter& character, bool deferred = false);
};

} // namespace KR
