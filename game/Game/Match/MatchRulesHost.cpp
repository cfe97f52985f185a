#include "game/Game/Match/MatchRulesHost.h"

#include "Sdk/Common/Log.h"
#include "game/Game/Match/MatchRulesTuning.h"
#include "game/Game/Match/RandomMersenneTwister.h"

namespace KR {

namespace {

IMatchRulesHost* s_pHost = nullptr;

IMatchRulesHost& GetDefaultHost() {
    static IMatchRulesHost s_default;
    return s_default;
}

} // namespace

Sdk::CLog* IMatchRulesHost::GetLog() const {
    return Sdk::CLog::GetCurrent();
}

int32_t IMatchRulesHost::GetNextDrawValue() const {
    if (IsRealTime()) return GetMatchTuning().m_iBuffProbabilityCooldownMs;
    return GetTurnNumber() + 1;
}

const CMatchRulesTuning& IMatchRulesHost::GetMatchTuning() const {
    static const CMatchRulesTuning s_tuning;
    return s_tuning;
}

IMatchRulesHost& GetMatchRulesHost() {
    return s_pHost ? *s_pHost : GetDefaultHost();
}

void SetMatchRulesHost(IMatchRulesHost* host) {
    s_pHost = host;
}

CRandomMersenneTwister* GetMatchRandom() {
    return GetMatchRulesHost().GetSyncRandom();
}

} // namespace KR
