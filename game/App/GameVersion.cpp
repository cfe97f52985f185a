#include "game/App/GameVersion.h"

#include "game/App/Product.h"

namespace KR {

Sdk::CVersion& GetGameLatestVersion() {
    static Sdk::CVersion s_latest = kBuildVersion;
    return s_latest;
}

Sdk::CVersion& GetGameRulesVersion() {
    static Sdk::CVersion s_rules = GetGameLatestVersion();
    return s_rules;
}

} // namespace KR
