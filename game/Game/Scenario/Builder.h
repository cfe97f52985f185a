#pragma once
// KR::Scenario::CTaskRegistry and KR::Scenario::CBuilder: what every
// scenario file builder shares.
//
// The registry maps a task type name ("Condition" or "Action" followed by the
// element name, compared byte by byte) to a creator. The builder creates
// tasks, sequences and sequence conditions, parses the sequence grammar
// (Params/Type, Condition/Type/Params, Actions with Action and nested
// Sequence items) into a stack of pending item lists, and collects the
// "Hooks" presets of a file. Every problem is a warning; parsing goes on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Scenario/Sequence.h"

namespace Sdk {
class CDataTree;
}

namespace KR::Scenario {

class CScenario;

class CTaskRegistry {
public:
    using Creator = std::function<std::unique_ptr<CTask>()>;

    // False (nothing changed) when the name is already registered.
    bool Register(const std::string& name, Creator creator);
    // A new task of that type with its defaults, or null.
    std::unique_ptr<CTask> Create(const std::string& name) const;
    bool Contains(const std::string& name) const { return m_creators.count(name) != 0; }
    size_t GetCount() const { return m_creators.size(); }
    std::vector<std::string> GetNames() const;

    template <class T>
    bool Register(const std::string& name) {
        return Register(name, [] { return std::unique_ptr<CTask>(new T()); });
    }

private:
    std::map<std::string, Creator> m_creators;
};

// Fills a registry with every task type of the game.
void RegisterScenarioTasks(CTaskRegistry& registry);

class CBuilder {
public:
    // (condition, action) of one item; either may be absent.
    using PendingItem = std::pair<std::unique_ptr<CTask>, std::unique_ptr<CTask>>;
    using PendingList = std::vector<PendingItem>;
    // Sequence kinds.
    enum EKind : int { KIND_UNSET = -1, KIND_LINEAR = 0, KIND_PARALLEL = 1, KIND_LINEAR_LOOP = 2 };

    CBuilder();
    virtual ~CBuilder();
    CBuilder(const CBuilder&) = delete;
    CBuilder& operator=(const CBuilder&) = delete;

    CTaskRegistry& GetRegistry() { return m_registry; }

    // "Action" / "Condition" + the element's name through the registry, then
    // ReadParams with the element (false: dropped). Unregistered names log
    // "CreateAction <name> failed" / "CreateCondition <name> failed" when
    // asked to and the name is not empty.
    std::unique_ptr<CTask> CreateAction(const Sdk::CDataTree* element, bool logFailure);
    std::unique_ptr<CTask> CreateCondition(const Sdk::CDataTree* element, bool logFailure);
    // "AllDone", "OneDone", "Never" in any case; else null and, when asked,
    // "Unknow SequenceCondition : <type>!".
    std::unique_ptr<CSequenceCondition> CreateSequenceCondition(const std::string& type, bool logFailure);

    void BeginSequence();
    // Parses a sequence element's children into the top pending list. An
    // unset kind becomes linear, an unset condition a new "AllDone".
    void ParseSequenceBody(const Sdk::CDataTree* sequence, int& kind,
                           std::unique_ptr<CSequenceCondition>& condition);
    // A sequence of that kind (0 linear, 1 parallel, 2 looping) holding the
    // top pending list's items; null for another kind.
    std::unique_ptr<CSequence> CreateSequence(int kind);
    void EndSequence();

    // One child of a "Hooks" element: its name in any case names the hook,
    // its value is the preset. Unknown names are ignored.
    void AddHookByName(const Sdk::CDataTree* child);
    void ReadHooks(const Sdk::CDataTree* hooks);
    // Writes the collected presets into the scenario, in reading order, and
    // empties the list.
    void ApplyHooks(CScenario& scenario);
    const std::vector<std::pair<int, int32_t>>& GetHookSettings() const { return m_hookSettings; }

    size_t GetPendingDepth() const { return m_pending.size(); }

private:
    std::unique_ptr<CTask> CreateTask(const std::string& prefix, const Sdk::CDataTree* element, bool logFailure);
    void ParseSequenceParams(const Sdk::CDataTree* params, int& kind);
    std::unique_ptr<CSequenceCondition> ParseSequenceCondition(const Sdk::CDataTree* condition);
    void ParseItemList(const Sdk::CDataTree* actions);
    void ParseItem(const Sdk::CDataTree* item);
    void ParseItemTasks(const std::vector<const Sdk::CDataTree*>& tasks);
    void ParseNestedSequence(const Sdk::CDataTree* sequence);
    void AppendItem(std::unique_ptr<CTask> condition, std::unique_ptr<CTask> action);

    CTaskRegistry m_registry;
    std::vector<PendingList> m_pending;
    std::vector<std::pair<int, int32_t>> m_hookSettings;
};

} // namespace KR::Scenario
