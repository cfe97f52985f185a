#pragma once
// The computer's judgements on the optional skills: whether to shadow a
// mover, stab a block target, wrestle on a both-down die, and which of the
// opponents next to a dodger dives on it. Each reads only the characters,
// the ball and the block dice; none draws from a generator, so every
// machine that runs the same computer side answers alike.

#include <vector>

namespace KR {

class CActorCharacter;
class CCell;

// The estimate (0..1) that a block of the attacker, standing on cell (its
// own cell when null), puts the defender down: per die the defender-down
// face, the stumble unless the defender has Dodge, and both down when the
// attacker has Block and the defender has not; the dice and who chooses
// them as the block dice rules count them. 0 when a character or a cell is
// missing.
float EstimateBlockSuccess(const CActorCharacter* attacker, const CActorCharacter* defender,
                           const CCell* cell = nullptr);

// Shadow the mover: yes when the mover carries the ball; otherwise no when
// the candidate stands nearer to the ball than the mover (step distance,
// a diagonal step counts as one), else yes. Yes without a ball on the
// pitch.
bool AIDecideShadowing(const CActorCharacter* candidate, const CActorCharacter* mover);

// Stab the target: when the estimated block success from the blocker's
// cell is below 0.8.
bool AIDecideStab(const CActorCharacter* blocker, const CActorCharacter* target);

// Wrestle the other character on a both-down die: never while carrying the
// ball; always when the other carries it; always without Block (the die
// would put the character down anyway); never when the other has no Block
// (Block wins the die outright); with Block on both sides, when the other
// is the stronger (strength plus agility).
bool AIDecideWrestle(const CActorCharacter* character, const CActorCharacter* other);

// The opponent that dives on a dodger: none unless the ball carrier is the
// tackler, the tackler's action target or its rules subject (the dodger
// while the dodge roll runs); otherwise the candidate (never the
// ball carrier) farthest from the tackler's cell (step distance), the first
// one on equal distances.
CActorCharacter* AIChooseDivingTackler(const std::vector<CActorCharacter*>& candidates,
                                       const CActorCharacter* tackler);

} // namespace KR
