#include "game/Manager/MatchManagerTuning.h"

#include "Sdk/Data/DataTree.h"
#include "game/Manager/ManagerMatch.h"

namespace KR {

namespace {

uint8_t ReadTuningU8(const Sdk::CDataTree& node, const char* key) {
    return static_cast<uint8_t>(node.GetChildUInt(key, 0));
}

int8_t ReadTuningI8(const Sdk::CDataTree& node, const char* key) {
    return static_cast<int8_t>(node.GetChildInt(key, 0));
}

// The "GreaterThan" children of a "Dead" child: as many children, by
// position, as there are entries of that name; each needs "Nb" and "Add".
bool ReadDeadRatingBonuses(const Sdk::CDataTree* node, std::vector<CDeadRatingBonus>& out) {
    if (!node) return false;
    const size_t count = node->CountChildren("GreaterThan");
    for (size_t i = 0; i < count; ++i) {
        const Sdk::CDataTree* entry = node->GetChild(i);
        if (!entry || !entry->HasChild("Nb") || !entry->HasChild("Add")) return false;
        out.push_back({ReadTuningI8(*entry, "Nb"), ReadTuningI8(*entry, "Add")});
    }
    return true;
}

} // namespace

const std::vector<const char*>& GetRequiredMatchKeys() {
    static const std::vector<const char*> keys = {
        "MatchDebriefing/Rating/Range",
        "MatchDebriefing/Rating/Dead/TT",
        "MatchDebriefing/Rating/Dead/RT",
        "MatchDebriefing/Rating/Casualties/RT",
        "MatchDebriefing/Rating/Touchdowns/TT",
        "MatchDebriefing/Rating/BallActions/RT",
        "MatchDebriefing/Rating/ScoreDifference/Threshold",
        "MatchDebriefing/Rating/ScoreDifference/Max",
        "MatchDebriefing/Popularity/Winner/Probability",
        "MatchDebriefing/Popularity/Winner/Nb",
        "MatchDebriefing/Popularity/Loser/Probability",
        "MatchDebriefing/Popularity/Loser/Nb",
        "MatchDebriefing/Popularity/Touchdown/Nb",
        "MatchDebriefing/Popularity/Touchdown/ProbabilityModifier",
        "MatchDebriefing/Popularity/Casualty/Nb",
        "MatchDebriefing/Popularity/Casualty/ProbabilityModifier",
        "MatchDebriefing/Treasury/RandomMoney",
        "MatchDebriefing/Treasury/AddPerDead",
        "MatchDebriefing/Treasury/AddToMVPTeam",
        "MatchDebriefing/Treasury/Share/Winner",
        "MatchDebriefing/Treasury/Share/Loser",
        "MatchDebriefing/Spectators/Multiplier",
        "MatchDebriefing/Spectators/AddPerTouchdown",
        "MatchDebriefing/Spectators/AddPerCasualty",
        "MatchDebriefing/Points/Win",
        "MatchDebriefing/Points/Draw",
        "MatchDebriefing/Points/Loss",
        "MatchDebriefing/PrematureEndOfMatch/NbTouchdownsToAdd",
        "ForcesAndWeaknesses/Refresh",
        "ForcesAndWeaknesses/AgilityDividor",
        "ForcesAndWeaknesses/MovementAllowanceDividor",
        "ForcesAndWeaknesses/ArmourValueDividor",
        "ForcesAndWeaknesses/StrengthDividor",
        "ForcesAndWeaknesses/PassRun/Clamp",
        "ForcesAndWeaknesses/PassRun/Dividor",
        "ForcesAndWeaknesses/CoolViolent/Clamp",
        "ForcesAndWeaknesses/CoolViolent/Dividor",
        "ForcesAndWeaknesses/SlowFast/Clamp",
        "ForcesAndWeaknesses/SlowFast/Dividor",
        "Inducements/Cash/MostValuedTeamCash",
        "Inducements/Cash/TeamValueDifferenceMultiplier",
    };
    return keys;
}

bool HasRequiredMatchKeys(const Sdk::CDataTree* node) {
    if (!node) return false;
    for (const char* key : GetRequiredMatchKeys())
        if (!node->HasChild(key)) return false;
    return true;
}

bool ReadSpirallingExpenses(const Sdk::CDataTree* node, CMatchDebriefingTuning& tuning) {
    if (!node) return false;
    const size_t count = node->CountChildren("Value");
    for (size_t i = 0; i < count; ++i) {
        const Sdk::CDataTree* entry = node->GetChild(i);
        if (!entry) break;
        const std::pair<int32_t, int32_t> range = entry->GetRange("Range");
        tuning.m_vecSpirallingExpenses.push_back({range.first, range.second, entry->GetChildInt("Cash", 0)});
    }
    tuning.m_uSpirallingMaxValue = node->GetChildUInt("Max/Value", 0);
    tuning.m_uSpirallingMaxStep = node->GetChildUInt("Max/Step", 0);
    tuning.m_uSpirallingMaxCash = node->GetChildUInt("Max/Cash", 0);
    return true;
}

bool ReadMatchManagerTuning(const Sdk::CDataTree& node, CMatchDebriefingTuning& debriefing,
                            CForcesAndWeaknessesTuning& forces, CInducementsTuning& inducements,
                            CTrainingTuning& training) {
    const std::pair<int32_t, int32_t> rating = node.GetRange("MatchDebriefing/Rating/Range");
    debriefing.m_iRatingMin = rating.first;
    debriefing.m_iRatingMax = rating.second;
    debriefing.m_fTouchdownMultiplier = node.GetChildFloat("MatchDebriefing/Rating/Touchdowns/TT/Multiplier", 0.0f);
    debriefing.m_iTouchdownMax = ReadTuningI8(node, "MatchDebriefing/Rating/Touchdowns/Max");
    debriefing.m_fCasualtyMultiplier = node.GetChildFloat("MatchDebriefing/Rating/Casualties/RT/Multiplier", 0.0f);
    debriefing.m_iCasualtyMax = ReadTuningI8(node, "MatchDebriefing/Rating/Casualties/Max");
    debriefing.m_fBallActionMultiplier = node.GetChildFloat("MatchDebriefing/Rating/BallActions/RT/Multiplier", 0.0f);
    debriefing.m_iBallActionMax = ReadTuningI8(node, "MatchDebriefing/Rating/BallActions/Max");
    debriefing.m_iScoreDifferenceThreshold = ReadTuningI8(node, "MatchDebriefing/Rating/ScoreDifference/Threshold");
    debriefing.m_iScoreDifferenceMax = ReadTuningI8(node, "MatchDebriefing/Rating/ScoreDifference/Max");
    const Sdk::CDataTree* dead = node.FindChild("MatchDebriefing/Rating/Dead");
    if (!dead) return false;
    if (!ReadDeadRatingBonuses(dead->FindChild("TT"), debriefing.m_vecDeadTT)) return false;
    if (!ReadDeadRatingBonuses(dead->FindChild("RT"), debriefing.m_vecDeadRT)) return false;

    const std::pair<int32_t, int32_t> money = node.GetRange("MatchDebriefing/Treasury/RandomMoney");
    debriefing.m_iRandomMoneyMin = money.first;
    debriefing.m_iRandomMoneyMax = money.second;
    debriefing.m_uAddPerDead = node.GetChildUInt("MatchDebriefing/Treasury/AddPerDead", 0);
    debriefing.m_uAddToMVPTeam = node.GetChildUInt("MatchDebriefing/Treasury/AddToMVPTeam", 0);
    debriefing.m_uWinnerShare = ReadTuningU8(node, "MatchDebriefing/Treasury/Share/Winner");
    debriefing.m_uLoserShare = ReadTuningU8(node, "MatchDebriefing/Treasury/Share/Loser");

    debriefing.m_uWinnerPopularityProbability = ReadTuningU8(node, "MatchDebriefing/Popularity/Winner/Probability");
    debriefing.m_iWinnerPopularityNb = ReadTuningI8(node, "MatchDebriefing/Popularity/Winner/Nb");
    debriefing.m_uLoserPopularityProbability = ReadTuningU8(node, "MatchDebriefing/Popularity/Loser/Probability");
    debriefing.m_iLoserPopularityNb = ReadTuningI8(node, "MatchDebriefing/Popularity/Loser/Nb");
    debriefing.m_uTouchdownPopularityNb = ReadTuningU8(node, "MatchDebriefing/Popularity/Touchdown/Nb");
    debriefing.m_uTouchdownProbabilityModifier =
        ReadTuningU8(node, "MatchDebriefing/Popularity/Touchdown/ProbabilityModifier");
    debriefing.m_uCasualtyPopularityNb = ReadTuningU8(node, "MatchDebriefing/Popularity/Casualty/Nb");
    debriefing.m_uCasualtyProbabilityModifier =
        ReadTuningU8(node, "MatchDebriefing/Popularity/Casualty/ProbabilityModifier");

    debriefing.m_uSpectatorsMultiplier = node.GetChildUInt("MatchDebriefing/Spectators/Multiplier", 0);
    debriefing.m_uSpectatorsPerTouchdown = node.GetChildUInt("MatchDebriefing/Spectators/AddPerTouchdown", 0);
    debriefing.m_uSpectatorsPerCasualty = node.GetChildUInt("MatchDebriefing/Spectators/AddPerCasualty", 0);
    debriefing.m_uPointsWin = ReadTuningU8(node, "MatchDebriefing/Points/Win");
    debriefing.m_uPointsDraw = ReadTuningU8(node, "MatchDebriefing/Points/Draw");
    debriefing.m_uPointsLoss = ReadTuningU8(node, "MatchDebriefing/Points/Loss");
    debriefing.m_uPrematureEndTouchdowns = ReadTuningU8(node, "MatchDebriefing/PrematureEndOfMatch/NbTouchdownsToAdd");
    if (!ReadSpirallingExpenses(node.FindChild("MatchDebriefing/SpirallingExpenses"), debriefing)) return false;

    forces.m_uRefresh = node.GetChildUInt("ForcesAndWeaknesses/Refresh", 0);
    forces.m_uAgilityDivisor = node.GetChildUInt("ForcesAndWeaknesses/AgilityDividor", 0);
    forces.m_uMovementAllowanceDivisor = node.GetChildUInt("ForcesAndWeaknesses/MovementAllowanceDividor", 0);
    forces.m_uArmourValueDivisor = node.GetChildUInt("ForcesAndWeaknesses/ArmourValueDividor", 0);
    forces.m_uStrengthDivisor = node.GetChildUInt("ForcesAndWeaknesses/StrengthDividor", 0);
    forces.m_PassRunClamp = node.GetFloatRange("ForcesAndWeaknesses/PassRun/Clamp");
    forces.m_uPassRunDivisor = node.GetChildUInt("ForcesAndWeaknesses/PassRun/Dividor", 0);
    forces.m_CoolViolentClamp = node.GetFloatRange("ForcesAndWeaknesses/CoolViolent/Clamp");
    forces.m_uCoolViolentDivisor = node.GetChildUInt("ForcesAndWeaknesses/CoolViolent/Dividor", 0);
    forces.m_SlowFastClamp = node.GetFloatRange("ForcesAndWeaknesses/SlowFast/Clamp");
    forces.m_uSlowFastDivisor = node.GetChildUInt("ForcesAndWeaknesses/SlowFast/Dividor", 0);

    inducements.m_uMostValuedTeamCash = node.GetChildUInt("Inducements/Cash/MostValuedTeamCash", 0);
    inducements.m_uTeamValueDifferenceMultiplier =
        node.GetChildUInt("Inducements/Cash/TeamValueDifferenceMultiplier", 0);
    inducements.m_uAIPettyCashThreshold = node.GetChildUInt("Inducements/PettyCash/AI/CashThreshold", 0);
    inducements.m_uAIPettyCashToAdd = node.GetChildUInt("Inducements/PettyCash/AI/CashToAdd", 0);

    training.m_fDefaultDuration = node.GetChildFloat("Training/DefaultDuration", 0.0f);
    training.m_fCurrentDuration = training.m_fDefaultDuration;
    return true;
}


// ---------------------------------------------------------------- the match manager's records

bool CManagerMatch::InitTuning(const Sdk::CDataTree* node) {
    ReleaseTuning();
    if (!HasRequiredMatchKeys(node)) return false;
    m_pDebriefingSettings = std::make_unique<CMatchDebriefingTuning>();
    m_pForcesAndWeaknessesSettings = std::make_unique<CForcesAndWeaknessesTuning>();
    m_pInducementSettings = std::make_unique<CInducementsTuning>();
    m_pTrainingState = std::make_unique<CTrainingTuning>();
    return ReadMatchManagerTuning(*node, *m_pDebriefingSettings, *m_pForcesAndWeaknessesSettings,
                                  *m_pInducementSettings, *m_pTrainingState);
}

void CManagerMatch::ReleaseTuning() {
    m_pDebriefingSettings.reset();
    m_pForcesAndWeaknessesSettings.reset();
    m_pInducementSettings.reset();
    m_pTrainingState.reset();
}

} // namespace KR
