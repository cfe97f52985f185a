#pragma once
// The two timers: "ConditionWaitCondition" (met once its delay has run
// down) and "ActionWaitTime" (finished once its delay of unpaused game time
// has run down). Both read "Delay" (unsigned milliseconds, default 0), load
// it in Start, count down in Step (never below 0) and are done at 0.

#include <cstdint>

#include "game/Game/Scenario/Task.h"

namespace KR::Scenario {

template <class Base>
class TWaitTask : public Base {
public:
    bool ReadParamsFrom(const SParamSource& source) override {
        uint32_t delay = 0;
        source.Read({"Delay"}, {&delay});
        m_uDelay = m_uRemaining = delay;
        return true;
    }
    void Start() override { m_uRemaining = m_uDelay; }
    bool IsDone() const override { return m_uRemaining == 0; }

    uint32_t GetDelay() const { return m_uDelay; }
    uint32_t GetRemaining() const { return m_uRemaining; }

protected:
    void CountDown(uint32_t frameMs) { m_uRemaining = m_uRemaining > frameMs ? m_uRemaining - frameMs : 0; }

    uint32_t m_uDelay = 0;
    uint32_t m_uRemaining = 0;
};

class CConditionWaitCondition : public TWaitTask<CCondition> {
public:
    bool Step(uint32_t frameMs) override {
        CountDown(frameMs);
        return true;
    }
};

// Stands still while the game is paused, unless the active pause of a
// real-time match (pause switch 2) is on.
class CActionWaitTime : public TWaitTask<CAction> {
public:
    bool Step(uint32_t frameMs) override;
};

} // namespace KR::Scenario
