#include "game/Manager/MatchSimulator.h"

#include "Sdk/Data/DataTree.h"

namespace KR {

CMatchSimulator::CMatchSimulator() = default;
CMatchSimulator::~CMatchSimulator() = default;

bool CMatchSimulator::Init(const Sdk::CDataTree* node) {
    m_pSettings = node ? node->Clone() : nullptr;
    return true;
}

void CMatchSimulator::Release() { m_pSettings.reset(); }

} // namespace KR
