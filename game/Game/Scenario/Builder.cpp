#include "game/Game/Scenario/Builder.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Scenario.h"

namespace KR::Scenario {

// ------------------------------------------------------------ registry

bool CTaskRegistry::Register(const std::string& name, Creator creator) {
    if (m_creators.count(name) != 0) return false;
    m_creators.emplace(name, std::move(creator));
    return true;
}

std::unique_ptr<CTask> CTaskRegistry::Create(const std::string& name) const {
    auto found = m_creators.find(name);
    if (found == m_creators.end() || !found->second) return nullptr;
    return found->second();
}

std::vector<std::string> CTaskRegistry::GetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_creators) names.push_back(entry.first);
    return names;
}

// ------------------------------------------------------------ builder

CBuilder::CBuilder() { RegisterScenarioTasks(m_registry); }

CBuilder::~CBuilder() = default;

std::unique_ptr<CTask> CBuilder::CreateTask(const std::string& prefix, const Sdk::CDataTree* element,
                                            bool logFailure) {
    if (element == nullptr) return nullptr;
    const std::string& name = element->GetName();
    std::unique_ptr<CTask> task = m_registry.Create(prefix + name);
    if (!task) {
        if (logFailure && !name.empty()) SDK_WARNING("Create" + prefix + " " + name + " failed");
        return nullptr;
    }
    if (!task->ReadParams(element)) return nullptr;
    return task;
}

std::unique_ptr<CTask> CBuilder::CreateAction(const Sdk::CDataTree* element, bool logFailure) {
    return CreateTask("Action", element, logFailure);
}

std::unique_ptr<CTask> CBuilder::CreateCondition(const Sdk::CDataTree* element, bool logFailure) {
    return CreateTask("Condition", element, logFailure);
}

std::unique_ptr<CSequenceCondition> CBuilder::CreateSequenceCondition(const std::string& type, bool logFailure) {
    if (Sdk::DataNameEquals(type, "AllDone")) return std::make_unique<CSequenceConditionAllDone>();
    if (Sdk::DataNameEquals(type, "OneDone")) return std::make_unique<CSequenceConditionOneDone>();
    if (Sdk::DataNameEquals(type, "Never")) return std::make_unique<CSequenceConditionNever>();
    if (logFailure) SDK_WARNING("Unknow SequenceCondition : " + type + "!");
    return nullptr;
}

void CBuilder::BeginSequence() { m_pending.emplace_back(); }

void CBuilder::EndSequence() {
    if (!m_pending.empty()) m_pending.pop_back();
}

void CBuilder::AppendItem(std::unique_ptr<CTask> condition, std::unique_ptr<CTask> action) {
    if (m_pending.empty()) m_pending.emplace_back();
    m_pending.back().emplace_back(std::move(condition), std::move(action));
}

void CBuilder::ParseSequenceParams(const Sdk::CDataTree* params, int& kind) {
    for (const auto& child : params->GetChildren()) {
        if (child->GetName().empty()) continue;
        if (!child->HasName("Type")) {
            SDK_WARNING("Unknow sequence param key : " + child->GetName());
            continue;
        }
        const std::string value = child->GetValueString();
        if (Sdk::DataNameEquals(value, "Linear")) kind = KIND_LINEAR;
        else if (Sdk::DataNameEquals(value, "Parallel")) kind = KIND_PARALLEL;
        else if (Sdk::DataNameEquals(value, "LinearLoop")) kind = KIND_LINEAR_LOOP;
        else SDK_WARNING("Unknow sequence param type : " + value);
    }
}

std::unique_ptr<CSequenceCondition> CBuilder::ParseSequenceCondition(const Sdk::CDataTree* condition) {
    std::string type;
    const Sdk::CDataTree* params = nullptr;
    for (const auto& child : condition->GetChildren()) {
        if (child->GetName().empty()) continue;
        if (child->HasName("Type")) type = child->GetValueString();
        else if (child->HasName("Params")) params = child.get();
        else SDK_WARNING("Unknow sequence param key : " + child->GetName());
    }
    std::unique_ptr<CSequenceCondition> created = CreateSequenceCondition(type, true);
    if (created) created->ReadParams(params);
    return created;
}

