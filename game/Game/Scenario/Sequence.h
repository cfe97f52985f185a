#pragma once
// Sequences and conditional actions.
//
// A sequence holds an ordered list of items; each item (a conditional
// action) has an optional condition and an optional action, the action
// starting once the condition is met. Linear sequences run their items one
// after the other (the looping kind starts over after its last item),
// parallel sequences run them side by side. When a sequence is finished is
// decided by its sequence condition: AllDone, OneDone or Never. A nested
// sequence runs as the action of an item (CActionSubSequence).

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Game/Scenario/Task.h"

namespace KR::Scenario {

class CConditionalAction {
public:
    CConditionalAction(std::unique_ptr<CTask> condition, std::unique_ptr<CTask> action);
    virtual ~CConditionalAction();
    CConditionalAction(const CConditionalAction&) = delete;
    CConditionalAction& operator=(const CConditionalAction&) = delete;

    bool Update(int32_t frameTime);
    bool Step(uint32_t frameMs);
    void OnMessage(const Sdk::CStateMsg& msg);
    // Condition met and action done.
    bool IsFinished() const { return m_bConditionMet && m_bActionDone; }
    // The reset of a sequence's Stop: stops the running condition or action
    // and clears the three flags.
    void Reset();
    void AttachScenario(CScenario* scenario);

    CTask* GetCondition() const { return m_pCondition.get(); }
    CTask* GetAction() const { return m_pAction.get(); }
    bool IsStarted() const { return m_bStarted; }
    bool IsConditionMet() const { return m_bConditionMet; }

private:
    void StartIfNeeded();
    // Condition met: stop it, start the action.
    void MarkConditionMet();
    // The action is done (or absent): mark it and stop it.
    void CheckActionDone();

    std::unique_ptr<CTask> m_pCondition;
    std::unique_ptr<CTask> m_pAction;
    bool m_bStarted = false;
    bool m_bConditionMet = false;
    bool m_bActionDone = false;
};

using ItemList = std::vector<std::unique_ptr<CConditionalAction>>;

class CSequenceCondition : public CTask {
public:
    virtual bool IsSequenceDone(const ItemList& items) const = 0;
};

class CSequenceConditionAllDone : public CSequenceCondition {
public:
    bool IsSequenceDone(const ItemList& items) const override;
};

class CSequenceConditionOneDone : public CSequenceCondition {
public:
    bool IsSequenceDone(const ItemList& items) const override;
};

class CSequenceConditionNever : public CSequenceCondition {
public:
    bool IsSequenceDone(const ItemList& /*items*/) const override { return false; }
};

class CSequence : public CTask {
public:
    ~CSequence() override;

    void Stop() override;
    bool Update(int32_t frameTime) override;
    bool Step(uint32_t frameMs) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override;
    void AttachScenario(CScenario* scenario) override;

    void AddItem(std::unique_ptr<CConditionalAction> item) { m_items.push_back(std::move(item)); }
    const ItemList& GetItems() const { return m_items; }
    void SetSequenceCondition(std::unique_ptr<CSequenceCondition> condition);
    CSequenceCondition* GetSequenceCondition() const { return m_pCondition.get(); }

protected:
    // The gate: the sequence condition's own Update/Step result.
    bool GateUpdate(int32_t frameTime);
    bool GateStep(uint32_t frameMs);

    ItemList m_items;
    std::unique_ptr<CSequenceCondition> m_pCondition;
};

class CSequenceLinear : public CSequence {
public:
    bool Update(int32_t frameTime) override;
    bool Step(uint32_t frameMs) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    uint32_t GetCurrentIndex() const { return m_uIndex; }

protected:
    // The linear rule; the item call is Update or Step.
    template <class Call>
    bool RunLinear(bool gate, Call call);

    uint32_t m_uIndex = 0;
};

class CSequenceLinearLoop : public CSequenceLinear {
public:
    bool Update(int32_t frameTime) override;
    bool Step(uint32_t frameMs) override;

private:
    bool Rewind(bool linearResult);
};

class CSequenceParallel : public CSequence {
public:
    bool Update(int32_t frameTime) override;
    bool Step(uint32_t frameMs) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
};

// A nested sequence as the action of an item. Only the builder makes it;
// it refuses parameters.
class CActionSubSequence : public CAction {
public:
    explicit CActionSubSequence(std::unique_ptr<CSequence> sequence = nullptr);
    ~CActionSubSequence() override;

    bool ReadParams(const Sdk::CDataTree* node) override;
    bool ReadParamsText(const std::string& text) override;
    void Start() override;
    void Stop() override;
    bool Update(int32_t frameTime) override;
    bool Step(uint32_t frameMs) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override;
    void AttachScenario(CScenario* scenario) override;

    void SetSequence(std::unique_ptr<CSequence> sequence) { m_pSequence = std::move(sequence); }
    CSequence* GetSequence() const { return m_pSequence.get(); }

private:
    std::unique_ptr<CSequence> m_pSequence;
};

} // namespace KR::Scenario
