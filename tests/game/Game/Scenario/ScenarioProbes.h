#pragma once
// Probe tasks and a warning catcher for the scenario tests.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Scenario/Task.h"

namespace ScenarioTest {

// A data tree from XML text; a parse failure fails the test.
inline std::unique_ptr<Sdk::CDataTree> Parse(const std::string& xml) {
    std::unique_ptr<Sdk::CDataTree> tree = Sdk::CDataTree::ParseText(xml);
    EXPECT_NE(tree, nullptr) << xml;
    return tree;
}

// Every call a probe receives, as "<name>.<call>" in order.
using CallLog = std::vector<std::string>;

// A task that records its calls; done when its flag says so (or, with
// doneAfterSteps > 0, once it has received that many steps).
class CProbeTask : public KR::Scenario::CTask {
public:
    CProbeTask(std::string name, CallLog& log, bool done = true) : m_strName(std::move(name)), m_log(log), m_bDone(done) {}

    void Start() override { m_log.push_back(m_strName + ".Start"); }
    void Stop() override { m_log.push_back(m_strName + ".Stop"); }
    bool Update(int32_t) override {
        m_log.push_back(m_strName + ".Update");
        return true;
    }
    bool Step(uint32_t) override {
        m_log.push_back(m_strName + ".Step");
        return true;
    }
    void OnMessage(const Sdk::CStateMsg&) override { m_log.push_back(m_strName + ".Message"); }
    bool IsDone() const override { return m_bDone; }

    void SetDone(bool done) { m_bDone = done; }

private:
    std::string m_strName;
    CallLog& m_log;
    bool m_bDone;
};

// Keeps the warnings reported while it lives.
class CWarningCatcher : public Sdk::COutput {
public:
    bool Output(const std::string& text) override {
        if (GetLevel() == Sdk::OUTPUT_WARNING) m_warnings.push_back(text);
        return false;
    }
    bool Contains(const std::string& text) const {
        for (const std::string& warning : m_warnings)
            if (warning == text) return true;
        return false;
    }
    std::vector<std::string> m_warnings;
};

} // namespace ScenarioTest
