#include "game/Game/Actors/AI/AIParameters.h"

#include "Sdk/Common/Log.h"

namespace KR {

bool CAIParameters::Load(const Sdk::CDataTree* node, int32_t difficulty, const std::string& name) {
    m_bLoaded = false;
    if (node == nullptr) {
        SDK_LOG_CURRENT().WriteLine("AI data: no \"AI\" node in the match configuration");
        return false;
    }
    m_iDifficulty = difficulty;
    m_strName = name;
    m_bLoaded = true;
    return true;
}

} // namespace KR
