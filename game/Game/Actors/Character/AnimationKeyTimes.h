#pragma once
// The key times of the characters' action animations: the moments of an
// action (the ball leaving the hand, reaching the catcher, the kick, a fall
// hitting the ground) follow the first key time of its animation, in
// milliseconds from the animation's start; some animations have a second one.
//
// An animation is one of the game's static animation records
// (KR::AnimSets::*, one per animation name, compared by identity); its
// length is the duration of its first variant.

#include <cstdint>

namespace KR {

class CAnimSet;

// Both outputs are optional. Each given output is set to 0 first; for an
// animation of the table the first receives its first key time and the
// second its second (-1 when it has none). Other animations leave 0 and 0.
void GetAnimationKeyTimes(const CAnimSet* animation, int32_t* firstKey, int32_t* secondKey);

// The animation's length in milliseconds (its first variant's duration;
// 0 for null).
int32_t GetAnimationLength(const CAnimSet* animation);

// The animation record of a name ("Pass", "RunWithoutBall" ...), or null.
const CAnimSet* FindCharacterAnimation(const char* name);

} // namespace KR
