#include "game/UserData/Options.h"

#include <cstdlib>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"

namespace KR {

COptions::COptions() = default;
COptions::~COptions() = default;

bool COptions::Init(const Sdk::CDataTree* gameNode, Sdk::CLog* log) {
    Sdk::CLogBlock block = SDK_LOG(log).OpenBlock(std::string("Initialize options system"));
    m_pPresetNode = gameNode ? gameNode->FindChild("Config") : nullptr;
    m_iPresetIndex = kDefaultPresetIndex;
    if (m_pPresetNode != nullptr) {
        m_iPresetIndex = m_pPresetNode->GetChildInt("Default", kDefaultPresetIndex);
        const int count = static_cast<int>(m_pPresetNode->CountChildren("Options"));
        if (m_iPresetIndex > count - 1) m_iPresetIndex = count - 1;
    }
    if (m_iPresetIndex < 0) m_iPresetIndex = 0;
    SDK_LOG(log).Printf("Selected configuration preset : %d", m_iPresetIndex);
    return true;
}

void COptions::Release() {
    m_pPresetNode = nullptr;
    m_iPresetIndex = kDefaultPresetIndex;
}

std::string COptions::GetValue(const std::string& key) const {
    if (m_pPresetNode == nullptr || key.empty()) return std::string();
    const Sdk::CDataTree* preset = m_pPresetNode->FindChild("Options", m_iPresetIndex);
    const Sdk::CDataTree* value = preset ? preset->FindChild(key) : nullptr;
    return value ? value->GetValueString() : std::string();
}

int COptions::GetInt(const std::string& key) const {
    return std::atoi(GetValue(key).c_str());
}

} // namespace KR
