#include "game/Manager/MatchSimulator.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "game/Manager/ManagerCharacter.h"

namespace KR {

namespace {

uint8_t ReadSimulatorU8(const Sdk::CDataTree& node, const char* key) {
    return static_cast<uint8_t>(node.GetChildUInt(key, 0));
}

// The "Step" children of a table node, visited with a wide index (a table of
// more than 255 steps is read whole).
template <class TVisit>
void VisitSimulatorSteps(const Sdk::CDataTree* table, TVisit visit) {
    if (!table) return;
    const size_t count = table->CountChildren("Step");
    for (size_t i = 0; i < count; ++i)
        if (const Sdk::CDataTree* step = table->FindChild("Step", static_cast<int>(i))) visit(*step);
}

} // namespace

CMatchSimulator::CMatchSimulator() = default;
CMatchSimulator::~CMatchSimulator() = default;

const std::vector<const char*>& CMatchSimulator::GetTuningKeys() {
    static const std::vector<const char*> keys = {
        "Simulator/RangeNbTouchdownsLoser",
        "Simulator/RangeNbTouchdownsWinnerToAdd",
        "Simulator/WorstTeamValuePercentage",
        "Simulator/Statistics/BallPossession/StartingPercentage",
        "Simulator/Statistics/PitchOccupation/StartingPercentage",
        "Simulator/Statistics/Interceptions/RandomMultiplier",
        "Simulator/Statistics/MetersPassing/AverageAgilityDividor",
        "Simulator/Statistics/MetersPassing/PassRunRatioMultiplier",
        "Simulator/Statistics/MetersPassing/PercentageMultiplier",
        "Simulator/Statistics/MetersRunning/Multiplier",
        "Simulator/Statistics/MetersRunning/MaxAverageAgility",
        "Simulator/Statistics/MetersRunning/AverageAgilityDividor",
        "Simulator/Statistics/MetersRunning/PassRunRatioMultiplier",
        "Simulator/Statistics/MetersRunning/RangeNbBallCarriers",
        "Simulator/Statistics/MetersRunning/PercentageMultiplier",
        "Simulator/Statistics/Tackles/RangeNbInMatch",
        "Simulator/Statistics/Passes/MinNbModifier",
        "Simulator/Statistics/Passes/MinPassRunRatioMultiplier",
        "Simulator/Statistics/Passes/MaxNbModifier",
        "Simulator/Statistics/Passes/MaxPassRunRatioMultiplier",
        "Simulator/Statistics/Catches/RandomPassesPercentageMultiplier",
        "Simulator/Statistics/KO/InflictedBySpectatorsPercentage",
        "Simulator/Statistics/KO/Step",
        "Simulator/Statistics/Dead/InflictedBySpectatorsPercentage",
        "Simulator/Statistics/Dead/Step",
        "Simulator/Statistics/Casualties/InflictedBySpectatorsPercentage",
        "Simulator/Statistics/Casualties/Step",
    };
    return keys;
}

bool CMatchSimulator::HasAllTuningKeys(const Sdk::CDataTree* node) {
    if (!node) return false;
    for (const char* key : GetTuningKeys())
        if (!node->HasChild(key)) return false;
    return true;
}

void CMatchSimulator::SetManagers(CManagerCharacter* character, CManagerMatch* match,
                                  CManagerChampionship* championship) {
    m_pManagerCharacter = character;
    m_pManagerMatch = match;
    m_pManagerChampionship = championship;
}

bool CMatchSimulator::Init(const Sdk::CDataTree* node) {
    if (!HasAllTuningKeys(node)) return false;
    m_pTuning = std::make_unique<CMatchSimulatorTuning>();
    CMatchSimulatorTuning& tuning = *m_pTuning;
    tuning.m_RangeNbTouchdownsLoser = node->GetRange("Simulator/RangeNbTouchdownsLoser");
    tuning.m_RangeNbTouchdownsWinnerToAdd = node->GetRange("Simulator/RangeNbTouchdownsWinnerToAdd");
    tuning.m_uWorstTeamValuePercentage = ReadSimulatorU8(*node, "Simulator/WorstTeamValuePercentage");
    tuning.m_uPitchOccupationStart =
        ReadSimulatorU8(*node, "Simulator/Statistics/PitchOccupation/StartingPercentage");
    tuning.m_uBallPossessionStart = ReadSimulatorU8(*node, "Simulator/Statistics/BallPossession/StartingPercentage");
    tuning.m_InterceptionMultiplier = node->GetFloatRange("Simulator/Statistics/Interceptions/RandomMultiplier");
    tuning.m_uPassingAgilityDivisor =
        ReadSimulatorU8(*node, "Simulator/Statistics/MetersPassing/AverageAgilityDividor");
    tuning.m_uPassingPassRunMultiplier =
        ReadSimulatorU8(*node, "Simulator/Statistics/MetersPassing/PassRunRatioMultiplier");
    tuning.m_uPassingPercentage = ReadSimulatorU8(*node, "Simulator/Statistics/MetersPassing/PercentageMultiplier");
    tuning.m_uRunningMultiplier = ReadSimulatorU8(*node, "Simulator/Statistics/MetersRunning/Multiplier");
    tuning.m_uRunningMaxAverageAgility =
        ReadSimulatorU8(*node, "Simulator/Statistics/MetersRunning/MaxAverageAgility");
    tuning.m_uRunningAgilityDivisor =
        ReadSimulatorU8(*node, "Simulator/Statistics/MetersRunning/AverageAgilityDividor");
    tuning.m_uRunningPassRunMultiplier =
        ReadSimulatorU8(*node, "Simulator/Statistics/MetersRunning/PassRunRatioMultiplier");
    tuning.m_RangeNbBallCarriers = node->GetRange("Simulator/Statistics/MetersRunning/RangeNbBallCarriers");
    tuning.m_uRunningPercentage = ReadSimulatorU8(*node, "Simulator/Statistics/MetersRunning/PercentageMultiplier");
    tuning.m_RangeNbTackles = node->GetRange("Simulator/Statistics/Tackles/RangeNbInMatch");
    tuning.m_uPassesMinModifier = ReadSimulatorU8(*node, "Simulator/Statistics/Passes/MinNbModifier");
    tuning.m_uPassesMinPassRunMultiplier =
        ReadSimulatorU8(*node, "Simulator/Statistics/Passes/MinPassRunRatioMultiplier");
    tuning.m_uPassesMaxModifier = ReadSimulatorU8(*node, "Simulator/Statistics/Passes/MaxNbModifier");
    tuning.m_uPassesMaxPassRunMultiplier =
        ReadSimulatorU8(*node, "Simulator/Statistics/Passes/MaxPassRunRatioMultiplier");
    tuning.m_RangeCatchesPercentage = node->GetRange("Simulator/Statistics/Catches/RandomPassesPercentageMultiplier");
    tuning.m_uKOSpectatorsPercentage =
        ReadSimulatorU8(*node, "Simulator/Statistics/KO/InflictedBySpectatorsPercentage");
    tuning.m_uDeadSpectatorsPercentage =
        ReadSimulatorU8(*node, "Simulator/Statistics/Dead/InflictedBySpectatorsPercentage");
    tuning.m_uCasualtySpectatorsPercentage =
        ReadSimulatorU8(*node, "Simulator/Statistics/Casualties/InflictedBySpectatorsPercentage");

    VisitSimulatorSteps(node->FindChild("Simulator/Statistics/KO"), [&](const Sdk::CDataTree& step) {
        tuning.m_mapKOSteps[ReadSimulatorU8(step, "Max")] = ReadSimulatorU8(step, "Nb");
    });
    const auto readCountStep = [](std::map<uint32_t, CMatchSimulatorTuning::CCountStep>& table) {
        return [&table](const Sdk::CDataTree& step) {
            table[step.GetChildUInt("Max", 0)] = {ReadSimulatorU8(step, "Nb"),
                                                 ReadSimulatorU8(step, "CoolViolentRatioMultiplier")};
        };
    };
    VisitSimulatorSteps(node->FindChild("Simulator/Statistics/Dead"), readCountStep(tuning.m_mapDeadSteps));
    VisitSimulatorSteps(node->FindChild("Simulator/Statistics/Casualties"), readCountStep(tuning.m_mapCasualtySteps));

    m_vecCasualtyTypes.clear();
    return m_pManagerCharacter && m_pManagerCharacter->GetCasualtyTypes(&m_vecCasualtyTypes);
}

void CMatchSimulator::StopRun() {
    m_bRunning = false;
    m_pQueue.reset();
    m_pRules.reset();
}

void CMatchSimulator::Release() {
    StopRun();
    m_pTuning.reset();
}

bool CMatchSimulator::Start(const std::vector<CDBRow>& matches, const CDBRow& rules) {
    StopRun();
    m_pQueue = std::make_unique<std::vector<CDBRow>>(matches);
    m_uiNbMatches = static_cast<uint32_t>(matches.size());
    m_pRules = std::make_unique<CDBRow>(rules);
    m_bRunning = true;
    return true;
}

bool CMatchSimulator::Update(float /*frameTime*/) {
    if (!m_pQueue || m_pQueue->empty()) m_bRunning = false;
    if (!m_bRunning) return true;
    bool done = false;
    const bool result = SimulateNext(done);
    if (!done && result) return true;
    StopRun();
    return result;
}

bool CMatchSimulator::SimulateNext(bool& done) {
    if (!m_pQueue || m_pQueue->empty()) {
        done = true;
        return true;
    }
    const CDBRow row = m_pQueue->back();
    const bool result = SimulateMatch(row, m_pRules ? *m_pRules : CDBRow());
    if (m_pQueue && !m_pQueue->empty()) m_pQueue->pop_back();
    done = !m_pQueue || m_pQueue->empty();
    return result;
}

void CMatchSimulator::CreateSimulatedTeams() { m_pSimulatedTeams = std::make_unique<std::array<CSimulatedTeam, 2>>(); }

void CMatchSimulator::DeleteSimulatedTeams() { m_pSimulatedTeams.reset(); }

Sdk::CRandom& CMatchSimulator::Random() {
    m_random.SetGenerator(GetUnsyncRandom(), false);
    return m_random;
}

} // namespace KR
