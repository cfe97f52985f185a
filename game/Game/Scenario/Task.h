#pragma once
// KR::Scenario::CTask: the interface of every scenario task (conditions,
// actions, sequences, sequence conditions and the scenario root), its two
// semantic bases CCondition (done means met) and CAction (done means
// finished), the trivial actions "Done" and "NotDone", and the generic
// parameter readers every task uses.
//
// Contract with the holder: ReadParams once after creation (false: the
// builder drops the task); Start before the first Update or Step of an
// activation; Update, Step and OnMessage while active and not done; Stop once
// when done (or when the holding sequence stops or rewinds); IsDone may be
// polled any number of times.
//
// Every task class answers the kind queries with the one descriptor "CTask";
// only the scenario classes carry descriptors of their own.
//
// A task also knows the scenario that holds it (set when its tree is
// installed as a scenario's root); hook actions write into that scenario.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "Sdk/Common/ClassDesc.h"

namespace Sdk {
class CDataTree;
class CStateMsg;
} // namespace Sdk

namespace KR::Scenario {

class CScenario;

// Cell coordinates of a task parameter, written "(x,y)".
struct SCellParam {
    uint8_t x = 0;
    uint8_t y = 0;
};

// One typed destination of a parameter reader (monostate: the position is unused).
using ParamDest = std::variant<std::monostate, int8_t*, uint8_t*, int32_t*, uint32_t*, float*, bool*, std::string*,
                               SCellParam*, std::vector<float>*>;

// Where a task's parameters come from: its own element (keyed form) or one
// parenthesised text (positional form).
struct SParamSource {
    const Sdk::CDataTree* pNode = nullptr;
    const std::string* pText = nullptr;

    bool IsText() const { return pText != nullptr; }
    // The keyed reader with the keys, or the positional reader over the same
    // destinations in order.
    void Read(std::initializer_list<const char*> keys, std::initializer_list<ParamDest> dests) const;
};

class CTask {
    SDK_DECLARE_ROOT_CLASS(CTask)
public:
    CTask() = default;
    virtual ~CTask();
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    // Reads the parameters from the task's element (keyed form); false
    // rejects the task. Both forms go to ReadParamsFrom by default.
    virtual bool ReadParams(const Sdk::CDataTree* node);
    // Reads them from one parenthesised text (positional form).
    virtual bool ReadParamsText(const std::string& text);
    // Either form; true by default.
    virtual bool ReadParamsFrom(const SParamSource& source);
    virtual void Start() {}
    virtual void Stop() {}
    // Once per frame after the game actor's process stage (the frame time it received).
    virtual bool Update(int32_t frameTime);
    // Once per frame after the game actor's update stage (whole milliseconds).
    virtual bool Step(uint32_t frameMs);
    virtual void OnMessage(const Sdk::CStateMsg& msg);
    virtual bool IsDone() const;

    // The scenario that holds this task (null until installed). Holders of
    // child tasks pass it on.
    virtual void AttachScenario(CScenario* scenario) { m_pScenario = scenario; }
    CScenario* GetScenario() const { return m_pScenario; }

    // Keyed reader: each child of the element whose stripped name equals a
    // stripped key (any case) fills that key's destination; other children
    // log "Undefined param type: '<name>'". Always true.
    static bool ReadTypedParams(const Sdk::CDataTree* node, std::initializer_list<const char*> keys,
                                std::initializer_list<ParamDest> dests);
    // Positional reader: the items of the first parenthesised list of the
    // text fill the destinations in order. Always true.
    static bool ReadTypedParamsText(const std::string& text, std::initializer_list<ParamDest> dests);
    // Converts one value text into a destination (the shared conversions).
    static void ConvertParam(const std::string& text, const ParamDest& dest);

private:
    CScenario* m_pScenario = nullptr;
};

// Conditions: IsDone answers whether the condition is met.
class CCondition : public CTask {};

// Actions: IsDone answers whether the action has finished.
class CAction : public CTask {};

// Finishes in the frame it is started ("ActionDone").
class CActionDone : public CAction {};

// Never finishes ("ActionNotDone").
class CActionNotDone : public CAction {
public:
    bool IsDone() const override { return false; }
};

// Decimal conversion as the scenario files use it: leading blanks, optional
// sign, digits up to the first other character; no digits give 0.
int32_t ParseScenarioInt(const std::string& text);

} // namespace KR::Scenario
