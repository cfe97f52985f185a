#pragma once
// KR::CStateMsgArgs: the base of the state messages that carry a match
// decision to the actor tree (one per executed command kind); KR::CMsgArgs
// holds what they carry: up to two characters, a cell, four integer values
// and a float. Character messages derive from the match rules'
// KR::CStateMsgCharacter instead, with the same values. Each message kind is
// a class of its own, so handlers tell them apart by class; what a value
// means is the reading state's business.
//
// KR_DECLARE_ARGS_MSG(Class, Base) declares such a kind in a header and
// KR_IMPLEMENT_ARGS_MSG(Class, Base) defines it in a source file.

#include <array>
#include <cstdint>

#include "Sdk/App/StateMachine/StateMsg.h"

namespace KR {

class CActorCharacter;
class CCell;

// The values a command's message carries.
class CMsgArgs {
public:
    CMsgArgs() = default;
    explicit CMsgArgs(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) : m_aiValues{a, b, c, d} {}

    CActorCharacter* GetCharacter() const { return m_pCharacter; }
    CActorCharacter* GetOtherCharacter() const { return m_pOther; }
    CCell* GetCell() const { return m_pCell; }
    int32_t GetValue(size_t index) const { return index < m_aiValues.size() ? m_aiValues[index] : 0; }
    float GetFloat() const { return m_fValue; }

    void SetCharacter(CActorCharacter* character) { m_pCharacter = character; }
    void SetOtherCharacter(CActorCharacter* character) { m_pOther = character; }
    void SetCell(CCell* cell) { m_pCell = cell; }
    void SetValue(size_t index, int32_t value) {
        if (index < m_aiValues.size()) m_aiValues[index] = value;
    }
    void SetFloat(float value) { m_fValue = value; }

private:
    CActorCharacter* m_pCharacter = nullptr;
    CActorCharacter* m_pOther = nullptr;
    CCell* m_pCell = nullptr;
    std::array<int32_t, 4> m_aiValues{};
    float m_fValue = 0.0f;
};

class CStateMsgArgs : public Sdk::CStateMsg, public CMsgArgs {
    SDK_DECLARE_CLASS(CStateMsgArgs)
public:
    CStateMsgArgs() = default;
    explicit CStateMsgArgs(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) : CMsgArgs(a, b, c, d) {}
    ~CStateMsgArgs() override;
};

} // namespace KR

#define KR_DECLARE_ARGS_MSG(Class, Base)      \
    class Class : public Base {               \
        SDK_DECLARE_CLASS(Class)              \
    public:                                   \
        using Base::Base;                     \
        ~Class() override;                    \
    };

#define KR_IMPLEMENT_ARGS_MSG(Class, Base)                                   \
    SDK_IMPLEMENT_CLASS(KR::Class, #Class, &KR::Base::GetClassDesc())       \
    Class::~Class() = default;
