#include "game/Game/Scenario/Sequence.h"

#include "Sdk/Common/Output.h"

namespace KR::Scenario {

// ------------------------------------------------------------ conditional action

CConditionalAction::CConditionalAction(std::unique_ptr<CTask> condition, std::unique_ptr<CTask> action)
    : m_pCondition(std::move(condition)), m_pAction(std::move(action)) {}

CConditionalAction::~CConditionalAction() {
    m_pAction.reset();
    m_pCondition.reset();
}

void CConditionalAction::AttachScenario(CScenario* scenario) {
    if (m_pCondition) m_pCondition->AttachScenario(scenario);
    if (m_pAction) m_pAction->AttachScenario(scenario);
}

void CConditionalAction::StartIfNeeded() {
    if (m_bStarted) return;
    m_bStarted = true;
    if (m_pCondition) m_pCondition->Start();
}

void CConditionalAction::MarkConditionMet() {
    m_bConditionMet = true;
    if (m_pCondition) m_pCondition->Stop();
    if (m_pAction) m_pAction->Start();
}

void CConditionalAction::CheckActionDone() {
    if (m_bActionDone) return;
    if (!m_pAction || m_pAction->IsDone()) {
        m_bActionDone = true;
        if (m_pAction) m_pAction->Stop();
    }
}

bool CConditionalAction::Update(int32_t frameTime) {
    StartIfNeeded();
    if (!m_bConditionMet) {
        if (m_pCondition) m_pCondition->Update(frameTime);
        if (!m_pCondition || m_pCondition->IsDone()) MarkConditionMet();
        if (!m_bConditionMet) return true;
    }
    CheckActionDone();
    if (!m_bActionDone && m_pAction) return m_pAction->Update(frameTime);
    return true;
}

bool CConditionalAction::Step(uint32_t frameMs) {
    StartIfNeeded();
    if (m_bConditionMet) {
        CheckActionDone();
    } else {
        if (!m_pCondition || m_pCondition->IsDone()) MarkConditionMet();
        if (m_bConditionMet) CheckActionDone();
    }
    if (!m_bConditionMet) return m_pCondition->Step(frameMs);
    if (!m_pAction || m_bActionDone) return true;
    return m_pAction->Step(frameMs);
}

void CConditionalAction::OnMessage(const Sdk::CStateMsg& msg) {
    if (!m_bConditionMet) {
        if (m_pCondition) m_pCondition->OnMessage(msg);
    } else if (m_pAction && !m_bActionDone) {
        m_pAction->OnMessage(msg);
    }
}

void CConditionalAction::Reset() {
    if (m_pCondition && !m_bConditionMet) m_pCondition->Stop();
    if (m_pAction && m_bConditionMet && !m_bActionDone) m_pAction->Stop();
    m_bStarted = false;
    m_bConditionMet = false;
    m_bActionDone = false;
}

// ------------------------------------------------------------ sequence conditions

bool CSequenceConditionAllDone::IsSequenceDone(const ItemList& items) const {
    for (const auto& item : items)
        if (!item->IsFinished()) return false;
    return true;
}

bool CSequenceConditionOneDone::IsSequenceDone(const ItemList& items) const {
    for (const auto& item : items)
        if (item->IsFinished()) return true;
    return false;
}

// ------------------------------------------------------------ sequence

CSequence::~CSequence() {
    m_items.clear();
    m_pCondition.reset();
}

void CSequence::SetSequenceCondition(std::unique_ptr<CSequenceCondition> condition) {
    m_pCondition = std::move(condition);
    if (m_pCondition) m_pCondition->AttachScenario(GetScenario());
}

void CSequence::AttachScenario(CScenario* scenario) {
    CTask::AttachScenario(scenario);
    for (auto& item : m_items) item->AttachScenario(scenario);
    if (m_pCondition) m_pCondition->AttachScenario(scenario);
}

void CSequence::Stop() {
    for (auto& item : m_items) item->Reset();
}

bool CSequence::GateUpdate(int32_t frameTime) {
    return !m_pCondition || m_pCondition->Update(frameTime);
}

bool CSequence::GateStep(uint32_t frameMs) {
    return !m_pCondition || m_pCondition->Step(frameMs);
}

bool CSequence::Update(int32_t frameTime) { return GateUpdate(frameTime); }
bool CSequence::Step(uint32_t frameMs) { return GateStep(frameMs); }

void CSequence::OnMessage(const Sdk::CStateMsg& msg) {
    if (m_pCondition) m_pCondition->OnMessage(msg);
}

bool CSequence::IsDone() const {
    return m_pCondition && m_pCondition->IsSequenceDone(m_items);
}

// ------------------------------------------------------------ linear

template <class Call>
bool CSequenceLinear::RunLinear(bool gate, Call call) {
    if (!gate) return false;
    if (IsDone()) return true;
    if (m_uIndex >= m_items.size()) return true;
    CConditionalAction* item = m_items[m_uIndex].get();
    if (item->IsFinished()) {
        ++m_uIndex;
        if (m_uIndex >= m_items.size()) return true;
        item = m_items[m_uIndex].get();
    }
    return call(*item);
}

bool CSequenceLinear::Update(int32_t frameTime) {
    return RunLinear(GateUpdate(frameTime), [frameTime](CConditionalAction& item) { return item.Update(frameTime); });
}

bool CSequenceLinear::Step(uint32_t frameMs) {
    return RunLinear(GateStep(frameMs), [frameMs](CConditionalAction& item) { return item.Step(frameMs); });
}

void CSequenceLinear::OnMessage(const Sdk::CStateMsg& msg) {
    if (m_pCondition) m_pCondition->OnMessage(msg);
    if (!IsDone() && m_uIndex < m_items.size()) m_items[m_uIndex]->OnMessage(msg);
}

// ------------------------------------------------------------ looping linear

bool CSequenceLinearLoop::Rewind(bool linearResult) {
    if (!linearResult) return false;
    if (IsDone()) return true;
    if (m_uIndex >= m_items.size()) {
        m_uIndex = 0;
        CSequence::Stop();
        Start();
    }
    return true;
}

bool CSequenceLinearLoop::Update(int32_t frameTime) { return Rewind(CSequenceLinear::Update(frameTime)); }
bool CSequenceLinearLoop::Step(uint32_t frameMs) { return Rewind(CSequenceLinear::Step(frameMs)); }

// ------------------------------------------------------------ parallel

bool CSequenceParallel::Update(int32_t frameTime) {
    if (!GateUpdate(frameTime)) return false;
    if (IsDone()) return true;
    bool result = true;
    for (auto& item : m_items)
        if (!item->IsFinished()) result = item->Update(frameTime) && result;
    return result;
}

bool CSequenceParallel::Step(uint32_t frameMs) {
    if (!GateStep(frameMs)) return false;
    if (IsDone()) return true;
    bool result = true;
    for (auto& item : m_items)
        if (!item->IsFinished()) result = item->Step(frameMs) && result;
    return result;
}

void CSequenceParallel::OnMessage(const Sdk::CStateMsg& msg) {
    if (m_pCondition) m_pCondition->OnMessage(msg);
    if (IsDone()) return;
    for (auto& item : m_items)
        if (!item->IsFinished()) item->OnMessage(msg);
}

// ------------------------------------------------------------ sub-sequence

CActionSubSequence::CActionSubSequence(std::unique_ptr<CSequence> sequence) : m_pSequence(std::move(sequence)) {}

CActionSubSequence::~CActionSubSequence() = default;

bool CActionSubSequence::ReadParams(const Sdk::CDataTree* /*node*/) {
    SDK_WARNING("Action SubSequence can't parse parameters !");
    return false;
}

bool CActionSubSequence::ReadParamsText(const std::string& /*text*/) {
    SDK_WARNING("Action SubSequence can't parse parameters !");
    return false;
}

void CActionSubSequence::Start() {
    if (m_pSequence) m_pSequence->Start();
}

void CActionSubSequence::Stop() {
    if (m_pSequence) m_pSequence->Stop();
}

bool CActionSubSequence::Update(int32_t frameTime) { return !m_pSequence || m_pSequence->Update(frameTime); }
bool CActionSubSequence::Step(uint32_t frameMs) { return !m_pSequence || m_pSequence->Step(frameMs); }

void CActionSubSequence::OnMessage(const Sdk::CStateMsg& msg) {
    if (m_pSequence) m_pSequence->OnMessage(msg);
}

bool CActionSubSequence::IsDone() const { return !m_pSequence || m_pSequence->IsDone(); }

void CActionSubSequence::AttachScenario(CScenario* scenario) {
    CAction::AttachScenario(scenario);
    if (m_pSequence) m_pSequence->AttachScenario(scenario);
}

} // namespace KR::Scenario
