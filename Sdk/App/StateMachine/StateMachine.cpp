#include "Sdk/App/StateMachine/StateMachine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Sdk/Common/Log.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CStateMachine, "CStateMachine")

CStateMachine::CStateMachine() = default;

CStateMachine::~CStateMachine() {
    m_commands.clear();
    m_deferredCommands.clear();
    DeleteAllStates();
}

void CStateMachine::DeleteAllStates() {
    std::vector<CState*> states;
    states.swap(m_states);
    std::vector<CState*> released;
    released.swap(m_released);
    for (auto it = states.rbegin(); it != states.rend(); ++it) delete *it;
    for (CState* state : released) delete state;
}

CLog* CStateMachine::GetLog() const {
    return m_pLog ? m_pLog : CLog::GetCurrent();
}

// ------------------------------------------------------------------ life cycle

bool CStateMachine::Init() {
    if (!m_states.empty() || !m_released.empty() || HasCommands()) CStateMachine::Release();
    m_iExecuting = 0;
    m_bSkipBatch = false;
    return true;
}

bool CStateMachine::Release() {
    ClearCommands();
    bool ok = PopAllStates();
    ok = CollectGarbage() && ok;
    return ok;
}

bool CStateMachine::Update(int32_t dt) {
    const CStateMsgDt msg(dt);
    Notify(NOTIFY_UPDATE, &msg);
    if (CState* state = GetCurrentState()) {
        if (!state->Update(dt)) SDK_LOG(GetLog()).WriteLine("Update failure in state " + state->GetName());
    }
    return true;
}

bool CStateMachine::Process(int32_t dt) {
    if (!m_commands.empty()) {
        ExecuteCommands();
        return true;
    }
    if (GetCurrentState() == nullptr && !m_deferredCommands.empty()) {
        PromoteDeferredCommand();
        return true;
    }
    return Step(dt);
}

bool CStateMachine::Step(int32_t dt) {
    const CStateMsgDt msg(dt);
    Notify(NOTIFY_STEP, &msg);
    bool ok = true;
    if (CState* state = GetCurrentState()) {
        if (!state->Step(dt)) {
            SDK_LOG(GetLog()).WriteLine("Step failure in state " + state->GetName());
            ok = false;
        }
    }
    if (!CollectGarbage()) {
        SDK_LOG(GetLog()).WriteLine("States garbage collector failure in " + GetMachineName());
        ok = false;
    }
    return ok;
}

// ------------------------------------------------------------------ hooks

bool CStateMachine::Notify(int /*kind*/, const CStateMsg* /*msg*/) { return true; }

bool CStateMachine::OnPreMessage(const CStateMsg& /*msg*/) { return false; }

bool CStateMachine::OnPostMessage(const CStateMsg& /*msg*/) { return false; }

bool CStateMachine::HandleMessage(const CStateMsg& msg, bool forward) {
    Notify(NOTIFY_MESSAGE, &msg);
    bool handled = OnPreMessage(msg);
    if (CState* state = GetCurrentState()) handled = state->OnMessage(msg) || handled;
    if (forward) handled = OnPostMessage(msg) || handled;
    return handled;
}

// ------------------------------------------------------------------ stack

bool CStateMachine::HoldsState(const CState* state) const {
    if (state == nullptr) return false;
    return std::find(m_states.begin(), m_states.end(), state) != m_states.end() ||
           std::find(m_released.begin(), m_released.end(), state) != m_released.end();
}

bool CStateMachine::InitState(CState* state) {
    if (state->Init(this)) return true;
    SDK_LOG(GetLog()).WriteLine("Could not initialize state " + state->GetName() + " in " + GetMachineName());
    ReleaseState(state);
    return false;
}

void CStateMachine::RemoveFromStack(const CState* state) {
    // Normally the top; searched from the top in case a handler moved things.
    for (auto it = m_states.end(); it != m_states.begin();) {
        --it;
        if (*it == state) {
            m_states.erase(it);
            return;
        }
    }
}

void CStateMachine::ReleaseState(CState* state) {
    state->Release();
    m_released.push_back(state);
}

bool CStateMachine::PushState(CState* state) {
    if (state == nullptr || HoldsState(state) || state->GetOwner() != nullptr) return false;
    if (!InitState(state)) return false;
    CState* previous = GetCurrentState();
    if (previous != nullptr) {
        Notify(NOTIFY_STATE_LEAVING, nullptr);
        previous->Exit(state);
    }
    m_states.push_back(state);
    state->Enter(previous);
    Notify(NOTIFY_STATE_ENTERED, nullptr);
    return true;
}

bool CStateMachine::ChangeState(CState* state) {
    if (state == nullptr || HoldsState(state) || state->GetOwner() != nullptr) return false;
    if (!InitState(state)) return false;
    CState* old = GetCurrentState();
    if (old != nullptr) {
        Notify(NOTIFY_STATE_LEAVING, nullptr);
        old->Exit(state);
        RemoveFromStack(old);
    }
    m_states.push_back(state);
    // The new state may change the state again from its Enter: nothing below
    // relies on the stack's top.
    state->Enter(old);
    Notify(NOTIFY_STATE_ENTERED, nullptr);
    if (old != nullptr) ReleaseState(old);
    return true;
}

