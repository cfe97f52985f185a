#pragma once
// Characteristic scales: the conversions between a characteristic's internal
// value and the whole points shown to the coach, and the 2d6 armour table.
//
// Internal units: movement in steps of 100/12 per point, strength 20 plus 10
// per point, agility in steps of one die face (16.667 when the rules version is
// greater than 1.0.1.7, else 16.666666), armour as the percentage of the 2d6
// armour table.

#include <cstdint>

namespace KR {

// The percentage worth of one face of a six-sided die: 16.667 when the rules
// version is greater than 1.0.1.7, else 16.666666. Also the agility step.
float GetFaceStep();

// Agility (faces of a six-sided die).
// Newer rules: floor(x * 0.06 + 0.5), no clamping; older: ceil(x * 0.06) in 0..6.
int ConvertValueRulesVersion(float x);
// x * 0.06 rounded away from zero, no clamping.
int PercentToFacesAwayFromZero(float x);
// Newer rules: ConvertValueRulesVersion; older: floor(|x| * 0.06 + 0.5) in 0..6.
int AgilityToPoints(float x);
// Newer rules: n * 16.667, no clamping; older: n * 16.666666 clamped to [1, 100].
float FacesToPercent(int n);

// Movement: floor((x - 50) * 0.04 * 3 + 0.5) + 6 in 0..12, and back:
// (p - 6) * 25 / 3 + 50 clamped to [1, 100].
int RatingToStars(float x);
float StarsToRating(int p);

// Strength: floor((x - 20) * 0.1 + 0.5) in 0..10, and back: p * 10 + 20 in [1, 120].
int ValueToTenScale(float x);
float TenScaleToValue(int p);

// Armour. The table (index 0..12): the chance in percent that 2d6 total at
// most the index (from index 2 on).
constexpr int ARMOUR_TABLE_SIZE = 13;
const float* GetArmourTable();
// i - 1 for the first i in 1..12 whose entry exceeds x + 0.01, else 12.
int GetThresholdStep(float x);
// The entry at i, i clamped to 2..12.
float ThresholdStepToPercent(int i);
// An internal armour value moved by m steps of the table: 2.777778 below the
// table, 100 above 100, otherwise the entry at (the first index whose entry is
// not below x - 0.01) + m, clamped to 2..12.
float StepArmourValue(float x, int8_t m);

} // namespace KR
