#include "game/Game/Scenario/Scenario.h"

namespace KR::Scenario {

SDK_IMPLEMENT_CLASS(KR::Scenario::CScenario, "CScenario", &KR::Scenario::CTask::GetClassDesc())

CScenario::CScenario() { AttachScenario(this); }

CScenario::~CScenario() = default;

bool CScenario::SetRootTask(std::unique_ptr<CTask> root) {
    m_pRoot = std::move(root);
    if (m_pRoot) m_pRoot->AttachScenario(this);
    m_bStarted = false;
    m_bFinished = false;
    return true;
}

bool CScenario::Update(int32_t frameTime) {
    if (!m_bStarted) {
        if (m_pRoot) m_pRoot->Start();
        m_bStarted = true;
    }
    if (m_bFinished) return true;
    if (!m_pRoot || m_pRoot->IsDone()) {
        m_bFinished = true;
        if (m_pRoot) m_pRoot->Stop();
        return true;
    }
    return m_pRoot->Update(frameTime);
}

bool CScenario::Step(uint32_t frameMs) {
    if (m_bFinished) return true;
    return !m_pRoot || m_pRoot->Step(frameMs);
}

void CScenario::OnMessage(const Sdk::CStateMsg& msg) {
    if (!m_bFinished && m_pRoot) m_pRoot->OnMessage(msg);
}

} // namespace KR::Scenario