bool CStateMachine::PopState() {
    CState* popped = GetCurrentState();
    if (popped == nullptr) return false;
    Notify(NOTIFY_STATE_LEAVING, nullptr);
    popped->Exit(GetState(1));
    RemoveFromStack(popped);
    if (CState* current = GetCurrentState()) {
        current->Enter(popped);
        Notify(NOTIFY_STATE_ENTERED, nullptr);
    }
    ReleaseState(popped);
    return true;
}

bool CStateMachine::PopAllStates() {
    bool ok = true;
    while (!m_states.empty()) ok = PopState() && ok;
    return ok;
}

bool CStateMachine::PopStateIfCurrent(const CState* state) {
    CState* current = GetCurrentState();
    if (current == nullptr) return true;
    if (state != nullptr && state != current) return true;
    return PopState();
}

CState* CStateMachine::GetState(int depth) const {
    const size_t d = static_cast<size_t>(std::abs(static_cast<long>(depth)));
    if (d >= m_states.size()) return nullptr;
    return m_states[m_states.size() - 1 - d];
}

// ------------------------------------------------------------------ commands

bool CStateMachine::PostCall(Command command, bool deferred) {
    if (!command) return false;
    (deferred ? m_deferredCommands : m_commands).push_back(std::move(command));
    return true;
}

bool CStateMachine::PostCommand(const SStateCommand& command, bool deferred) {
    return PostCommand(command.m_pfnFunction, command.m_argument, deferred);
}

bool CStateMachine::PostCommand(StateCommandFunction function, const CCommandArg& argument, bool deferred) {
    if (function == nullptr) return false;
    return PostCall([function, argument](CStateMachine* machine) { return function(argument, machine); },
                    deferred);
}

bool CStateMachine::PostPopState(const CState* state, bool deferred) {
    return PostCommand(&CmdPopState, CCommandArg::ForState(state), deferred);
}

bool CStateMachine::PostPopAllStates(bool deferred) {
    return PostCommand(&CmdPopAllStates, CCommandArg(), deferred);
}

bool CStateMachine::PostChangeState(StateFactory factory, bool deferred) {
    return PostCommand(&CmdChangeState, CCommandArg(factory), deferred);
}

bool CStateMachine::PostPushState(StateFactory factory, bool deferred) {
    return PostCommand(&CmdPushState, CCommandArg(factory), deferred);
}

void CStateMachine::ClearCommands() {
    m_commands.clear();
    m_deferredCommands.clear();
    if (m_iExecuting > 0) m_bSkipBatch = true;
}

bool CStateMachine::PromoteDeferredCommand() {
    if (m_deferredCommands.empty()) return false;
    m_commands.push_back(std::move(m_deferredCommands.front()));
    m_deferredCommands.pop_front();
    return true;
}

bool CStateMachine::ExecuteCommands() {
    std::deque<Command> batch;
    batch.swap(m_commands);
    if (m_iExecuting == 0) m_bSkipBatch = false;
    ++m_iExecuting;
    bool ok = true;
    for (Command& command : batch) {
        if (m_bSkipBatch) break;
        if (!command(this)) {
            SDK_LOG(GetLog()).WriteLine("Could not execute state-machine command in " + GetMachineName());
            ok = false;
        }
    }
    if (--m_iExecuting == 0) m_bSkipBatch = false;
    return ok;
}

bool CStateMachine::CollectGarbage() {
    std::vector<CState*> released;
    released.swap(m_released);
    bool ok = true;
    for (CState* state : released) {
        // A released state that is back on the stack must not be deleted.
        if (std::find(m_states.begin(), m_states.end(), state) != m_states.end()) {
            ok = false;
            continue;
        }
        delete state;
    }
    return ok;
}

// ------------------------------------------------------------------ command functions

bool CStateMachine::CmdChangeState(const CCommandArg& argument, CStateMachine* machine) {
    if (machine == nullptr) return false;
    CState* state = argument.CreateState();
    if (state == nullptr) return false;
    return machine->ChangeState(state);
}

bool CStateMachine::CmdPushState(const CCommandArg& argument, CStateMachine* machine) {
    if (machine == nullptr) return false;
    CState* state = argument.CreateState();
    if (state == nullptr) return false;
    return machine->PushState(state);
}

bool CStateMachine::CmdPopState(const CCommandArg& argument, CStateMachine* machine) {
    if (machine == nullptr) return false;
    CState* current = machine->GetCurrentState();
    if (current == nullptr) return true;
    if (argument.GetState() != nullptr &&
        (argument.GetState() != current || argument.GetStateSerial() != current->GetSerial()))
        return true;
    return machine->PopState();
}

bool CStateMachine::CmdPopAllStates(const CCommandArg& /*argument*/, CStateMachine* machine) {
    if (machine == nullptr) return false;
    return machine->PopAllStates();
}

} // namespace Sdk
