#pragma once
// The process-wide versions the rules branch on.
//
// - initial version 1.0.0.0: the lowest real version; a stored version below
//   it counts as no version;
// - latest version 2.0.1.8: this build (a start-up script may replace it);
// - data version: stamped into saves, replays and teams;
// - rules version: the rules in force; a replay switches it to the version
//   that recorded it, and going back to the main menu restores the latest.
//
// Each value is created on the first call of its accessor. The data and rules
// versions copy the latest version at their own first call, so a change of
// the latest version reaches them only when it comes before their first use.

#include "Sdk/Common/Version.h"

namespace KR {

Sdk::CVersion& GetInitialVersion();
Sdk::CVersion& GetLatestVersion();
Sdk::CVersion& GetDataVersion();
Sdk::CVersion& GetRulesVersion();

void SetDataVersion(const Sdk::CVersion& version);
// Copies the four parts; returns the rules version.
Sdk::CVersion& SetRulesVersion(const Sdk::CVersion& version);

// The rules version is greater than a.b.c.d: the newer behaviour of a rule
// that changed at a.b.c.d applies.
bool IsRulesVersionAbove(int a, int b, int c, int d);

// Rules versions at which rules changed.
// Scaled rolls and the sixths scale (step 16.667 instead of 16.666666), the
// turn-based going for it, the display of agility-scale bonuses.
inline bool IsRulesAbove_1_0_1_7() { return IsRulesVersionAbove(1, 0, 1, 7); }

} // namespace KR
