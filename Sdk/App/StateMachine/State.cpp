#include "Sdk/App/StateMachine/State.h"

#include <atomic>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CState, "CState")

namespace {
uint64_t NextStateSerial() {
    static std::atomic<uint64_t> s_serial{0};
    return ++s_serial;
}
} // namespace

CState::CState() : m_uSerial(NextStateSerial()) {}

CState::~CState() = default;

CLog* CState::GetLog() const {
    return m_pOwner ? m_pOwner->GetLog() : CLog::GetCurrent();
}

bool CState::Init(CStateMachine* owner) {
    if (owner == nullptr) return false;
    m_pOwner = owner;
    return OnInit();
}

bool CState::OnInit() {
    SDK_LOG(GetLog()).WriteLine("Init " + GetName());
    return true;
}

bool CState::Release() {
    SDK_LOG(GetLog()).WriteLine("Release " + GetName());
    m_pOwner = nullptr;
    return true;
}

void CState::Enter(CState* /*previous*/) {
    SDK_LOG(GetLog()).WriteLine("Enter " + GetName());
}

void CState::Exit(CState* /*next*/) {
    SDK_LOG(GetLog()).WriteLine("Exit " + GetName());
}

bool CState::Update(int32_t /*dt*/) { return true; }

bool CState::Step(int32_t /*dt*/) { return true; }

bool CState::OnMessage(const CStateMsg& /*msg*/) { return false; }

} // namespace Sdk
