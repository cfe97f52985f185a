#pragma once
// CBase<State, Machine>: a state that owns an inner machine of sub-states.
//
// Seen from the outer machine it is a state: OnInit runs the state's OnInit
// then the inner machine's Init; Update runs the state's Update then the inner
// machine's Update; Step runs the state's Step then the inner machine's
// Process; Release releases the inner machine then the state. A message the
// outer machine delivers (OnMessage) is handed to the inner machine, whose
// pre-message hook is the state class's own OnMessage, so the combined state
// sees every message before its current sub-state does. Classes built on it
// override OnPreMessage to see messages, and Notify to follow the sub-states.

#include "Sdk/App/StateMachine/State.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Log.h"

namespace Sdk {

template <class State, class Machine = CStateMachine>
class CBase : public State, public Machine {
public:
    using State::Init;
    using Machine::Init;

    using State::State;
    CBase() = default;
    ~CBase() override = default;

    // A descriptor with the two bases (state first, machine second).
    static const CClassDesc& GetClassDesc() {
        static const CClassDesc s_desc("CBase", {&State::GetClassDesc(), &Machine::GetClassDesc()});
        return s_desc;
    }
    static const CClassDesc& GetStaticClassInfo() { return GetClassDesc(); }
    const CClassDesc& GetType() const override { return CBase::GetClassDesc(); }
    bool IsKindOf(const CClassDesc& desc) const { return GetType().IsKindOf(desc); }

    bool OnInit() override { return State::OnInit() && Machine::Init(); }

    bool Release() override {
        const bool machineOk = Machine::Release();
        const bool stateOk = State::Release();
        return machineOk && stateOk;
    }

    bool Update(int32_t dt) override {
        const bool stateOk = State::Update(dt);
        const bool machineOk = Machine::Update(dt);
        return stateOk && machineOk;
    }

    bool Step(int32_t dt) override {
        const bool stateOk = State::Step(dt);
        const bool machineOk = Machine::Process(dt);
        return stateOk && machineOk;
    }

    bool OnMessage(const CStateMsg& msg) override { return Machine::HandleMessage(msg, false); }
    bool OnPreMessage(const CStateMsg& msg) override { return State::OnMessage(msg); }

    // The inner machine's name is the state's class name; its log is the one
    // set on it, else the outer owner's.
    const std::string& GetMachineName() const override { return State::GetName(); }
    CLog* GetLog() const override {
        if (this->m_pLog) return this->m_pLog;
        if (State::GetOwner()) return State::GetOwner()->GetLog();
        return CLog::GetCurrent();
    }
};

// The mixin under its other name.
template <class State, class Machine = CStateMachine>
using CBaseSelect = CBase<State, Machine>;

} // namespace Sdk
