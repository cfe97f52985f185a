#pragma once
// The state machine: a stack of states (the top one is current), a normal and
// a deferred queue of commands, and the list of released states.
//
// - The machine owns every state handed to it. A state that leaves the stack
//   (pop, change, failed initialisation) is released at once but deleted only
//   by the next Step's collection, so a state may end or replace itself from
//   inside its own handlers.
// - Commands posted with PostCommand run at the machine's next Process, after
//   the handler that posted them. Process runs every normal command that was
//   waiting when it began, in order, and nothing else that frame (commands
//   posted meanwhile wait for the next Process; ClearCommands skips the rest
//   of a running batch). A failing command is logged and the batch goes on.
// - Deferred commands wait until the machine has no state and no normal
//   command; then one Process moves the first of them to the normal queue and
//   the next Process runs it.
// - Update logs a failing state update and goes on (its result stays true);
//   Step reports a failing state step or collection with false.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/State.h"
#include "Sdk/App/StateMachine/StateMsg.h"
#include "Sdk/Common/ClassDesc.h"

namespace Sdk {

class CLog;
class CStateMachine;

// A state factory: a new default-built state, or null.
using StateFactory = CState* (*)();

// The value a command function is called with: a state factory, an object
// pointer, or a state (kept with its serial, so a later state built at the
// same address is not mistaken for it).
class CCommandArg {
public:
    CCommandArg() = default;
    CCommandArg(StateFactory factory) : m_pfnFactory(factory) {}
    CCommandArg(void* pointer) : m_pPointer(pointer) {}
    CCommandArg(std::nullptr_t) {}

    static CCommandArg ForState(const CState* state) {
        CCommandArg arg;
        arg.m_pState = state;
        arg.m_uSerial = state ? state->GetSerial() : 0;
        return arg;
    }

    StateFactory GetFactory() const { return m_pfnFactory; }
    void* GetPointer() const { return m_pPointer; }
    const CState* GetState() const { return m_pState; }
    uint64_t GetStateSerial() const { return m_uSerial; }
    // The factory's new state (null without a factory or when it gives none).
    CState* CreateState() const { return m_pfnFactory ? m_pfnFactory() : nullptr; }

private:
    StateFactory m_pfnFactory = nullptr;
    void* m_pPointer = nullptr;
    const CState* m_pState = nullptr;
    uint64_t m_uSerial = 0;
};

// A command function: runs on the machine with its argument; false = failed.
using StateCommandFunction = bool (*)(const CCommandArg& argument, CStateMachine* machine);

struct SStateCommand {
    StateCommandFunction m_pfnFunction = nullptr;
    CCommandArg m_argument;
};

class CStateMachine {
    SDK_DECLARE_ROOT_CLASS(CStateMachine)
public:
    // Notification kinds.
    enum ENotify : int {
        NOTIFY_STATE_ENTERED = 0, // a state became current (after its Enter)
        NOTIFY_UPDATE = 1,        // before the current state's Update (CStateMsgDt)
        NOTIFY_STEP = 2,          // before the current state's Step (CStateMsgDt)
        NOTIFY_STATE_LEAVING = 3, // before the current state is left (push, change, pop)
        NOTIFY_MESSAGE = 4,       // a message is being delivered
    };

    using Command = std::function<bool(CStateMachine*)>;

    CStateMachine();
    // Deletes the states still held without running their handlers: call
    // Release first.
    virtual ~CStateMachine();
    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    // ---- life cycle and frame
    // Empties the machine (states popped and deleted, commands dropped); true.
    virtual bool Init();
    // Drops the commands, pops every state and deletes the released states.
    virtual bool Release();
    // Notifies kind 1, then updates the current state; a failing state update
    // is logged ("Update failure in state ") and the result stays true.
    virtual bool Update(int32_t dt);
    // Runs the waiting normal commands; else, without a state, promotes the
    // first deferred command; else Steps.
    virtual bool Process(int32_t dt);
    // Notifies kind 2, steps the current state ("Step failure in state "),
    // then deletes the released states ("States garbage collector failure in ").
    bool Step(int32_t dt);

    // ---- hooks
    // Told of the machine's events (see ENotify); msg is null for kinds 0 and
    // 3. The result is ignored by the machine; the default returns true.
    virtual bool Notify(int kind, const CStateMsg* msg);
    // The same hook under its other names (override Notify, not these).
    virtual bool OnNotify(int kind, const CStateMsg* msg) final { return Notify(kind, msg); }
    virtual bool OnStateEvent(int kind, const CStateMsg* msg) final { return Notify(kind, msg); }
    virtual bool OnSubStateEvent(int kind, const CStateMsg* msg) final { return Notify(kind, msg); }
    // Sees every delivered message before the current state; false by default.
    virtual bool OnPreMessage(const CStateMsg& msg);
    // Runs after the current state when a message is forwarded (an actor
    // passes it on to its children); false by default.
    virtual bool OnPostMessage(const CStateMsg& msg);

    // Synchronous delivery: notify kind 4, the pre-message hook, the current
    // state's OnMessage, then (forward) the post-message hook. True when any
    // of them handled the message.
    virtual bool HandleMessage(const CStateMsg& msg, bool forward);

    // ---- immediate stack operations
    // Init(this) on the new state (on failure: "Could not initialize state "
    // + state + " in " + machine, the state is released and false returned),
    // notify 3, Exit(new) on the current state, push, Enter(previous), notify 0.
    // False for a null state or one the machine already holds.
    bool PushState(CState* state);
    // As PushState, but the old current state leaves the stack after its Exit,
    // and is released after the new state's Enter and notify 0. May be called
    // again from inside the new state's Enter.
    bool ChangeState(CState* state);
    // Notify 3, Exit(below) on the current state, pop, Enter(popped) on the
    // state below and notify 0 (when there is one), release the popped state.
    // False on an empty stack.
    bool PopState();
    // Pops until the stack is empty; the AND of the pops.
    bool PopAllStates();
    // Pops when the state is current (null: whatever is current); otherwise
    // true with nothing changed.
    bool PopStateIfCurrent(const CState* state = nullptr);

