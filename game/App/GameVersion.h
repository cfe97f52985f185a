#pragma once
// The versions the game object reads and writes: the latest version (this
// build, 2.0.1.8, replaced by the Lua "SetVersion" and by the game variable
// "Version") and the rules version in force.
//
// The match rules keep the process-wide versions; until their accessors are
// part of the game library, the game object keeps its own two values here,
// and these two functions are the only place that knows where they live.

#include "Sdk/Common/Version.h"

namespace KR {

// The latest version (created on first use as 2.0.1.8).
Sdk::CVersion& GetGameLatestVersion();
// The rules version in force (a copy of the latest version at its first use).
Sdk::CVersion& GetGameRulesVersion();

} // namespace KR
