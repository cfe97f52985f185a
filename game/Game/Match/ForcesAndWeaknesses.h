#pragma once
// KR::ComputeForcesAndWeaknesses (also KR::ComputeMatchUpRatings): the three
// match-up ratios of one side against another from the characteristics of
// at most the first 11 players of each ("Player_Listing" rows), scaled by the
// match manager's forces-and-weaknesses tuning. (Least form, kept until the
// match rules define the ratios further.)
//
// Each characteristic difference is (own sum - other sum) / its divisor
// (agility, movement allowance, armour value, strength). The ratios add to
// the outputs:
//   pass-run     += agility - strength        (a passing side is positive)
//   cool-violent += -(strength + armour)      (a violent side is negative)
//   slow-fast    += movement                  (a fast side is positive)
// then each output is divided by its own divisor and clamped to its range
// (low and high taken in either order). A divisor of 0 divides nothing.

#include <vector>

#include "game/DB/DBRow.h"

namespace KR {

struct CForcesAndWeaknessesTuning;

// False when an output or the tuning is null.
bool ComputeForcesAndWeaknesses(const std::vector<CDBRow>& own, const std::vector<CDBRow>& other,
                                const CForcesAndWeaknessesTuning* tuning, float* passRun, float* coolViolent,
                                float* slowFast);

inline bool ComputeMatchUpRatings(const std::vector<CDBRow>& own, const std::vector<CDBRow>& other,
                                  const CForcesAndWeaknessesTuning* tuning, float* passRun, float* coolViolent,
                                  float* slowFast) {
    return ComputeForcesAndWeaknesses(own, other, tuning, passRun, coolViolent, slowFast);
}

} // namespace KR
