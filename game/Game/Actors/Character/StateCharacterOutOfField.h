#pragma once
// A character that leaves the pitch into the crowd: the crowd's injury roll
// decides its status and its team zone.

#include <cstdint>

namespace KR {

class CActorCharacter;

// What the crowd's injury did to a character.
struct SCrowdInjuryOutcome {
    int32_t iStatus = 0;
    int32_t iZone = 0;
    // The injury kind written to the character's pending record (0 stunned,
    // 1 knocked out, 2 casualty; -1 none), counted when the character
    // settles; or the statistics counted at once (older rules).
    int32_t iPendingKind = -1;
    bool bCountedAtOnce = false;
    bool bSkillUsed = false;
};

// Puts the character on its spot of its zone: off the pitch its cell link
// and its pending commands are cleared; it faces the pitch centre.
void PlaceAtZoneSpot(CActorCharacter& character);

// The crowd's injury of a character pushed out of the pitch, from the raw
// die total: below the knock-out limit (injury row 1) "OK" and the
// reserves, below the casualty limit (row 2) "KnockedOut" and the
// knocked-out box (ThickSkull turns the limit itself back into "OK"), else
// "Injured" and the casualty box; in extra time a casualty is a knock-out.
// The injury is counted once: under current rules through the pending
// record only (older rules count it at once). The opposing team's crowd
// gauge grows by the outcome.
SCrowdInjuryOutcome ApplyCrowdInjuryTo(CActorCharacter& character, float rawDie);

} // namespace KR
