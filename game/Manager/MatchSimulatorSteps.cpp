#include "game/Manager/MatchSimulator.h"

namespace KR {

bool CMatchSimulator::SimulateMatch(const CDBRow& /*match*/, const CDBRow& /*rules*/) { return false; }
void CMatchSimulator::ComputeScore() {}
void CMatchSimulator::ComputeBallPossession() {}
void CMatchSimulator::ComputePitchOccupation() {}
void CMatchSimulator::ComputeNumberOfDead() {}
void CMatchSimulator::ComputeNumberOfKOs() {}
void CMatchSimulator::ComputeNumberOfCasualties() {}
void CMatchSimulator::ComputeMainStatistics() {}
void CMatchSimulator::ComputeInterdependentStatistics() {}

} // namespace KR