void CBuilder::ParseSequenceBody(const Sdk::CDataTree* sequence, int& kind,
                                 std::unique_ptr<CSequenceCondition>& condition) {
    if (sequence != nullptr) {
        for (const auto& child : sequence->GetChildren()) {
            if (child->GetName().empty()) continue;
            if (child->HasName("Params")) ParseSequenceParams(child.get(), kind);
            else if (child->HasName("Condition")) condition = ParseSequenceCondition(child.get());
            else if (child->HasName("Actions")) ParseItemList(child.get());
            else SDK_WARNING("Unknow sequence key : " + child->GetName());
        }
    }
    if (kind == KIND_UNSET) kind = KIND_LINEAR;
    if (!condition) condition = std::make_unique<CSequenceConditionAllDone>();
}

void CBuilder::ParseItemList(const Sdk::CDataTree* actions) {
    for (const auto& child : actions->GetChildren()) {
        if (child->HasName("Action")) ParseItem(child.get());
        else if (child->HasName("Sequence")) ParseNestedSequence(child.get());
        else ParseItemTasks({child.get()});
    }
}

void CBuilder::ParseItem(const Sdk::CDataTree* item) {
    std::vector<const Sdk::CDataTree*> tasks;
    for (const auto& child : item->GetChildren()) tasks.push_back(child.get());
    ParseItemTasks(tasks);
}

void CBuilder::ParseItemTasks(const std::vector<const Sdk::CDataTree*>& tasks) {
    if (tasks.size() == 1) {
        std::unique_ptr<CTask> action = CreateAction(tasks[0], false);
        if (!action) {
            std::unique_ptr<CTask> condition = CreateCondition(tasks[0], true);
            if (condition) {
                AppendItem(std::move(condition), std::make_unique<CActionDone>());
                return;
            }
        }
        AppendItem(nullptr, std::move(action));
        return;
    }
    if (tasks.size() == 2) {
        std::unique_ptr<CTask> condition = CreateCondition(tasks[0], false);
        std::unique_ptr<CTask> action = CreateAction(tasks[1], false);
        if (action) {
            AppendItem(std::move(condition), std::move(action));
            return;
        }
        condition.reset();
        action = CreateAction(tasks[0], true);
        condition = CreateCondition(tasks[1], true);
        AppendItem(std::move(condition), std::move(action));
        return;
    }
    SDK_WARNING("Invalid condition/action count under action !");
}

void CBuilder::ParseNestedSequence(const Sdk::CDataTree* sequence) {
    BeginSequence();
    int kind = KIND_UNSET;
    std::unique_ptr<CSequenceCondition> condition;
    ParseSequenceBody(sequence, kind, condition);
    auto sub = std::make_unique<CActionSubSequence>();
    std::unique_ptr<CSequence> nested = CreateSequence(kind);
    if (nested) nested->SetSequenceCondition(std::move(condition));
    sub->SetSequence(std::move(nested));
    EndSequence();
    AppendItem(nullptr, std::move(sub));
}

std::unique_ptr<CSequence> CBuilder::CreateSequence(int kind) {
    std::unique_ptr<CSequence> sequence;
    switch (kind) {
    case KIND_LINEAR: sequence = std::make_unique<CSequenceLinear>(); break;
    case KIND_PARALLEL: sequence = std::make_unique<CSequenceParallel>(); break;
    case KIND_LINEAR_LOOP: sequence = std::make_unique<CSequenceLinearLoop>(); break;
    default: return nullptr;
    }
    if (!m_pending.empty()) {
        for (PendingItem& item : m_pending.back())
            sequence->AddItem(std::make_unique<CConditionalAction>(std::move(item.first), std::move(item.second)));
        m_pending.back().clear();
    }
    return sequence;
}

// ------------------------------------------------------------ hooks

void CBuilder::AddHookByName(const Sdk::CDataTree* child) {
    if (child == nullptr) return;
    const int hook = FindHookAnyCase(child->GetName());
    if (hook < 0) return;
    m_hookSettings.emplace_back(hook, ParseScenarioInt(child->GetValueString()));
}

void CBuilder::ReadHooks(const Sdk::CDataTree* hooks) {
    if (hooks == nullptr) return;
    for (const auto& child : hooks->GetChildren())
        if (!child->GetName().empty()) AddHookByName(child.get());
}

void CBuilder::ApplyHooks(CScenario& scenario) {
    for (const auto& setting : m_hookSettings) scenario.SetHook(setting.first, setting.second);
    m_hookSettings.clear();
}

} // namespace KR::Scenario
