#include "game/App/GameVersion.h"

#include "game/Game/Match/RulesVersion.h"

namespace KR {

Sdk::CVersion& GetGameLatestVersion() { return GetLatestVersion(); }

Sdk::CVersion& GetGameRulesVersion() { return GetRulesVersion(); }

} // namespace KR
