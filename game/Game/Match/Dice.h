#pragma once
// Dice rolls and block dice. Every roll draws from the match generator
// (GetMatchRandom); nothing here keeps state.

#include <cstdint>

namespace KR {

class CCell;
class IMatchCharacter;

// A die: its lowest and highest face. A die whose lowest face is above its
// highest is rolled over the same range.
struct SDie {
    uint8_t m_uLow = 1;
    uint8_t m_uHigh = 6;
};

// Characteristic scale kinds of a scaled roll.
enum EScaleKind : int {
    SCALE_MOVEMENT = 0,
    SCALE_STRENGTH = 1,
    SCALE_AGILITY = 2,
    SCALE_ARMOUR = 3,
    SCALE_AGILITY_2 = 4,
};

// A face between the die's two faces. With the debug option, six-sided
// results are counted in the debug statistics.
uint8_t RollDie(const SDie& die);
// A roll on a characteristic scale, comparable with a characteristic in
// internal units. Newer rules draw a uniform percentage and quantise it on the
// scale; rules up to 1.0.1.7 roll the die. Unknown kinds give 0.
float RollScaled(const SDie& die, int scaleKind);

// 1, 2 or 3 block dice for a weaker and a stronger strength total (internal
// units): 1 when the difference of the reduced totals is below
// "MinStrengthDifference", 3 when the stronger is more than twice the weaker,
// else 2. A total is reduced by the scale's offset 20 (below 0 counts as 0).
int GetBlockDiceCount(float weaker, float stronger);
// The block dice of an attacker standing on attackerCell against a defender.
// Each side's total is its strength plus "SupportInfluence" per assisting
// team-mate; modifier adds assists to the attacker (> 0) or the defender (< 0).
int GetBlockDiceCountFor(const IMatchCharacter& attacker, const CCell* attackerCell, const IMatchCharacter& defender,
                         int8_t modifier);
// Who chooses the block die: the attacker unless the defender's total is greater.
const IMatchCharacter* GetBlockDiceChooser(const IMatchCharacter& attacker, const CCell* attackerCell,
                                           const IMatchCharacter& defender, int8_t modifier);

} // namespace KR
