#include "game/Game/Match/RulesVersion.h"

namespace KR {

Sdk::CVersion& GetInitialVersion() {
    static Sdk::CVersion s_version(1, 0, 0, 0);
    return s_version;
}

Sdk::CVersion& GetLatestVersion() {
    static Sdk::CVersion s_version(2, 0, 1, 8);
    return s_version;
}

Sdk::CVersion& GetDataVersion() {
    static Sdk::CVersion s_version(GetLatestVersion());
    return s_version;
}

Sdk::CVersion& GetRulesVersion() {
    static Sdk::CVersion s_version(GetLatestVersion());
    return s_version;
}

void SetDataVersion(const Sdk::CVersion& version) {
    GetDataVersion() = version;
}

Sdk::CVersion& SetRulesVersion(const Sdk::CVersion& version) {
    Sdk::CVersion& rules = GetRulesVersion();
    rules = version;
    return rules;
}

bool IsRulesVersionAbove(int a, int b, int c, int d) {
    return GetRulesVersion() > Sdk::CVersion(a, b, c, d);
}

} // namespace KR
