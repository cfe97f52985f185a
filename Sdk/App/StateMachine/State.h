#pragma once
// The state base. A state belongs to the state machine that it was handed to
// (its owner, set by Init and forgotten by Release). Derived states call the
// base first in OnInit and Enter, and last in Exit and Release.

#include <cstdint>
#include <string>

#include "Sdk/Common/ClassDesc.h"

namespace Sdk {

class CLog;
class CStateMachine;
class CStateMsg;

class CState {
    SDK_DECLARE_ROOT_CLASS(CState)
public:
    CState();
    virtual ~CState();
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;

    // False for a null owner; otherwise stores the owner and returns OnInit.
    virtual bool Init(CStateMachine* owner);
    // Logs "Init " + class name; true.
    virtual bool OnInit();
    // Logs "Release " + class name and forgets the owner; true.
    virtual bool Release();
    // Logs "Enter " + class name; previous is the state that was current (or null).
    virtual void Enter(CState* previous);
    // Logs "Exit " + class name; next is the state about to become current (or null).
    virtual void Exit(CState* next);
    // Frame update and fixed step (frame time in ms); true.
    virtual bool Update(int32_t dt);
    virtual bool Step(int32_t dt);
    // A delivered message; true when the state handled it. The base ignores it.
    virtual bool OnMessage(const CStateMsg& msg);

    CStateMachine* GetOwner() const { return m_pOwner; }
    CStateMachine* GetMachine() const { return m_pOwner; }
    // The class name.
    const std::string& GetName() const { return GetType().GetName(); }
    // A process-wide number told to every state at construction: it tells a
    // state apart from a later one built at the same address.
    uint64_t GetSerial() const { return m_uSerial; }
    // The owner's log (the current process log without an owner).
    CLog* GetLog() const;

private:
    CStateMachine* m_pOwner = nullptr;
    uint64_t m_uSerial;
};

} // namespace Sdk
