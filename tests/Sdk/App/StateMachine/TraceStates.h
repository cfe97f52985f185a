#pragma once
// States and a machine that write what happens to them into one trace.

#include <functional>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "tests/support/LogCapture.h"

namespace Test {

using Trace = std::vector<std::string>;

// Hooks a test can set on a state; each returns the handler's result.
struct SHooks {
    bool failInit = false;
    bool failUpdate = false;
    bool failStep = false;
    std::function<void()> onEnter;
    std::function<void()> onUpdate;
    std::function<bool(const Sdk::CStateMsg&)> onMessage;
};

class CTraceState : public Sdk::CState {
    SDK_DECLARE_CLASS(CTraceState)
public:
    CTraceState(Trace* trace, std::string label) : m_pTrace(trace), m_strLabel(std::move(label)) {}
    ~CTraceState() override {
        if (m_pDeleted) ++*m_pDeleted;
    }

    static std::string Label(const Sdk::CState* state) {
        auto* traced = dynamic_cast<const CTraceState*>(state);
        return traced ? traced->m_strLabel : (state ? "?" : "null");
    }

    bool OnInit() override {
        Sdk::CState::OnInit();
        Add("Init");
        return !hooks.failInit;
    }
    bool Release() override {
        Add("Release");
        return Sdk::CState::Release();
    }
    void Enter(Sdk::CState* previous) override {
        Sdk::CState::Enter(previous);
        Add("Enter(" + Label(previous) + ")");
        if (hooks.onEnter) hooks.onEnter();
    }
    void Exit(Sdk::CState* next) override {
        Add("Exit(" + Label(next) + ")");
        Sdk::CState::Exit(next);
    }
    bool Update(int32_t dt) override {
        Add("Update " + std::to_string(dt));
        if (hooks.onUpdate) hooks.onUpdate();
        return !hooks.failUpdate;
    }
    bool Step(int32_t dt) override {
        Add("Step " + std::to_string(dt));
        return !hooks.failStep;
    }
    bool OnMessage(const Sdk::CStateMsg& msg) override {
        Add("Message");
        return hooks.onMessage ? hooks.onMessage(msg) : false;
    }

    void Add(const std::string& what) {
        if (m_pTrace) m_pTrace->push_back(m_strLabel + "." + what);
    }

    SHooks hooks;
    int* m_pDeleted = nullptr;

protected:
    Trace* m_pTrace;
    std::string m_strLabel;
};

// A machine that records its notifications and hooks and logs to memory.
class CTraceMachine : public Sdk::CStateMachine {
    SDK_DECLARE_CLASS(CTraceMachine)
public:
    explicit CTraceMachine(Trace* trace) : m_pTrace(trace) {
        m_capture.Output().SetMaxLines(10000);
        SetLog(m_capture.Log());
    }
    ~CTraceMachine() override { SetLog(nullptr); }

    bool Notify(int kind, const Sdk::CStateMsg* msg) override {
        std::string line = "notify " + std::to_string(kind);
        if (auto* dt = Sdk::DynamicCast<Sdk::CStateMsgDt>(msg)) line += " dt " + std::to_string(dt->GetDt());
        if (m_bTraceNotify && m_pTrace) m_pTrace->push_back(line);
        return true;
    }
    bool OnPreMessage(const Sdk::CStateMsg&) override {
        if (m_pTrace) m_pTrace->push_back("pre");
        return m_bPreHandles;
    }
    bool OnPostMessage(const Sdk::CStateMsg&) override {
        if (m_pTrace) m_pTrace->push_back("post");
        return false;
    }

    const std::vector<std::string>& LogLines() const { return m_capture.Lines(); }
    bool Logged(const std::string& line) const { return m_capture.HasLine(line); }

    bool m_bTraceNotify = true;
    bool m_bPreHandles = false;

private:
    Trace* m_pTrace;
    CLogCapture m_capture{CLogCapture::kNotCurrent};
};

} // namespace Test