    // ---- queued operations
    bool PostCommand(const SStateCommand& command, bool deferred = false);
    bool PostCommand(StateCommandFunction function, const CCommandArg& argument, bool deferred = false);
    // Any callable as a command.
    bool PostCall(Command command, bool deferred = false);
    // A pop of that state done only if it is still current when the command
    // runs (null: whatever is current then).
    bool PostPopState(const CState* state = nullptr, bool deferred = false);
    bool PostPopAllStates(bool deferred = false);
    // Factory commands: build the state when the command runs, then change to
    // it or push it.
    bool PostChangeState(StateFactory factory, bool deferred = false);
    bool PostPushState(StateFactory factory, bool deferred = false);
    template <class T>
    bool PostChangeState(bool deferred = false) { return PostChangeState(&CreateState<T>, deferred); }
    template <class T>
    bool PostPushState(bool deferred = false) { return PostPushState(&CreateState<T>, deferred); }
    // Empties both queues; while commands run, the rest of the batch is skipped.
    void ClearCommands();

    // ---- the machine's own steps (called by Process and Step)
    // Moves the first deferred command to the normal queue; false when none.
    virtual bool PromoteDeferredCommand();
    // Runs the normal commands waiting now; false when one of them failed.
    virtual bool ExecuteCommands();
    // Deletes the released states; false when one could not be deleted (it
    // is back on the stack).
    virtual bool CollectGarbage();

    // ---- queries
    // 0 = current, 1 = the state below (a negative depth counts as positive);
    // null when the stack is not that deep.
    CState* GetState(int depth = 0) const;
    CState* GetCurrentState() const { return m_states.empty() ? nullptr : m_states.back(); }
    size_t GetStateCount() const { return m_states.size(); }
    size_t GetCommandCount() const { return m_commands.size(); }
    size_t GetDeferredCommandCount() const { return m_deferredCommands.size(); }
    bool IsCommandQueueEmpty() const { return m_commands.empty(); }
    bool IsDeferredQueueEmpty() const { return m_deferredCommands.empty(); }
    bool HasCommands() const { return !m_commands.empty() || !m_deferredCommands.empty(); }
    size_t GetReleasedStateCount() const { return m_released.size(); }
    bool IsExecutingCommands() const { return m_iExecuting > 0; }
    // True when the state is on the stack or waiting for deletion.
    bool HoldsState(const CState* state) const;

    // The name used in log lines (the class name by default).
    virtual const std::string& GetMachineName() const { return GetType().GetName(); }
    // The log of the machine's lines: the one set, else the process log.
    virtual CLog* GetLog() const;
    void SetLog(CLog* log) { m_pLog = log; }

    // ---- command functions
    // Build a state with the factory of the argument, then change to it or
    // push it. The command fails (and changes nothing) without a machine, a
    // factory or a state from it.
    static bool CmdChangeState(const CCommandArg& argument, CStateMachine* machine);
    static bool CmdPushState(const CCommandArg& argument, CStateMachine* machine);
    // Pop commands (argument: CCommandArg::ForState, or empty for the current state).
    static bool CmdPopState(const CCommandArg& argument, CStateMachine* machine);
    static bool CmdPopAllStates(const CCommandArg& argument, CStateMachine* machine);

    // The factory commands under their other names.
    static bool CmdChangeNewState(const CCommandArg& a, CStateMachine* m) { return CmdChangeState(a, m); }
    static bool CmdPushNewState(const CCommandArg& a, CStateMachine* m) { return CmdPushState(a, m); }
    static bool CmdChangeStateFromFactory(const CCommandArg& a, CStateMachine* m) { return CmdChangeState(a, m); }
    static bool CmdPushStateFromFactory(const CCommandArg& a, CStateMachine* m) { return CmdPushState(a, m); }
    static bool CommandChangeState(const CCommandArg& a, CStateMachine* m) { return CmdChangeState(a, m); }
    static bool CommandPushState(const CCommandArg& a, CStateMachine* m) { return CmdPushState(a, m); }
    static bool ChangeStateCommand(const CCommandArg& a, CStateMachine* m) { return CmdChangeState(a, m); }
    static bool PushStateCommand(const CCommandArg& a, CStateMachine* m) { return CmdPushState(a, m); }
    static bool CmdCreateAndChangeState(const CCommandArg& a, CStateMachine* m) { return CmdChangeState(a, m); }
    static bool CmdCreateAndPushState(const CCommandArg& a, CStateMachine* m) { return CmdPushState(a, m); }
    static bool CmdChangeToNewState(const CCommandArg& a, CStateMachine* m) { return CmdChangeState(a, m); }

    // A factory for T (default-built, null when out of memory).
    template <class T>
    static CState* CreateState() {
        return new (std::nothrow) T();
    }

protected:
    CLog* m_pLog = nullptr;

private:
    bool InitState(CState* state);
    void RemoveFromStack(const CState* state);
    void ReleaseState(CState* state);
    void DeleteAllStates();

    std::vector<CState*> m_states;
    std::vector<CState*> m_released;
    std::deque<Command> m_commands;
    std::deque<Command> m_deferredCommands;
    int m_iExecuting = 0;
    bool m_bSkipBatch = false;
};

} // namespace Sdk
