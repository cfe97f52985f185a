#pragma once
// The versions the game object reads and writes: the latest version (this
// build, 2.0.1.8, replaced by the Lua "SetVersion" and by the game variable
// "Version") and the rules version in force.
//
// Both are the match rules' process-wide versions.

#include "Sdk/Common/Version.h"

namespace KR {

// The latest version (created on first use as 2.0.1.8).
Sdk::CVersion& GetGameLatestVersion();
// The rules version in force (a copy of the latest version at its first use).
Sdk::CVersion& GetGameRulesVersion();

} // namespace KR
